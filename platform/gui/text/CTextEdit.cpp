/*
 * Edits a line or a block of UTF-8 text with caret, selection, clipboard and scrolling. caret_ and
 * anchor_ are byte offsets into the label's text and span the selection, while the public position
 * calls count characters. Typing, pasting and deleting all pass through replaceSelection(), which
 * checks the length limit and then calls edited() to scroll, redraw and perhaps report.
 * startEditing() notes the text for Escape and for change detection; looseFocus() commits and ends
 * the edit. Drawing, hit testing and vertical movement share layout(), so what is clicked matches
 * what is shown.
 */
#include "platform/gui/text/CTextEdit.h"

#include <openssl/crypto.h>

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

namespace {

constexpr uint32_t kCaretBlinkMs = 530;
// Room kept at a line's end for the caret.
constexpr CCoord kCaretRoom = 2;

// Only blanks separate words, so "foo-bar" is one word. Each byte of a multi-byte character counts
// as part of a word, and separators are single bytes, which lets the word functions step over them
// one byte at a time.
bool isWordChar(char c) { return c != ' ' && c != '\t' && c != '\n'; }

// What may enter the field: control characters go, line feeds only into multi-line
// fields (elsewhere they and tabs become blanks).
std::string normalizeInput(const std::string& in, bool multiLine) {
    const std::string text = utf8::sanitize(in);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // All line ends become one form: "a\r\nb" and "a\rb" both give "a\nb" in a multi-line
        // field and "a b" in a single-line one.
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue; // the line feed that follows stands for both
            out += multiLine ? '\n' : ' ';
        } else if (c == '\n') {
            out += multiLine ? '\n' : ' ';
        } else if (c == '\t') {
            // The cast matters where char is signed: bytes of multi-byte characters would be
            // negative there and be dropped as control characters.
            out += ' ';
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out += c;
        }
    }
    return out;
}

} // namespace

CTextEdit::CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text,
                     CBitmap* background, int32_t style)
    : CTextLabel(size, text, background, style) {
    setListener(listener);
    setTag(tag);
    setWantsFocus(true);
    caret_ = anchor_ = getText().size();
    // The starting text counts as already reported, so leaving the field unchanged tells the
    // listener nothing.
    lastReported_ = getText();
}

// Focus, blink timer and selection are not taken over: the copy starts idle with its caret at the
// end. anchor_ is initialised from caret_, so caret_ has to be declared before it in the class.
CTextEdit::CTextEdit(const CTextEdit& o)
    : CTextLabel(o), maxChars_(o.maxChars_), immediateTextChange_(o.immediateTextChange_),
      placeholder_(o.placeholder_), selectionColor_(o.selectionColor_), caret_(o.getText().size()),
      anchor_(caret_), lastReported_(o.getText()) {}

CTextEdit::~CTextEdit() {
    // The timer's callback holds a plain this pointer and must not fire once the field is gone.
    if (blinkTimer_)
        blinkTimer_->stop();
}

void CTextEdit::setText(const std::string& text) {
    const std::string clean = utf8::sanitize(text);
    // A text over the limit is refused as a whole, not cut: with maxChars_ 5, "abcdef" leaves the
    // field as it was. A negative limit means none.
    if (maxChars_ >= 0 && utf8::length(clean) > std::size_t(maxChars_))
        return;
    CTextLabel::setText(clean);
    caret_ = anchor_ = getText().size();
    scroll_ = CPoint();
    lastReported_ = getText(); // the caller knows the text it set
    invalid();
}

void CTextEdit::wipeText() {
    // The field keeps two more copies of its text beside the label's own. clear() only resets the
    // length, so the bytes are overwritten first, with a call the compiler may not drop as a
    // useless write.
    for (std::string* copy : {&textAtFocus_, &lastReported_}) {
        if (!copy->empty())
            OPENSSL_cleanse(copy->data(), copy->size());
        copy->clear();
    }
    CTextLabel::wipeText();
    caret_ = anchor_ = 0;
    scroll_ = CPoint();
    invalid();
}

