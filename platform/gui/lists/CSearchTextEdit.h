#pragma once

#include "platform/gui/text/CTextEdit.h"

namespace vstgui {

// A text field for filtering a list: a magnifier at its left, a placeholder ("Search")
// while empty, and while it holds text a clear mark at its right. A click on the mark or
// Escape empties the field and reports the change at once (Escape on an empty field is
// passed on as in any text field). The text inset keeps the text between the two marks;
// it follows the height unless set after construction.
class CSearchTextEdit : public CTextEdit {
public:
    CSearchTextEdit(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text = nullptr,
                    CBitmap* background = nullptr, int32_t style = 0);
    CView* newCopy() const override { return new CSearchTextEdit(*this); }

    // Empties the field and reports it; false when it was empty already.
    bool clear();
    // The clear mark, in the parent's coordinates (empty while the field is empty).
    CRect getClearMarkRect() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

protected:
    CSearchTextEdit(const CSearchTextEdit& other) = default;
};

} // namespace vstgui
