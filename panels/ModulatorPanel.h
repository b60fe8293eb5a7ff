#pragma once

#include "editor/Section.h"

#include <array>
#include <cstdint>

namespace orvik {

// What the envelope and LFO panels share: the amount and velocity knobs of their two
// modulation targets (tags 0 to 3) and the two target menus with their read-outs and drop
// markers. Both panels keep the same parameter offsets for them: target 1 at 10, its
// amount and velocity at 11 and 12, target 2 at 13, 14 and 15. GUI thread only.
class ModulatorPanel : public Section {
public:
    static constexpr int32_t kTarget1Offset = 10;
    static constexpr int32_t kTarget2Offset = 13;

    // The value-to-item map of the target menus (":N" value -> item number) and its inverse.
    const ItemRemap& targetValueToItem() const { return valueToItem; }
    const ItemRemap& targetItemToValue() const { return itemToValue; }

protected:
    using Section::Section;

    // The four knobs; the first amount's reset value is given (-1: the parameter's).
    void addTargetKnobs(float firstAmountDefault);
    // Both target menus, each with its read-out (display tag) and drop marker; the first
    // one fills the value maps.
    void addTargets(const std::array<int32_t, 2>& menuTags, const std::array<int32_t, 2>& displayTags);

    // The parameter offset of a target knob tag (0 to 3), else -1.
    static int32_t targetKnobOffset(int32_t tag);
    // The target menu (0 or 1) a tag belongs to, else -1.
    int32_t targetOfMenu(int32_t tag) const;
    // A target menu was chosen: its read-out follows at once; returns the value to send.
    float targetChosen(int32_t target);
    // Shows a target or a target knob's parameter; false when the offset is none of them.
    bool showTargetParameter(int32_t offset, float value);
    // Sends a value the user set and shows it (readout, learn).
    void sendFromGui(int32_t offset, float value);

private:
    void showTarget(int32_t target, float value, bool redrawNow);

    ItemRemap valueToItem;
    ItemRemap itemToValue;
    std::array<int32_t, 2> menuTags{-1, -1};
    std::array<int32_t, 2> displayTags{-1, -1};
};

} // namespace orvik