void CTextEdit::setPlaceholderString(const std::string& text) {
    placeholder_ = utf8::sanitize(text);
    setDirty();
}

void CTextEdit::setSelectionColor(const CColor& color) {
    selectionColor_ = color;
    setDirty();
}

CColor CTextEdit::getSelectionColor() const {
    if (selectionColor_)
        return *selectionColor_;
    // A tint of the text's own colour suits every palette and keeps the text readable.
    CColor tint = getFontColor();
    // An opaque colour with alpha 255 gives a tint with alpha 89.
    tint.alpha = uint8_t(tint.alpha * 0.35);
    return tint;
}

CRect CTextEdit::editArea() const {
    // A little room between the frame and the first character, so the caret at the start
    // does not sit on the frame; a wider inset given by the caller is kept.
    CRect area = getTextRect();
    // For font size 12 the pad is 2 pixels. An inset of 0 therefore gains 2 on each side, and an
    // inset of 5 gains nothing.
    const CCoord pad = std::round(getFont()->getSize() / 5);
    const CCoord extra = std::max(pad - getTextInset().x, CCoord(0));
    // A very narrow field keeps its whole width: the room is taken only when more than half of the
    // area remains.
    if (area.getWidth() > 4 * extra)
        area.inset(extra, 0);
    return area;
}

// Counts the characters before the byte offset: after a two-byte letter caret_ is 2 and the
// position is 1.
int32_t CTextEdit::getCaretPosition() const { return int32_t(utf8::length(getText().substr(0, caret_))); }

int32_t CTextEdit::getSelectionStart() const {
    return int32_t(utf8::length(getText().substr(0, selectionBegin())));
}

int32_t CTextEdit::getSelectionLength() const {
    return int32_t(utf8::length(getText().substr(selectionBegin(), selectionEnd() - selectionBegin())));
}

std::string CTextEdit::getSelectedText() const {
    return getText().substr(selectionBegin(), selectionEnd() - selectionBegin());
}

void CTextEdit::setSelection(int32_t from, int32_t to) {
    const std::string& t = getText();
    // Converts character positions to byte offsets, with negative ones taken as 0. The caret goes
    // to the second position, so passing the larger one first puts it at the selection's front.
    anchor_ = utf8::offsetOf(t, std::size_t(std::max(from, 0)));
    caret_ = utf8::offsetOf(t, std::size_t(std::max(to, 0)));
    scrollToCaret();
    invalid();
}

void CTextEdit::selectAll() {
    anchor_ = 0;
    caret_ = getText().size();
    scrollToCaret();
    invalid();
}

// --- layout -------------------------------------------------------------------------

std::vector<CTextEdit::VisualLine> CTextEdit::layout() const {
    // Computed anew at each call from text, font, scroll and alignment, so nothing has to be
    // invalidated after an edit. Callers index the result directly and need at least one line, for
    // an empty text too.
    const std::string& t = getText();
    const CRect area = editArea();
    CFontRef font = getFont();
    std::vector<VisualLine> lines;
    if (isMultiLine()) {
        const CCoord lineHeight = text::fontExtents(font).lineHeight;
        CCoord top = area.top - scroll_.y;
        // Breaking the text narrower than the area leaves room for the caret behind a full line.
        // The minimum of 1 keeps the width positive in a tiny field.
        for (const auto& r : text::breakLines(font, t, std::max(area.getWidth() - kCaretRoom, CCoord(1)))) {
            VisualLine line{r.begin, r.end, CRect(area.left, top, area.right, top + lineHeight), area.left};
            const CCoord w = text::stringWidth(font, t.substr(r.begin, r.end - r.begin));
            if (getHoriAlign() == kCenterText)
                line.x = area.left + (area.getWidth() - w) / 2;
            else if (getHoriAlign() == kRightText)
                line.x = area.right - kCaretRoom - w;
            lines.push_back(line);
            top += lineHeight;
        }
    } else {
        VisualLine line{0, t.size(), area, area.left};
        const CCoord w = text::stringWidth(font, t);
        // In an area 100 wide a text of 60 starts at 20 when centred and at 38 when right-aligned.
        // A text of 120 ignores the alignment and starts at minus the scroll offset.
        if (w + kCaretRoom > area.getWidth())
            line.x = area.left - scroll_.x; // too wide: left-aligned and scrolled to the caret
        else if (getHoriAlign() == kCenterText)
            line.x = area.left + (area.getWidth() - w) / 2;
        else if (getHoriAlign() == kRightText)
            line.x = area.right - kCaretRoom - w;
        lines.push_back(line);
    }
    return lines;
}

