#pragma once

#include "platform/gui/CView.h"

#include <cstdint>

namespace orvik {

// Marks a modulation matrix selector as a place where a dragged source or target can be
// dropped; a drop sets the parameter it names. It draws nothing and takes no mouse: the
// drag overlay lights it while a drag that it can take is under way.
class HighlightView : public vstgui::CView {
public:
    HighlightView(const vstgui::CRect& size, int32_t parameterIndex, int32_t linkIndex, int32_t sizeKind);

    void draw(vstgui::CDrawContext*) override { setDirty(false); }

    // The selector parameter a drop sets.
    int32_t getParameterIndex() const { return parameterIndex; }
    int32_t getLinkIndex() const { return linkIndex; }
    void setLinkIndex(int32_t index) { linkIndex = index; }
    int32_t getSizeKind() const { return sizeKind; }

private:
    int32_t parameterIndex;
    int32_t linkIndex;
    int32_t sizeKind;
};

// A selector that takes a modulation source id.
class HighlightSrcView : public HighlightView {
public:
    using HighlightView::HighlightView;
};

// A selector that takes a modulation target id.
class HighlightTrgView : public HighlightView {
public:
    using HighlightView::HighlightView;
};

} // namespace orvik
