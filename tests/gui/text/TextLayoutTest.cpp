/*
 * Checks the text helpers with no frame or window: cleaning and stepping through UTF-8, then
 * wrapping, truncating and hit-testing lines. Offsets are bytes while lengths count code points,
 * so multi-byte characters run through all the tests to catch a mix-up of the two. Expected widths
 * are measured with the same font that the layout calls receive, which keeps the cases free of
 * fixed pixel sizes.
 */
#include "platform/gui/text/TextLayout.h"
#include "platform/gui/text/Utf8.h"

#include <gtest/gtest.h>

using namespace vstgui;

namespace {

TEST(Utf8, SanitizeKeepsWellFormedTextAndReplacesTheRest) {
    const std::string r = "\xef\xbf\xbd";
    // A sequence that starts well and is cut short becomes one replacement, while bytes that can
    // form no character are replaced one by one: E2 82 gives one, ED A0 80 gives three.
    const struct {
        std::string in, out;
        std::size_t length;
    } cases[] = {
        {"", "", 0},
        {"plain", "plain", 5},
        {"gr\xc3\xbc\xc3\x9f", "gr\xc3\xbc\xc3\x9f", 4},
        {"\xe2\x9d\x8f", "\xe2\x9d\x8f", 1},              // three bytes
        {"\xf0\x9f\x8e\xb9", "\xf0\x9f\x8e\xb9", 1},      // four bytes
        {"a\xff" "b", "a" + r + "b", 3},                  // never a lead byte
        {"\xc3", r, 1},                                   // cut short at the end
        {"e\xe2\x82" "f", "e" + r + "f", 3},               // one replacement for a cut sequence
        {"\xc0\xaf", r + r, 2},                           // overlong
        {"\xed\xa0\x80", r + r + r, 3},                   // surrogate
        {"\xf4\x90\x80\x80", r + r + r + r, 4},           // beyond U+10FFFF
        {std::string("a\0b", 3), "a" + r + "b", 3},       // NUL never reaches the drawing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(utf8::sanitize(c.in), c.out);
        // Text counts as valid exactly when sanitizing leaves it unchanged, so even the embedded
        // NUL makes it invalid.
        EXPECT_EQ(utf8::isValid(c.in), c.in == c.out);
        EXPECT_EQ(utf8::length(c.out), c.length);
    }
}

TEST(Utf8, StepsByCodePoints) {
    const std::string s = "a\xc3\xbc\xe2\x9d\x8f\xf0\x9f\x8e\xb9z"; // a ü ❏ 🎹 z
    // Byte offsets where the characters start, plus the end: sizes 1, 2, 3, 4 and 1 add up to 0,
    // 1, 3, 6, 10, 11.
    const std::size_t bounds[] = {0, 1, 3, 6, 10, 11};
    for (std::size_t i = 0; i + 1 < std::size(bounds); ++i) {
        EXPECT_EQ(utf8::next(s, bounds[i]), bounds[i + 1]);
        EXPECT_EQ(utf8::prev(s, bounds[i + 1]), bounds[i]);
        EXPECT_EQ(utf8::offsetOf(s, i), bounds[i]);
    }
    // Both ends hold still, and a character index past the end gives the size in bytes.
    EXPECT_EQ(utf8::next(s, s.size()), s.size());
    EXPECT_EQ(utf8::prev(s, 0), 0u);
    EXPECT_EQ(utf8::offsetOf(s, 99), s.size());
    std::size_t n = 0;
    EXPECT_EQ(utf8::decode(s, 6, &n), char32_t(0x1F3B9));
    EXPECT_EQ(n, 4u);
    for (char32_t cp : {char32_t(0x41), char32_t(0xFC), char32_t(0x274F), char32_t(0x1F3B9)})
        EXPECT_EQ(utf8::decode(utf8::encode(cp), 0), cp);
    // Surrogates and values above 0x10FFFF have no encoding, and the result is empty.
    EXPECT_EQ(utf8::encode(0xD800), "");
    EXPECT_EQ(utf8::encode(0x110000), "");
}

TEST(TextLayout, BreakLines) {
    CFontRef font = kNormalFont;
    const CCoord w = font->getStringWidth("alpha beta"); // room for two words
    const CCoord wide = font->getStringWidth("alpha    beta");
    const struct {
        std::string text;
        CCoord width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 0, {""}},
        {"one\ntwo", 0, {"one", "two"}},
        {"one\n\ntwo\n", 0, {"one", "", "two", ""}},
        {"alpha beta alpha beta", w, {"alpha beta", "alpha beta"}},
        {"alpha beta beta", w - 1, {"alpha", "beta beta"}},
        {"alpha    beta gamma", wide, {"alpha    beta", "gamma"}},
        {"alphabetagammadeltaepsilon", w, {}}, // broken between characters, checked below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A width of 0 turns wrapping off, leaving only the newlines to break lines.
        const auto ranges = text::breakLines(font, c.text, c.width);
        std::vector<std::string> lines;
        for (const auto& r : ranges) {
            lines.push_back(c.text.substr(r.begin, r.end - r.begin));
            if (c.width > 0) {
                EXPECT_LE(font->getStringWidth(lines.back()), c.width);
            }
        }
        // An empty list marks the case whose break points depend on the font; even empty text
        // yields one line, so no real expectation is empty.
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        } else {
            std::string joined;
            for (auto& l : lines)
                joined += l;
            // With no blank to drop at a break, the pieces must add up to the whole word.
            EXPECT_EQ(joined, c.text);
            EXPECT_GE(lines.size(), 2u);
        }
    }
}