std::size_t CTextEdit::lineOf(const std::vector<VisualLine>& lines, std::size_t offset) const {
    std::size_t i = 0;
    // Picks the last line that begins at or before the offset. Where one line ends at the very
    // offset the next begins, the caret belongs to the next, so it shows on one line only.
    while (i + 1 < lines.size() && lines[i + 1].begin <= offset)
        ++i;
    return i;
}

CCoord CTextEdit::xOf(const VisualLine& line, std::size_t offset) const {
    // Offsets are unsigned; one before the line would wrap around in the subtraction, so it is
    // held at the line's start.
    offset = std::max(offset, line.begin);
    return line.x + text::stringWidth(getFont(), getText().substr(line.begin, offset - line.begin));
}

std::size_t CTextEdit::offsetAt(const CPoint& where) const {
    const auto lines = layout();
    std::size_t i = 0;
    // Points above the text fall on the first line and points below it on the last, so a drag
    // outside the field still finds an offset.
    while (i + 1 < lines.size() && where.y >= lines[i].rect.bottom)
        ++i;
    const VisualLine& line = lines[i];
    const std::string part = getText().substr(line.begin, line.end - line.begin);
    return line.begin + text::offsetAtX(getFont(), part, where.x - line.x);
}

void CTextEdit::scrollToCaret() {
    const CRect area = editArea();
    CFontRef font = getFont();
    const std::string& t = getText();
    if (isMultiLine()) {
        const auto lines = layout();
        const std::size_t li = lineOf(lines, caret_);
        const CCoord lineHeight = text::fontExtents(font).lineHeight;
        // Measured from the top of the content, so it compares directly with scroll_.y. The view
        // moves no further than needed: with height 40 and line height 10, a caret on line index 6
        // scrolls from 0 to 30 and becomes the last visible line.
        const CCoord top = CCoord(li) * lineHeight;
        if (top < scroll_.y)
            scroll_.y = top;
        else if (top + lineHeight > scroll_.y + area.getHeight())
            scroll_.y = top + lineHeight - area.getHeight();
        scroll_.y = std::max(scroll_.y, CCoord(0));
        return;
    }
    const CCoord total = text::stringWidth(font, t) + kCaretRoom;
    // A text that fits is never scrolled. The return also guarantees that the upper bound of the
    // clamp below is not negative.
    if (total <= area.getWidth()) {
        scroll_.x = 0;
        return;
    }
    const CCoord x = text::stringWidth(font, t.substr(0, caret_));
    if (x - scroll_.x > area.getWidth() - kCaretRoom)
        scroll_.x = x - area.getWidth() + kCaretRoom;
    else if (x < scroll_.x)
        scroll_.x = x;
    // Pulls the view back after deletions, so no empty space stays at the right. With width 100
    // and a text of 150 the furthest scroll is 52, the caret's room included.
    scroll_.x = std::clamp(scroll_.x, CCoord(0), total - area.getWidth());
}

// --- drawing ------------------------------------------------------------------------

