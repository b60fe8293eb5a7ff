/*
 * Builds the glide, pitch-bend and drift controls of one panel and carries values both ways
 * between them and the parameters. The constructor places the controls under their tags;
 * valueChanged turns the tag of a changed control into a parameter index and sends the value on,
 * while setParameterValue goes from an index back to a control. Tags and parameter offsets are
 * numbered differently, so each direction maps them with its own switch.
 */
#include "panels/WhlGUI.h"

#include "editor/CSymbolDisplay.h"
#include "panels/WhlGUILayout.h"
#include "platform/gui/CControl.h"
#include "presets/Bank.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/COnOffButton.h"

#include <memory>

namespace orvik {

namespace L = whllayout;

namespace {

constexpr int32_t kKnobSkin = 303;
constexpr int32_t kKnobFrames = 63;
constexpr int32_t kMenuSkin = 708;
constexpr int32_t kGlideLogSkin = 420;
constexpr int32_t kDriftSkin = 421;
constexpr int32_t kFontSkin = 201;
constexpr int32_t kFontFrames = 94;
// At 13 to a column, the 37 entries 00 to 36 take three columns of 13, 13 and 11.
constexpr int32_t kItemsPerColumn = 13;

} // namespace

WhlGUI::WhlGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    const int32_t b = baseParameterIndex;
    // A reset click returns glide to the parameter's own default, not to the loaded sound's value.
    addKnob(kKnobSkin, kKnobFrames, L::kGlideKnob.x, L::kGlideKnob.y, Tag::kGlideKnob, b + kGlide,
            getBank()->defaultValue(b + kGlide));
    auto text = [&](int32_t tag, const L::Spot& at) {
        registerSymbolDisplay(tag, std::make_shared<CSymbolDisplay>(this, kFontSkin, kFontFrames, 2,
                                                                    static_cast<int32_t>(at.x),
                                                                    static_cast<int32_t>(at.y), 1, zoom));
    };
    // The menus are given a tag but no parameter index, unlike the knob and the buttons, so
    // valueChanged has to supply the index.
    addOptionMenu(kMenuSkin, kBendMenu, L::kBendUpMenu.x, L::kBendUpMenu.y, Tag::kBendUpMenu, kItemsPerColumn, true);
    text(Tag::kBendUpText, L::kBendUpText);
    addOptionMenu(kMenuSkin, kBendMenu, L::kBendDownMenu.x, L::kBendDownMenu.y, Tag::kBendDownMenu, kItemsPerColumn,
                  true);
    text(Tag::kBendDownText, L::kBendDownText);
    vstgui::CPoint offset;
    addOnOffButton(kGlideLogSkin, L::kGlideLogButton.x, L::kGlideLogButton.y, Tag::kGlideLogButton, b + kGlideLog, offset,
                   0, 0);
    // Back to the origin, so that nothing the first button's call may have left in offset reaches
    // the second.
    offset = vstgui::CPoint();
    addOnOffButton(kDriftSkin, L::kDriftButton.x, L::kDriftButton.y, Tag::kDriftButton, b + kDrift, offset, 0, 0);
}

void WhlGUI::valueChanged(vstgui::CControl* control) {
    const int32_t b = baseParameterIndex;
    float value = control->getValue();
    int32_t index = -1;
    switch (control->getTag()) {
    case Tag::kGlideKnob:
        index = b + kGlide;
        break;
    case Tag::kGlideLogButton:
        index = b + kGlideLog;
        break;
    case Tag::kDriftButton:
        index = b + kDrift;
        break;
    case Tag::kBendUpMenu:
    case Tag::kBendDownMenu: {
        const bool up = control->getTag() == Tag::kBendUpMenu;
        // The value read from the control above is replaced: for a menu it comes from
        // getOptionMenuValue, and that same value goes to the text and to the parameter.
        value = getOptionMenuValue(control->getTag());
        showMenuValue(control->getTag(), -1, up ? Tag::kBendUpText : Tag::kBendDownText, value, -1, -1, nullptr,
                      true);
        index = b + (up ? kBendUp : kBendDown);
        break;
    }
    // Leaving here keeps the initial index of -1 from reaching setParameterFromGui.
    default:
        return;
    }
    setParameterFromGui(index, value);
    showParameter(index);
}

void WhlGUI::setParameterValue(int32_t index, float value) {
    // With a base of 100, index 103 gives offset 3, the glide knob; an index outside the panel's
    // five parameters matches no case and is ignored.
    switch (index - baseParameterIndex) {
    case kBendUp:
        showMenuValue(Tag::kBendUpMenu, -1, Tag::kBendUpText, value, -1, -1, nullptr, false);
        break;
    case kBendDown:
        showMenuValue(Tag::kBendDownMenu, -1, Tag::kBendDownText, value, -1, -1, nullptr, false);
        break;
    case kGlideLog:
        if (auto* button = getOnOffButton(Tag::kGlideLogButton))
            button->setValue(value);
        break;
    case kGlide:
        if (auto* knob = getKnob(Tag::kGlideKnob))
            knob->setValue(value);
        break;
    case kDrift:
        if (auto* button = getOnOffButton(Tag::kDriftButton))
            button->setValue(value);
        break;
    default:
        break;
    }
}

} // namespace orvik
