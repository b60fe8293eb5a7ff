/*
 * Draws text labels and parameter displays into an offscreen frame and checks the resulting
 * pixels, text strings and sizes. The label tests build a fresh frame, add a view to it, adjust
 * the view, and then either compare single pixels or measure the ink that differs from the ground
 * colour. Settings are made before the measurement, because a pixel shows only what the last
 * drawing put there. Conversion of values to text is checked on a display that has no frame at
 * all.
 */
#include "gui/text/TextTestSupport.h"

#include "platform/gui/text/CParamDisplay.h"
#include "platform/gui/text/CTextLabel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vstgui;
using namespace guitest;

namespace {

// The four colours lie far apart, so a pixel can be assigned to ground, label background, frame or
// shadow even with a colour tolerance.
constexpr CColor kGround{0, 0, 200};
constexpr CColor kBack{40, 40, 40};
constexpr CColor kFrame{255, 255, 0};
constexpr CColor kShadow{255, 0, 0};

struct LabelFrame : OffscreenFrame {
    LabelFrame() : OffscreenFrame(200, 100) { frame->setBackgroundColor(kGround); }
    // Gives the label every colour explicitly, so the expectations don't depend on defaults. The
    // returned pointer is borrowed: tests go on configuring the label through it but never release
    // it.
    CTextLabel* add(const CRect& r, const char* text, int32_t style = 0) {
        auto* label = new CTextLabel(r, text, nullptr, style);
        label->setBackColor(kBack);
        label->setFrameColor(kFrame);
        label->setFontColor(kWhiteCColor);
        label->setShadowColor(kShadow);
        label->setFont(kNormalFontBig);
        frame->addView(label);
        return label;
    }
    // Pixels of the font colour inside the label's edges.
    int textPixels(const CRect& r, const CColor& color = kWhiteCColor) {
        // Rendering here lets callers change a label and count at once, without drawing first.
        render();
        int n = 0;
        // The two-pixel margin keeps frame and bevel lines out of the count, which matters because
        // a bevel is white like the text. For the rectangle 10, 10, 110, 40 it scans x 12 to 107
        // and y 12 to 37.
        for (int y = int(r.top) + 2; y < int(r.bottom) - 2; ++y)
            for (int x = int(r.left) + 2; x < int(r.right) - 2; ++x)
                n += near(pixel(x, y), color, 60) ? 1 : 0;
        return n;
    }
};

// What each style draws: background, frame (or bevel), corners and text.
TEST(TextLabel, StylesDecideWhatIsDrawn) {
    const CRect r(10, 10, 110, 40);
    const struct {
        const char* name;
        int32_t style;
        bool transparent;
        CColor inside, leftEdge, rightEdge, corner;
        bool text;
        bool shadow;
    } cases[] = {
        {"plain", 0, false, kBack, kFrame, kFrame, kFrame, true, false},
        {"no frame", kNoFrame, false, kBack, kBack, kBack, kBack, true, false},
        {"rounded", kRoundRectStyle, false, kBack, kFrame, kFrame, kGround, true, false},
        {"no text", kNoTextStyle, false, kBack, kFrame, kFrame, kFrame, false, false},
        {"no draw", kNoDrawStyle, false, kGround, kGround, kGround, kGround, false, false},
        {"transparent", 0, true, kGround, kGround, kGround, kGround, true, false},
        {"sunken", k3DIn, false, kBack, kFrame, kWhiteCColor, kFrame, true, false},
        {"raised", k3DOut, false, kBack, kWhiteCColor, kFrame, kWhiteCColor, true, false},
        {"shadow", kShadowText, false, kBack, kFrame, kFrame, kFrame, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabelFrame f;
        auto* label = f.add(r, "Hello", c.style);
        label->setTransparency(c.transparent);
        f.render();
        // The samples sit at mid-height, four pixels inside the left edge, then on the first and
        // last columns; the right bound 110 is exclusive, so the last column is 109. The corner
        // sample tells a rounded frame, which leaves the ground visible there, from a square one.
        EXPECT_TRUE(near(f.pixel(14, 25), c.inside, 10));
        EXPECT_TRUE(near(f.pixel(10, 25), c.leftEdge, 10));
        EXPECT_TRUE(near(f.pixel(109, 25), c.rightEdge, 10));
        EXPECT_TRUE(near(f.pixel(10, 10), c.corner, 10));
        EXPECT_EQ(f.textPixels(r) > 5, c.text);
        EXPECT_EQ(f.textPixels(r, kShadow) > 5, c.shadow);
    }
}

TEST(TextLabel, AlignmentAndInsetPlaceTheText) {
    const CRect r(10, 10, 190, 40);
    const struct {
        CHoriTxtAlign align;
        CPoint inset;
        // An inset of 20 shifts all four bounds by 20: to the right for left-aligned text (10
        // becomes 30), to the left for right-aligned text (190 becomes 170).
        int minLeft, maxLeft, minRight, maxRight; // where the ink may start and end
    } cases[] = {
        {kLeftText, {0, 0}, 10, 13, 11, 80},
        {kLeftText, {20, 0}, 30, 33, 31, 100},
        {kCenterText, {0, 0}, 60, 100, 100, 140},
        {kRightText, {0, 0}, 110, 189, 186, 190},
        {kRightText, {20, 0}, 90, 169, 166, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.align));
        LabelFrame f;
        auto* label = f.add(r, "Hello", kNoFrame);
        // Without frame and background, the text is the only thing that differs from the ground,
        // so the ink bounds are the text's bounds.
        label->setTransparency(true);
        label->setHoriAlign(c.align);
        label->setTextInset(c.inset);
        const Ink ink = inkIn(f, 0, 0, 200, 100, kGround);
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.left, c.minLeft);
        EXPECT_LE(ink.left, c.maxLeft);
        EXPECT_GE(ink.right, c.minRight);
        EXPECT_LE(ink.right, c.maxRight);
        EXPECT_GE(ink.top, 10);
        EXPECT_LT(ink.bottom, 40);
    }
}

