/*
 * Runs one oscillator page: it builds the controls from layout tables, formats the numeric
 * read-outs and feeds the waveform preview. A user action enters at valueChanged, which turns the
 * control's value into a parameter value and sends it; a parameter change enters at
 * setParameterValue, which updates controls without sending. Neither computes a curve:
 * requestPreview raises the idle flag and onIdle later calls computePreview, so several changes in
 * a row can share one computation. Both directions keep the octave member up to date, because the
 * rocker reports steps and not a position.
 */
#include "panels/OscGUI.h"

#include "editor/CSymbolDisplay.h"
#include "editor/CWaveDisplay.h"
#include "editor/SectionTable.h"
#include "panels/OscGUILayout.h"
#include "panels/OscPreview.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/menus/COptionMenu.h"

#include <algorithm>
#include <memory>

namespace orvik {

namespace layout = osc_page_layout;

namespace {

// The entries mirror each other around the middle (entry 15 is -0.0107, entry 16 is 0.0107) and
// spread out towards the ends, so the knob is finest near its centre.
constexpr float kFineTable[32] = {
    -0.99f,   -0.7222f, -0.576f,  -0.4733f, -0.3936f, -0.3298f, -0.2774f, -0.2327f, -0.1941f, -0.1602f, -0.1301f,
    -0.1029f, -0.0779f, -0.0545f, -0.0323f, -0.0107f, 0.0107f,  0.0323f,  0.0545f,  0.0779f,  0.1029f,  0.1301f,
    0.1602f,  0.1941f,  0.2327f,  0.2774f,  0.3298f,  0.3936f,  0.4733f,  0.576f,   0.7222f,  0.99f};

// Matches the menu itself as well as its drag area; null tells valueChanged that the tag belongs
// to no list.
const layout::ListMenu* listMenuOf(int32_t tag) {
    for (const auto& m : layout::kMenus)
        if (m.menuTag == tag || m.dragTag == tag)
            return &m;
    return nullptr;
}

} // namespace

OscGUI::OscGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    const int32_t b = baseParameterIndex;
    addMovieBitmap(layout::kCentreLampBitmap, 2, layout::kCentreLampX, layout::kCentreLampY, kCentreLampKey);
    for (const auto& k : layout::kKnobs)
        addKnob(k.bitmap, layout::kKnobFrames, k.x, k.y, k.tag, b + k.offset, k.defaultValue);
    for (const auto& button : layout::kButtons) {
        vstgui::CPoint offset;
        addOnOffButton(button.bitmap, button.x, button.y, button.tag, b + button.offset, offset, -1, -1);
    }
    addRockerSwitch(layout::kRockerBitmap, layout::kRockerX, layout::kRockerY, kOctaveTag, b + kOctave);
    // The screen behind the curve is the same on every page's background.
    const int32_t screen = sectionPlaces()[static_cast<std::size_t>(slot)].background;
    // slot indexes the section table and must be valid there. A negative background falls back to
    // 2.
    addWaveDisplay(vstgui::CRect(layout::kPreview[0], layout::kPreview[1], layout::kPreview[2], layout::kPreview[3]),
                   kPreviewTag, screen >= 0 ? screen : 2);
    auto addText = [&](int32_t tag, int32_t cells, double x, double y) {
        registerSymbolDisplay(tag, std::make_shared<CSymbolDisplay>(this, layout::kFontBitmap, layout::kFontFrames,
                                                                    cells, static_cast<int32_t>(x),
                                                                    static_cast<int32_t>(y), 0, zoom));
    };
    for (const auto& t : layout::kNumberTexts)
        addText(t.tag, t.cells, t.x, t.y);
    // Each list gets a menu, a one-frame drag knob and a read-out, each with its own tag. Of
    // these, the drag knob is the one given the parameter index.
    for (const auto& m : layout::kMenus) {
        addOptionMenu(layout::kMenuBitmap, m.items, m.x, m.y, m.menuTag, m.itemsPerColumn, m.checkMark);
        addKnob(layout::kDragBitmap, 1, m.x + layout::kDragDx, m.y, m.dragTag, b + m.offset);
        addText(m.textTag, layout::kListTextCells, m.x + layout::kTextDx, m.y + layout::kTextDy);
    }
}

