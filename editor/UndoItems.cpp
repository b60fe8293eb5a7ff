/*
 * Implements the undo and redo entries, which share one pattern: undo() and redo() both call
 * restore(), and its flag picks the list that receives the opposite entry. The present state must
 * be captured before the stored one is put back, or the opposite entry would record the restored
 * state.
 */
#include "editor/UndoItems.h"

#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/EffectBase.h"
#include "editor/EffectBaseDelegate.h"
#include "editor/IXyPad.h"
#include "editor/Section.h"
#include "editor/SectionTable.h"
#include "platform/gui/CControl.h"
#include "presets/Bank.h"

namespace orvik {

namespace {

// The opposite entry goes to the redo list while undoing, to the undo list while redoing.
void pushOpposite(EffectBase* owner, UndoItemBase* item, bool toRedo) {
    if (toRedo)
        owner->pushRedo(item);
    else
        owner->pushUndo(item);
}

} // namespace

// Unwraps nested delegates until the cast fails; a null effect comes back as null.
EffectBase* lastingEffect(EffectBase* effect) {
    while (auto* delegate = dynamic_cast<EffectBaseDelegate*>(effect))
        effect = delegate->getTarget();
    return effect;
}

void SavedParameterUndoItem::undo() { restore(true); }
void SavedParameterUndoItem::redo() { restore(false); }

// With 0.2 stored and 0.7 current, undo puts an entry for 0.7 on the redo list and then applies
// 0.2.
void SavedParameterUndoItem::restore(bool toRedo) {
    pushOpposite(owner, withValue(owner->getParameter(index)), toRedo);
    apply();
}

void ParameterUndoItem::apply() {
    owner->postToCore(FromUIMessage{FromUIMessage::SetParameter, index, static_cast<double>(value)});
    owner->postToEditor(ToUIMessage{ToUIMessage::ParameterChanged, index, value});
}

void DraggedParameterUndoItem::apply() { owner->setParameterFromGui(index, value); }

void XYPadUndoItem::undo() { restore(true); }
void XYPadUndoItem::redo() { restore(false); }

void XYPadUndoItem::restore(bool toRedo) {
    Section* section = owner->getSection(sectionSlot);
    if (!section)
        return;
    IXyPad* pad = section->getXyPad(padTag);
    if (!pad)
        return;
    pushOpposite(owner, new XYPadUndoItem(owner, padTag, pad->getXValue(), pad->getYValue(), sectionSlot), toRedo);
    pad->setPosition(x, y);
    vstgui::CControl* control = pad->padControl();
    control->invalid();
    // The listener sets the pad's two parameters as a drag would.
    control->valueChanged();
}

void InitPresetUndoItem::undo() { restore(true); }
void InitPresetUndoItem::redo() { restore(false); }

void InitPresetUndoItem::restore(bool toRedo) {
    Bank* bank = owner->getBank();
    // The new entry copies the current preset, which the load below overwrites.
    pushOpposite(owner, new InitPresetUndoItem(owner, *bank->preset(-1)), toRedo);
    bank->loadIntoCurrent(preset, true);
    OnSetPresetInitValuesEvent event(false);
    owner->getEventBus()->post(&event);
}

void LoadPresetUntoItem::undo() { restore(true); }
void LoadPresetUntoItem::redo() { restore(false); }

void LoadPresetUntoItem::restore(bool toRedo) {
    // The section in the slot must also implement PresetLoadUndoTarget; an empty slot or another
    // kind of section ends here.
    auto* browser = owner ? dynamic_cast<PresetLoadUndoTarget*>(owner->getSection(kBrowserSlot)) : nullptr;
    if (!browser)
        return;
    uint64_t contextNow = 0;
    int32_t indexNow = -1;
    TableItem entryNow;
    browser->currentBrowseState(contextNow, indexNow, entryNow);
    // The opposite entry is pushed only after a successful load, from the state read above, so a
    // failed load adds nothing to either list.
    if (!browser->loadBrowsedEntry(entry, listIndex, browseContext))
        return;
    pushOpposite(owner, new LoadPresetUntoItem(contextNow, indexNow, entryNow, browser), toRedo);
    HighlightLoadedPresetEvent event(true);
    owner->getEventBus()->post(&event);
}

} // namespace orvik
