/*
 * Draws a cut-out of the background bitmap at full opacity, or nothing when there is no bitmap.
 */
#include "editor/IconView.h"

#include "platform/gui/CDrawContext.h"

namespace orvik {

IconView::IconView(const vstgui::CRect& size, const vstgui::CPoint& sourceOffset, vstgui::CBitmap* background,
                   bool nudgeAtHighResolution)
    : CControl(size, nullptr, 0, -1, background), sourceOffset(sourceOffset), nudge(nudgeAtHighResolution) {
    setMouseEnabled(false);
}

void IconView::draw(vstgui::CDrawContext* context) {
    if (vstgui::CBitmap* bitmap = getBackground()) {
        vstgui::CRect dest = getViewSize();
        // The limit just below 2 tolerates rounding in the scale factor. With a zero back offset,
        // a 20 by 20 icon gets a 21.5 by 20.5 destination, since the right edge stays put.
        if (nudge && context->getScaleFactor() > 1.99) {
            dest.offset(getBackOffset());
            dest.left -= 1.5;
            dest.top += 1;
            dest.bottom += 1.5;
        }
        bitmap->draw(context, dest, sourceOffset, 1.f);
    }
    setDirty(false);
}

} // namespace orvik