// Interpolates linearly between neighbouring entries and truncates towards zero. For 0.75, x is
// 23.25, so 0.75 x 0.1941 + 0.25 x 0.2327 = 0.20375, shown as 20. At 1 the index is 31 and its
// neighbour wraps to entry 0, which stays in bounds and has weight 0.
long OscGUI::fineCents(float value) {
    const float x = value * 31.f;
    const auto i = static_cast<int32_t>(x);
    const float f = x - static_cast<float>(i);
    const int32_t at = std::clamp(i, 0, 31);
    const float y = (1.f - f) * kFineTable[at] + f * kFineTable[(at + 1) % 32];
    return static_cast<long>(y * 100.f);
}

// A factor just under 23 makes 1 give 22 - 11 = 11 instead of 12; 0 gives -11 and 0.5 gives 0.
long OscGUI::noteSemitones(float value) { return static_cast<long>(22.99f * value) - 11; }

// Separators are menu entries too, so getNbEntries alone would count too many. A missing menu
// counts as 0.
int32_t OscGUI::itemCount(int32_t menuTag) const {
    vstgui::COptionMenu* menu = getOptionMenu(menuTag);
    if (!menu)
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < menu->getNbEntries(); ++i)
        if (auto* item = menu->getEntry(i); item && !item->isSeparator())
            ++count;
    return count;
}

int32_t OscGUI::listSteps(int32_t menuTag) const {
    const int32_t items = itemCount(menuTag);
    return menuTag == kWaveMenuTag ? items - 1 : items;
}

// The wave list's drag area spans one step fewer than its items, and its separators must
// not count as steps, so the wave list always passes its step count.
void OscGUI::showList(int32_t menuTag, float value, bool redrawNow) {
    for (const auto& m : layout::kMenus)
        if (m.menuTag == menuTag)
            showMenuValue(m.menuTag, m.dragTag, m.textTag, value, -1,
                          menuTag == kWaveMenuTag ? listSteps(menuTag) : -1, nullptr, redrawNow);
}

void OscGUI::requestPreview() { setWantsIdle(true); }

void OscGUI::showNumber(int32_t textTag, long n, bool redrawNow) {
    if (CSymbolDisplay* text = getSymbolDisplay(textTag)) {
        showSignedNumber(text, n);
        if (redrawNow)
            text->invalidate();
    }
}

void OscGUI::valueChanged(vstgui::CControl* control) {
    const int32_t tag = control->getTag();
    float value = control->getValue();
    int32_t offset = -1;
    if (const layout::ListMenu* m = listMenuOf(tag)) {
        // A drag delivers a share of the list: with 7 steps the far end is 7 x 0.001 = 0.007,
        // which computePreview would read for kType as 6, the highest mode it draws.
        if (tag == m->menuTag)
            value = getOptionMenuValue(tag);
        else
            value = static_cast<float>(listSteps(m->menuTag)) * value * 0.001f;
        showList(m->menuTag, value, true);
        offset = m->offset;
    } else {
        switch (tag) {
        case kNoteTag:
            showNumber(kNoteTextTag, noteSemitones(value), true);
            offset = kNote;
            break;
        case kFineTag:
            showNumber(kFineTextTag, fineCents(value), true);
            offset = kFine;
            break;
        case kOctaveTag:
            // The rocker gives only a direction, so the new octave is worked out from the stored
            // one and stops at -4 and 4.
            if (value == 1.f && octave < 4)
                ++octave;
            else if (value == -1.f && octave >= -3)
                --octave;
            showNumber(kOctaveTextTag, octave, true);
            // Spreads -4 to 4 over 0 to 1 in eighths: octave 1 is sent as 5 x 0.125 = 0.625.
            value = static_cast<float>(octave + 4) * 0.125f;
            offset = kOctave;
            break;
        case kPanTag: {
            // Values between 0.48 and 0.53 snap to exactly 0.5, because setParameterValue lights
            // the lamp only on equality.
            const bool centred = value > 0.48f && value < 0.53f;
            if (centred)
                value = 0.5f;
            if (auto* lamp = getMovieBitmap(kCentreLampKey)) {
                lamp->setValue(centred ? 1.f : 0.f);
                lamp->invalid();
            }
            offset = kPan;
            break;
        }
        default:
            for (const auto& k : layout::kKnobs)
                if (k.tag == tag)
                    offset = k.offset;
            for (const auto& button : layout::kButtons)
                if (button.tag == tag)
                    offset = button.offset;
            break;
        }
    }
    if (offset < 0)
        return;
    setParameterFromGui(baseParameterIndex + offset, value);
    showParameter(baseParameterIndex + offset);
    requestPreview();
    if (CWaveDisplay* display = getWaveDisplay(kPreviewTag))
        display->setDirty(true);
}