TEST(TextLayout, TruncateAndHitTest) {
    CFontRef font = kNormalFont;
    const std::string text = "Preset name that is long";
    const CCoord w = font->getStringWidth("Preset name");
    const std::string tail = text::truncate(font, text, w, text::Truncate::kTail);
    const std::string head = text::truncate(font, text, w, text::Truncate::kHead);
    EXPECT_EQ(tail.substr(tail.size() - 3), "...");
    EXPECT_EQ(text.substr(0, tail.size() - 3), tail.substr(0, tail.size() - 3));
    EXPECT_EQ(head.substr(0, 3), "...");
    // The kept part is the end of the text: a 13-byte result must match the last 10 of its 24
    // bytes.
    EXPECT_EQ(text.substr(text.size() - (head.size() - 3)), head.substr(3));
    EXPECT_LE(font->getStringWidth(tail), w);
    EXPECT_LE(font->getStringWidth(head), w);
    EXPECT_EQ(text::truncate(font, text, w, text::Truncate::kNone), text);
    EXPECT_EQ(text::truncate(font, "fits", 200, text::Truncate::kTail), "fits");
    // Only "x" fits beside the dots, and no half of a two-byte character may remain.
    EXPECT_EQ(text::truncate(font, "x\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc", font->getStringWidth("x..."),
                             text::Truncate::kTail),
              "x...");

    // The literal is split because "d" would otherwise be read as part of the hex escape.
    const std::string line = "ab\xc3\xbc" "d";
    const CCoord wa = font->getStringWidth("a");
    const CCoord wab = font->getStringWidth("ab");
    EXPECT_EQ(text::offsetAtX(font, line, -5), 0u);
    // The nearer character edge wins: 0.4 of the width of "a" gives 0, 0.6 gives 1.
    EXPECT_EQ(text::offsetAtX(font, line, wa * 0.4), 0u);
    EXPECT_EQ(text::offsetAtX(font, line, wa * 0.6), 1u);
    EXPECT_EQ(text::offsetAtX(font, line, wab + 0.1), 2u);
    EXPECT_EQ(text::offsetAtX(font, line, 1000), line.size());
}

} // namespace
