/*
 * Translates between control tags, parameter offsets and step numbers. The constructor builds the
 * controls with tags that the later methods calculate with; valueChanged turns a tag into an
 * offset and sends the edit, while setParameterValue goes the opposite way and only updates the
 * display. A step keeps the same position in its tag block and in its offset block, so both blocks
 * must stay 16 long. The lamp is separate: it follows setPlayPosition and touches no parameter.
 */
#include "panels/ArpGUI.h"

#include "editor/CSymbolDisplay.h"
#include "panels/ArpGUILayout.h"
#include "panels/DivisionMenu.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"

#include <cstdio>
#include <memory>

namespace orvik {

namespace {

namespace L = arp_layout;

constexpr const char* kModeMenuString = "Up Down Up/Down Up/Down2 Down/Up Down/Up2 Random Ordered Step Chord ";
constexpr const char* kVelocityMenuString = "Key Hold Step Step+Key Step+Hold ";
constexpr const char* kOctavesMenuString = "01 02 03 04 ";
constexpr const char* kWrapMenuString = "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 no ";

constexpr int32_t kFontId = 201;
constexpr int32_t kNoteFontId = 203;
constexpr int32_t kFontFrames = 94;

} // namespace

ArpGUI::ArpGUI(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseTag, rect, frame, background) {
    const int32_t b = baseParameterIndex;
    // The raw pointer is taken before the move, which leaves text empty.
    auto display = [this](int32_t tag, int32_t font, double x, double y, int32_t characters) {
        auto text = std::make_shared<CSymbolDisplay>(this, font, kFontFrames, characters, static_cast<int32_t>(x),
                                                     static_cast<int32_t>(y), 1, zoom);
        CSymbolDisplay* shown = text.get();
        registerSymbolDisplay(tag, std::move(text));
        return shown;
    };
    auto onOff = [this](int32_t id, double x, double y, int32_t tag, int32_t index) {
        vstgui::CPoint none;
        addOnOffButton(id, x, y, tag, index, none, 0, 0);
    };

    for (int32_t k = 0; k < kSteps; ++k)
        addMovieBitmap(807, 2, L::stepX(k) + 1, L::kLampY, kFirstLamp + k);
    // Lights step 0 to match the initial playing value; setPlayPosition(0) would return early and
    // leave the lamp dark.
    showValue(getMovieBitmap(kFirstLamp), 1.0f);
    addKnob(303, 63, L::kGate.x, L::kGate.y, kGate, b + kGateOffset);
    addKnob(303, 63, L::kSwing.x, L::kSwing.y, kSwing, b + kSwingOffset);
    for (int32_t k = 0; k < kSteps; ++k)
        addKnob(307, 39, L::stepX(k) + 2, L::kVelocityY, kFirstVelocity + k, b + kFirstVelocityOffset + k);
    onOff(409, L::kOn.x, L::kOn.y, kOn, b + kOnOffset);
    for (int32_t k = 0; k < kSteps; ++k)
        onOff(431, L::stepX(k), L::kHoldY, kFirstHold + k, b + kFirstHoldOffset + k);
    for (int32_t k = 0; k < kSteps; ++k) {
        // The value 0.5 reads as 0 semitones, shown until setParameterValue or an edit of the knob
        // replaces it.
        display(kFirstNoteText + k, kNoteFontId, L::stepX(k) - 1, L::kNoteY, 3)->setText(noteText(0.5f));
        addKnob(308, 1, L::stepX(k), L::kLampY, kFirstNoteKnob + k, b + kFirstNoteOffset + k);
    }
    struct Menu {
        int32_t id;
        const char* items;
        L::Point menu;
        L::Point text;
        int32_t tag;
        int32_t itemsPerColumn;
        int32_t characters;
    };
    const Menu menus[] = {
        {710, kDivisionMenuString, L::kSpeedMenu, L::kSpeedText, kSpeedMenu, 7, 4},
        {705, kModeMenuString, L::kModeMenu, L::kModeText, kModeMenu, 10, 8},
        {705, kVelocityMenuString, L::kVelocityMenu, L::kVelocityText, kVelocityMenu, 10, 8},
        {708, kOctavesMenuString, L::kOctavesMenu, L::kOctavesText, kOctavesMenu, 10, 2},
        {708, kWrapMenuString, L::kWrapMenu, L::kWrapText, kWrapMenu, 4, 2},
    };
    for (const Menu& m : menus) {
        addOptionMenu(m.id, m.items, m.menu.x, m.menu.y, m.tag, m.itemsPerColumn, true);
        // Text tags run parallel to menu tags, 5 apart: the velocity menu 54 writes to text 59.
        // The rows of the table may stand in any order, but the two tag runs must match.
        display(m.tag + (kSpeedText - kSpeedMenu), kFontId, m.text.x, m.text.y, m.characters);
    }
}

ArpGUI::~ArpGUI() = default;

std::string ArpGUI::noteText(float value) {
    // The cast cuts the fraction off, and 48.99 keeps the value 1 inside the last step: 0 gives
    // -24, 0.5 gives 24.495, cut to 24, hence 0, and 1 gives 48.99, cut to 48, hence 24. A factor
    // of 49 would end at 25.
    const long semitones = static_cast<long>(48.99f * value) - 24;
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%ld", semitones);
    return buffer;
}

void ArpGUI::showNote(int32_t k, float value) {
    if (CSymbolDisplay* text = getSymbolDisplay(kFirstNoteText + k)) {
        text->setText(noteText(value));
        text->invalidate();
    }
}

// Indexed by tag without a range check, so the caller must pass a tag from kSpeedMenu to
// kWrapMenu. The table is needed because the offsets have a gap: speed is 2 and mode is 4, as
// swing takes 3.
int32_t ArpGUI::menuOffset(int32_t menuTag) {
    static constexpr int32_t kOffsets[] = {kSpeedOffset, kModeOffset, kOctavesOffset, kVelocityModeOffset,
                                           kWrapOffset};
    return kOffsets[menuTag - kSpeedMenu];
}

void ArpGUI::valueChanged(vstgui::CControl* control) {
    if (!control)
        return;
    const int32_t tag = control->getTag();
    float v = control->getValue();
    // Stays -1 for a tag that belongs to no parameter, such as a text or a lamp, and then nothing
    // is sent. Example: tag 20 is the note knob of step 2 and gives offset 40 + 20 - 18 = 42.
    int32_t o = -1;
    if (tag >= kFirstVelocity && tag < kFirstVelocity + kSteps) {
        o = kFirstVelocityOffset + tag - kFirstVelocity;
    } else if (tag >= kFirstNoteKnob && tag < kFirstNoteKnob + kSteps) {
        showNote(tag - kFirstNoteKnob, v);
        o = kFirstNoteOffset + tag - kFirstNoteKnob;
    } else if (tag >= kFirstHold && tag < kFirstHold + kSteps) {
        o = kFirstHoldOffset + tag - kFirstHold;
    } else if (tag >= kSpeedMenu && tag <= kWrapMenu) {
        // A menu's parameter value comes from getOptionMenuValue, in place of the raw control
        // value read above.
        v = getOptionMenuValue(tag);
        showMenuValue(tag, -1, tag + (kSpeedText - kSpeedMenu), v, -1, -1, nullptr, true);
        o = menuOffset(tag);
    } else if (tag == kGate) {
        o = kGateOffset;
    } else if (tag == kSwing) {
        o = kSwingOffset;
    } else if (tag == kOn) {
        o = kOnOffset;
    }
    if (o < 0)
        return;
    setParameterFromGui(baseParameterIndex + o, v);
    showParameter(baseParameterIndex + o);
}

void ArpGUI::setParameterValue(int32_t index, float value) {
    const int32_t o = index - baseParameterIndex;
    if (o >= kFirstHoldOffset && o < kFirstHoldOffset + kSteps) {
        showValue(getOnOffButton(kFirstHold + o - kFirstHoldOffset), value);
    } else if (o >= kFirstVelocityOffset && o < kFirstVelocityOffset + kSteps) {
        showValue(getKnob(kFirstVelocity + o - kFirstVelocityOffset), value);
    } else if (o >= kFirstNoteOffset && o < kFirstNoteOffset + kSteps) {
        showValue(getKnob(kFirstNoteKnob + o - kFirstNoteOffset), value);
        showNote(o - kFirstNoteOffset, value);
    } else if (o == kOnOffset) {
        showValue(getOnOffButton(kOn), value);
    } else if (o == kGateOffset) {
        showValue(getKnob(kGate), value);
    } else if (o == kSwingOffset) {
        showValue(getKnob(kSwing), value);
    } else {
        // Finds the menu by searching, since menuOffset maps only from tag to offset; an offset
        // that no menu has changes nothing.
        for (int32_t tag = kSpeedMenu; tag <= kWrapMenu; ++tag)
            if (menuOffset(tag) == o)
                showMenuValue(tag, -1, tag + (kSpeedText - kSpeedMenu), value, -1, -1, nullptr, false);
    }
}

bool ArpGUI::setPlayPosition(int32_t n) {
    // Only the 16 steps have lamps.
    if (n == playing || n < 0 || n >= kSteps)
        return false;
    // The old lamp goes out before playing is overwritten, because playing is the record of which
    // lamp is lit.
    showValue(getMovieBitmap(kFirstLamp + playing), 0.0f);
    playing = n;
    showValue(getMovieBitmap(kFirstLamp + playing), 1.0f);
    return true;
}

} // namespace orvik
