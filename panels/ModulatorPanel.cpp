/*
 * Builds and serves the two modulation targets that a derived panel places among its own controls.
 * A menu pick is recognised by targetOfMenu, turned into a code by targetChosen and passed on with
 * sendFromGui; a parameter change comes back through showTargetParameter. The tags given to
 * addTargets and the value maps it fills are the state these methods rely on, so it has to run
 * before them.
 */
#include "panels/ModulatorPanel.h"

#include "editor/CSymbolDisplay.h"
#include "panels/ModulationMenus.h"
#include "panels/ModulatorPanelLayout.h"

#include "platform/gui/controls/CAnimKnob.h"

namespace orvik {

namespace layout = modulatorlayout;

namespace {

// Amount 1, velocity 1, amount 2, velocity 2.
constexpr std::array<int32_t, 4> kKnobOffsets = {11, 12, 14, 15};
constexpr std::array<int32_t, 2> kTargetOffsets = {ModulatorPanel::kTarget1Offset, ModulatorPanel::kTarget2Offset};
// Both markers have the menus' size.
constexpr int32_t kDropSizeKind = 1;

} // namespace

// The tag is also the index into places and offsets, so tag 2 is amount 2 at offset 14. Only tag 0
// takes the given reset value.
void ModulatorPanel::addTargetKnobs(float firstAmountDefault) {
    for (int32_t tag = 0; tag < 4; ++tag) {
        const layout::Spot& at = layout::kTargetKnobs[tag];
        addKnob(layout::kTargetKnobId, layout::kTargetKnobFrames, at.x, at.y, tag,
                baseParameterIndex + kKnobOffsets[static_cast<std::size_t>(tag)],
                tag == 0 ? firstAmountDefault : -1.0f);
    }
}

void ModulatorPanel::addTargets(const std::array<int32_t, 2>& menus, const std::array<int32_t, 2>& displays) {
    menuTags = menus;
    displayTags = displays;
    for (std::size_t i = 0; i < 2; ++i) {
        const layout::Spot& menu = layout::kTargetMenus[i];
        // Both menus are built from the same string, so the map filled by the first one serves the
        // second, which passes none.
        addOptionMenu(layout::kTargetMenuId, kModulationTargetMenu, menu.x, menu.y, menus[i],
                      layout::kTargetMenuItemsPerColumn, true, i == 0 ? &valueToItem : nullptr);
        // Inverted only now, because the map has no entries until the first menu has been added.
        if (i == 0)
            itemToValue = invertItemRemap(valueToItem);
        const layout::Spot& text = layout::kTargetTexts[i];
        registerSymbolDisplay(displays[i],
                              std::make_shared<CSymbolDisplay>(this, layout::kFontId, layout::kFontFrames,
                                                               layout::kTargetTextCells, static_cast<int32_t>(text.x),
                                                               static_cast<int32_t>(text.y), 1, zoom));
        const layout::Area& drop = layout::kTargetDrops[i];
        addHighlightView(vstgui::CRect(drop.left, drop.top, drop.right, drop.bottom),
                         baseParameterIndex + kTargetOffsets[i], kDropSizeKind, false);
    }
}

int32_t ModulatorPanel::targetKnobOffset(int32_t tag) {
    return tag >= 0 && tag < 4 ? kKnobOffsets[static_cast<std::size_t>(tag)] : -1;
}

int32_t ModulatorPanel::targetOfMenu(int32_t tag) const {
    for (int32_t i = 0; i < 2; ++i)
        if (menuTags[static_cast<std::size_t>(i)] == tag)
            return i;
    return -1;
}

// Turns the picked item into its code and shows it; the parameter itself is not set here, that is
// left to the caller.
float ModulatorPanel::targetChosen(int32_t target) {
    const float value = getOptionMenuValue(menuTags[static_cast<std::size_t>(target)], &itemToValue);
    showTarget(target, value, true);
    return value;
}

void ModulatorPanel::showTarget(int32_t target, float value, bool redrawNow) {
    const auto i = static_cast<std::size_t>(target);
    showMenuValue(menuTags[i], -1, displayTags[i], value, baseParameterIndex + kTargetOffsets[i], -1, &valueToItem,
                  redrawNow);
}

// Offset 13 refreshes the second target menu, offset 14 the knob with tag 2. True means the offset
// belongs to this group, even when the knob does not exist.
bool ModulatorPanel::showTargetParameter(int32_t offset, float value) {
    for (int32_t i = 0; i < 2; ++i)
        if (offset == kTargetOffsets[static_cast<std::size_t>(i)]) {
            showTarget(i, value, false);
            return true;
        }
    for (int32_t tag = 0; tag < 4; ++tag)
        if (offset == kKnobOffsets[static_cast<std::size_t>(tag)]) {
            if (vstgui::CAnimKnob* knob = getKnob(tag))
                knob->setValue(value);
            return true;
        }
    return false;
}

// The offset is relative to the section, while both calls take the absolute index.
void ModulatorPanel::sendFromGui(int32_t offset, float value) {
    setParameterFromGui(baseParameterIndex + offset, value);
    showParameter(baseParameterIndex + offset);
}

} // namespace orvik
