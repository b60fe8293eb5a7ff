#pragma once

#include "editor/Section.h"

#include <cstdint>

namespace orvik {

// One page of the modulation matrix: three of its fifteen user slots side by side, each
// with two source menus and four target menus, each target with its amount slider.
// Menus send and show the engine's source and target codes, not their positions.
class MtxGUI : public Section {
public:
    static constexpr int32_t kColumns = 3;
    static constexpr int32_t kAmounts = 4;
    // Tags: sliders 4m + a, menus from 12 (6 a column: source 1, source 2, targets 1 to
    // 4); a menu's text has the menu's tag + kTextTagOffset.
    static constexpr int32_t kFirstMenuTag = 12;
    static constexpr int32_t kMenusPerColumn = 6;
    static constexpr int32_t kTextTagOffset = 18;
    // Parameters: column m uses the ten parameters from base + kColumnStride x m.
    static constexpr int32_t kColumnStride = 10;

    MtxGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;

    // The parameter offset a slider tag (0 to 11) or a menu tag (12 to 29) stands for; -1
    // for other tags.
    static int32_t offsetOfTag(int32_t tag);
    // The tag that shows a parameter offset (0 to 29); -1 for none.
    static int32_t tagOfOffset(int32_t offset);
    static bool isSourceMenu(int32_t tag);

private:
    void showMenu(int32_t tag, float value, bool redraw);

    // Filled by the first source and target menus' strings (code -> item); the inverses
    // send a pick as its code. GUI thread.
    ItemRemap sourceValueToItem;
    ItemRemap sourceItemToValue;
    ItemRemap targetValueToItem;
    ItemRemap targetItemToValue;
};

} // namespace orvik
