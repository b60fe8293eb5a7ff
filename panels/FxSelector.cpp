/*
 * Switches between the effect pages and turns the effects on and off. The page switch is tied to
 * no parameter: its position goes into the editor's selected page field and sets the visibility of
 * the page sections. The power buttons are ordinary parameters, sent in valueChanged and shown
 * again in setParameterValue. attachPages has to run before the switch can change pages.
 */
#include "panels/FxSelector.h"

#include "editor/EditorBase.h"
#include "panels/FxSelectorLayout.h"
#include "platform/gui/CControl.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"

namespace orvik {

using namespace fx_selector_layout;

FxSelector::FxSelector(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
                       vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    addSwitch(kPageSwitchBitmap, kPageCount, kPageSwitchX, kPageSwitchY, true, kPageSwitchTag, -1);
    for (const ControlPlace& p : kPowerButtons) {
        vstgui::CPoint offset(0, 0);
        addOnOffButton(p.bitmap, p.x, p.y, p.tag, baseParameterIndex + p.offset, offset, 0, 0);
    }
}

void FxSelector::attachPages(EditorBase& editor) {
    sections = editor.sectionTable();
    selectedPage = editor.effectPageField();
    // Page 2 of 0 to 4 puts the switch at 0.5. This only positions the switch; no section is shown
    // or hidden here.
    if (vstgui::CHorizontalSwitch* pageSwitch = getHorizontalSwitch(kPageSwitchTag))
        pageSwitch->setValue(static_cast<float>(*selectedPage) * 0.25f);
}

void FxSelector::valueChanged(vstgui::CControl* control) {
    const int32_t tag = control->getTag();
    const float v = control->getValue();
    if (tag == kPageSwitchTag) {
        // Before attachPages both pointers are null, so this check also guards selectedPage.
        if (!sections)
            return;
        // The factor stays just under 5 so that full travel gives int(4.99) = 4, the last page,
        // and not 5; a position of 0.5 gives int(2.495) = 2.
        const int32_t page = static_cast<int32_t>(v * 4.99f);
        *selectedPage = page;
        // The pages occupy consecutive slots from kFirstPageSlot, in switch order. Empty slots are
        // skipped.
        for (int32_t i = 0; i < kPageCount; ++i)
            if (Section* section = sections[kFirstPageSlot + i])
                section->setVisible(i == page);
        return;
    }
    for (const ControlPlace& p : kPowerButtons)
        if (p.tag == tag) {
            setParameterFromGui(baseParameterIndex + p.offset, v);
            showParameter(baseParameterIndex + p.offset);
        }
}

void FxSelector::setParameterValue(int32_t index, float value) {
    for (const ControlPlace& p : kPowerButtons)
        if (index == baseParameterIndex + p.offset)
            if (vstgui::COnOffButton* button = getOnOffButton(p.tag))
                button->setValue(value);
}

} // namespace orvik
