#pragma once

#include "PanelTestSupport.h"

#include "editor/CSymbolDisplay.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/menus/MenuPopup.h"

#include <cmath>
#include <numbers>
#include <string>

namespace orvik::test {

// The effect and output panels driven where a user's pointer would go.
class FxPanelFixture : public PanelFixture {
protected:
    static constexpr int32_t kSelectorSlot = 25;

    // The core tells an attached editor about the host's changes only.
    FxPanelFixture() {
        core->postFromUI(PluginBase::FromUI{PluginBase::FromUI::EditorAttached, 0, 1.0});
        applyToCore();
    }

    // A view's rectangle in window pixels.
    static vstgui::CRect onWindow(vstgui::CView* view) {
        vstgui::CRect r = view->getViewSize();
        return view->localToFrame(r);
    }
    void clickOn(vstgui::CView* view) {
        const vstgui::CPoint c = onWindow(view).getCenter();
        click(c.x, c.y);
    }
    // A press on the knob's ring at the angle of value v (the knobs turn by angle).
    void turn(vstgui::CAnimKnob* knob, float v) {
        const vstgui::CRect r = onWindow(knob);
        const double angle = 1.25 * std::numbers::pi - double(v) * 1.5 * std::numbers::pi;
        const double radius = r.getWidth() * 0.35;
        const vstgui::CPoint c = r.getCenter();
        click(c.x + radius * std::cos(angle), c.y - radius * std::sin(angle));
    }
    // A press on image k of a horizontal switch of n images.
    void pick(vstgui::CControl* control, int32_t k, int32_t n) {
        const vstgui::CRect r = onWindow(control);
        click(r.left + (k + 0.5) * r.getWidth() / n, r.top + r.getHeight() / 2);
    }
    // Shows an effect page (0 shaper ... 4 reverb) with the selector's tab.
    void showEffectPage(int32_t page) {
        pick(section(kSelectorSlot)->getHorizontalSwitch(5), page, 5);
    }
    // A knob turned to input sends `sent` and then follows the host; an on/off button
    // pressed flips its parameter and follows the host back. Both stand for index.
    void checkControl(Section* s, int32_t tag, int32_t index, float input, float sent) {
        SCOPED_TRACE("tag " + std::to_string(tag) + " input " + std::to_string(input));
        vstgui::CControl* control = s->getKnob(tag);
        if (!control)
            control = s->getOnOffButton(tag);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getParameterIndex(), index);
        if (auto* knob = dynamic_cast<vstgui::CAnimKnob*>(control)) {
            turn(knob, input);
            EXPECT_NEAR(parameter(index), sent, 1e-5);
            hostSets(index, 0.15f);
            EXPECT_FLOAT_EQ(knob->getValue(), 0.15f);
            return;
        }
        const float before = control->getValue();
        clickOn(control);
        EXPECT_FLOAT_EQ(parameter(index), 1.0f - before);
        hostSets(index, before);
        EXPECT_FLOAT_EQ(control->getValue(), before);
    }
    std::string text(int32_t slot, int32_t displayTag) {
        CSymbolDisplay* display = section(slot)->getSymbolDisplay(displayTag);
        return display ? display->getText() : "<no display>";
    }
};

} // namespace orvik::test
