#pragma once

#include "core/Mutex.h"
#include "editor/Section.h"

#include <array>
#include <cstdint>

namespace orvik {

// The panel of the two filters: per filter a type menu, a mode menu whose items follow
// the type, cutoff and resonance; routing, link, balance and key tracking. Each menu has
// a drag area over it that steps through the items and a text showing the item.
class FltGUI : public Section {
public:
    // Control tags.
    enum Tag : int32_t {
        kCutoff1 = 0,
        kResonance1 = 1,
        kCutoff2 = 2,
        kResonance2 = 3,
        kBalance = 4,
        kKeyTrack = 5,
        kTypeDrag1 = 6,
        kModeDrag1 = 7,
        kTypeDrag2 = 8,
        kModeDrag2 = 9,
        kTypeText1 = 10,
        kModeText1 = 11,
        kTypeText2 = 12,
        kModeText2 = 13,
        kTypeMenu1 = 14,
        kModeMenu1 = 15,
        kTypeMenu2 = 16,
        kModeMenu2 = 17,
        kRouting = 18,
        kLink = 19,
    };
    static constexpr int32_t kTypeCount = 7;
    static constexpr int32_t kModeCount = 6;
    // Key tracking lies outside the filter block.
    static constexpr int32_t kKeyTrackParameter = 112;
    static constexpr const char* kTypeMenu = "off veroziza zadiv razeroz dizeroz combo shaper ";

    FltGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;

    // Refills filter 0's or 1's mode menu with the items of the type its type drag area
    // shows, then shows the mode its mode drag area holds (blank when the type has no
    // such mode). Holds the menu's lock meanwhile.
    void rebuildModeMenu(int32_t filter, bool redraw);
    // The mode items of a type index as a menu string; "" for "off" and unknown types.
    static const char* modeMenuOf(int32_t type);

private:
    struct FilterTags {
        int32_t typeMenu, typeDrag, typeText, modeMenu, modeDrag, modeText;
        int32_t typeOffset, modeOffset;
    };
    static const FilterTags kFilterTags[2];

    // Shows a type value and refills that filter's modes.
    void showType(int32_t filter, float value, bool redraw);
    void showMode(int32_t filter, float value, bool redraw);
    void send(int32_t index, float value);

    // One per mode menu; the menus refer to them while their items are replaced. GUI thread.
    std::array<Mutex, 2> modeMenuLocks;
};

} // namespace orvik
