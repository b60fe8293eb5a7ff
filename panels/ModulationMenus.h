#pragma once

#include "core/params/ParameterInfo.h"

#include <cstdint>
#include <string_view>

namespace orvik {

// The modulation menus the matrix pages and the envelope and LFO panels share. Every item
// carries the engine's code as ":N"; the option-menu factory enters N -> item number in a
// value-to-item map, and a panel sends a pick through the inverse (item number -> N).

// The 33 modulation sources with their source codes (a matrix slot's first source).
extern const std::string_view kModulationSourceMenu;
// The same sources in the same order without codes (a slot's second source): its picks
// and values go through the maps of kModulationSourceMenu.
extern const std::string_view kModulationSourceNamesMenu;
// The 230 destinations with their codes 0 to 229: "off", "All Osc Pitch" and
// "All LFO Rate" at the top level, everything else grouped in 39 submenus.
extern const std::string_view kModulationTargetMenu;

// The size kinds of the drop markers around the source and target menus.
inline constexpr int32_t kSourceHighlightKind = 1;
inline constexpr int32_t kTargetHighlightKind = 2;

// Both directions of a menu string's ":N" values.
struct MenuValueMaps {
    ItemRemap valueToItem;
    ItemRemap itemToValue;
};

// item -> value from value -> item (the first item of a value wins, as in the parser).
ItemRemap invertItemRemap(const ItemRemap& valueToItem);
// The maps of a menu string, read once per call.
MenuValueMaps menuValueMaps(std::string_view menuString);
// The maps of the source and target menus, made on first use.
const MenuValueMaps& modulationSourceMaps();
const MenuValueMaps& modulationTargetMaps();

} // namespace orvik
