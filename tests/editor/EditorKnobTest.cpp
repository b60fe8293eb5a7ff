#include "EditorWindowFixture.h"

#include "gui/GuiTestSupport.h"
#include "panels/FltGUI.h"
#include "platform/gui/controls/CAnimKnob.h"

namespace orvik::test {
namespace {

constexpr vst3::ParamID kCutoff = 103;

// What the user does to filter 1's CUTOFF knob, all through the X server: presses,
// pointer motion, the Shift key and wheel notches.
enum class Gesture { ClickCentre, ClickLowerLeftEdge, ClickTop, DragUp40, DragRight40, DragDown50, FineDragUp100,
                     WheelUp, WheelDown };

struct KnobCase {
    const char* name;
    int32_t hostMode; // what the host asked for with setKnobMode; -1: nothing
    Gesture gesture;
    float start;
    float expected;
};

class EditorKnobTest : public EditorWindowFixture {
protected:
    vstgui::CAnimKnob* cutoffKnob() { return editor()->getSection(7)->getKnob(FltGUI::kCutoff1); }
    // The knob's rectangle in frame coordinates.
    vstgui::CRect knobRect() {
        vstgui::CRect r = cutoffKnob()->getViewSize();
        cutoffKnob()->getParentView()->localToFrame(r);
        return r;
    }
    void perform(Gesture gesture) {
        const vstgui::CRect r = knobRect();
        const vstgui::CPoint c = r.getCenter();
        auto click = [this](vstgui::CPoint at) {
            pointerTo(at);
            button(Button1, true);
            button(Button1, false);
        };
        auto drag = [this, c](double dx, double dy, bool fine) {
            pointerTo(c);
            if (fine)
                key(XK_Shift_L, true);
            button(Button1, true);
            for (int step = 1; step <= 5; ++step)
                pointerTo(vstgui::CPoint(c.x + dx * step / 5, c.y + dy * step / 5));
            button(Button1, false);
            if (fine)
                key(XK_Shift_L, false);
        };
        switch (gesture) {
        case Gesture::ClickCentre: click(c); break;
        case Gesture::ClickLowerLeftEdge: click(vstgui::CPoint(r.left + 2, r.bottom - r.getHeight() * 0.2)); break;
        case Gesture::ClickTop: click(vstgui::CPoint(c.x, r.top + 2)); break;
        case Gesture::DragUp40: drag(0, -40, false); break;
        case Gesture::DragRight40: drag(40, 0, false); break;
        case Gesture::DragDown50: drag(0, 50, false); break;
        case Gesture::FineDragUp100: drag(0, -100, true); break;
        case Gesture::WheelUp:
        case Gesture::WheelDown: {
            const unsigned int notch = gesture == Gesture::WheelUp ? Button4 : Button5;
            pointerTo(c);
            button(notch, true);
            button(notch, false);
            break;
        }
        }
    }
};

// Each gesture on the knob in the mode the host chose, from a value the host set: in
// linear mode (the plug-in's own choice) a click leaves the value alone and drags move it
// by their travel; the circular modes only when the host asks for them.
TEST_F(EditorKnobTest, TheKnobModeDecidesWhatEachGestureDoes) {
    if (!guitest::runsUnderXvfb("EditorKnobTest.TheKnobModeDecidesWhatEachGestureDoes"))
        return;
    processor->getCore().getChunk()->setPerfPanelShown(0);
    ASSERT_TRUE(openWindow());
    applyEditorMessages();
    const KnobCase cases[] = {
        {"linear: a click at the centre", -1, Gesture::ClickCentre, 0.3f, 0.3f},
        {"linear: a click at the lower left edge", -1, Gesture::ClickLowerLeftEdge, 0.3f, 0.3f},
        {"linear: a click at the top", -1, Gesture::ClickTop, 0.3f, 0.3f},
        {"linear: 40 pixels up", -1, Gesture::DragUp40, 0.3f, 0.5f},
        {"linear: 50 pixels down", -1, Gesture::DragDown50, 0.3f, 0.05f},
        {"linear: 40 pixels right", -1, Gesture::DragRight40, 0.3f, 0.5f},
        {"linear: Shift, 100 pixels up, 50 times finer", -1, Gesture::FineDragUp100, 0.3f, 0.31f},
        {"linear: a wheel notch up", -1, Gesture::WheelUp, 0.3f, 0.4f},
        {"linear: a wheel notch down", -1, Gesture::WheelDown, 0.3f, 0.2f},
        {"linear asked for: 40 pixels up", vst3::kLinearMode, Gesture::DragUp40, 0.3f, 0.5f},
        {"circular: a click at the top jumps to the middle", vst3::kCircularMode, Gesture::ClickTop, 0.2f, 0.5f},
        {"circular: a click at the lower left edge jumps near the minimum", vst3::kCircularMode,
         Gesture::ClickLowerLeftEdge, 0.5f, -1.f},
        {"relative circular: a click keeps the value", vst3::kRelativCircularMode, Gesture::ClickTop, 0.2f, 0.2f},
    };
    for (const KnobCase& c : cases) {
        SCOPED_TRACE(c.name);
        processor->setKnobMode(c.hostMode >= 0 ? c.hostMode : vst3::kLinearMode);
        // The host sets the start; the knob shows it after the next idle tick.
        processor->setParamNormalized(kCutoff, c.start);
        editor()->onIdle();
        ASSERT_FLOAT_EQ(cutoffKnob()->getValue(), c.start);
        perform(c.gesture);
        const float now = static_cast<float>(processor->getParamNormalized(kCutoff));
        if (c.expected >= 0.f) {
            EXPECT_NEAR(now, c.expected, 1e-3);
        } else {
            EXPECT_LT(now, 0.1f);
        }
        EXPECT_FLOAT_EQ(cutoffKnob()->getValue(), now) << "the knob shows what the host heard";
    }
    processor->setKnobMode(vst3::kLinearMode);
}

} // namespace
} // namespace orvik::test
