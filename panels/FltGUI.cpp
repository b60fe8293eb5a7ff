/*
 * Builds the controls of two filters plus their shared balance, routing, link and key tracking,
 * and keeps them in step with the parameters. GUI changes enter through valueChanged, which turns
 * a control tag into a parameter and sends it; values from outside enter through
 * setParameterValue, which updates the controls and sends nothing. Type and mode each have a menu,
 * a drag area and a text that must agree, so both paths go through showType and showMode. The mode
 * list depends on the type, so showing a type also rebuilds that filter's mode menu under its
 * lock.
 */
#include "panels/FltGUI.h"

#include "editor/CSymbolDisplay.h"
#include "panels/FltGUILayout.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/menus/COptionMenu.h"

#include <memory>
#include <mutex>

namespace orvik {

namespace {

namespace L = fltlayout;

constexpr int32_t kKnobFrames = 63;
constexpr int32_t kDragArea = 702;
constexpr int32_t kMenuPicture = 701;
constexpr int32_t kFont = 201;
constexpr int32_t kFontFrames = 94;
constexpr int32_t kTextCells = 8;
// A drag area's travel covers a type list of 7 (0.007) or a mode list of 6 (0.006).
constexpr float kTypeDragScale = 0.007f;
// One list item is worth 0.001 on both drag scales, so a mode drag area at half travel gives 0.5 *
// 0.006 = 0.003.
constexpr float kModeDragScale = 0.006f;
// Turns a drag area position back into an item index without rounding the last one up.
constexpr float kIndexScale = 7.0f * 0.99999005f;

// The row is the type index and the position within a row is the mode index, so reordering either
// changes what a stored value selects. Lengths differ: row 4 has six modes, row 6 only two.
const char* const kModeMenus[FltGUI::kTypeCount] = {
    "",
    "LP4 BP4 HP4 Peak ",
    "LP1 LP2 LP3 LP4 ",
    "LP2 BP2 HP2 Notch ",
    "RedLP2 RedLP4 BlackLP2 BlackLP4 BlackHP4 BlackBP4 ",
    "Mono_+ Mono_- Stereo_+ Stereo_- ",
    "Saturate Foldback ",
};

// Knobs and buttons that show their parameter as it is: tag and offset from the base.
struct PlainControl {
    int32_t tag;
    int32_t offset;
};
// Read in both directions, by tag in valueChanged and by offset in setParameterValue. Offsets 0,
// 1, 4 and 5 are absent because types and modes need the menu handling of kFilterTags; key
// tracking is absent because its parameter is not counted from the base.
constexpr PlainControl kPlainControls[] = {
    {FltGUI::kCutoff1, 2},    {FltGUI::kResonance1, 3}, {FltGUI::kCutoff2, 6}, {FltGUI::kResonance2, 7},
    {FltGUI::kBalance, 10},   {FltGUI::kRouting, 8},    {FltGUI::kLink, 9},
};

} // namespace

// The last two figures of a row are the type and mode offsets from the base. The row number also
// picks the filter's layout spots and its menu lock, so all three must keep the same order.
const FltGUI::FilterTags FltGUI::kFilterTags[2] = {
    {kTypeMenu1, kTypeDrag1, kTypeText1, kModeMenu1, kModeDrag1, kModeText1, 0, 1},
    {kTypeMenu2, kTypeDrag2, kTypeText2, kModeMenu2, kModeDrag2, kModeText2, 4, 5},
};

// A type outside the table gives an empty string rather than a read past its end.
const char* FltGUI::modeMenuOf(int32_t type) {
    return type >= 0 && type < kTypeCount ? kModeMenus[type] : "";
}

FltGUI::FltGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    const int32_t b = baseParameterIndex;
    addKnob(301, kKnobFrames, L::kCutoff1.x, L::kCutoff1.y, kCutoff1, b + 2, 0.5f);
    addKnob(301, kKnobFrames, L::kResonance1.x, L::kResonance1.y, kResonance1, b + 3);
    addKnob(301, kKnobFrames, L::kCutoff2.x, L::kCutoff2.y, kCutoff2, b + 6);
    addKnob(301, kKnobFrames, L::kResonance2.x, L::kResonance2.y, kResonance2, b + 7);
    addKnob(302, kKnobFrames, L::kBalance.x, L::kBalance.y, kBalance, b + 10);
    // Key tracking passes its parameter index as it is, without adding the base.
    addKnob(303, kKnobFrames, L::kKeyTrack.x, L::kKeyTrack.y, kKeyTrack, kKeyTrackParameter);
    vstgui::CPoint offset(0, 0);
    addOnOffButton(411, L::kRouting.x, L::kRouting.y, kRouting, b + 8, offset, 0, 0);
    offset = vstgui::CPoint(0, 0);
    addOnOffButton(410, L::kLink.x, L::kLink.y, kLink, b + 9, offset, 0, 0);

