#include "FxTestSupport.h"

#include "editor/CWaveDisplay.h"
#include "panels/OutGUI.h"

#include <string>

namespace orvik::test {
namespace {

constexpr int32_t kOutputSlot = 31;

class OutGUITest : public FxPanelFixture {
protected:
    void SetUp() override { build(); }
    OutGUI* out() { return panel<OutGUI>(kOutputSlot); }
    CWaveDisplay* curveDisplay() { return out()->getWaveDisplay(11); }
    // The host sets the equaliser's band values; the curve follows at the next idle.
    void setBand(int32_t band, float frequency, float q, float level) {
        hostSets(12 + 3 * band, frequency);
        hostSets(13 + 3 * band, q);
        hostSets(14 + 3 * band, level);
    }
    void setFlat() {
        for (int32_t band = 0; band < 3; ++band)
            setBand(band, 0.5f, 0.5f, 0.5f);
    }
};

// Knobs and buttons send their parameter (the velocity knob catches at its centre) and
// follow the host's value.
TEST_F(OutGUITest, ControlsSendTheirParameterAndShowTheHostsValue) {
    struct Case {
        int32_t tag;
        float input;
        int32_t index;
        float sent; // buttons flip whatever the input
    };
    const Case cases[] = {
        {0, 0.3f, 7, 0.3f},       {2, 0.8f, 9, 0.8f},       {1, 0.2f, 8, 0.2f},
        {1, 0.4801f, 8, 0.5f},    {1, 0.5299f, 8, 0.5f},    {1, 0.4799f, 8, 0.4799f},
        {1, 0.5301f, 8, 0.5301f}, {3, 0.35f, 12, 0.35f},    {4, 0.65f, 13, 0.65f},
        {5, 0.9f, 14, 0.9f},      {6, 0, 11, -1},           {7, 0, 711, -1},
        {8, 0, 712, -1},          {9, 0, 713, -1},
    };
    for (const Case& c : cases) {
        checkControl(out(), c.tag, c.index, c.input, c.sent);
    }
}

// The band switch moves the three band knobs to the chosen band's parameters; a band that
// is not shown no longer moves them.
TEST_F(OutGUITest, BandSwitchMovesTheBandKnobs) {
    vstgui::CHorizontalSwitch* bands = out()->getHorizontalSwitch(10);
    ASSERT_NE(bands, nullptr);
    for (int32_t band : {2, 1, 0}) {
        SCOPED_TRACE("band " + std::to_string(band));
        for (int32_t k = 0; k < 3; ++k)
            hostSets(12 + 3 * band + k, 0.1f + 0.2f * k);
        pick(bands, band, 3);
        EXPECT_FLOAT_EQ(parameter(10), band * 0.5f);
        EXPECT_EQ(out()->selectedBand(), band);
        for (int32_t k = 0; k < 3; ++k) {
            vstgui::CAnimKnob* knob = out()->getKnob(3 + k);
            EXPECT_EQ(knob->getParameterIndex(), 12 + 3 * band + k);
            EXPECT_FLOAT_EQ(knob->getValue(), 0.1f + 0.2f * k);
        }
        const int32_t otherLevel = 14 + 3 * ((band + 1) % 3);
        hostSets(otherLevel, 0.95f);
        EXPECT_FLOAT_EQ(out()->getKnob(5)->getValue(), 0.5f) << "another band's level";
        turn(out()->getKnob(5), 0.7f);
        EXPECT_NEAR(parameter(14 + 3 * band), 0.7f, 1e-4);
    }
    // The host selects the high band.
    hostSets(10, 1.0f);
    EXPECT_EQ(out()->selectedBand(), 2);
    EXPECT_EQ(out()->getKnob(3)->getParameterIndex(), 18);
}

// The equaliser's power greys the curve, whoever switches it.
TEST_F(OutGUITest, PowerGreysTheCurve) {
    hostSets(11, 0.0f);
    EXPECT_TRUE(curveDisplay()->isGreyed());
    clickOn(out()->getOnOffButton(6));
    EXPECT_FALSE(curveDisplay()->isGreyed());
    hostSets(11, 0.0f);
    EXPECT_TRUE(curveDisplay()->isGreyed());
}

// The response curve: a low shelf on the left, a bell in the middle, a high shelf on the
// right, each a half-cosine step centred on its frequency; a boost is drawn upwards
// (negative) and the sum stays within the display.
TEST_F(OutGUITest, ResponseCurveFollowsTheBands) {
    struct Case {
        const char* what;
        int32_t band;
        float frequency, q, level;
        float left, centre, right; // first column, column width x frequency, last column
    };
    const Case cases[] = {
        {"low boost", 0, 0.5f, 0.5f, 1.0f, -0.5f, -0.25f, 0.0f},
        {"low cut shifted left", 0, 0.25f, 1.0f, 0.2f, 0.3f, 0.15f, 0.0f},
        {"mid cut", 1, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f},
        {"mid boost shifted right", 1, 0.75f, 0.5f, 0.8f, 0.0f, -0.3f, 0.0f},
        {"high cut", 2, 0.5f, 0.5f, 0.25f, 0.0f, 0.125f, 0.25f},
        {"high boost shifted left", 2, 0.25f, 0.2f, 0.9f, 0.0f, -0.2f, -0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setFlat();
        setBand(c.band, c.frequency, c.q, c.level);
        const auto curve = out()->curve();
        const int32_t width = static_cast<int32_t>(curveDisplay()->getViewSize().getWidth());
        ASSERT_EQ(curve.size(), static_cast<std::size_t>(width + 1));
        for (float v : curve) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::abs(v), 0.5f);
        }
        EXPECT_NEAR(curve.front(), c.left, 1e-5);
        EXPECT_NEAR(curve[static_cast<std::size_t>(width * c.frequency)], c.centre, 1e-5);
        EXPECT_NEAR(curve.back(), c.right, 1e-5);
        // A shelf moves one way only; a bell moves toward its centre and back.
        const std::size_t centre = static_cast<std::size_t>(width * c.frequency);
        auto monotonic = [&](std::size_t from, std::size_t to, float sign) {
            for (std::size_t i = from + 1; i <= to; ++i)
                EXPECT_GE((curve[i] - curve[i - 1]) * sign, -1e-6f) << i;
        };
        if (c.band == 1) {
            const float sign = c.centre > 0 ? 1.0f : -1.0f;
            monotonic(0, centre, sign);
            monotonic(centre, curve.size() - 1, -sign);
        } else {
            monotonic(0, curve.size() - 1, c.right > c.left ? 1.0f : -1.0f);
        }
        EXPECT_FALSE(curveDisplay()->getSegments().empty());
    }
}

// Level 0.5 is flat whatever the frequencies and Qs; opposite shelves add up and clip.
TEST_F(OutGUITest, ResponseCurveFlatAndClipped) {
    setBand(0, 0.1f, 0.0f, 0.5f);
    setBand(1, 0.9f, 1.0f, 0.5f);
    setBand(2, 0.3f, 0.7f, 0.5f);
    for (float v : out()->curve())
        EXPECT_EQ(v, 0.0f);
    // A low boost and a high boost overlapping at full level stay within the display.
    setBand(0, 1.0f, 0.5f, 1.0f);
    setBand(2, 0.0f, 0.5f, 1.0f);
    for (float v : out()->curve())
        EXPECT_GE(v, -0.5f);
    EXPECT_FLOAT_EQ(out()->curve()[out()->curve().size() / 2], -0.5f);
}

// The curve is redrawn once on the next idle after a change, the host's or the user's,
// then the panel stops asking.
TEST_F(OutGUITest, CurveRedrawsOnceAfterAChange) {
    setFlat();
    EXPECT_FALSE(out()->wantsIdle());
    core->setParameter(14, 1.0f, true, false);
    panels->onIdle();
    EXPECT_FALSE(out()->wantsIdle());
    EXPECT_FLOAT_EQ(out()->curve().front(), -0.5f);
    // The user's change shows at once, before the processing side has taken it over.
    turn(out()->getKnob(5), 0.0f);
    EXPECT_TRUE(out()->wantsIdle());
    panels->onIdle();
    EXPECT_FLOAT_EQ(out()->curve().front(), 0.5f);
    EXPECT_FALSE(out()->wantsIdle());
}

} // namespace
} // namespace orvik::test
