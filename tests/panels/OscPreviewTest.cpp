#include "OscPanelTestSupport.h"

#include "editor/CWaveDisplay.h"
#include "panels/OscGUI.h"
#include "panels/OscPreview.h"
#include "panels/OscSelector.h"
#include "platform/gui/controls/CAnimKnob.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace orvik::test {
namespace {

constexpr int32_t kWidth = 77;
constexpr int32_t kSin = 0;

std::vector<float> preview(const OscPreviewInput& in, int32_t width = kWidth) {
    std::vector<float> points(static_cast<std::size_t>(width) + 1, 99.0f);
    points.resize(static_cast<std::size_t>(computeOscPreview(in, width, points.data())));
    return points;
}

float sine(double cycles) { return static_cast<float>(std::sin(2.0 * std::numbers::pi * cycles)); }

// Settings under which a mode's curve has a closed form, and that form at x = i / width.
struct Shape {
    const char* name;
    OscPreviewInput in;
    std::function<float(double x)> expected;
    float tolerance;
};

// Each mode draws one cycle of the shape its settings give, on the sine wave where a wave
// takes part (a pixel of the table is 1/4096 of a cycle, hence the tolerances).
TEST(OscPreview, ModesDrawTheirShapes) {
    const Shape shapes[] = {
        {"Classic saw", {0, 0.f, 0.f, kSin, 0.f, false}, [](double x) { return float(0.5 - x); }, 1e-5f},
        {"Classic pulse", {0, 1.f, 0.5f, kSin, 0.f, false},
         [](double x) { return std::lround(x * kWidth) < 38 ? 0.5f : -0.5f; }, 1e-5f},
        {"Classic on the wave", {0, 0.f, 0.f, kSin, 1.f, false},
         [](double x) { return -0.5f * sine(x + 81.92 / 4096); }, 2e-3f},
        {"Noise keyed rise", {1, 0.25f, 0.f, kSin, 0.f, true},
         [](double x) {
             if (x < 0.5)
                 return 0.f;
             if (x >= 0.7)
                 return 0.5f;
             return float((1 - std::cos((x - 0.5) / 0.2 * std::numbers::pi)) * 0.25);
         },
         1e-4f},
        {"FM without depth", {2, 0.f, 0.f, kSin, 0.f, false}, [](double x) { return -0.5f * sine(x); }, 2e-3f},
        {"FM on the second ratio", {2, 0.f, 0.f, kSin, 1.f, false}, [](double x) { return -0.5f * sine(x); }, 2e-3f},
        {"AMSync ring", {3, 0.f, 0.f, kSin, 0.f, false},
         [](double x) { return float((0.5 - (x + 1.0 / kWidth)) * (1 - std::cos(2 * std::numbers::pi * x)) * 0.5); },
         3e-3f},
        {"SawPwm saw", {4, 0.f, 0.f, kSin, 0.f, false},
         [](double x) { return x >= 0.01 && x < 1 ? float(0.5 - x) : 0.5f; }, 1e-5f},
        {"HardFM without depth", {5, 0.f, 0.7f, kSin, 0.f, false}, [](double x) { return -0.5f * sine(x); }, 2e-3f},
        {"Vowel saw", {6, 0.f, 0.f, kSin, 0.f, false}, [](double x) { return float(0.5 - x); }, 1e-5f},
        {"Vowel on the wave", {6, 0.f, 0.f, kSin, 1.f, false},
         [](double x) { return -0.5f * sine(x + 2129.92 / 4096); }, 2e-3f},
    };
    for (const Shape& s : shapes) {
        const std::vector<float> y = preview(s.in);
        ASSERT_EQ(y.size(), static_cast<std::size_t>(kWidth + 1)) << s.name;
        for (int32_t i = 0; i <= kWidth; ++i)
            ASSERT_NEAR(y[static_cast<std::size_t>(i)], s.expected(double(i) / kWidth), s.tolerance)
                << s.name << " point " << i;
    }
}

// Whatever the settings and wave, every point is finite;
// a mode outside 0-6 or no width draws nothing, and a wave beyond the table reads its last.
TEST(OscPreview, EverySettingStaysFiniteAndBounded) {
    for (int32_t mode = 0; mode <= 6; ++mode)
        for (int32_t wave : {0, 17, 48})
            for (float a : {0.f, 0.37f, 1.f})
                for (float b : {0.f, 0.61f, 1.f})
                    for (float mix : {0.f, 0.5f, 1.f})
                        for (int32_t width : {1, 77, 154, 511}) {
                            const std::vector<float> y = preview({mode, a, b, wave, mix, mode == 1 && a > 0.5f}, width);
                            ASSERT_EQ(y.size(), static_cast<std::size_t>(width + 1));
                            for (float v : y)
                                ASSERT_TRUE(std::isfinite(v))
                                    << "mode " << mode << " wave " << wave << " a " << a << " b " << b;
                        }
    for (int32_t mode : {-1, 7, 999})
        EXPECT_TRUE(preview({mode, 0.f, 0.f, 0, 0.f, false}).empty()) << mode;
    EXPECT_TRUE(preview({0, 0.f, 0.f, 0, 0.f, false}, 0).empty());
    EXPECT_EQ(preview({6, 0.f, 0.f, 999, 1.f, false}), preview({6, 0.f, 0.f, 48, 1.f, false}));
}

TEST(OscPreview, CursorFollowsThePhase) {
    const struct {
        float phase;
        float cursor;
    } cases[] = {{0.f, 0.f},     {0.029f, 0.f},  {0.03f, 0.0001f * 1.06f}, {0.059f, 0.0001f * 1.06f},
                 {0.5f, 0.44f * 1.0738f * 1.06f}, {0.9f, 0.84f * 1.0738f * 1.06f}, {1.f, 0.95f * 1.06f}};
    for (const auto& c : cases)
        EXPECT_NEAR(oscPreviewCursor(c.phase), c.cursor, 1e-6f) << c.phase;
}

class OscPagePreviewTest : public OscPanelFixture {};

// The page draws its preview over the whole display at every scale, redraws it on the
// idle tick after a change of its inputs (from the host or the page's own controls), and
// keeps the last curve for a type it has no preview for.
TEST_F(OscPagePreviewTest, PageDrawsAndRedrawsItsPreview) {
    for (int32_t scale : {1, 2, 3}) {
        build(1, scale);
        panel<OscSelector>(1)->selectPage(1);
        auto* page = panel<OscGUI>(4);
        CWaveDisplay* display = page->getWaveDisplay(OscGUI::kPreviewTag);
        const auto width = static_cast<std::size_t>(display->getViewSize().getWidth());
        EXPECT_EQ(width, static_cast<std::size_t>(77 * zoom()));
        for (int32_t mode = 0; mode <= 6; ++mode) {
            hostSets(44, mode / 999.0f);
            EXPECT_FALSE(page->wantsIdle());
            const vstgui::LineList segments = display->getSegments();
            // One segment per pixel column the curve crosses.
            ASSERT_GE(segments.size(), width - 1) << "mode " << mode << " scale " << scale;
            ASSERT_LE(segments.size(), width);
            for (const auto& [from, to] : segments)
                ASSERT_TRUE(std::isfinite(from.y) && std::isfinite(to.y) && to.x > from.x) << "mode " << mode;
            render();
        }
        const vstgui::LineList vowel = display->getSegments();
        hostSets(44, 7 / 999.0f);
        EXPECT_EQ(display->getSegments(), vowel);

        hostSets(44 + 4, 0.0f);
        hostSets(44, 0.0f);
        const vstgui::LineList saw = display->getSegments();
        auto* ctrlA = page->getKnob(3);
        ctrlA->setValue(1.0f);
        page->valueChanged(ctrlA);
        EXPECT_TRUE(page->wantsIdle());
        applyToCore();
        panels->onIdle();
        EXPECT_NE(display->getSegments(), saw);

        hostSets(44 + 6, 0.5f);
        EXPECT_NEAR(display->getCursor(), oscPreviewCursor(0.5f), 1e-6f);
    }
}

} // namespace
} // namespace orvik::test
