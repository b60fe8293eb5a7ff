#include "resources/SkinRegistry.h"
#include "tools/skins/Catalogue.h"
#include "tools/skins/Layout.h"
#include "tools/skins/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orvik::skins {
namespace {

Rgb over(uint32_t premultiplied, Rgb backdrop)
{
    double a = (premultiplied >> 24) / 255.0;
    auto ch = [&](int shift, uint8_t b) {
        double c = ((premultiplied >> shift) & 255) + b * (1 - a);
        return uint8_t(std::lround(std::clamp(c, 0.0, 255.0)));
    };
    return {ch(16, backdrop.r), ch(8, backdrop.g), ch(0, backdrop.b)};
}

// Every text drawn into any picture of any theme, checked on the pixels: at least 9
// pixels at 100 %, fitting its box, and a contrast of 4.5:1 or more against every
// pixel that lies behind its ink (what shows when the text is left out).
TEST(SkinDrawing, EveryTextIsLegible)
{
    size_t checked = 0;
    for (int theme = 0; theme < kThemeCount; ++theme) {
        for (const PictureSpec& s : catalogue()) {
            if (s.id >= kFirstSharedId && theme > 0)
                continue;
            Picture drawn = renderPicture(s.id, theme, 1);
            if (drawn.texts.empty())
                continue;
            Picture behind = renderPicture(s.id, theme, 1, {false});
            for (const TextRecord& t : drawn.texts) {
                SCOPED_TRACE("picture " + std::to_string(s.id) + " theme " +
                             std::to_string(theme) + " text \"" + t.text + "\"");
                EXPECT_GE(t.sizeAt100, 9.0);
                EXPECT_TRUE(t.fits);
                double worst = 21;
                int x1 = int(std::floor(t.inkLeft)), x2 = int(std::ceil(t.inkRight));
                int y1 = int(std::floor(t.inkTop)), y2 = int(std::ceil(t.inkBottom));
                for (int y = y1; y < y2; ++y)
                    for (int x = x1; x < x2; ++x)
                        worst = std::min(
                            worst, contrastRatio(t.colour, over(behind.pixels[size_t(y) *
                                                                            behind.width + x],
                                                               t.backdrop)));
                EXPECT_GE(worst, 4.5);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

// The editor draws its curves in fixed colours over the display wells of the
// backgrounds; they stay visible (3:1, the rule for graphics) in every theme.
TEST(SkinDrawing, FixedCurveColoursShowOnEveryThemesDisplays)
{
    const Rgb curve[kThemeCount] = {{39, 194, 245}, {39, 194, 245}, {39, 194, 245},
                                    {164, 191, 240}, {174, 201, 240}};
    for (int theme = 0; theme < kThemeCount; ++theme)
        EXPECT_GE(contrastRatio(curve[theme], palette(theme).screen), 3.0) << theme;
}

// The generator draws the same bytes in any process: what this test draws equals what
// the build drew and compiled in, for a picture of every kind in varied themes and scales.
TEST(SkinDrawing, OutputIsDeterministic)
{
    for (const PictureSpec& s : catalogue()) {
        int theme = s.id >= kFirstSharedId ? 0 : s.id % kThemeCount;
        int scale = 1 + s.id % kScaleCount;
        if (s.width * s.frameHeight * s.frames > 40000)
            scale = 1; // the largest pictures are covered at 100 %, to keep this quick
        std::vector<unsigned char> png = encodePng(renderPicture(s.id, theme, scale));
        resources::SkinPicture built = resources::findSkin(s.id, theme, scale);
        ASSERT_TRUE(built) << s.id;
        EXPECT_TRUE(png.size() == built.size &&
                    std::equal(png.begin(), png.end(), built.data))
            << "picture " << s.id << " theme " << theme << " scale " << scale;
    }
}

// The controls the panels place (at the positions they give) fit inside their sections
// with the sizes the pictures have, and each background is as large as its section.
TEST(SkinDrawing, ControlsFitTheirSections)
{
    for (const SectionLayout& l : sections()) {
        for (int32_t id : l.backgrounds) {
            const PictureSpec* bg = findPicture(id);
            ASSERT_NE(bg, nullptr);
            EXPECT_EQ(bg->width, l.area.w) << id;
            EXPECT_EQ(bg->frameHeight, l.area.h) << id;
        }
        for (const Placement& c : l.controls) {
            const PictureSpec* p = findPicture(c.id);
            ASSERT_NE(p, nullptr);
            double w = c.srcW > 0 ? c.srcW : p->width;
            if (!c.text.empty())
                w = c.text.size() * (p->width + 1.0) - 1;
            SCOPED_TRACE(std::string(l.name) + ": picture " + std::to_string(c.id) + " at (" +
                         std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            EXPECT_LE(c.x + w, l.area.w + 0.5);
            EXPECT_LE(c.y + p->frameHeight, l.area.h + 0.5);
        }
    }
}

// The slider tracks and their tick marks (envelope, LFO morph, matrix amounts) stand at
// least 3:1 against the plate beside them, on the drawn pixels, in every theme; a tick
// counts by its strongest pixel, so a mark smeared over two rows does not pass.
TEST(SkinDrawing, SliderTracksAndTicksStandOutInEveryTheme)
{
    for (int theme = 0; theme < kThemeCount; ++theme) {
        for (int scale : {1, 2}) {
            const double z = zoomOf(scale);
            for (int32_t id : {6, 10, 23}) {
                const SectionLayout* layout = sectionForBackground(id);
                ASSERT_NE(layout, nullptr);
                Picture bg = renderPicture(id, theme, scale);
                auto at = [&](double x, double y) {
                    int px = std::clamp(int(x * z), 0, bg.width - 1);
                    int py = std::clamp(int(y * z), 0, bg.height - 1);
                    return over(bg.pixels[size_t(py) * bg.width + px], palette(theme).background);
                };
                // The strongest pixel within two device pixels of a point, across or down.
                auto strongest = [&](double x, double y, bool across, Rgb plate) {
                    double best = 1;
                    for (int d = -2; d <= 2; ++d)
                        best = std::max(best, contrastRatio(at(x + (across ? d / z : 0), y + (across ? 0 : d / z)),
                                                            plate));
                    return best;
                };
                for (const Decor& d : layout->decor) {
                    const Rect& r = d.r;
                    SCOPED_TRACE("theme " + std::to_string(theme) + " scale " + std::to_string(scale) +
                                 " picture " + std::to_string(id) + " track at (" + std::to_string(r.x) + ", " +
                                 std::to_string(r.y) + ")");
                    if (d.kind == DecorKind::TrackV) {
                        Rgb plate = at(r.right() - 2, r.y + r.h / 2);
                        EXPECT_GE(contrastRatio(at(r.x + r.w / 2, r.y + r.h / 2), plate), 3.0) << "track";
                        for (int i = 0; i <= 8; ++i)
                            EXPECT_GE(strongest(r.x + 3, r.y + 6 + (r.h - 12) * i / 8, false, plate), 3.0)
                                << "tick " << i;
                    } else if (d.kind == DecorKind::TrackH) {
                        Rgb plate = at(r.x + r.w / 4, r.bottom() - 2);
                        EXPECT_GE(contrastRatio(at(r.x + r.w / 4, r.y + r.h / 2), plate), 3.0) << "track";
                        EXPECT_GE(strongest(r.x + r.w / 2, r.y + 4, true, plate), 3.0) << "centre tick";
                    }
                }
            }
        }
    }
}

// The four envelope segment pictures, each in any of its three shapes, laid where the
// envelope panel lays them (whole device pixels from the same origin) draw one unbroken
// line: every column from the attack's start to the release's end holds some of it, and
// neighbouring columns' parts meet, so no gap or step shows where segments join.
TEST(SkinDrawing, EnvelopeSegmentsJoinWithoutGapsOrSteps)
{
    const int32_t ids[4] = {801, 802, 803, 804};
    const double lefts[4] = {18, 43, 85, 141};
    const double top = 15;
    for (int scale = 1; scale <= kScaleCount; ++scale) {
        const double z = zoomOf(scale);
        Picture pictures[4];
        for (int i = 0; i < 4; ++i)
            pictures[i] = renderPicture(ids[i], 0, scale);
        for (int shapes = 0; shapes < 81; ++shapes) {
            // Ink rows of each device column, over all four pictures.
            std::vector<std::pair<int, int>> rows(size_t(200 * z), {1 << 20, -1});
            for (int i = 0; i < 4; ++i) {
                const Picture& p = pictures[i];
                const int frames = findPicture(ids[i])->frames;
                const int frameHeight = p.height / frames;
                const int frame = shapes / int(std::pow(3, i)) % 3;
                const int x0 = int(lefts[i] * z);
                const int y0 = int(top * z);
                for (int y = 0; y < frameHeight; ++y)
                    for (int x = 0; x < p.width; ++x)
                        if ((p.pixels[size_t(frame * frameHeight + y) * p.width + x] >> 24) > 80) {
                            auto& r = rows[size_t(x0 + x)];
                            r = {std::min(r.first, y0 + y), std::max(r.second, y0 + y)};
                        }
            }
            const int first = int(lefts[0] * z) + 1;
            const int last = int((lefts[3] + findPicture(804)->width) * z) - 2;
            for (int x = first; x <= last; ++x) {
                SCOPED_TRACE("scale " + std::to_string(scale) + " shapes " + std::to_string(shapes) +
                             " column " + std::to_string(x));
                ASSERT_GE(rows[size_t(x)].second, 0) << "gap";
                if (x > first) {
                    const auto& a = rows[size_t(x - 1)];
                    const auto& b = rows[size_t(x)];
                    ASSERT_LE(std::max(a.first, b.first), std::min(a.second, b.second) + 1) << "step";
                }
            }
        }
    }
}

// One message panel serves questions, warnings and news: it carries no word or sign of
// its own that could say otherwise than its text.
TEST(SkinDrawing, MessagePanelCarriesNoSign)
{
    for (int scale = 1; scale <= kScaleCount; ++scale)
        EXPECT_TRUE(renderPicture(908, 0, scale).texts.empty()) << scale;
}

// A knob's caption stands close under its open ring, inside its square; a menu's close
// over the menu.
TEST(SkinDrawing, CaptionBoxesCentreOnTheirControl)
{
    Rect below = labelBelow(301, 16, 69);
    EXPECT_DOUBLE_EQ(below.x + below.w / 2, 16 + 20);
    EXPECT_GT(below.y, 69 + 30);
    EXPECT_LT(below.y, 69 + 40 - 4);
    Rect above = labelAbove(701, 15, 26, 0, 10);
    EXPECT_DOUBLE_EQ(above.bottom(), 27);
    EXPECT_DOUBLE_EQ(above.w, 76);
}

} // namespace
} // namespace orvik::skins
