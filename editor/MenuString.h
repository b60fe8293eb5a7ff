#pragma once

#include "core/params/ParameterInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

// One entry of a menu described by a menu string.
struct MenuStringEntry {
    enum class Kind { Item, Separator, Submenu };
    // Shown texts hold at most this many characters.
    static constexpr std::size_t kMaxTitleLength = 31;

    Kind kind = Kind::Item;
    std::string title;       // "_" shown as a blank
    int32_t number = -1;     // items: the running number across the menu and its submenus
    bool hasValue = false;   // items written "title:N"
    int32_t value = 0;
    bool toggleStyle = false;              // submenus opened with "#"
    std::vector<MenuStringEntry> items;    // submenus: their items and separators
};

struct ParsedMenuString {
    std::vector<MenuStringEntry> entries;
    int32_t itemCount = 0;
};

// Reads a menu string: items end at a blank (text after the last blank is dropped), TABs
// are ignored, "-" is a separator, "#title" and "@title" at the start of an item open a
// submenu ("#" with the toggle style), "@" at the start of an item inside a submenu
// closes it, "_" shows as a blank, "title:N" gives the item the value N, which enters
// valueToItem as N -> item number unless N is already there.
ParsedMenuString parseMenuString(std::string_view text, ItemRemap* valueToItem = nullptr);

} // namespace orvik
