/*
 * Switches between the four oscillator pages and copies or pastes the settings of the one shown.
 * The page number and, once attachPages has run, the clipboard belong to the editor; this section
 * only holds pointers to them. attachPages must come before selectPage can have an effect. Copy
 * and paste both find their parameter block through shownPage.
 */
#include "panels/OscSelector.h"

#include "editor/EditorBase.h"
#include "panels/OscSelectorLayout.h"
#include "platform/gui/controls/CSwitchBase.h"

namespace orvik {

namespace layout = osc_selector_layout;

OscSelector::OscSelector(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
                         vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    addSwitch(layout::kTabsBitmap, layout::kTabCount, layout::kTabs.x, layout::kTabs.y, true, kTabsTag, -1);
    addKickButton(layout::kCopyBitmap, layout::kCopy.x, layout::kCopy.y, kCopyTag, -1);
    addKickButton(layout::kPasteBitmap, layout::kPaste.x, layout::kPaste.y, kPasteTag, -1);
}

// Sets the tabs to the remembered page but changes no page's visibility; selectPage does that.
void OscSelector::attachPages(EditorBase& editor) {
    sectionTable = editor.sectionTable();
    pageField = editor.oscPageField();
    clipboard = editor.oscClipboardField();
    if (auto* tabs = getHorizontalSwitch(kTabsTag))
        tabs->setValue(static_cast<float>(*pageField) / static_cast<float>(kPageCount - 1));
}

void OscSelector::selectPage(int32_t page) {
    if (page < 0 || page >= kPageCount || !pageField)
        return;
    *pageField = page;
    if (auto* tabs = getHorizontalSwitch(kTabsTag)) {
        // Pages map to 0, 1/3, 2/3 and 1, which valueChanged turns back: page 2 gives 0.667 * 3.99
        // = 2.66, cut to 2. At 1 the factor yields 3, not 4.
        tabs->setValue(static_cast<float>(page) / static_cast<float>(kPageCount - 1));
        tabs->invalid();
    }
    for (int32_t i = 0; i < kPageCount; ++i)
        if (Section* oscPage = sectionTable[kFirstPageSlot + i])
            oscPage->setVisible(i == page);
}

void OscSelector::valueChanged(vstgui::CControl* control) {
    const float v = control->getValue();
    switch (control->getTag()) {
    case kTabsTag:
        selectPage(static_cast<int32_t>(v * 3.99f));
        break;
    case kCopyTag:
        // The button's return to 0 is ignored, so it does not copy again.
        if (v != 0.0f)
            copyShownOscillator();
        break;
    case kPasteTag:
        if (v != 0.0f && hasClipboard())
            pasteIntoShownOscillator();
        break;
    default:
        break;
    }
}

// The clipboard's kind 1: one oscillator's settings.
void OscSelector::copyShownOscillator() {
    // The size is set first because copyParameters is given no count. Page 2 starts at 25 + 19 * 2
    // = 63.
    clipboard->values.resize(kOscParameterCount);
    copyParameters(kFirstOscParameter + kOscParameterCount * shownPage(), clipboard->values);
    clipboard->kind = 1;
}

// The clipboard stays valid for pasting into further oscillators.
void OscSelector::pasteIntoShownOscillator() {
    // hasClipboard accepts any nonzero kind, so the kind and count are checked again before
    // parameters are overwritten.
    if (clipboard->holds(1, kOscParameterCount))
        pasteParameters(kFirstOscParameter + kOscParameterCount * shownPage(), clipboard->values);
}

} // namespace orvik
