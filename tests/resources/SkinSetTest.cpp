#include "resources/SkinRegistry.h"
#include "tools/skins/Catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace orvik::resources {
namespace {

using skins::Kind;
using skins::PictureSpec;

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

uint32_t big32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

PngSize pngSize(const SkinPicture& p)
{
    if (p.size < 24 || std::memcmp(p.data, "\x89PNG\r\n\x1a\n", 8) != 0 ||
        std::memcmp(p.data + 12, "IHDR", 4) != 0)
        return {};
    return {big32(p.data + 16), big32(p.data + 20)};
}

// The base ids the editor preloads, and the three it loads otherwise (1 is the window
// background without the performance strip; 202 and 406 exist without being preloaded).
std::set<int32_t> editorIds()
{
    std::set<int32_t> ids;
    auto range = [&](int a, int b) {
        for (int i = a; i <= b; ++i)
            ids.insert(i);
    };
    range(1, 29);
    range(101, 107);
    range(201, 203);
    range(301, 310);
    range(401, 440);
    range(501, 503);
    range(601, 604);
    range(701, 712);
    range(801, 807);
    range(900, 915);
    return ids;
}

TEST(SkinSet, HoldsExactlyTheEditorsPictures)
{
    std::set<int32_t> catalogued;
    for (const PictureSpec& s : skins::catalogue())
        catalogued.insert(s.id);
    EXPECT_EQ(catalogued, editorIds());
    // 115 themed pictures in 15 variants and 16 browser pictures in 3.
    EXPECT_EQ(coreSkinTable().count + themeSkinTable().count, 115u * 15 + 16 * 3);
}

// Every picture in every theme and scale: a PNG whose size is the catalogued size drawn
// at 1, 1.5 or 2 times, with film strips exactly frames x frame height high.
TEST(SkinSet, EveryPictureHasItsSizeInEveryThemeAndScale)
{
    for (const PictureSpec& s : skins::catalogue()) {
        for (int theme = 0; theme < kSkinThemeCount; ++theme) {
            skins::PixelSize base = skins::baseSize(s, s.id >= kFirstBrowserSkin ? 0 : theme);
            for (int scale = 1; scale <= kSkinScaleCount; ++scale) {
                SCOPED_TRACE("picture " + std::to_string(s.id) + " theme " +
                             std::to_string(theme) + " scale " + std::to_string(scale));
                SkinPicture p = findSkin(s.id, theme, scale);
                ASSERT_TRUE(p);
                PngSize size = pngSize(p);
                int twice = scale + 1; // the zoom times 2: 2, 3 or 4
                EXPECT_EQ(size.width, uint32_t(base.width * twice / 2));
                if (s.kind == Kind::FrameBackground) {
                    // 535 is the one odd size: at 150 % the 802.5-pixel window is covered.
                    EXPECT_EQ(size.height, uint32_t((base.frameHeight * twice + 1) / 2));
                } else {
                    EXPECT_EQ(base.width % 2, 0) << "odd width cannot be drawn at 150 %";
                    EXPECT_EQ(base.frameHeight % 2, 0) << "odd frame height";
                    EXPECT_EQ(size.height,
                              uint32_t(base.frameHeight * twice / 2 * s.frames));
                }
            }
        }
    }
}

TEST(SkinSet, BrowserPicturesAreSharedByAllThemes)
{
    for (int32_t id = kFirstBrowserSkin; id <= kLastSkinBase; ++id)
        for (int scale = 1; scale <= kSkinScaleCount; ++scale)
            for (int theme = 1; theme < kSkinThemeCount; ++theme)
                EXPECT_EQ(findSkin(id, theme, scale).data, findSkin(id, 0, scale).data) << id;
}

// The lamps of the light gray and navy gray themes carry a glow margin that the
// editor's control offsets (-8, -12, -16 per scale) take back.
TEST(SkinSet, GlowingLampsMatchTheControlOffsets)
{
    for (int32_t id : {601, 602}) {
        for (int scale = 1; scale <= kSkinScaleCount; ++scale) {
            PngSize plain = pngSize(findSkin(id, 0, scale));
            for (int theme : {3, 4}) {
                PngSize glow = pngSize(findSkin(id, theme, scale));
                EXPECT_EQ(glow.width - plain.width, uint32_t(16 + 8 * (scale - 1))) << id;
            }
            for (int theme : {1, 2})
                EXPECT_EQ(pngSize(findSkin(id, theme, scale)).width, plain.width) << id;
        }
    }
}

} // namespace
} // namespace orvik::resources
