#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CView.h"

#include <cstdint>

namespace orvik {

// A picture in a view, optionally framed: with a frame width above 0 the picture sits
// frame width + 1 pixels inside each edge and the frame runs along the whole view.
class CBitmapView : public vstgui::CView {
public:
    explicit CBitmapView(const vstgui::CRect& size, vstgui::CBitmap* background = nullptr);

    void draw(vstgui::CDrawContext* context) override;
    vstgui::CView* newCopy() const override { return new CBitmapView(*this); }

    // Stored without redrawing; the owner asks for the redraw.
    virtual void setFrameWidth(int32_t width) { frameWidth = width; }
    virtual int32_t getFrameWidth() const { return frameWidth; }
    virtual void setFrameColor(const vstgui::CColor& color) { frameColor = color; }
    virtual vstgui::CColor getFrameColor() const { return frameColor; }
    // Filled behind the picture (an icon with transparent parts); transparent by default.
    void setBackgroundColor(const vstgui::CColor& color) { backgroundColor = color; }
    vstgui::CColor getBackgroundColor() const { return backgroundColor; }

protected:
    CBitmapView(const CBitmapView&) = default;

private:
    int32_t frameWidth = 0;
    vstgui::CColor frameColor{255, 255, 255, 255};
    vstgui::CColor backgroundColor = vstgui::kTransparentCColor;
};

} // namespace orvik
