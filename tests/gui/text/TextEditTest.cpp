#include "gui/text/TextTestSupport.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/gui/text/Utf8.h"

#include <gtest/gtest.h>

#include <variant>

using namespace vstgui;
using namespace guitest;

namespace {

// One key press: a character (code point) or a virtual key, with modifiers.
struct Key {
    VstKeyCode code;
    static Key ch(char32_t c, unsigned char mods = 0) { return {VstKeyCode{int32_t(c), 0, mods}}; }
    static Key v(unsigned char virt, unsigned char mods = 0) { return {VstKeyCode{0, virt, mods}}; }
};
using Keys = std::vector<Key>;

Keys typed(const std::string& text) {
    Keys keys;
    for (std::size_t p = 0; p < text.size(); p = utf8::next(text, p))
        keys.push_back(Key::ch(utf8::decode(text, p)));
    return keys;
}

Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr unsigned char kShiftKey = MODIFIER_SHIFT;
constexpr unsigned char kCtrlKey = MODIFIER_CONTROL;

struct EditReports : IControlListener {
    void valueChanged(CControl* c) override { texts.push_back(static_cast<CTextEdit*>(c)->getText()); }
    std::vector<std::string> texts;
};

struct EditFrame : OffscreenFrame {
    EditFrame() : OffscreenFrame(300, 120) { frame->setBackgroundColor(kBlackCColor); }
    CTextEdit* add(const CRect& r, const char* text = "", int32_t style = 0) {
        auto* edit = new CTextEdit(r, &reports, 7, text, nullptr, style);
        edit->setBackColor(CColor(38, 45, 50));
        edit->setFrameColor(CColor(38, 45, 50));
        edit->setFontColor(CColor(39, 194, 245));
        edit->setHoriAlign(kLeftText);
        frame->addView(edit);
        return edit;
    }
    int32_t press(const Key& k) {
        const int32_t down = frame->platformOnKeyDown(k.code);
        frame->platformOnKeyUp(k.code);
        return down;
    }
    void press(const Keys& keys) {
        for (const auto& k : keys)
            press(k);
    }
    void click(CPoint p, int32_t buttons = kLButton) {
        frame->platformOnMouseDown(p, buttons);
        frame->platformOnMouseUp(p, buttons);
    }
    EditReports reports;
};

// Keyboard editing, one table: start text, limits, keys, then text, caret and selection.
TEST(TextEdit, KeyboardEditing) {
    const std::string pick = "\xf0\x9f\x8e\xb9"; // four bytes, one character
    const struct {
        const char* name;
        std::string start;
        int32_t style;
        int32_t maxChars;
        Keys keys;
        std::string text;
        int32_t caret;
        int32_t selectionLength;
    } cases[] = {
        {"typing", "", 0, -1, typed("abc"), "abc", 3, 0},
        {"UTF-8 typing", "", 0, -1, typed("\xc3\xbc\xe2\x9d\x8f") + typed(pick), "\xc3\xbc\xe2\x9d\x8f" + pick, 3, 0},
        {"backspace removes a whole character", "a" + pick, 0, -1, {Key::v(VKEY_BACK)}, "a", 1, 0},
        {"insert inside", "abd", 0, -1, Keys{Key::v(VKEY_LEFT)} + typed("c"), "abcd", 3, 0},
        {"home and end", "bc", 0, -1, Keys{Key::v(VKEY_HOME)} + typed("a") + Keys{Key::v(VKEY_END)} + typed("d"),
         "abcd", 4, 0},
        {"delete", "abc", 0, -1, {Key::v(VKEY_HOME), Key::v(VKEY_DELETE)}, "bc", 0, 0},
        {"shift selects and typing replaces", "abcd", 0, -1,
         Keys{Key::v(VKEY_LEFT, kShiftKey), Key::v(VKEY_LEFT, kShiftKey)} + typed("X"), "abX", 3, 0},
        {"selection collapses to its edge", "abcd", 0, -1,
         {Key::v(VKEY_LEFT, kShiftKey), Key::v(VKEY_LEFT, kShiftKey), Key::v(VKEY_LEFT)}, "abcd", 2, 0},
        {"shift+end selects to the end", "abcd", 0, -1, {Key::v(VKEY_HOME), Key::v(VKEY_END, kShiftKey)}, "abcd", 4, 4},
        {"ctrl+backspace removes a word", "one two", 0, -1, {Key::v(VKEY_BACK, kCtrlKey)}, "one ", 4, 0},
        {"ctrl+left jumps a word", "one two", 0, -1, Keys{Key::v(VKEY_LEFT, kCtrlKey)} + typed("X"), "one Xtwo", 5, 0},
        {"ctrl+a and type", "old", 0, -1, Keys{Key::ch('a', kCtrlKey)} + typed("n"), "n", 1, 0},
        {"control characters are ignored", "", 0, -1, {Key::ch(1), Key::ch(0x7F), Key::ch('x')}, "x", 1, 0},
        {"maximum refuses the extra character", "abcd", 0, 5, typed("ef"), "abcde", 5, 0},
        {"maximum counts characters, not bytes", "", 0, 3, typed("\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc"),
         "\xc3\xbc\xc3\xbc\xc3\xbc", 3, 0},
        {"maximum lets a selection be replaced", "abc", 0, 3, Keys{Key::v(VKEY_LEFT, kShiftKey)} + typed("Z"), "abZ", 3,
         0},
        {"single-line return inserts nothing", "ab", 0, -1, {Key::v(VKEY_RETURN)}, "ab", 2, 0},
        {"multi-line return starts a line", "", kMultiLineStyle, -1, typed("a") + Keys{Key::v(VKEY_RETURN)} + typed("b"),
         "a\nb", 3, 0},
        {"up goes to the line above", "ab\ncd", kMultiLineStyle, -1, Keys{Key::v(VKEY_UP)} + typed("X"), "abX\ncd", 3, 0},
        {"down from the last line goes to the end", "ab\ncd", kMultiLineStyle, -1,
         {Key::v(VKEY_HOME, kCtrlKey), Key::v(VKEY_DOWN), Key::v(VKEY_DOWN)}, "ab\ncd", 5, 0},
        {"home and end are line-wise", "ab\ncd", kMultiLineStyle, -1, Keys{Key::v(VKEY_HOME)} + typed("X"), "ab\nXcd", 4,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditFrame f;
        auto* edit = f.add(CRect(10, 10, 290, 90), c.start.c_str(), c.style);
        edit->setMaxChars(c.maxChars);
        f.frame->setFocusView(edit);
        edit->setSelection(int32_t(utf8::length(c.start)), int32_t(utf8::length(c.start)));
        f.press(c.keys);
        EXPECT_EQ(edit->getText(), c.text);
        EXPECT_EQ(edit->getCaretPosition(), c.caret);
        EXPECT_EQ(edit->getSelectionLength(), c.selectionLength);
    }
}

// Which edits the listener hears of, and what Return and Escape do.
TEST(TextEdit, ReportsReturnAndEscape) {
    using Texts = std::vector<std::string>;
    const struct {
        const char* name;
        bool immediate;
        Keys keys;
        bool dropFocus;
        std::string text;
        Texts reports;
        bool focusedAfter;
    } cases[] = {
        {"immediate reports every edit", true, typed("ab") + Keys{Key::v(VKEY_BACK)}, false, "a", {"a", "ab", "a"}, true},
        {"deferred reports on return", false, typed("ab") + Keys{Key::v(VKEY_RETURN)}, false, "ab", {"ab"}, true},
        {"deferred reports when the focus leaves", false, typed("ab"), true, "ab", {"ab"}, false},
        {"no report without a change", false, typed("a") + Keys{Key::v(VKEY_BACK), Key::v(VKEY_RETURN)}, true, "",
         {}, false},
        {"escape brings back the old text", false, typed("ab") + Keys{Key::v(VKEY_ESCAPE)}, false, "", {}, false},
        {"escape after return keeps the committed text", false,
         typed("ab") + Keys{Key::v(VKEY_RETURN)} + typed("c") + Keys{Key::v(VKEY_ESCAPE)}, false, "ab", {"ab"}, false},
        {"immediate escape keeps the text", true, typed("a") + Keys{Key::v(VKEY_ESCAPE)}, false, "a", {"a"}, false},
        {"a refused character reports nothing", true, typed("xyz"), false, "xy", {"x", "xy"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditFrame f;
        auto* edit = f.add(CRect(10, 10, 290, 40));
        edit->setImmediateTextChange(c.immediate);
        edit->setMaxChars(2);
        f.frame->setFocusView(edit);
        f.press(c.keys);
        if (c.dropFocus)
            f.frame->setFocusView(nullptr);
        EXPECT_EQ(edit->getText(), c.text);
        EXPECT_EQ(f.reports.texts, c.reports);
        EXPECT_EQ(edit->hasTextFocus(), c.focusedAfter);
    }
}

// Return and Escape also reach the views around the field (a dialog answers them);
// other keys stay with it, Tab moves the focus on.
TEST(TextEdit, KeysPassedOnToTheParent) {
    struct Dialog : CViewContainer {
        using CViewContainer::CViewContainer;
        int32_t onKeyDown(VstKeyCode& key) override {
            keys.push_back(key.virt ? key.virt : -key.character);
            return 2;
        }
        std::vector<int> keys;
    };
    EditFrame f;
    auto* dialog = new Dialog(CRect(0, 0, 300, 120));
    f.frame->addView(dialog);
    auto* edit = new CTextEdit(CRect(10, 10, 200, 30), &f.reports, 7);
    dialog->addView(edit);
    auto* other = new CTextEdit(CRect(10, 50, 200, 70), &f.reports, 8);
    dialog->addView(other);
    f.frame->setFocusView(edit);
    EXPECT_EQ(f.frame->platformOnKeyDown(Key::ch('q').code), 1);
    EXPECT_EQ(f.frame->platformOnKeyDown(Key::v(VKEY_RETURN).code), 2);
    EXPECT_TRUE(edit->hasTextFocus());
    EXPECT_EQ(f.frame->platformOnKeyDown(Key::ch('z', kCtrlKey).code), 2); // not the field's shortcut
    EXPECT_EQ(f.frame->platformOnKeyDown(Key::v(VKEY_ESCAPE).code), 2);
    EXPECT_EQ(f.frame->getFocusView(), nullptr);
    EXPECT_EQ(dialog->keys, (std::vector<int>{VKEY_RETURN, -'z', VKEY_ESCAPE}));
    EXPECT_EQ(edit->getText(), "q");
    EXPECT_EQ(f.reports.texts, (std::vector<std::string>{"q"}));

    // Tab is the frame's: with nobody else taking it, the focus moves to the next field.
    auto* lone = f.add(CRect(10, 80, 200, 100));
    auto* next = f.add(CRect(10, 100, 200, 118));
    f.frame->setFocusView(lone);
    EXPECT_EQ(f.frame->platformOnKeyDown(Key::v(VKEY_TAB).code), 1);
    EXPECT_EQ(f.frame->getFocusView(), next);
    EXPECT_TRUE(next->hasTextFocus());
    (void)other;
}

TEST(TextEdit, MouseFocusPlacementAndSelection) {
    EditFrame f;
    auto* edit = f.add(CRect(10, 10, 290, 40), "hello world");
    const CCoord x0 = 12; // the text keeps 2 pixels from the frame
    const CCoord wHello = kNormalFont->getStringWidth("hello");
    f.click({x0 + wHello + 1, 25});
    EXPECT_TRUE(edit->hasTextFocus());
    EXPECT_EQ(edit->getCaretPosition(), 5);
    EXPECT_EQ(edit->getSelectionLength(), 0);
    f.click({280, 25});
    EXPECT_EQ(edit->getCaretPosition(), 11);
    // Drag from the start to the end of "hello".
    f.frame->platformOnMouseDown({x0, 25}, kLButton);
    f.frame->platformOnMouseMoved({x0 + wHello + 1, 25}, kLButton);
    f.frame->platformOnMouseUp({x0 + wHello + 1, 25}, kLButton);
    EXPECT_EQ(edit->getSelectedText(), "hello");
    // Shift-click extends, a double click takes the word.
    f.click({280, 25}, kLButton | kShift);
    EXPECT_EQ(edit->getSelectedText(), "hello world");
    f.click({x0 + wHello + 20, 25}, kLButton | kDoubleClick);
    EXPECT_EQ(edit->getSelectedText(), "world");
    // A click outside the field takes the focus away.
    f.click({5, 100});
    EXPECT_FALSE(edit->hasTextFocus());
}

// A multi-line text taller than its field scrolls with the wheel; a click then lands on
// the line shown, and at the ends the wheel is left to the views around.
TEST(TextEdit, MultiLineScrollsWithTheWheel) {
    EditFrame f;
    auto* edit = f.add(CRect(10, 10, 290, 50), "l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7", kMultiLineStyle);
    const CPoint inside(100, 30);
    EXPECT_FALSE(f.frame->platformOnMouseWheel(inside, kMouseWheelAxisY, 1.f, 0)); // at the top already
    EXPECT_TRUE(f.frame->platformOnMouseWheel(inside, kMouseWheelAxisY, -1.f, 0));
    f.click({12, 14});
    EXPECT_EQ(edit->getCaretPosition(), 3 * 3); // the start of line 3, three lines down
    for (int i = 0; i < 5; ++i)
        f.frame->platformOnMouseWheel(inside, kMouseWheelAxisY, -1.f, 0);
    EXPECT_FALSE(f.frame->platformOnMouseWheel(inside, kMouseWheelAxisY, -1.f, 0));
    f.click({12, 46});
    EXPECT_EQ(edit->getCaretPosition(), 7 * 3); // the last line
    // A single-line field leaves the wheel alone.
    auto* single = f.add(CRect(10, 60, 290, 80), "one line");
    EXPECT_FALSE(single->onWheel(CPoint(100, 70), kMouseWheelAxisY, -1.f, CButtonState()));
}

TEST(TextEdit, DoubleClickStyleNeedsADoubleClick) {
    EditFrame f;
    auto* edit = f.add(CRect(10, 10, 290, 40), "name", kDoubleClickStyle);
    f.click({20, 25});
    EXPECT_FALSE(edit->hasTextFocus());
    f.click({20, 25}, kLButton | kDoubleClick);
    EXPECT_TRUE(edit->hasTextFocus());
}

TEST(TextEdit, ClipboardCopyCutPaste) {
    EditFrame f;
    auto* a = f.add(CRect(10, 10, 290, 30), "copy me");
    auto* b = f.add(CRect(10, 40, 290, 60), "");
    auto* small = f.add(CRect(10, 70, 290, 90), "ab");
    small->setMaxChars(4);
    f.frame->setFocusView(a);
    f.press({Key::ch('a', kCtrlKey), Key::ch('c', kCtrlKey)});
    EXPECT_EQ(Clipboard::getText(f.frame), "copy me");
    f.frame->setFocusView(b);
    f.press({Key::ch('v', kCtrlKey), Key::v(VKEY_INSERT, kShiftKey)});
    EXPECT_EQ(b->getText(), "copy mecopy me");
    // Cut takes the selection out; a paste too long for the field changes nothing.
    f.frame->setFocusView(a);
    f.press({Key::v(VKEY_END), Key::v(VKEY_LEFT, kShiftKey), Key::v(VKEY_LEFT, kShiftKey), Key::ch('x', kCtrlKey)});
    EXPECT_EQ(a->getText(), "copy ");
    EXPECT_EQ(Clipboard::getText(f.frame), "me");
    f.frame->setFocusView(small);
    f.press(Key::v(VKEY_END));
    Clipboard::setText(f.frame, "xyz");
    f.press(Key::ch('v', kCtrlKey));
    EXPECT_EQ(small->getText(), "ab");
    // Line breaks of pasted text become blanks in a single-line field and stay in a
    // multi-line one; malformed bytes become replacement characters.
    Clipboard::setText(f.frame, "l1\r\nl2\tx\xff");
    auto* multi = f.add(CRect(10, 95, 290, 118), "", kMultiLineStyle);
    f.frame->setFocusView(b);
    f.press({Key::ch('a', kCtrlKey), Key::ch('v', kCtrlKey)});
    EXPECT_EQ(b->getText(), "l1 l2 x\xef\xbf\xbd");
    f.frame->setFocusView(multi);
    f.press(Key::ch('v', kCtrlKey));
    EXPECT_EQ(multi->getText(), "l1\nl2 x\xef\xbf\xbd");
}

TEST(TextEdit, SetTextObeysTheMaximum) {
    EditFrame f;
    auto* edit = f.add(CRect(10, 10, 290, 30), "keep");
    edit->setMaxChars(4);
    edit->setText("too long");
    EXPECT_EQ(edit->getText(), "keep");
    edit->setText("fits");
    EXPECT_EQ(edit->getText(), "fits");
    EXPECT_TRUE(f.reports.texts.empty()); // the caller knows what it set
}

// A field taken out of the frame while focused tells its listener nothing more.
TEST(TextEdit, RemovedWhileFocusedReportsNothing) {
    EditFrame f;
    auto* edit = f.add(CRect(10, 10, 290, 30));
    f.frame->setFocusView(edit);
    f.press(typed("x"));
    f.frame->removeView(edit);
    EXPECT_EQ(f.frame->getFocusView(), nullptr);
    EXPECT_TRUE(f.reports.texts.empty());
}

// The caret, the selection and scrolling as the user sees them.
TEST(TextEdit, CaretSelectionAndScrollingAreDrawn) {
    EditFrame f;
    const CColor back(38, 45, 50);
    auto* edit = f.add(CRect(10, 10, 110, 30), "");
    edit->setSelectionColor(CColor(200, 0, 0));
    f.frame->setFocusView(edit);
    f.press(typed("ab"));
    // The text keeps a small margin from the frame (2 pixels for a 12 point font).
    const int caretX = int(std::floor(12 + kNormalFont->getStringWidth("ab")));
    f.render();
    EXPECT_TRUE(near(f.pixel(caretX, 20), CColor(39, 194, 245), 30));
    EXPECT_FALSE(inkIn(f, 10, 12, 12, 28, back).any());
    f.press(Key::ch('a', kCtrlKey));
    f.render();
    EXPECT_TRUE(inkIn(f, 10, 12, 20, 28, back).any());
    int selected = 0;
    for (int x = 10; x < 20; ++x)
        selected += near(f.pixel(x, 14), CColor(200, 0, 0), 60) ? 1 : 0;
    EXPECT_GT(selected, 3);
    // Without a colour of its own the selection is a tint of the text colour.
    auto* plain = f.add(CRect(10, 40, 110, 60), "ab");
    f.frame->setFocusView(plain);
    plain->selectAll();
    EXPECT_EQ(plain->getSelectionColor(), CColor(39, 194, 245, 89));
    f.frame->setFocusView(edit);
    // Typing past the width scrolls: the caret stays inside and the start moves out.
    f.press(typed("a long line that will not fit in the field"));
    const Ink ink = inkIn(f, 100, 12, 110, 28, back);
    EXPECT_TRUE(ink.any());
    EXPECT_FALSE(inkIn(f, 110, 0, 300, 120, kBlackCColor).any());
    // Without the focus the caret is gone and the text shows from its start.
    f.frame->setFocusView(nullptr);
    f.render();
    EXPECT_EQ(inkIn(f, 10, 12, 14, 28, back).any(), true);
}

} // namespace
