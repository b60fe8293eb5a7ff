/*
 * Checks the curve preview on two levels: the line segments computed from a set of values, and the
 * pixels those segments leave after rendering. Each case builds a fresh editor and display through
 * makeDisplay, hands over values, cursor and mode with setCurve, then inspects getSegments or
 * renders and probes single pixels. Where no curve or cursor is drawn, the expected colour is read
 * from the background bitmap at the same position.
 */
#include "ControlTestSupport.h"

#include "editor/CWaveDisplay.h"

#include <cmath>

namespace orvik::test {
namespace {

class WaveDisplayTest : public ControlFixture {
protected:
    // The LFO panel's cycle preview over the LFO background, as the factory makes it.
    CWaveDisplay* makeDisplay(int32_t theme, int32_t scale, vstgui::CRect rect = vstgui::CRect(69, 65, 146, 106)) {
        // Has to run first: zoom, the background bitmap and the section used below come from this
        // set-up. The rectangle is given at 100 % and scaled afterwards.
        setUpEditor(theme, scale, 320, 240, kBackground);
        rect.scale(zoom());
        auto* display = new CWaveDisplay(rect, editor->getBitmap(kBackground), zoom(), theme);
        section->addView(display);
        return display;
    }
    static constexpr int32_t kBackground = 10;
};

// Neighbouring values are joined, so 100 values give 99 segments and 30 values give 29. Each case
// uses one constant value, which puts every point at the same height.
TEST_F(WaveDisplayTest, SegmentsFollowTheModeRules) {
    struct Case {
        int32_t scale;
        int32_t mode;
        float value;
        std::size_t count; // values handed over
        std::size_t wantSegments;
        double wantY; // of every point, from the view's top
        const char* what;
    };
    // A 100 x 41 view: m = 40 at line width 1, 38 when thicker (the line's own width kept inside).
    const Case cases[] = {
        {1, CWaveDisplay::kCentred, 0.f, 100, 99, 20, "0 on the middle line"},
        {1, CWaveDisplay::kCentred, -0.5f, 100, 99, 0, "-0.5 at the top"},
        {1, CWaveDisplay::kCentred, 0.5f, 100, 99, 40, "0.5 at the bottom"},
        {1, CWaveDisplay::kFromBottom, 1.f, 100, 99, 0, "1 on the top line"},
        {2, CWaveDisplay::kFromBottom, 1.f, 150, 149, 1, "thick lines: one pixel lower"},
        {1, CWaveDisplay::kFromBottom, 0.f, 100, 99, 40, "0 on the bottom line"},
        {1, CWaveDisplay::kFromBottom, 0.5f, 30, 29, 20, "a short array draws what it covers"},
        {1, 2, 0.5f, 100, 0, 0, "another mode draws nothing"},
    };
    for (const Case& c : cases) {
        CWaveDisplay* display = makeDisplay(0, c.scale, vstgui::CRect(10, 20, 110, 61));
        const vstgui::CRect& r = display->getViewSize();
        display->setCurve(std::vector<float>(c.count, c.value), 0.f, c.mode, true);
        const vstgui::LineList segments = display->getSegments();
        ASSERT_EQ(segments.size(), c.wantSegments) << c.what;
        // The mode that draws nothing must leave here, since the checks below read the first and
        // last segment.
        if (segments.empty())
            continue;
        // One less than the height, because the lowest line still lies inside the view: 41 - 1 =
        // 40. Thicker lines give up two more pixels.
        const double m = r.getHeight() - 1 - (c.scale == 1 ? 0 : 2);
        // Centred values grow downward from the middle: int(20 + 20.5) = 40, and -0.5 gives 40 -
        // 20 = 20, the view's top. From-bottom values grow upward: 0.5 gives 0.5 * 40 + 20 = 40,
        // which is 20 below the top.
        const double expectedY = c.mode == CWaveDisplay::kCentred
                                     ? int(r.top + r.getHeight() * 0.5) + m * c.value
                                     : (1 - c.value) * m + r.top + (c.scale == 1 ? 0 : 1);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i].first.x, r.left + i) << c.what;
            EXPECT_DOUBLE_EQ(segments[i].first.y, expectedY) << c.what;
            EXPECT_DOUBLE_EQ(segments[i].second.y, expectedY) << c.what;
        }
        // The table's heights are compared at scale 1 only; at other scales the formula above is
        // the measure.
        if (c.scale == 1) {
            EXPECT_DOUBLE_EQ(segments[0].first.y - r.top, c.wantY) << c.what;
        }
        const auto& last = segments.back();
        // In from-bottom mode with a value for every column, the last segment ends in the column
        // where it starts. A shorter array, such as 30 values over 100 columns, still advances by
        // one.
        const bool standsStill = c.mode == CWaveDisplay::kFromBottom && c.count >= r.getWidth();
        EXPECT_EQ(last.second.x, last.first.x + (standsStill ? 0 : 1)) << c.what;
    }
}