void OscGUI::setParameterValue(int32_t index, float value) {
    const int32_t offset = index - baseParameterIndex;
    auto setKnob = [&](int32_t tag) {
        if (auto* knob = getKnob(tag))
            knob->setValue(value);
    };
    switch (offset) {
    case kOctave:
        // Undoes the eighths: 8.99 x 0.625 = 5.6, cut to 5, is octave 1, and a value of 1 stays at
        // 8 - 4 = 4. Storing the result makes the next rocker step start from the current
        // parameter.
        octave = static_cast<int32_t>(8.99f * value) - 4;
        showNumber(kOctaveTextTag, octave, false);
        break;
    case kNote:
        setKnob(kNoteTag);
        showNumber(kNoteTextTag, noteSemitones(value), false);
        break;
    case kFine:
        setKnob(kFineTag);
        showNumber(kFineTextTag, fineCents(value), false);
        break;
    case kType:
    case kWave:
    case kUnisonVoices:
    case kUnisonChord:
        for (const auto& m : layout::kMenus)
            if (m.offset == offset)
                showList(m.menuTag, value, false);
        if (offset == kType || offset == kWave)
            requestPreview();
        break;
    case kPan:
        setKnob(kPanTag);
        if (auto* lamp = getMovieBitmap(kCentreLampKey)) {
            lamp->setValue(value == 0.5f ? 1.f : 0.f);
            lamp->setDirty(true);
        }
        break;
    default:
        for (const auto& k : layout::kKnobs)
            if (k.offset == offset)
                setKnob(k.tag);
        for (const auto& button : layout::kButtons)
            if (button.offset == offset)
                if (auto* onOff = getOnOffButton(button.tag))
                    onOff->setValue(value);
        // Together with kType and kWave these are the parameters computePreview reads; an input
        // added there needs its offset here, or the curve goes stale.
        if (offset == kCtrlA || offset == kCtrlB || offset == kPhase || offset == kWtMix || offset == kKeySync)
            requestPreview();
        break;
    }
}

// Computes at once instead of waiting for onIdle, and leaves the idle flag as it is.
void OscGUI::redraw() { computePreview(); }

void OscGUI::onIdle() {
    if (!wantsIdle())
        return;
    {
        // The lock covers the computation only and is released at the closing brace, before the
        // flag is cleared.
        MutexLock guard(*getLock());
        computePreview();
    }
    // Cleared even when computePreview returned early, so a mode it cannot draw is not tried again
    // on every idle call.
    setWantsIdle(false);
}

void OscGUI::computePreview() {
    CWaveDisplay* display = getWaveDisplay(kPreviewTag);
    if (!display)
        return;
    const int32_t b = baseParameterIndex;
    OscPreviewInput input;
    // With 999.99 instead of 1000, a value of 1 gives 999 and the result keeps to three digits.
    input.mode = static_cast<int32_t>(getParameter(b + kType) * 999.99f);
    input.ctrlA = getParameter(b + kCtrlA);
    input.ctrlB = getParameter(b + kCtrlB);
    input.wave = static_cast<int32_t>(getParameter(b + kWave) * 999.99f);
    input.wtmix = getParameter(b + kWtMix);
    input.key = getParameter(b + kKeySync) != 0.f;
    // A mode outside 0 to 6 leaves the previous curve on display.
    if (input.mode < 0 || input.mode > 6)
        return;
    // Caps a wide view at one below kPreviewCapacity. The returned count, not this width, sets the
    // length of the curve.
    const auto width = std::min(static_cast<int32_t>(display->getViewSize().getWidth()), kPreviewCapacity - 1);
    const int32_t count = computeOscPreview(input, width, preview.data());
    display->setCurve(preview.data(), static_cast<std::size_t>(count), oscPreviewCursor(getParameter(b + kPhase)),
                      CWaveDisplay::kCentred, true);
}

} // namespace orvik
