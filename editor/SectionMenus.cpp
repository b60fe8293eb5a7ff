/*
 * Builds option menus from menu strings and carries the chosen entry between a menu, a float
 * value, a knob and a text display. Items are numbered from 0, passing over separators and submenu
 * headers; optionMenuValue() scales such a number to a float and showMenuValue() turns a float
 * back into a number. An ItemRemap can sit on either path, from item to value when a menu is read
 * and from value to item when one is shown. A number the map lacks stays as it is.
 */
#include "editor/Section.h"

#include "editor/CSymbolDisplay.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/menus/COptionMenu.h"

#include <string>

namespace orvik {

namespace {

// The engine reads a list value back as int(v x 999.99), so item i travels as i / 999.
constexpr double kMenuListStep = 0.001001001;

// Calls itself for nested submenus and appends to what the menu already holds, so filling a menu
// twice doubles its entries.
void addEntries(vstgui::COptionMenu* menu, const std::vector<MenuStringEntry>& entries) {
    for (const MenuStringEntry& entry : entries) {
        switch (entry.kind) {
        case MenuStringEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuStringEntry::Kind::Item:
            menu->addEntry(entry.title);
            break;
        case MenuStringEntry::Kind::Submenu: {
            auto* submenu = new vstgui::COptionMenu();
            // Submenus take over the parent's style bits; toggleStyle adds multiple check marks
            // for this level and, through the recursion, the levels below it.
            submenu->setStyle(menu->getStyle() | (entry.toggleStyle ? vstgui::kMultipleCheckStyle : 0));
            addEntries(submenu, entry.items);
            menu->addEntry(submenu, entry.title);
            // Gives up the reference that came with new; from here the menu entry holds the
            // submenu.
            submenu->forget();
            break;
        }
        }
    }
}

} // namespace

void Section::fillOptionMenu(vstgui::COptionMenu* menu, std::string_view menuString, ItemRemap* valueToItem) {
    addEntries(menu, parseMenuString(menuString, valueToItem).entries);
}

// Here index is a position among the top-level entries with separators included, unlike the item
// numbers of optionMenuValue(). An index outside the menu, such as -1, clears every check mark and
// returns an empty title.
std::string Section::checkMenuItem(vstgui::COptionMenu* menu, int32_t index) {
    std::string title;
    for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
        vstgui::CMenuItem* entry = menu->getEntry(i);
        entry->setChecked(i == index);
        if (i == index)
            title = entry->getTitle();
    }
    menu->invalid();
    return title;
}

// Counts the items that come before the chosen one. With A, a separator and a submenu of B and C,
// choosing C counts A and B, so the item is 2 and the value about 0.002002.
float Section::optionMenuValue(vstgui::COptionMenu* menu, const ItemRemap* itemToValue) {
    int32_t indexInMenu = -1;
    vstgui::COptionMenu* holder = menu->getLastItemMenu(indexInMenu);
    const vstgui::CMenuItem* chosen = holder ? holder->getEntry(indexInMenu) : nullptr;

    int32_t i = 0;
    // Returns false at the chosen entry without counting it, so i stays the number of items before
    // it.
    auto counts = [&i, chosen](const vstgui::CMenuItem* entry) {
        if (entry == chosen)
            return false;
        ++i;
        return true;
    };
    bool found = false;
    for (int32_t top = 0; top < menu->getNbEntries() && !found; ++top) {
        const vstgui::CMenuItem* entry = menu->getEntry(top);
        if (entry->isSeparator())
            continue;
        vstgui::COptionMenu* submenu = entry->getSubmenu();
        if (!submenu) {
            found = !counts(entry);
            continue;
        }
        for (int32_t sub = 0; sub < submenu->getNbEntries() && !found; ++sub) {
            const vstgui::CMenuItem* item = submenu->getEntry(sub);
            if (!item->isSeparator())
                found = !counts(item);
        }
    }
    if (itemToValue) {
        auto it = itemToValue->find(i);
        if (it != itemToValue->end())
            i = it->second;
    }
    return static_cast<float>(i * kMenuListStep);
}

float Section::getOptionMenuValue(int32_t tag, const ItemRemap* itemToValue) const {
    vstgui::COptionMenu* menu = getOptionMenu(tag);
    return menu ? optionMenuValue(menu, itemToValue) : 0.0f;
}

void Section::showMenuValue(int32_t menuTag, int32_t knobTag, int32_t displayTag, float value,
                            int32_t parameterIndex, int32_t itemCount, const ItemRemap* valueMap, bool redrawNow) {
    CSymbolDisplay* display = getSymbolDisplay(displayTag);
    if (!display)
        return;
    // Item 3 arrives as about 0.003003 and gives about 3.003, which truncates to 3. The small
    // surplus keeps the cast from landing one item short.
    int32_t item = static_cast<int32_t>(value * 999.99f);
    if (valueMap) {
        auto it = valueMap->find(item);
        if (it != valueMap->end())
            item = it->second;
    }
    vstgui::COptionMenu* menu = getOptionMenu(menuTag);
    vstgui::CAnimKnob* knob = knobTag != -1 ? getKnob(knobTag) : nullptr;
    auto parameterText = [&](const ItemRemap* remap) {
        char buffer[32] = {};
        getParameterDisplay(parameterIndex, value, buffer, static_cast<int32_t>(sizeof buffer), remap);
        buffer[sizeof buffer - 1] = '\0';
        return std::string(buffer);
    };

    // A knobTag of -1 means the menu has no knob. A real tag that finds no knob leaves the text
    // alone, but the redraw below still happens.
    if (menu && (knobTag == -1 || knob)) {
        std::string text;
        if (knob) {
            const int32_t entries = menu->getNbEntries();
            const int32_t count = itemCount == -1 ? entries : itemCount;
            // Keeps an empty menu from causing a division by zero; the text then stays empty.
            if (count >= 1) {
                // Spreads the items over the knob's travel: item 3 of 6 gives 0.003003 * 1000 / 6,
                // about 0.5.
                knob->setValue(value * 1000.0f / static_cast<float>(count));
                if (parameterIndex != -1)
                    text = parameterText(nullptr);
                else if (!(itemCount != -1 && item >= entries))
                    menu->setCurrent(item, false, &text);
            }
        } else {
            if (parameterIndex != -1) {
                text = parameterText(valueMap);
                menu->setCurrent(item, false);
            } else {
                menu->setCurrent(item, false, &text);
            }
        }
        // Long menu entries such as "mono 1 - Portamento Retrig" show only their name.
        if ((menu->getStyle() & kShortTitleStyle) && text.size() >= 3) {
            const std::size_t cut = text.find(" - ");
            if (cut != std::string::npos)
                text.resize(cut);
        }
        display->setText(text);
    }

    if (redrawNow) {
        display->invalidate();
    } else {
        for (int32_t i = 0; i < display->getCellCount(); ++i)
            if (vstgui::CMovieBitmap* cell = display->getCell(i))
                cell->setDirty();
    }
}

} // namespace orvik
