/*
 * Exercises three ways to get a bitmap: decoding PNG bytes, loading a resource id through the
 * installed finder, and drawing into an offscreen context. The test pictures are horizontal colour
 * bands, so single pixel reads tell which rows arrived where. Failure looks different by route:
 * decoding and context creation give an empty pointer, while a bitmap made from an id exists but
 * reports that it is not loaded.
 */
#include "GuiTestSupport.h"

#include "platform/gui/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace vstgui;
using namespace guitest;

namespace {

// PNG stores integers with the most significant byte first. Four existing bytes are overwritten
// and none inserted, so at + 3 must lie inside v. For example, 16000 is 0x3E80 and becomes 00 00
// 3E 80.
void putBigEndian(std::vector<unsigned char>& v, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        v[at + std::size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

TEST(Bitmap, DecodesAValidPNG) {
    const auto png = makePNG(4, 6, {kRedCColor, kGreenCColor});
    auto b = CBitmap::fromPNG(png.data(), png.size());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getWidth(), 4);
    EXPECT_EQ(b->getHeight(), 6);
    EXPECT_EQ(b->getPixel(0, 0), kRedCColor);
    EXPECT_EQ(b->getPixel(3, 5), kGreenCColor);
    // Columns run from 0 to 3, so x = 4 is the first one outside and must read as transparent.
    EXPECT_EQ(b->getPixel(4, 0).alpha, 0) << "outside the picture";
}

// Damaged or hostile PNG bytes (a preset icon file) give no bitmap and no crash.
TEST(Bitmap, RefusesDamagedOrOversizedData) {
    const auto good = makePNG(8, 8, {kRedCColor});
    // The offsets follow the PNG layout: 8 signature bytes, then the header chunk with the width
    // at 16, the height at 20 and its checksum at 29. The content of a chunk right after it starts
    // at 41, and the closing chunk takes the last 12 bytes.
    const struct {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    } cases[] = {
        {"empty", [](auto& v) { v.clear(); }},
        {"signature only", [](auto& v) { v.resize(8); }},
        {"cut in the header", [](auto& v) { v.resize(20); }},
        {"cut in the image data", [](auto& v) { v.resize(v.size() - 20); }},
        {"wrong signature", [](auto& v) { v[1] = 'Q'; }},
        {"header checksum broken", [](auto& v) { v[29] ^= 0xFF; }},
        {"width zero", [](auto& v) { putBigEndian(v, 16, 0); }},
        {"side beyond the limit", [](auto& v) { putBigEndian(v, 16, uint32_t(CBitmap::kMaxSide) + 1); }},
        {"too many pixels", [](auto& v) { putBigEndian(v, 16, 16000); putBigEndian(v, 20, 16000); }},
        {"image data garbled", [](auto& v) { for (std::size_t i = 41; i < v.size() - 12; ++i) v[i] ^= 0x5A; }},
        {"not a PNG at all", [](auto& v) { std::memset(v.data(), 'x', v.size()); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that damages do not add up.
        auto bytes = good;
        c.damage(bytes);
        EXPECT_FALSE(CBitmap::fromPNG(bytes.data(), bytes.size())) << c.name;
    }
    EXPECT_FALSE(CBitmap::fromPNG(nullptr, 100));
    // The buffer starts with a complete valid picture, so its length, one byte over the limit, is
    // what has to cause the refusal.
    std::vector<unsigned char> huge(CBitmap::kMaxPNGBytes + 1, 0);
    std::memcpy(huge.data(), good.data(), good.size());
    EXPECT_FALSE(CBitmap::fromPNG(huge.data(), huge.size())) << "more bytes than the limit";
}

TEST(Bitmap, ResourcesComeThroughTheFinder) {
    // Static, so the lambda can use both without a capture and the pointers it hands out stay
    // valid.
    static std::vector<unsigned char> png = makePNG(3, 3, {kBlueCColor});
    static std::vector<unsigned char> broken = {0x89, 'P', 'N', 'G'};
    setResourceFinder([](int32_t id) -> ResourceData {
        if (id == 22301)
            return {png.data(), png.size()};
        if (id == 5)
            return {broken.data(), broken.size()};
        return {};
    });
    const struct {
        int32_t id;
        bool loaded;
    } cases[] = {{22301, true}, {5, false}, {6, false}};
    for (const auto& c : cases) {
        auto b = owned(new CBitmap(c.id));
        EXPECT_EQ(b->isLoaded(), c.loaded) << c.id;
        // The id is kept even when loading failed, while the width is then 0.
        EXPECT_EQ(b->getResourceId(), c.id);
        EXPECT_EQ(b->getWidth(), c.loaded ? 3 : 0);
    }
    // The finder is global state; clearing it also keeps these resources out of later tests.
    setResourceFinder(nullptr);
    EXPECT_FALSE(owned(new CBitmap(22301))->isLoaded()) << "no finder, no resources";
}

// Cutting a piece out of a skin through an offscreen context, as sections do.
TEST(Bitmap, OffscreenContextMakesNewBitmaps) {
    const auto png = makePNG(10, 20, {kRedCColor, kGreenCColor});
    auto skin = CBitmap::fromPNG(png.data(), png.size());
    auto ctx = COffscreenContext::create(nullptr, 10, 5);
    ASSERT_TRUE(ctx);
    // The offset puts skin row 8 + y on row y of the piece. The bands change at row 10, so rows 0
    // and 1 are red (8 and 9) and row 2 is the first green one.
    skin->draw(ctx, CRect(0, 0, 10, 5), CPoint(0, 8));
    ctx->endDraw();
    CBitmap* piece = ctx->getBitmap();
    EXPECT_EQ(piece->getPixel(0, 0), kRedCColor);
    EXPECT_EQ(piece->getPixel(0, 1), kRedCColor);
    EXPECT_EQ(piece->getPixel(0, 2), kGreenCColor);
    // Contexts without area or of absurd width must be refused with an empty pointer.
    EXPECT_FALSE(COffscreenContext::create(nullptr, 0, 10));
    EXPECT_FALSE(COffscreenContext::create(nullptr, 1e9, 10));
}

} // namespace
