#include "GuiTestSupport.h"

#include "platform/gui/DecodedPictures.h"
#include "platform/gui/PlainPng.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SurfaceUtils.h"
#include "resources/SkinRegistry.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using namespace vstgui;
using namespace guitest;

namespace {

// Width, height, format and every pixel equal.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b) ||
        cairo_image_surface_get_format(a) != cairo_image_surface_get_format(b))
        return false;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const bool opaque = cairo_image_surface_get_format(a) == CAIRO_FORMAT_RGB24;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) +
                                                           y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) +
                                                           y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < w; ++x)
            if ((opaque ? (ra[x] ^ rb[x]) & 0xFFFFFF : ra[x] ^ rb[x]) != 0)
                return false;
    }
    return true;
}

// Every skin picture of the standard theme at 100 %, and the largest ones at 200 %,
// decode to exactly the pixels of cairo's own reader: RGB and RGBA, every row filter.
TEST(PlainPng, SkinsDecodeToCairosPixels) {
    std::vector<int32_t> ids;
    for (int32_t base = 1; base <= orvik::resources::kLastSkinBase; ++base)
        ids.push_back(orvik::resources::skinResourceId(base, 0, 1));
    for (int32_t base : {1, 28, 301, 309, 2, 905})
        ids.push_back(orvik::resources::skinResourceId(base, 0, 3));
    int compared = 0;
    for (int32_t id : ids) {
        const orvik::resources::SkinPicture picture = orvik::resources::findSkin(id);
        if (!picture)
            continue;
        cairo_surface_t* ours = decodePlainPng(picture.data, picture.size);
        ASSERT_NE(ours, nullptr) << id;
        auto theirs = CBitmap::fromPNG(picture.data, picture.size);
        ASSERT_TRUE(theirs) << id;
        EXPECT_TRUE(samePixels(ours, theirs->getSurface())) << id;
        cairo_surface_destroy(ours);
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

// Recomputes a chunk's checksum after a change, so the change itself is what is judged.
void fixChecksum(std::vector<unsigned char>& png, std::size_t chunkStart) {
    const uint32_t length = (uint32_t(png[chunkStart]) << 24) | (uint32_t(png[chunkStart + 1]) << 16) |
                            (uint32_t(png[chunkStart + 2]) << 8) | png[chunkStart + 3];
    const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), &png[chunkStart + 4], length + 4));
    for (int i = 0; i < 4; ++i)
        png[chunkStart + 8 + length + std::size_t(i)] = uint8_t(crc >> (24 - 8 * i));
}

// What the fast reader does not take it leaves to cairo (null), and damage gives null,
// never a crash.
TEST(PlainPng, OtherFormatsAndDamageAreLeftAlone) {
    const auto good = makePNG(8, 8, {kRedCColor, CColor(0, 0, 255, 128)});
    cairo_surface_t* decoded = decodePlainPng(good.data(), good.size());
    ASSERT_NE(decoded, nullptr);
    cairo_surface_destroy(decoded);
    const struct {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> change;
    } cases[] = {
        {"cut in the header", [](auto& v) { v.resize(20); }},
        {"cut in the image data", [](auto& v) { v.erase(v.end() - 20, v.end()); }},
        {"header checksum broken", [](auto& v) { v[29] ^= 0xFF; }},
        {"16 bits a channel", [](auto& v) { v[24] = 16; fixChecksum(v, 8); }},
        {"a palette picture", [](auto& v) { v[25] = 3; fixChecksum(v, 8); }},
        {"interlaced", [](auto& v) { v[28] = 1; fixChecksum(v, 8); }},
        {"image data garbled", [](auto& v) { for (std::size_t i = 41; i < v.size() - 12; ++i) v[i] ^= 0x5A; }},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        c.change(bytes);
        EXPECT_EQ(decodePlainPng(bytes.data(), bytes.size()), nullptr) << c.name;
    }
    EXPECT_EQ(decodePlainPng(nullptr, 0), nullptr);
}

// A resource's bitmap knows its size at once and decodes when it is first drawn; every
// bitmap of the same picture shares one decoded copy, which outlives them within the
// budget.
TEST(DecodedPictures, DecodedOnFirstUseOnceAndKeptWithinTheBudget) {
    static std::vector<unsigned char> png = makePNG(16, 32, {kRedCColor, kGreenCColor});
    setResourceFinder([](int32_t id) -> ResourceData {
        return id == 4711 ? ResourceData{png.data(), png.size()} : ResourceData{};
    });
    DecodedPictures::setBudget(DecodedPictures::kDefaultBudgetBytes);
    const uint64_t before = DecodedPictures::decodeCount();
    auto first = owned(new CBitmap(4711));
    auto second = owned(new CBitmap(4711));
    EXPECT_TRUE(first->isLoaded());
    EXPECT_EQ(first->getWidth(), 16);
    EXPECT_EQ(first->getHeight(), 32);
    EXPECT_EQ(DecodedPictures::decodeCount(), before) << "nothing decoded before it is needed";
    EXPECT_EQ(first->getPixel(0, 31), kGreenCColor);
    EXPECT_EQ(second->getSurface(), first->getSurface());
    EXPECT_EQ(DecodedPictures::decodeCount(), before + 1);

    // Released by both, kept: a bitmap made again decodes nothing.
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(owned(new CBitmap(4711))->getPixel(0, 0), kRedCColor);
    EXPECT_EQ(DecodedPictures::decodeCount(), before + 1);
    // Without room for pictures nobody shows, they go, and come back decoded anew.
    DecodedPictures::setBudget(0);
    EXPECT_EQ(DecodedPictures::keptBytes(), 0u);
    EXPECT_EQ(owned(new CBitmap(4711))->getPixel(0, 0), kRedCColor);
    EXPECT_EQ(DecodedPictures::decodeCount(), before + 2);
    DecodedPictures::setBudget(DecodedPictures::kDefaultBudgetBytes);
    setResourceFinder(nullptr);
}

// Editors of several instances may run on threads of their own: the store serves them
// at once, each getting whole pictures, while pictures come and go with the budget.
TEST(DecodedPictures, SeveralThreadsShareThePictures) {
    static std::vector<std::vector<unsigned char>> pngs = {
        makePNG(24, 24, {kRedCColor}), makePNG(24, 24, {kGreenCColor}), makePNG(24, 24, {kBlueCColor})};
    const CColor colors[] = {kRedCColor, kGreenCColor, kBlueCColor};
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                const std::size_t i = std::size_t((t + round) % 3);
                cairo_surface_t* s = DecodedPictures::acquire(pngs[i].data(), pngs[i].size());
                if (!s || surfacePixel(s, 5, 5) != colors[i])
                    ++wrong[std::size_t(t)];
                cairo_surface_destroy(s);
                if (t == 0 && round % 50 == 0)
                    DecodedPictures::setBudget(round % 100 == 0 ? 0 : DecodedPictures::kDefaultBudgetBytes);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    DecodedPictures::setBudget(DecodedPictures::kDefaultBudgetBytes);
}

} // namespace
