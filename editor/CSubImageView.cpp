/*
 * Draws a piece of a bitmap: the view's rectangle sets its size, the offset where it starts in the
 * sheet.
 */
#include "editor/CSubImageView.h"

namespace orvik {

CSubImageView::CSubImageView(const vstgui::CRect& size, vstgui::CBitmap* bitmap, const vstgui::CPoint& offset)
    : CView(size), bitmap(bitmap), offset(offset) {}

void CSubImageView::draw(vstgui::CDrawContext* context) {
    if (bitmap)
        bitmap->draw(context, getViewSize(), offset, 1.f);
    setDirty(false);
}

} // namespace orvik