void CTextEdit::draw(CDrawContext* context) {
    if (getStyle() & kNoDrawStyle) {
        setDirty(false);
        return;
    }
    context->saveGlobalState();
    drawBack(context);
    drawFrame(context);
    CRect clip;
    context->getClipRect(clip);
    CRect inner = getViewSize();
    clip.bound(inner);
    context->setClipRect(clip);
    context->setFont(getFont());

    const std::string& t = getText();
    // The placeholder shows only while the field is empty and not being edited, so it cannot be
    // taken for typed text beside the caret.
    if (t.empty() && !focused_ && !placeholder_.empty()) {
        CColor dim = getFontColor();
        dim.alpha = uint8_t(dim.alpha / 2);
        context->setFontColor(dim);
        context->drawString(placeholder_, editArea(), getHoriAlign(), getAntialias());
    }
    const auto lines = layout();
    const text::FontExtents fe = text::fontExtents(getFont());
    const std::size_t selBegin = selectionBegin();
    const std::size_t selEnd = selectionEnd();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const VisualLine& line = lines[i];
        if (line.rect.bottom < clip.top || line.rect.top > clip.bottom)
            continue;
        // The glyphs' box, centred in the line like the text itself.
        const CCoord mid = line.rect.top + line.rect.getHeight() / 2;
        const CCoord glyphTop = mid - (fe.ascent + fe.descent) / 2;
        const CCoord glyphBottom = mid + (fe.ascent + fe.descent) / 2;
        // The first comparison includes the line's end, so a selection that starts on the line
        // feed still marks this line; its width there is only the 4 pixels added below.
        if (focused_ && selBegin < selEnd && selBegin <= line.end && selEnd > line.begin) {
            const CCoord x0 = xOf(line, std::max(selBegin, line.begin));
            CCoord x1 = xOf(line, std::min(selEnd, line.end));
            if (selEnd > line.end && i + 1 < lines.size())
                x1 += 4; // the selection runs on past the line's end
            context->setFillColor(getSelectionColor());
            context->drawRect(CRect(x0, glyphTop, x1, glyphBottom), kDrawFilled);
        }
        context->setFontColor(getFontColor());
        // line.x already carries alignment and scroll, so the text is drawn left-aligned. The
        // extra width keeps a scrolled text from being limited by the line's rectangle; the clip
        // bounds what shows.
        context->drawString(t.substr(line.begin, line.end - line.begin),
                            CRect(line.x, line.rect.top, line.rect.right + 10000, line.rect.bottom), kLeftText,
                            getAntialias());
        // Asking lineOf() instead of comparing offsets keeps the caret from appearing twice where
        // two lines share an offset.
        if (focused_ && caretVisible_ && lineOf(lines, caret_) == i) {
            // The caret thickens with the text so it stays visible at large sizes.
            const CCoord width = std::max(CCoord(1), std::round(getFont()->getSize() / 12));
            const CCoord x = std::floor(xOf(line, caret_));
            context->setDrawMode(kAliasing);
            context->setFillColor(getFontColor());
            context->drawRect(CRect(x, std::floor(glyphTop), x + width, std::ceil(glyphBottom)), kDrawFilled);
        }
    }
    context->restoreGlobalState();
    setDirty(false);
}

// --- editing ------------------------------------------------------------------------

bool CTextEdit::replaceSelection(const std::string& insert) {
    const std::string& t = getText();
    const std::size_t b = selectionBegin();
    const std::size_t e = selectionEnd();
    if (b == e && insert.empty())
        return false;
    std::string next = t.substr(0, b) + insert + t.substr(e);
    const std::size_t newLength = utf8::length(next);
    // The last condition lets a text that is already too long get shorter: with a limit of 5,
    // going from 8 characters to 7 is accepted and going to 9 is not. A deletion is therefore
    // never refused.
    if (maxChars_ >= 0 && newLength > std::size_t(maxChars_) && newLength > utf8::length(t))
        return false; // refused: the field keeps its text
    // The base class's setter is called on purpose. The field's own setText() would move the caret
    // to the end, reset the scroll and mark the text as reported, and commit() would then find no
    // change to tell. t refers to the label's text, so next is built before this.
    CTextLabel::setText(next);
    caret_ = anchor_ = b + insert.size();
    edited();
    return true;
}

