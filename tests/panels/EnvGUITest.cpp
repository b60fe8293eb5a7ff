#include "ModulatorPanelTestSupport.h"

#include "panels/EnvGUI.h"
#include "panels/EnvGUILayout.h"
#include "panels/LfoGUI.h"

#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/CMovieBitmap.h"

namespace orvik::test {
namespace {

struct EnvelopePage {
    int32_t slot;
    int32_t base;
};
constexpr EnvelopePage kEnvelopes[] = {{9, 113}, {10, 129}, {14, 145}, {15, 161}};

class EnvGUITest : public ModulatorPanelFixture {
protected:
    // Builds the window with the envelope's page shown.
    EnvGUI* open(const EnvelopePage& page, int32_t theme = 0, int32_t scale = 1) {
        return ModulatorPanelFixture::open<EnvGUI>(page.slot, theme, scale);
    }
};

// Every knob and slider sends its value to its own parameter, on every envelope, and shows
// what the host sets.
TEST_F(EnvGUITest, KnobsAndSlidersEditAndShowTheirParameters) {
    struct Case {
        int32_t tag;
        int32_t offset;
    };
    const Case cases[] = {{0, 11}, {1, 12}, {2, 14}, {3, 15}, {4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}};
    for (const EnvelopePage& page : kEnvelopes) {
        EnvGUI* env = open(page);
        ASSERT_NE(env, nullptr) << page.slot;
        for (const Case& c : cases) {
            SCOPED_TRACE("slot " + std::to_string(page.slot) + " tag " + std::to_string(c.tag));
            vstgui::CControl* control = c.tag < 4 ? static_cast<vstgui::CControl*>(env->getKnob(c.tag))
                                                  : env->getSlider(c.tag);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->getParameterIndex(), page.base + c.offset);
            hostSets(page.base + c.offset, 0.25f);
            EXPECT_FLOAT_EQ(control->getValue(), 0.25f);
            operate(control);
            EXPECT_NE(control->getValue(), 0.25f);
            EXPECT_FLOAT_EQ(parameter(page.base + c.offset), control->getValue());
        }
    }
}

// A click on a curve steps it through its three shapes and back; picture, counter and
// parameter follow, also after the host set the curve. The click areas cover their
// pictures at every zoom.
TEST_F(EnvGUITest, CurveClicksCycleAtEveryZoom) {
    for (int32_t scale : {1, 2, 3}) {
        const EnvelopePage page = kEnvelopes[scale - 1];
        EnvGUI* env = open(page, scale == 3 ? 3 : 0, scale);
        const float z = zoom();
        for (int32_t segment = 0; segment < 4; ++segment) {
            SCOPED_TRACE("scale " + std::to_string(scale) + " segment " + std::to_string(segment));
            const int32_t index = page.base + 6 + segment;
            vstgui::CKickButton* area = env->getKickButton(EnvGUI::kFirstCurveAreaTag + segment);
            vstgui::CMovieBitmap* picture = env->getMovieBitmap(EnvGUI::kFirstCurvePictureTag + segment);
            ASSERT_NE(area, nullptr);
            ASSERT_NE(picture, nullptr);
            const envlayout::Area& a = envlayout::kCurveAreas[segment];
            EXPECT_EQ(area->getViewSize(), vstgui::CRect(a.left * z, a.top * z, a.right * z, a.bottom * z));
            EXPECT_EQ(area->getParameterIndex(), index);
            // The picture lies under its click area (cut to whole pixels, like every picture).
            EXPECT_NEAR(picture->getViewSize().left, area->getViewSize().left, 1.0);
            EXPECT_NEAR(picture->getViewSize().top, area->getViewSize().top, 1.0);

            hostSets(index, 0.5f);
            EXPECT_EQ(env->curveOf(segment), 1);
            EXPECT_FLOAT_EQ(picture->getValue(), 0.5f);
            for (float expected : {1.0f, 0.0f, 0.5f, 1.0f}) {
                const vstgui::CPoint p = at(area, 0.9, 0.9);
                click(p.x, p.y);
                EXPECT_FLOAT_EQ(parameter(index), expected);
                EXPECT_FLOAT_EQ(picture->getValue(), expected);
                EXPECT_EQ(env->curveOf(segment), static_cast<int32_t>(expected * 2));
            }
        }
    }
}

// The curves the host sets show as their picture; the counter reads int(v x 2.99).
TEST_F(EnvGUITest, OutsideCurveValuesSetTheCounters) {
    EnvGUI* env = open(kEnvelopes[0]);
    const struct {
        float value;
        int32_t counter;
    } cases[] = {{0.0f, 0}, {0.5f, 1}, {1.0f, 2}, {0.3f, 0}, {0.34f, 1}, {0.67f, 2}};
    for (const auto& c : cases) {
        hostSets(113 + 7, c.value);
        EXPECT_EQ(env->curveOf(1), c.counter) << c.value;
    }
}

// A release of a curve area, or a key that pushes it, acts only on the press.
TEST_F(EnvGUITest, OnlyThePressStepsACurve) {
    EnvGUI* env = open(kEnvelopes[0]);
    vstgui::CKickButton* area = env->getKickButton(EnvGUI::kFirstCurveAreaTag);
    hostSets(113 + 6, 0.0f);
    const vstgui::CPoint p = at(area);
    down(p.x, p.y);
    EXPECT_EQ(env->curveOf(0), 1);
    move(p.x + 200, p.y); // off the area: released
    up(p.x + 200, p.y);
    EXPECT_EQ(env->curveOf(0), 1);
    EXPECT_FLOAT_EQ(parameter(113 + 6), 0.5f);
}

// Both target menus of every envelope and LFO panel send the destination code of the
// chosen entry, not its position, and their read-outs show the entry; the host's values
// show the same way.
TEST_F(EnvGUITest, TargetMenusSendDestinationCodes) {
    struct Panel {
        int32_t slot;
        int32_t base;
        int32_t menus[2];
        int32_t displays[2];
    };
    const Panel panels[] = {{9, 113, {10, 11}, {12, 13}},   {15, 161, {10, 11}, {12, 13}},
                            {11, 177, {18, 19}, {20, 21}},  {17, 225, {18, 19}, {20, 21}}};
    const struct {
        int32_t code;
        const char* shown;
    } choices[] = {{0, "off"}, {45, "Cutoff 1"}, {221, "Glide"}, {1, "Osc1 Amp"}};
    ModulatorPanelFixture::open<Section>(9, 0, 1);
    for (const Panel& p : panels) {
        auto* modulator = dynamic_cast<ModulatorPanel*>(section(p.slot));
        ASSERT_NE(modulator, nullptr) << p.slot;
        for (int32_t target = 0; target < 2; ++target) {
            const int32_t index = p.base + (target == 0 ? 10 : 13);
            vstgui::COptionMenu* menu = modulator->getOptionMenu(p.menus[target]);
            ASSERT_NE(menu, nullptr);
            for (const auto& c : choices) {
                SCOPED_TRACE("slot " + std::to_string(p.slot) + " code " + std::to_string(c.code));
                const int32_t position = modulator->targetValueToItem().at(c.code);
                choose(menu, position);
                EXPECT_EQ(item(parameter(index)), c.code);
                EXPECT_EQ(text(modulator, p.displays[target]), c.shown);
                hostSets(index, listValue(0));
                EXPECT_EQ(text(modulator, p.displays[target]), "off");
                hostSets(index, listValue(c.code));
                EXPECT_EQ(text(modulator, p.displays[target]), c.shown);
                EXPECT_EQ(menu->getCurrent(), entry(menu, position));
            }
        }
    }
}

} // namespace
} // namespace orvik::test
