#pragma once

#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/text/CTextLabel.h"

#include <optional>
#include <string>

namespace vstgui {

// A text field the user types into: single-line, or multi-line with kMultiLineStyle
// (Return starts a new line; lines also break to the width). UTF-8 throughout; positions
// count characters (code points).
//
// Focus: a click (a double click with kDoubleClickStyle) gives it the frame's keyboard
// focus; a click elsewhere, Escape or the window losing the keyboard takes it away.
// Keys while focused: characters; Left/Right/Up/Down, Home/End (Ctrl: whole text), with
// Shift to select; Ctrl+Left/Right by words; Backspace/Delete (Ctrl: a word); Ctrl+A
// selects all; Ctrl+C/X/V and Ctrl+Insert, Shift+Delete, Shift+Insert use the clipboard.
// Return in a single-line field and Escape are passed on to the parents after the field
// has dealt with them, so a dialog can answer them; Tab is left to the frame.
//
// Reports: valueChanged() to the listener after every edit when immediate text change is
// on; otherwise when Return is pressed or the focus leaves and the text differs from the
// one last reported. Escape without immediate change brings back the text the field had
// when it took the focus. A maximum number of characters refuses any edit (typing,
// pasting, setText) that would make the text longer, keeping the previous text.
class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text = nullptr,
              CBitmap* background = nullptr, int32_t style = 0);
    ~CTextEdit() override;
    CView* newCopy() const override { return new CTextEdit(*this); }

    // Refused (the text stays) when longer than the maximum; the caret goes to the end.
    void setText(const std::string& text) override;
    // Also overwrites the field's own earlier copies (the text at focus, the last report).
    void wipeText() override;
    // -1: no limit. A lower limit does not cut an existing text.
    void setMaxChars(int32_t maxChars) { maxChars_ = maxChars < 0 ? -1 : maxChars; }
    int32_t getMaxChars() const { return maxChars_; }
    void setImmediateTextChange(bool state) { immediateTextChange_ = state; }
    bool getImmediateTextChange() const { return immediateTextChange_; }
    // Shown dimmed while the field is empty and not focused.
    void setPlaceholderString(const std::string& text);
    const std::string& getPlaceholderString() const { return placeholder_; }
    // Without one set, a tint of the text colour.
    void setSelectionColor(const CColor& color);
    CColor getSelectionColor() const;

    bool hasTextFocus() const { return focused_; }
    // Caret and selection in characters; the caret is one end of the selection.
    int32_t getCaretPosition() const;
    // Selects from..to (characters, clamped); the caret goes to `to`.
    void setSelection(int32_t from, int32_t to);
    void selectAll();
    // Start and length of the selection in characters.
    int32_t getSelectionStart() const;
    int32_t getSelectionLength() const;
    std::string getSelectedText() const;

    // Editing as the keys do it; false when refused (maximum length) or nothing to do.
    bool insertText(const std::string& text);
    bool copyToClipboard() const;
    bool cutToClipboard();
    bool pasteFromClipboard();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // A multi-line text taller than the field scrolls by three lines a step.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool dropsFocusOnClickOutside() const override { return true; }
    // Leaving the tree drops the focus without a report: the listener may be going too.
    bool removed(CView* parent) override;

protected:
    CTextEdit(const CTextEdit& other);

private:
    struct VisualLine {
        std::size_t begin = 0; // byte range of the text
        std::size_t end = 0;
        CRect rect;            // where the line is drawn (scroll applied)
        CCoord x = 0;          // left edge of its first character
    };
    // Where the text goes: the text rectangle with a small margin from the frame.
    CRect editArea() const;
    std::vector<VisualLine> layout() const;
    std::size_t lineOf(const std::vector<VisualLine>& lines, std::size_t offset) const;
    CCoord xOf(const VisualLine& line, std::size_t offset) const;
    std::size_t offsetAt(const CPoint& where) const;
    // Moves the scroll so the caret is in view.
    void scrollToCaret();

    bool replaceSelection(const std::string& text);
    void moveCaret(std::size_t offset, bool extend);
    std::size_t wordLeft(std::size_t offset) const;
    std::size_t wordRight(std::size_t offset) const;
    std::size_t verticalMove(int lines) const;
    void startEditing();
    // The left button is down over the field now (a double click counts when asked).
    bool pressedInside(bool doubleClick) const;
    void edited();
    void commit();
    void restartCaretBlink();
    bool isMultiLine() const { return (getStyle() & kMultiLineStyle) != 0; }
    std::size_t selectionBegin() const { return std::min(caret_, anchor_); }
    std::size_t selectionEnd() const { return std::max(caret_, anchor_); }

    int32_t maxChars_ = -1;
    bool immediateTextChange_ = false;
    std::string placeholder_;
    std::optional<CColor> selectionColor_;
    bool focused_ = false;
    std::size_t caret_ = 0;  // byte offsets at character boundaries
    std::size_t anchor_ = 0;
    CPoint scroll_;          // how far the text is moved up and left to show the caret
    std::string textAtFocus_;
    std::string lastReported_;
    bool selecting_ = false; // the mouse is dragging a selection
    bool caretVisible_ = true;
    bool leaving_ = false;   // being removed: losing the focus reports nothing
    SharedPointer<CVSTGUITimer> blinkTimer_;
};

} // namespace vstgui