bool CTextEdit::insertText(const std::string& text) {
    const std::string clean = normalizeInput(text, isMultiLine());
    // Input made up of control characters alone becomes empty here and leaves the selection
    // standing.
    return !clean.empty() && replaceSelection(clean);
}

void CTextEdit::edited() {
    restartCaretBlink();
    scrollToCaret();
    invalid();
    if (immediateTextChange_) {
        // Noted before the listener is called, so a later commit() does not report the same text
        // again. The call comes last, when caret and scroll already fit the new text.
        lastReported_ = getText();
        valueChanged();
    }
}

void CTextEdit::commit() {
    textAtFocus_ = getText(); // Escape now goes back to what was committed
    if (getText() == lastReported_)
        return;
    // Set before the call: if the listener moves the focus and brings commit() back in, that
    // second call finds nothing new.
    lastReported_ = getText();
    valueChanged();
}

bool CTextEdit::copyToClipboard() const {
    if (selectionBegin() == selectionEnd())
        return false;
    Clipboard::setText(getFrame(), getSelectedText());
    return true;
}

bool CTextEdit::cutToClipboard() {
    // Copying comes first and fails without a selection, so nothing is removed that did not go to
    // the clipboard.
    if (!copyToClipboard())
        return false;
    return replaceSelection({});
}

bool CTextEdit::pasteFromClipboard() {
    const auto text = Clipboard::getText(getFrame());
    // Pasted text is cleaned like typed text and meets the same limit: it goes in whole or not at
    // all.
    return text && insertText(*text);
}

void CTextEdit::moveCaret(std::size_t offset, bool extend) {
    caret_ = std::min(offset, getText().size());
    // An anchor left where it was makes the selection grow or shrink with the caret; otherwise the
    // selection collapses to the caret.
    if (!extend)
        anchor_ = caret_;
    restartCaretBlink();
    scrollToCaret();
    invalid();
}

std::size_t CTextEdit::wordLeft(std::size_t offset) const {
    const std::string& t = getText();
    // Skips the blanks before the caret, then the word before them. In "foo bar" followed by two
    // blanks, offset 9 leads to 4.
    while (offset > 0 && !isWordChar(t[offset - 1]))
        --offset;
    while (offset > 0 && isWordChar(t[offset - 1]))
        offset = utf8::prev(t, offset);
    return offset;
}

std::size_t CTextEdit::wordRight(std::size_t offset) const {
    const std::string& t = getText();
    // Skips blanks first and stops behind the word: in "foo bar", offset 0 leads to 3 and offset 3
    // to 7.
    while (offset < t.size() && !isWordChar(t[offset]))
        ++offset;
    while (offset < t.size() && isWordChar(t[offset]))
        offset = utf8::next(t, offset);
    return offset;
}

std::size_t CTextEdit::verticalMove(int delta) const {
    const auto lines = layout();
    const std::size_t li = lineOf(lines, caret_);
    const long target = long(li) + delta;
    if (target < 0)
        return 0;
    if (target >= long(lines.size()))
        return getText().size();
    const VisualLine& line = lines[std::size_t(target)];
    // The caret's x on its present line chooses the character on the target line, so the caret
    // goes straight up or down also where the letters differ in width.
    const CCoord x = xOf(lines[li], caret_);
    const std::string part = getText().substr(line.begin, line.end - line.begin);
    return line.begin + text::offsetAtX(getFont(), part, x - line.x);
}

// --- focus --------------------------------------------------------------------------

void CTextEdit::takeFocus() {
    // A plain click gives the focus to the views that want it; a field that edits on a
    // double click only holds it without editing until that comes.
    if ((getStyle() & kDoubleClickStyle) && pressedInside(false))
        return;
    startEditing();
}

