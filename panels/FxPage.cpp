/*
 * Gives the effect pages their shared wiring: the add methods place controls and record which tag
 * sends to which parameter offset, and the two callbacks use those records in opposite directions.
 * A change made on a control enters valueChanged, a parameter change enters setParameterValue, and
 * both try the time knobs first, then the list, then the plain controls. Switching sync binds the
 * time knobs to other parameters, and that binding decides which later values they show.
 */
#include "panels/FxPage.h"

#include "editor/CSymbolDisplay.h"
#include "platform/gui/CControl.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/menus/COptionMenu.h"

#include <algorithm>
#include <memory>

namespace orvik {

namespace {

constexpr int32_t kFont = 201;
constexpr int32_t kFontFrames = 94;
constexpr int32_t kDragKnob = 702;

} // namespace

FxPage::FxPage(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {}

// Tags and offsets are the keys of the two maps, so both must be unique within a page: of two
// controls with the same offset, only the later one would follow setParameterValue.
void FxPage::addKnobs(std::span<const layout::ControlPlace> places) {
    for (const layout::ControlPlace& p : places) {
        vstgui::CAnimKnob* knob =
            addKnob(p.bitmap, layout::kKnobFrames, p.x, p.y, p.tag, baseParameterIndex + p.offset);
        offsetOfTag[p.tag] = p.offset;
        controlOfOffset[p.offset] = knob;
    }
}

void FxPage::addButton(const layout::ControlPlace& p) {
    vstgui::CPoint offset(0, 0);
    vstgui::COnOffButton* button = addOnOffButton(p.bitmap, p.x, p.y, p.tag, baseParameterIndex + p.offset, offset, 0, 0);
    offsetOfTag[p.tag] = p.offset;
    controlOfOffset[p.offset] = button;
}

// A page keeps one list, so a second call would leave the first menu unhandled. The menu and its
// drag knob stay out of the maps because both callbacks deal with the list before looking there.
void FxPage::addList(const layout::ListPlace& p) {
    list = p;
    addOptionMenu(p.menuBitmap, p.items, p.x, p.y, p.menuTag, p.itemsPerColumn, true);
    if (p.knobTag != -1)
        addKnob(kDragKnob, 1, p.knobX, p.knobY, p.knobTag, baseParameterIndex + p.offset);
    registerSymbolDisplay(p.displayTag, std::make_shared<CSymbolDisplay>(this, kFont, kFontFrames, p.cells,
                                                                         static_cast<int32_t>(p.textX),
                                                                         static_cast<int32_t>(p.textY), 1, zoom));
}

void FxPage::addSync(const layout::ControlPlace& button, std::span<const layout::TimeKnobPlace> timeKnobs) {
    addButton(button);
    syncTag = button.tag;
    syncOffset = button.offset;
    // Only the span is kept, so the array behind it must live as long as the page.
    times = timeKnobs;
}

void FxPage::send(int32_t offset, float value) {
    setParameterFromGui(baseParameterIndex + offset, value);
    showParameter(baseParameterIndex + offset);
}

// Callers check that the page has a list first; dereferencing the empty optional would be
// undefined.
void FxPage::showList(float value, bool redrawNow) {
    showMenuValue(list->menuTag, list->knobTag, list->displayTag, value, -1, -1, nullptr, redrawNow);
}

// A page whose sync button cannot be found counts as not synced.
bool FxPage::isSynced() const {
    vstgui::COnOffButton* button = getOnOffButton(syncTag);
    return button && button->getValue() >= 0.5f;
}

void FxPage::updateSync(bool synced, bool redraw) {
    for (const layout::TimeKnobPlace& t : times) {
        vstgui::CAnimKnob* knob = getKnob(t.tag);
        if (!knob)
            continue;
        const int32_t index = baseParameterIndex + (synced ? t.syncedOffset : t.freeOffset);
        const float value = editedValue(index);
        // setParameterValue compares against this index, so it must change together with the value
        // shown.
        knob->setParameterIndex(index);
        // Reverses the scaling in valueChanged: a synced value of 0.0105 puts the knob at 0.0105 x
        // 1000 / 21 = 0.5.
        knob->setValue(synced ? value * 1000.0f / kTempoDivisions : value);
        if (redraw)
            knob->invalid();
    }
}

void FxPage::valueChanged(vstgui::CControl* control) {
    const int32_t tag = control->getTag();
    const float v = control->getValue();
    for (const layout::TimeKnobPlace& t : times)
        if (t.tag == tag) {
            // A synced time travels in thousandths of a division step: a knob value of 0.5 is sent
            // as 0.5 x 0.001 x 21 = 0.0105.
            if (isSynced())
                send(t.syncedOffset, v * 0.001f * kTempoDivisions);
            else
                send(t.freeOffset, v);
            return;
        }
    if (list && (tag == list->menuTag || (list->knobTag != -1 && tag == list->knobTag))) {
        // Stays 0 when the drag knob moves but the menu cannot be found.
        float value = 0.f;
        if (tag == list->menuTag) {
            value = getOptionMenuValue(tag);
        } else if (vstgui::COptionMenu* menu = getOptionMenu(list->menuTag)) {
            // Dragging steps through the items: N x v x 0.001 selects item int(N x v).
            value = static_cast<float>(menu->getNbRealEntries()) * v * 0.001f;
        }
        send(list->offset, value);
        showList(value, true);
        return;
    }
    auto it = offsetOfTag.find(tag);
    if (it == offsetOfTag.end())
        return;
    if (tag == syncTag)
        updateSync(v >= 0.5f, true);
    send(it->second, v);
}

void FxPage::setParameterValue(int32_t index, float value) {
    const int32_t offset = index - baseParameterIndex;
    // A time knob shows a time only while it stands for it, so a free time set while the
    // knob stands for the synced one (or the reverse) leaves the knob alone.
    for (const layout::TimeKnobPlace& t : times) {
        if (offset != t.freeOffset && offset != t.syncedOffset)
            continue;
        vstgui::CAnimKnob* knob = getKnob(t.tag);
        if (knob && knob->getParameterIndex() == index)
            knob->setValue(offset == t.syncedOffset ? value * 1000.0f / kTempoDivisions : value);
        // Returns even when nothing was shown: addKnobs also enters its knobs in controlOfOffset,
        // and the plain path below would give them an unscaled value.
        return;
    }
    if (list && offset == list->offset) {
        showList(value, false);
        return;
    }
    auto it = controlOfOffset.find(offset);
    if (it == controlOfOffset.end())
        return;
    it->second->setValue(value);
    if (offset == syncOffset)
        updateSync(value >= 0.5f, false);
}

} // namespace orvik
