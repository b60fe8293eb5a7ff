/*
 * Supplies the placeholder list's full-width column and its optional scroller colour; returning
 * false leaves the colour argument untouched, and a null browser gives width 0.
 */
#include "browser/EmptyListDelegate.h"

#include "platform/gui/lists/CDataBrowser.h"

namespace orvik {

vstgui::CCoord EmptyListDelegate::dbGetCurrentColumnWidth(int32_t, vstgui::CDataBrowser* browser) {
    return browser ? browser->getViewSize().getWidth() : 0;
}

bool EmptyListDelegate::dbGetScrollbarScrollerColor(vstgui::CColor& color, vstgui::CDataBrowser*) {
    if (!scrollbarColor)
        return false;
    color = vstgui::CColor(126, 133, 146, 255);
    return true;
}

} // namespace orvik