bool CTextEdit::pressedInside(bool doubleClick) const {
    CFrame* frame = getFrame();
    if (!frame)
        return false;
    const CButtonState buttons = frame->getCurrentMouseButtons();
    CPoint where = frame->getCurrentMouseLocation();
    // A double click counts only if the caller asks for it. The view's rectangle is in the
    // parent's coordinates, so the frame's mouse position is converted with the parent before the
    // test.
    return buttons.isLeftButton() && (doubleClick || !buttons.isDoubleClick()) &&
           getViewSize().pointInside(getParentView() ? getParentView()->frameToLocal(where) : where);
}

void CTextEdit::startEditing() {
    // Both the frame's focus change and onMouseDown() can lead here; the second call must not
    // overwrite the text kept for Escape.
    if (focused_)
        return;
    focused_ = true;
    textAtFocus_ = getText();
    lastReported_ = getText();
    // A field reached by Tab or opened by a dialog has its text ready to be typed over;
    // a click places the caret right after, in the text as it was shown.
    const CPoint shown = scroll_;
    selectAll();
    // selectAll() scrolls to the end of the text. For a click the old scroll is put back, so that
    // offsetAt() in onMouseDown() hits the character that was under the pointer.
    if (pressedInside(true))
        scroll_ = shown;
    beginEdit();
    restartCaretBlink();
}

void CTextEdit::looseFocus() {
    if (!focused_)
        return;
    // Cleared before commit(), so a listener that takes the focus away again finds this method
    // already done.
    focused_ = false;
    selecting_ = false;
    if (blinkTimer_)
        blinkTimer_->stop();
    // Committing comes before endEdit(), which puts the change inside the pair opened by
    // beginEdit(). A field being removed drops the step and tells its listener nothing.
    if (!leaving_)
        commit();
    anchor_ = caret_;
    scroll_ = CPoint();
    endEdit();
    invalid();
}

bool CTextEdit::removed(CView* parent) {
    // Set before the base class runs, because losing the view may already take the focus. The
    // check afterwards ends the edit if that has not happened, still without a commit.
    leaving_ = true;
    const bool result = CTextLabel::removed(parent);
    if (focused_)
        looseFocus();
    leaving_ = false;
    return result;
}

void CTextEdit::restartCaretBlink() {
    // Each edit or movement shows the caret at once and starts the interval over, so it does not
    // blink off while the user types.
    caretVisible_ = true;
    if (!focused_)
        return;
    if (!blinkTimer_) {
        blinkTimer_ = owned(new CVSTGUITimer(
            [this](CVSTGUITimer*) {
                caretVisible_ = !caretVisible_;
                invalid();
            },
            kCaretBlinkMs, false));
    }
    blinkTimer_->stop();
    blinkTimer_->start();
}