TEST_F(WaveDisplayTest, CurveColourFollowsThemeAndGreying) {
    // A flat line of width 2 on whole pixels covers two pixel rows exactly.
    for (int32_t theme = 0; theme < 5; ++theme) {
        for (bool greyed : {false, true}) {
            CWaveDisplay* display = makeDisplay(theme, 3);
            const vstgui::CRect& r = display->getViewSize();
            display->setGreyed(greyed);
            display->setCurve(std::vector<float>(size_t(r.getWidth()), 1.f), 0.f, CWaveDisplay::kFromBottom, true);
            render();
            const int x = int(r.left + 20);
            // A value of 1 puts the thick line's centre one pixel below the top, so this row is
            // one of the two it covers.
            const int y = int(r.top + 1);
            const vstgui::CColor drawn = pixel(x, y);
            const vstgui::CColor behind = editor->getBitmap(kBackground)->getPixel(x, y);
            const vstgui::CColor want = CWaveDisplay::curveColor(theme, greyed);
            if (!greyed) {
                EXPECT_EQ(drawn, want) << "theme " << theme;
            } else {
                // Half-transparent grey over the panel: the curve stays, only its colour changes.
                const double a = want.alpha / 255.0;
                const vstgui::CColor mix(uint8_t(want.red * a + behind.red * (1 - a) + 0.5),
                                         uint8_t(want.green * a + behind.green * (1 - a) + 0.5),
                                         uint8_t(want.blue * a + behind.blue * (1 - a) + 0.5));
                EXPECT_TRUE(near(drawn, mix, 3)) << "theme " << theme << " " << str(drawn) << " " << str(mix);
            }
            EXPECT_EQ(pixel(x, int(r.top + 10)), editor->getBitmap(kBackground)->getPixel(x, int(r.top + 10)))
                << "the panel's own piece around the curve";
            // The name carries only the theme, so a greyed render would claim the same one.
            if (!greyed)
                keepRender("wave-theme" + std::to_string(theme));
        }
    }
    // Themes 0 to 2 share one colour; 3 and 4 have their own.
    EXPECT_EQ(CWaveDisplay::curveColor(0, false), CWaveDisplay::curveColor(2, false));
    EXPECT_NE(CWaveDisplay::curveColor(3, false), CWaveDisplay::curveColor(0, false));
    EXPECT_NE(CWaveDisplay::curveColor(4, false), CWaveDisplay::curveColor(3, false));
}

TEST_F(WaveDisplayTest, CursorAtOneSitsOnTheLastColumnAndZeroShowsNone) {
    for (float cursor : {0.f, 1.f}) {
        CWaveDisplay* display = makeDisplay(0, 3);
        const vstgui::CRect& r = display->getViewSize();
        // Zeros in centred mode keep the curve on the middle line, well away from the probed row
        // near the top. The probe therefore meets either the cursor or the plain background.
        display->setCurve(std::vector<float>(size_t(r.getWidth()), 0.f), cursor, CWaveDisplay::kCentred, true);
        render();
        const int lastColumn = int(r.left + r.getWidth() - 1);
        // Probes one column left of the last, which the cursor also covers at this scale.
        const vstgui::CColor seen = pixel(lastColumn - 1, int(r.top + 4));
        const vstgui::CColor want = cursor == 0.f
                                        ? editor->getBitmap(kBackground)->getPixel(lastColumn - 1, int(r.top + 4))
                                        : CWaveDisplay::kCursorColor;
        EXPECT_EQ(seen, want) << "cursor " << cursor;
    }
}

TEST_F(WaveDisplayTest, NewValuesMarkTheViewForRedrawOnlyWhenAsked) {
    CWaveDisplay* display = makeDisplay(0, 1);
    // A new view starts out needing a redraw; rendering once clears that mark so the later checks
    // see only the effect of setCurve.
    render();
    EXPECT_FALSE(display->isDirty());
    display->setCurve(std::vector<float>(77, 0.1f), 0.f, CWaveDisplay::kCentred, false);
    EXPECT_FALSE(display->isDirty());
    display->setCurve(std::vector<float>(77, 0.2f), 0.f, CWaveDisplay::kCentred, true);
    EXPECT_TRUE(display->isDirty());
    render();
    EXPECT_FALSE(display->isDirty());
}

} // namespace
} // namespace orvik::test
