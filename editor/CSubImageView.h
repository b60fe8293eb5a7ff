#pragma once

#include "platform/gui/CView.h"

namespace orvik {

// Shows the part of a bitmap that starts at an offset (one picture cut out of a sheet).
// The view keeps its own reference to the bitmap: sheets come from the editor's cache,
// which is emptied after every build.
class CSubImageView : public vstgui::CView {
public:
    CSubImageView(const vstgui::CRect& size, vstgui::CBitmap* bitmap, const vstgui::CPoint& offset);

    void draw(vstgui::CDrawContext* context) override;
    vstgui::CView* newCopy() const override { return new CSubImageView(*this); }

    vstgui::CBitmap* getBitmap() const { return bitmap.get(); }
    const vstgui::CPoint& getOffset() const { return offset; }

protected:
    CSubImageView(const CSubImageView&) = default;

private:
    vstgui::SharedPointer<vstgui::CBitmap> bitmap;
    vstgui::CPoint offset;
};

} // namespace orvik
