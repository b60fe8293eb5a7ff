/*
 * Types into and clicks on a search field in an offscreen frame and compares its text, its focus
 * and the texts its listener was told. The helpers at the top turn strings and points into the
 * frame's key and mouse calls, so input reaches the field by way of the focus, as a user's would.
 * A second test reads pixels to see when the clear mark is drawn.
 */
#include "gui/GuiTestSupport.h"

#include "platform/gui/lists/CSearchTextEdit.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vstgui;
using namespace guitest;

namespace {

struct Reports : IControlListener {
    std::vector<std::string> texts;
    // Keeps the whole text after each change, so the list shows both the order and the number of
    // reports. The cast holds because a text edit is the sender here.
    void valueChanged(CControl* c) override { texts.push_back(static_cast<CTextEdit*>(c)->getText()); }
};

void key(CFrame* f, unsigned char virt, int32_t character = 0) {
    VstKeyCode k;
    k.virt = virt;
    k.character = character;
    f->platformOnKeyDown(k);
}

void typeText(CFrame* f, const std::string& text) {
    // Each byte goes out as a character without a virtual key. The cast through unsigned char
    // keeps bytes above 127 from becoming negative codes.
    for (char c : text)
        key(f, 0, static_cast<unsigned char>(c));
}

void click(CFrame* f, CPoint p) {
    f->platformOnMouseDown(p, kLButton);
    f->platformOnMouseUp(p, kLButton);
}

TEST(SearchField, TypingClearingAndEscape) {
    using Action = std::function<void(CFrame*, CSearchTextEdit*)>;
    // The mark's rectangle is asked for when the action runs, because it is empty as long as the
    // field has no text.
    const Action clickMark = [](CFrame* f, CSearchTextEdit* s) { click(f, s->getClearMarkRect().getCenter()); };
    const struct {
        const char* name;
        std::vector<Action> actions;
        std::string text;
        std::vector<std::string> reports;
        bool focused;
    } cases[] = {
        {"typing reports every change", {[](CFrame* f, CSearchTextEdit*) { typeText(f, "pad"); }}, "pad",
         {"p", "pa", "pad"}, true},
        {"the clear mark empties and reports once",
         {[](CFrame* f, CSearchTextEdit*) { typeText(f, "ba"); }, clickMark}, "", {"b", "ba", ""}, true},
        {"Escape empties, a second Escape leaves",
         {[](CFrame* f, CSearchTextEdit*) { typeText(f, "x"); }, [](CFrame* f, CSearchTextEdit*) { key(f, VKEY_ESCAPE); },
          [](CFrame* f, CSearchTextEdit*) { key(f, VKEY_ESCAPE); }},
         "", {"x", ""}, false},
        {"the maximum length refuses more",
         {[](CFrame* f, CSearchTextEdit*) { typeText(f, "0123456789abcdefXY"); }}, "0123456789abcdef",
         {"0", "01", "012", "0123", "01234", "012345", "0123456", "01234567", "012345678", "0123456789",
          "0123456789a", "0123456789ab", "0123456789abc", "0123456789abcd", "0123456789abcde", "0123456789abcdef"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenFrame f(200, 40);
        Reports reports;
        auto* field = new CSearchTextEdit(CRect(10, 10, 172, 28), &reports, 11);
        // Makes the field report while typing is still going on, which the expected lists rely on:
        // "pad" gives three reports.
        field->setImmediateTextChange(true);
        // The length case types 18 characters; the last two are refused and cause no report
        // either.
        field->setMaxChars(16);
        f.frame->addView(field);
        // Lands inside the field but left of the clear mark's place, which starts at x = 154, so
        // the click just gives the focus.
        click(f.frame, CPoint(60, 19));
        ASSERT_TRUE(field->hasTextFocus());
        for (const auto& a : c.actions)
            a(f.frame, field);
        EXPECT_EQ(field->getText(), c.text);
        EXPECT_EQ(reports.texts, c.reports);
        EXPECT_EQ(field->hasTextFocus(), c.focused);
    }
}

TEST(SearchField, DrawsTheClearMarkOnlyWithText) {
    OffscreenFrame f(200, 40);
    auto* field = new CSearchTextEdit(CRect(10, 10, 172, 28), nullptr, 11);
    field->setBackColor(CColor(9, 15, 23));
    field->setFontColor(kWhiteCColor);
    field->setStyle(kNoFrame);
    f.frame->addView(field);
    EXPECT_TRUE(field->getClearMarkRect().isEmpty());
    const auto markPixel = [&] {
        f.render();
        // The disc of the mark, just off its centre (the cross runs through the centre).
        const CPoint m = CRect(154, 10, 172, 28).getCenter();
        // The centre is (163, 19), so the pixel read is (166, 19).
        return f.pixel(int(m.x) + 3, int(m.y));
    };
    EXPECT_EQ(markPixel(), CColor(9, 15, 23));
    field->setText("pad");
    // The mark takes a square at the right end, as wide as the field is high: 18 by 18.
    EXPECT_EQ(field->getClearMarkRect(), CRect(154, 10, 172, 28));
    EXPECT_NE(markPixel(), CColor(9, 15, 23));
    // A click beside the mark places the caret instead.
    click(f.frame, CPoint(100, 19));
    EXPECT_EQ(field->getText(), "pad");
    EXPECT_TRUE(field->hasTextFocus());
}

} // namespace
