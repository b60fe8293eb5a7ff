#include "editor/Section.h"

#include "platform/gui/menus/COptionMenu.h"

namespace orvik {

namespace {

// The engine reads a list value back as int(v x 999.99), so item i travels as i / 999.
constexpr double kListStep = 0.001001001;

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
            submenu->setStyle(menu->getStyle() | (entry.toggleStyle ? vstgui::kMultipleCheckStyle : 0));
            addEntries(submenu, entry.items);
            menu->addEntry(submenu, entry.title);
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

float Section::optionMenuValue(vstgui::COptionMenu* menu, const ItemRemap* itemToValue) {
    int32_t indexInMenu = -1;
    vstgui::COptionMenu* holder = menu->getLastItemMenu(indexInMenu);
    const vstgui::CMenuItem* chosen = holder ? holder->getEntry(indexInMenu) : nullptr;

    int32_t i = 0;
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
    return static_cast<float>(i * kListStep);
}

float Section::getOptionMenuValue(int32_t tag, const ItemRemap* itemToValue) const {
    vstgui::COptionMenu* menu = getOptionMenu(tag);
    return menu ? optionMenuValue(menu, itemToValue) : 0.0f;
}

} // namespace orvik