// --- mouse --------------------------------------------------------------------------

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    CFrame* frame = getFrame();
    if (!focused_) {
        // The first press of a double click is left unhandled; the field starts editing only with
        // the press that carries the double click.
        if ((getStyle() & kDoubleClickStyle) && !buttons.isDoubleClick())
            return kMouseEventNotHandled;
        if (frame && frame->getFocusView() != this)
            frame->setFocusView(this);
        else
            startEditing();
        // The focus change can end without this field being edited; the press is then not the
        // field's.
        if (!focused_)
            return kMouseEventNotHandled;
        // Replaces the full selection made by startEditing() with a caret at the click. A double
        // click goes on below and selects the word.
        anchor_ = caret_ = offsetAt(where);
        if (!buttons.isDoubleClick()) {
            selecting_ = true;
            invalid();
            return kMouseEventHandled;
        }
    }
    const std::size_t at = offsetAt(where);
    if (buttons.isDoubleClick()) {
        // Stepping one character into the word makes wordLeft() find this word's start. In "foo
        // bar" a double click on the b at 4 starts from 5 and comes back to 4; starting from 4 it
        // would go to 0 and select "foo".
        anchor_ = wordLeft(at < getText().size() && isWordChar(getText()[at]) ? utf8::next(getText(), at) : at);
        caret_ = wordRight(anchor_);
        if (anchor_ == caret_)
            anchor_ = caret_ = at;
        scrollToCaret();
        invalid();
        return kMouseEventHandled;
    }
    moveCaret(at, (buttons & kShift) != 0);
    selecting_ = true;
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!selecting_ || !buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Extends from the anchor set by the press. moveCaret() also scrolls, so dragging past an edge
    // brings more text into view.
    moveCaret(offsetAt(where), true);
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseUp(CPoint&, const CButtonState&) {
    const bool was = selecting_;
    // Ends the drag but keeps the selection. A release without a drag is left to others.
    selecting_ = false;
    return was ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult CTextEdit::onMouseCancel() {
    selecting_ = false;
    return kMouseEventHandled;
}

bool CTextEdit::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&) {
    if (!isMultiLine() || axis != kMouseWheelAxisY)
        return false;
    const CCoord lineHeight = text::fontExtents(getFont()).lineHeight;
    const CCoord content = CCoord(layout().size()) * lineHeight;
    const CCoord maxScroll = std::max(content - editArea().getHeight(), CCoord(0));
    // One wheel step moves three lines: with a line height of 14, a distance of -1 adds 42. The
    // caret stays where it is and may leave the view until the next movement or edit scrolls back
    // to it.
    const CCoord next = std::clamp(scroll_.y - distance * 3 * lineHeight, CCoord(0), maxScroll);
    if (next == scroll_.y)
        return false; // at an end: views around may scroll instead
    scroll_.y = next;
    invalid();
    return true;
}

// --- keys ---------------------------------------------------------------------------