// Multi-line labels break at line feeds and to their width; single-line ones stay on
// one line and never draw outside their rectangle.
TEST(TextLabel, MultiLineBreaksAndSingleLineClips) {
    const struct {
        const char* text;
        int32_t style;
        int lines;
    } cases[] = {
        {"one\ntwo\nthree", kMultiLineStyle, 3},
        {"alpha beta gamma delta", kMultiLineStyle, 2},
        {"alpha beta gamma delta", 0, 1},
        {"", kMultiLineStyle, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LabelFrame f;
        auto* label = f.add(CRect(10, 10, 110, 80), c.text, c.style | kNoFrame);
        label->setTransparency(true);
        label->setHoriAlign(kLeftText);
        // Replaces the larger font set by add; the expected line counts depend on how many words
        // fit into the 100-pixel width.
        label->setFont(kNormalFont);
        EXPECT_EQ(inkLines(f, 0, 0, 200, 100, kGround), c.lines);
        EXPECT_FALSE(inkIn(f, 110, 0, 200, 100, kGround).any());
    }
}

// Text from files and presets may be malformed: it shows with replacement characters and
// the drawing goes on for the views after it.
TEST(TextLabel, MalformedUtf8IsShownAndDrawingGoesOn) {
    LabelFrame f;
    // The bytes hold a lone 0xFF, two valid two-byte characters and a three-byte sequence cut off
    // after two. The cut sequence yields one replacement character, not two. The literal is split
    // before "e" because that letter would otherwise extend the hex escape.
    auto* bad = f.add(CRect(10, 10, 110, 40), "G\xff" "r\xc3\xbc\xc3\x9f" "e\xe2\x82");
    EXPECT_EQ(bad->getText(), "G\xef\xbf\xbd" "r\xc3\xbc\xc3\x9f" "e\xef\xbf\xbd");
    auto* after = f.add(CRect(10, 50, 110, 80), "After");
    EXPECT_GT(f.textPixels(after->getViewSize()), 5);
    // The explicit length keeps the embedded zero byte in the string; it too turns into a
    // replacement character.
    bad->setText(std::string("a\0b", 3));
    EXPECT_EQ(bad->getText(), "a\xef\xbf\xbd" "b");
}

TEST(TextLabel, SizeToFitAndCopy) {
    LabelFrame f;
    auto* label = f.add(CRect(10, 10, 20, 30), "Wide caption", kRoundRectStyle);
    label->setTextInset({4, 0});
    ASSERT_TRUE(label->sizeToFit());
    // The inset of 4 counts on both sides, hence 8, and the sum is rounded up to whole pixels.
    // Only the right edge moves; empty text is refused with false.
    const CCoord expected = std::ceil(kNormalFontBig->getStringWidth("Wide caption") + 8);
    EXPECT_EQ(label->getViewSize(), CRect(10, 10, 10 + expected, 30));
    label->setText("");
    EXPECT_FALSE(label->sizeToFit());

    label->setText("copied");
    // The copy carries its own reference, which the shared pointer takes over. It keeps text and
    // look but belongs to no parent.
    SharedPointer<CView> copy = owned(label->newCopy());
    auto* c = dynamic_cast<CTextLabel*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getText(), "copied");
    EXPECT_EQ(c->getStyle(), kRoundRectStyle);
    EXPECT_EQ(c->getBackColor(), kBack);
    EXPECT_EQ(c->getTextInset(), CPoint(4, 0));
    EXPECT_EQ(c->getParentView(), nullptr);
}

TEST(ParamDisplay, ValueBecomesText) {
    CParamDisplay display(CRect(0, 0, 50, 20));
    display.setValue(0.25f);
    EXPECT_EQ(display.getDisplayText(), "0.25");
    display.setPrecision(0);
    EXPECT_EQ(display.getDisplayText(), "0");
    display.setValue(7.f); // clamped to the range
    display.setPrecision(1);
    EXPECT_EQ(display.getDisplayText(), "1.0");
    // Returning false hands the value back to the built-in formatting, so 0 still shows as "0.0"
    // with the precision set above. Text the function does supply has its malformed bytes replaced
    // as well.
    display.setValueToStringFunction([](float v, std::string& s, CParamDisplay*) {
        if (v < 0.5f)
            return false;
        s = "high \xff";
        return true;
    });
    EXPECT_EQ(display.getDisplayText(), "high \xef\xbf\xbd");
    display.setValue(0.f);
    EXPECT_EQ(display.getDisplayText(), "0.0");
    EXPECT_EQ(display.getTag(), -1);
    EXPECT_EQ(display.getParameterIndex(), -1);
}

// A display that shows a new value is redrawn by the frame's idle.
TEST(ParamDisplay, NewValueIsDrawnOnIdle) {
    LabelFrame f;
    auto* display = new CParamDisplay(CRect(10, 10, 110, 40));
    display->setTransparency(true);
    display->setFont(kNormalFontBig);
    f.frame->addView(display);
    const Ink before = inkIn(f, 0, 0, 200, 100, kGround);
    display->setValue(1.f);
    f.frame->idle();
    const Ink after = inkIn(f, 0, 0, 200, 100, kGround);
    EXPECT_TRUE(before.any());
    // Compares only the amount of ink, so it relies on the old and new digits covering different
    // numbers of pixels.
    EXPECT_NE(before.count, after.count);
}

} // namespace
