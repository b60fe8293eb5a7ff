#include "editor/Section.h"

#include "platform/gui/text/CTextLabel.h"

namespace orvik {

namespace {

vstgui::CViewContainer* targetContainer(vstgui::CViewContainer* given, Section* section) {
    return given ? given : section;
}

vstgui::CRect zoomed(const vstgui::CRect& rect, float zoom) {
    return vstgui::CRect(rect.left * zoom, rect.top * zoom, rect.right * zoom, rect.bottom * zoom);
}

} // namespace

vstgui::CTextLabel* Section::addTextLabel(vstgui::CRect& rect, const std::string& text, vstgui::CHoriTxtAlign align,
                                          int32_t style, vstgui::CViewContainer* container) {
    rect = zoomed(rect, zoom);
    auto* label = new vstgui::CTextLabel(rect, text.c_str(), nullptr, style);
    label->setHoriAlign(align);
    targetContainer(container, this)->addView(label);
    return label;
}

vstgui::CRect Section::highlightRect(const vstgui::CRect& rect, float zoom, int32_t dragId, int32_t kind,
                                     bool source) {
    vstgui::CRect r(rect.left - 6, rect.top - (source ? 6 : 5), rect.right + 6, rect.bottom + (source ? 4 : 5));
    r = zoomed(r, zoom);
    auto shift = [&r](double dx, double dy) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    };
    if (zoom > 1.0f && zoom < 1.9f) {
        shift(3, 1);
        if (kind == 2)
            shift(-1, 1);
        if (dragId == 288 || dragId == 318 || dragId == 348 || dragId == 378 || dragId == 408)
            shift(1, 0);
    } else if (zoom > 1.9f && zoom < 3.0f) {
        shift(6, 5);
    }
    return r;
}

} // namespace orvik
