/*
 * Paints a view in layers from back to front: an optional fill, then the picture, then the frame
 * over both.
 */
#include "editor/CBitmapView.h"

#include "platform/gui/CDrawContext.h"

namespace orvik {

CBitmapView::CBitmapView(const vstgui::CRect& size, vstgui::CBitmap* background) : CView(size) {
    setBackground(background);
}

void CBitmapView::draw(vstgui::CDrawContext* context) {
    const vstgui::CRect whole = getViewSize();
    // A fully transparent colour skips the fill, so whatever lies behind the view shows through
    // the picture's transparent parts.
    if (backgroundColor.alpha > 0) {
        context->setFillColor(backgroundColor);
        context->drawRect(whole, vstgui::kDrawFilled);
    }
    if (vstgui::CBitmap* bitmap = getBackground()) {
        vstgui::CRect dest = whole;
        // Frame width 2 moves each edge of the picture in by 3.
        if (frameWidth > 0)
            dest.inset(frameWidth + 1, frameWidth + 1);
        bitmap->draw(context, dest, vstgui::CPoint(0, 0), 1.f);
    }
    if (frameWidth > 0) {
        context->setDrawMode(vstgui::kAliasing);
        context->setLineStyle(vstgui::kLineSolid);
        context->setLineWidth(frameWidth);
        context->setFrameColor(frameColor);
        context->drawRect(whole, vstgui::kDrawStroked);
    }
    setDirty(false);
}

} // namespace orvik
