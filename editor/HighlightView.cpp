/*
 * Stores the marker's three numbers and turns mouse handling off, so clicks reach other views.
 */
#include "editor/HighlightView.h"

namespace orvik {

HighlightView::HighlightView(const vstgui::CRect& size, int32_t parameterIndex, int32_t linkIndex, int32_t sizeKind)
    : CView(size), parameterIndex(parameterIndex), linkIndex(linkIndex), sizeKind(sizeKind) {
    setMouseEnabled(false);
}

} // namespace orvik
