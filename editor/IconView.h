#pragma once

#include "platform/gui/CControl.h"

namespace orvik {

// One icon cut out of an icon sheet (its background), at a source offset. It takes no
// mouse. The nudge flag moves the icon by the control's back offset and a pixel or so
// when drawn at twice the resolution, where the sheet's icons sit a little off.
class IconView : public vstgui::CControl {
public:
    IconView(const vstgui::CRect& size, const vstgui::CPoint& sourceOffset, vstgui::CBitmap* background,
             bool nudgeAtHighResolution);

    void draw(vstgui::CDrawContext* context) override;
    vstgui::CView* newCopy() const override { return new IconView(*this); }

    const vstgui::CPoint& getSourceOffset() const { return sourceOffset; }
    bool getNudge() const { return nudge; }

protected:
    IconView(const IconView&) = default;

private:
    vstgui::CPoint sourceOffset;
    bool nudge;
};

} // namespace orvik
