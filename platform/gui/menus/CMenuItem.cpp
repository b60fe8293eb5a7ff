/*
 * Builds menu entries and keeps the reference to a submenu balanced, with setSubmenu as the one
 * place that takes it and gives it back.
 */
#include "platform/gui/menus/CMenuItem.h"

#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/Utf8.h"

namespace vstgui {

CMenuItem::CMenuItem(const std::string& title, int32_t flags, int32_t tag) : flags_(flags), tag_(tag) {
    setTitle(title);
}

CMenuItem::CMenuItem(const std::string& title, COptionMenu* submenu) {
    setTitle(title);
    setSubmenu(submenu);
}

CMenuItem::~CMenuItem() { setSubmenu(nullptr); }

void CMenuItem::setTitle(const std::string& title) {
    title_ = utf8::sanitize(title);
    if (title_ == "-")
        flags_ |= kSeparator;
}

void CMenuItem::setSubmenu(COptionMenu* submenu) {
    if (submenu == submenu_)
        return;
    // The new reference is taken before the old one is dropped, in case the old submenu holds the
    // last one to the new.
    if (submenu)
        submenu->remember();
    if (submenu_)
        submenu_->forget();
    submenu_ = submenu;
}

} // namespace vstgui