int32_t CTextEdit::onKeyDown(VstKeyCode& key) {
    // The result 1 means the field took the key, -1 that it is left to others.
    if (!focused_)
        return -1;
    const bool shift = (key.modifier & MODIFIER_SHIFT) != 0;
    const bool ctrl = (key.modifier & MODIFIER_CONTROL) != 0;
    const std::string& t = getText();
    const bool hasSelection = caret_ != anchor_;
    switch (key.virt) {
        case VKEY_LEFT:
            // With a selection, a plain arrow only collapses it to its edge on that side and moves
            // no further.
            if (hasSelection && !shift)
                moveCaret(selectionBegin(), false);
            else
                moveCaret(ctrl ? wordLeft(caret_) : utf8::prev(t, caret_), shift);
            return 1;
        case VKEY_RIGHT:
            if (hasSelection && !shift)
                moveCaret(selectionEnd(), false);
            else
                moveCaret(ctrl ? wordRight(caret_) : utf8::next(t, caret_), shift);
            return 1;
        case VKEY_UP:
        case VKEY_DOWN:
            if (!isMultiLine())
                return -1;
            moveCaret(verticalMove(key.virt == VKEY_UP ? -1 : 1), shift);
            return 1;
        case VKEY_HOME:
        case VKEY_END: {
            const bool home = key.virt == VKEY_HOME;
            std::size_t to = home ? 0 : t.size();
            // Goes to the ends of the line as shown, which may be a wrapped part of a longer one.
            // With Control, or in a single-line field, it goes to the ends of the whole text.
            if (isMultiLine() && !ctrl) {
                const auto lines = layout();
                const VisualLine& line = lines[lineOf(lines, caret_)];
                to = home ? line.begin : line.end;
            }
            moveCaret(to, shift);
            return 1;
        }
        case VKEY_BACK:
            if (!hasSelection)
                anchor_ = ctrl ? wordLeft(caret_) : utf8::prev(t, caret_);
            replaceSelection({});
            return 1;
        case VKEY_DELETE:
            if (shift) {
                cutToClipboard();
                return 1;
            }
            if (!hasSelection)
                anchor_ = ctrl ? wordRight(caret_) : utf8::next(t, caret_);
            replaceSelection({});
            return 1;
        case VKEY_INSERT:
            if (ctrl)
                copyToClipboard();
            else if (shift)
                pasteFromClipboard();
            return 1;
        case VKEY_RETURN:
        case VKEY_ENTER:
            if (isMultiLine() && !ctrl) {
                replaceSelection("\n");
                return 1;
            }
            commit();
            return -1; // a dialog around the field may answer Return too
        case VKEY_ESCAPE: {
            // The old text comes back before the focus goes, so the commit() in looseFocus() sees
            // the restored text and not the discarded one. With immediateTextChange_ the listener
            // has already been told of the edits, so the text stays.
            if (!immediateTextChange_ && getText() != textAtFocus_) {
                CTextLabel::setText(textAtFocus_);
                caret_ = anchor_ = getText().size();
            }
            // Giving up the focus can call listeners that remove the view; the reference keeps it
            // alive until this method returns.
            SharedPointer<CView> keep(this);
            if (CFrame* frame = getFrame(); frame && frame->getFocusView() == this)
                frame->setFocusView(nullptr);
            else
                looseFocus();
            return -1; // and a dialog may close on it
        }
        case VKEY_TAB:
            return -1;
        // Space comes as a virtual key, so it is inserted here and does not reach the character
        // handling below.
        case VKEY_SPACE:
            if (ctrl || (key.modifier & MODIFIER_ALTERNATE))
                return -1;
            insertText(" ");
            return 1;
        default:
            break;
    }
    if (key.character <= 0)
        return -1;
    // Shift or Caps Lock may give capitals, so both cases are listed. The four shortcuts count as
    // taken even when there is nothing to copy, cut or paste.
    if (ctrl) {
        switch (key.character) {
            case 'a':
            case 'A':
                selectAll();
                return 1;
            case 'c':
            case 'C':
                copyToClipboard();
                return 1;
            case 'x':
            case 'X':
                cutToClipboard();
                return 1;
            case 'v':
            case 'V':
                pasteFromClipboard();
                return 1;
            default:
                return -1; // the host's shortcuts
        }
    }
    if (key.modifier & MODIFIER_ALTERNATE)
        return -1;
    const std::string typed = utf8::encode(char32_t(key.character));
    // Control characters that arrive as plain characters are not taken, so they stay available to
    // others.
    if (typed.empty() || key.character < 0x20 || key.character == 0x7F)
        return -1;
    insertText(typed);
    return 1; // a refused character is still the field's key
}

int32_t CTextEdit::onKeyUp(VstKeyCode& key) {
    // After Escape has ended the edit, its release arrives at a field without focus and is passed
    // on here.
    if (!focused_)
        return -1;
    // The releases of the keys the field took stay with it as well.
    switch (key.virt) {
        case VKEY_RETURN:
        case VKEY_ENTER:
            return isMultiLine() ? 1 : -1;
        case VKEY_ESCAPE:
        case VKEY_TAB:
            return -1;
        case 0:
            break;
        default:
            // Up and Down belong to the field only when it has several lines, as in onKeyDown(). A
            // virtual key handled there in a new way needs a matching answer here.
            return (key.virt == VKEY_UP || key.virt == VKEY_DOWN) && !isMultiLine() ? -1 : 1;
    }
    if (key.character <= 0 || (key.modifier & MODIFIER_ALTERNATE))
        return -1;
    if (key.modifier & MODIFIER_CONTROL) {
        // Setting this bit turns 'V' (0x56) into 'v' (0x76) and leaves small letters as they are.
        const int32_t c = key.character | 0x20; // lower case
        return (c == 'a' || c == 'c' || c == 'x' || c == 'v') ? 1 : -1;
    }
    return 1;
}

} // namespace vstgui