    for (int32_t filter = 0; filter < 2; ++filter) {
        const FilterTags& t = kFilterTags[filter];
        const L::FilterSpots& s = L::kFilters[filter];
        addOptionMenu(kMenuPicture, kTypeMenu, s.typeMenu.x, s.typeMenu.y, t.typeMenu, 0, true);
        // The drag area is more than an input: rebuildModeMenu reads the current type back from
        // its position, and the mode from the one below.
        addKnob(kDragArea, 1, s.typeDrag.x, s.typeDrag.y, t.typeDrag, b + t.typeOffset);
        registerSymbolDisplay(t.typeText, std::make_shared<CSymbolDisplay>(this, kFont, kFontFrames, kTextCells,
                                                                           s.typeText.x, s.typeText.y, 0, zoom));
        vstgui::COptionMenu* modes = addOptionMenu(kMenuPicture, "", s.modeMenu.x, s.modeMenu.y, t.modeMenu, 0, true);
        // The menu gets the same mutex that rebuildModeMenu holds while it empties and refills the
        // entries.
        modes->setMenuLock(&modeMenuLocks[static_cast<std::size_t>(filter)]);
        addKnob(kDragArea, 1, s.modeDrag.x, s.modeDrag.y, t.modeDrag, b + t.modeOffset);
        registerSymbolDisplay(t.modeText, std::make_shared<CSymbolDisplay>(this, kFont, kFontFrames, kTextCells,
                                                                           s.modeText.x, s.modeText.y, 0, zoom));
    }
}

// Takes type and mode from the positions of the drag areas, not from arguments, so both must be up
// to date before the call.
void FltGUI::rebuildModeMenu(int32_t filter, bool redraw) {
    const FilterTags& t = kFilterTags[filter];
    vstgui::COptionMenu* menu = getOptionMenu(t.modeMenu);
    vstgui::CAnimKnob* modeDrag = getKnob(t.modeDrag);
    vstgui::CAnimKnob* typeDrag = getKnob(t.typeDrag);
    CSymbolDisplay* text = getSymbolDisplay(t.modeText);
    if (!menu || !modeDrag || !typeDrag)
        return;
    std::lock_guard<Mutex> hold(modeMenuLocks[static_cast<std::size_t>(filter)]);
    // The cast truncates: position 1.0 gives 6.99993 and so type 6, where a plain factor of 7
    // would give 7, one past the last type.
    const auto type = static_cast<int32_t>(typeDrag->getValue() * kIndexScale);
    const auto mode = static_cast<int32_t>(modeDrag->getValue() * kIndexScale);
    menu->removeAllEntry();
    fillOptionMenu(menu, modeMenuOf(type));
    std::string title;
    // The mode kept from the previous type may not exist in the new list, for example mode 4 after
    // a switch to type 6 with its two entries. The title then stays empty and the text is blanked,
    // while the mode drag area keeps its position.
    if (menu->getNbEntries() > 0 && mode >= 0 && mode < menu->getNbEntries())
        menu->setCurrent(mode, false, &title);
    if (text) {
        text->setText(title);
        if (redraw)
            text->invalidate();
    }
}

void FltGUI::showType(int32_t filter, float value, bool redraw) {
    const FilterTags& t = kFilterTags[filter];
    // This has to come before the rebuild, which reads the type from the drag area.
    showMenuValue(t.typeMenu, t.typeDrag, t.typeText, value, -1, kTypeCount, nullptr, redraw);
    rebuildModeMenu(filter, redraw);
}

// No rebuild is needed here, since the list depends on the type alone.
void FltGUI::showMode(int32_t filter, float value, bool redraw) {
    const FilterTags& t = kFilterTags[filter];
    showMenuValue(t.modeMenu, t.modeDrag, t.modeText, value, -1, kModeCount, nullptr, redraw);
}

void FltGUI::send(int32_t index, float value) {
    setParameterFromGui(index, value);
    showParameter(index);
}

void FltGUI::valueChanged(vstgui::CControl* control) {
    const int32_t tag = control->getTag();
    const float v = control->getValue();
    const int32_t b = baseParameterIndex;
    if (tag == kKeyTrack) {
        send(kKeyTrackParameter, v);
        return;
    }
    for (const PlainControl& plain : kPlainControls) {
        if (plain.tag == tag) {
            send(b + plain.offset, v);
            return;
        }
    }
    for (int32_t filter = 0; filter < 2; ++filter) {
        const FilterTags& t = kFilterTags[filter];
        if (tag == t.typeMenu || tag == t.typeDrag) {
            // The menu's value is used unscaled, while a drag position must first be scaled down
            // to the parameter's range.
            const float value = tag == t.typeMenu ? getOptionMenuValue(tag) : v * kTypeDragScale;
            // Shown before it is sent, so the menu, drag area, text and mode list are refreshed
            // whichever of the two controls was used.
            showType(filter, value, true);
            send(b + t.typeOffset, value);
            return;
        }
        if (tag == t.modeMenu || tag == t.modeDrag) {
            const float value = tag == t.modeMenu ? getOptionMenuValue(tag) : v * kModeDragScale;
            showMode(filter, value, true);
            send(b + t.modeOffset, value);
            return;
        }
    }
}

void FltGUI::setParameterValue(int32_t index, float value) {
    if (index == kKeyTrackParameter) {
        if (vstgui::CAnimKnob* knob = getKnob(kKeyTrack))
            knob->setValue(value);
        return;
    }
    const int32_t offset = index - baseParameterIndex;
    for (const PlainControl& plain : kPlainControls) {
        if (plain.offset == offset) {
            // The table does not say which kind of control a tag belongs to, so the knobs are
            // tried first and then the buttons.
            vstgui::CControl* control = getKnob(plain.tag);
            if (!control)
                control = getOnOffButton(plain.tag);
            if (control)
                control->setValue(value);
            return;
        }
    }
    // An offset that matches neither filter falls through without effect. Updates from here pass
    // false for redraw, unlike those from valueChanged.
    for (int32_t filter = 0; filter < 2; ++filter) {
        const FilterTags& t = kFilterTags[filter];
        if (offset == t.typeOffset)
            showType(filter, value, false);
        else if (offset == t.modeOffset)
            showMode(filter, value, false);
    }
}

} // namespace orvik
