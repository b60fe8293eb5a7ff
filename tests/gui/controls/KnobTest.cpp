/*
 * Checks how a CAnimKnob turns drags, clicks, wheel notches and keys into values, and which strip
 * image it then shows. Each case builds a fresh KnobFixture, sends events through its frame, and
 * compares three records: the knob's value, what the listener heard, and the begin and end events
 * at the editor. The remaining tests call the value-to-image and point-to-value functions directly
 * or read a rendered pixel.
 */
#include "ControlTestSupport.h"

#include "platform/gui/controls/CAnimKnob.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vstgui;
using namespace controltest;

namespace {

// A 40 x 40 knob at the frame's origin (centre (20, 20)) with a five-image strip.
struct KnobFixture {
    explicit KnobFixture(int32_t mode, float value = 0.5f) {
        f.editor.mode = mode;
        // 118 is the parameter index that appears in the editor's event strings. The strip's
        // member initialiser runs before this body, so its pointer is ready here.
        knob = f.add(new CAnimKnob(CRect(0, 0, 40, 40), &rec, 3, 118, strip.get(), 5));
        // The start value must not reach rec, because tests compare its list with the reports of
        // the events alone.
        knob->setValue(value);
    }
    Frame f;
    Recorder rec;
    SharedPointer<CBitmap> strip = makeStrip(40, 40, 5);
    CAnimKnob* knob;
};

struct DragCase {
    const char* name;
    int32_t mode;
    float start;
    std::vector<CPoint> points; // press, moves, release at the last
    std::vector<int32_t> buttons; // per point; empty: the left button alone
    float expected;
    // Divides the movement only while Shift is held; a plain drag ignores it.
    float zoom = CKnobBase::kDefaultZoomFactor;
};

// Drag distances to values in each knob mode.
TEST(AnimKnob, DragsToValues) {
    // In linear mode 200 pixels up or right span the whole range, so 20 up adds 0.1. Overshoot is
    // dropped at the limits: coming back 20 pixels from beyond the top gives 0.9. With Shift and
    // factor 50, 100 pixels add 0.5 / 50 = 0.01, so the mixed drag runs 0.6, 0.61, 0.71. Points
    // are repeated where the buttons change, so that the switch itself carries no movement.
    const int32_t L = kLButton, LS = kLButton | kShift;
    // In the circular modes a quarter turn is 90 of 270 degrees, a third of the range. The fine
    // case starts at 0.5 on top, gains 30 / 200 / 1.5 = 0.1 with Shift, then turns atan(1 / 50),
    // about 1.146 degrees, which adds 0.00424.
    const DragCase cases[] = {
        {"linear: 20 up", kLinearMode, 0.5f, {{20, 20}, {20, 0}}, {}, 0.6f},
        {"linear: 50 down", kLinearMode, 0.5f, {{20, 20}, {20, 70}}, {}, 0.25f},
        {"linear: 40 right", kLinearMode, 0.5f, {{20, 20}, {60, 20}}, {}, 0.7f},
        {"linear: the press alone changes nothing", kLinearMode, 0.3f, {{5, 5}}, {}, 0.3f},
        {"linear: beyond the top, then back", kLinearMode, 0.5f, {{20, 20}, {20, -300}, {20, -280}}, {}, 0.9f},
        {"linear: below the bottom, then back", kLinearMode, 0.5f, {{20, 20}, {20, 300}, {20, 280}}, {}, 0.1f},
        {"fine: factor 1.5", kLinearMode, 0.5f, {{20, 20}, {20, -10}}, {LS, LS}, 0.6f},
        {"fine: factor 50", kLinearMode, 0.5f, {{20, 20}, {20, -80}}, {LS, LS}, 0.51f, 50.f},
        {"fine from the middle of a drag, and back", kLinearMode, 0.5f,
         {{20, 20}, {20, 0}, {20, 0}, {20, -100}, {20, -100}, {20, -120}}, {L, L, LS, LS, L, L}, 0.71f, 50.f},
        {"circular: the press sets the top", kCircularMode, 0.1f, {{20, 0}}, {}, 0.5f},
        {"circular: the press sets the left", kCircularMode, 0.9f, {{0, 20}}, {}, 1.f / 6.f},
        {"circular: dragged to the right", kCircularMode, 0.1f, {{20, 0}, {40, 20}}, {}, 5.f / 6.f},
        {"circular: a press in the gap near the maximum", kCircularMode, 0.2f, {{22, 39}}, {}, 1.f},
        {"circular: a press in the gap near the minimum", kCircularMode, 0.8f, {{18, 39}}, {}, 0.f},
        {"circular: through the gap the maximum holds", kCircularMode, 0.5f,
         {{39, 20}, {39, 39}, {20, 39}, {1, 39}}, {}, 1.f},
        {"circular: fine adjustment goes on relatively", kCircularMode, 0.5f,
         {{20, 0}, {20, 0}, {20, -30}, {20, -30}, {21, -30}}, {L, LS, LS, L, L}, 0.6042435f},
        {"relative circular: the press keeps the value", kRelativCircularMode, 0.3f, {{0, 20}}, {}, 0.3f},
        {"relative circular: a quarter turn clockwise", kRelativCircularMode, 0.3f, {{20, 0}, {40, 20}}, {},
         0.3f + 1.f / 3.f},
        {"relative circular: a quarter turn back", kRelativCircularMode, 0.5f, {{39, 20}, {20, 0}}, {},
         0.5f - 1.f / 3.f},
    };
    for (const auto& c : cases) {
        KnobFixture k(c.mode, c.start);
        k.knob->setZoomFactor(c.zoom);
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const int32_t b = c.buttons.empty() ? L : c.buttons[i];
            if (i == 0)
                k.f.press(c.points[i], b);
            else
                k.f.move(c.points[i], b);
        }
        // Released at the last point, so the release brings no movement of its own.
        k.f.release(c.points.back());
        EXPECT_NEAR(k.knob->getValue(), c.expected, 1e-4) << c.name;
        // One gesture at the host, by parameter index, whatever the drag did.
        EXPECT_EQ(k.f.editor.events, (std::vector<std::string>{"begin 118", "end 118"})) << c.name;
        EXPECT_EQ(k.rec.gestures, (std::vector<std::string>{"begin", "end"})) << c.name;
        // Every reported value is a change.
        for (std::size_t i = 1; i < k.rec.values.size(); ++i)
            EXPECT_NE(k.rec.values[i], k.rec.values[i - 1]) << c.name;
    }
}

TEST(AnimKnob, ResetClickRestoresTheDefault) {
    KnobFixture k(kLinearMode, 0.9f);
    k.knob->setDefaultValue(0.25f);
    // A drag of 120 pixels up would add 0.6 if the reset click left the knob tracking; the single
    // reported value shows that it does not.
    k.f.drag({{20, 20}, {20, -100}}, kLButton | kControl); // no drag follows the reset
    EXPECT_FLOAT_EQ(k.knob->getValue(), 0.25f);
    EXPECT_EQ(k.rec.values, std::vector<float>{0.25f});
    EXPECT_EQ(k.f.editor.events, (std::vector<std::string>{"begin 118", "end 118"}));
    // Other buttons do not turn the knob.
    k.rec.clear();
    k.f.drag({{20, 20}, {20, 0}}, kRButton);
    k.f.drag({{20, 20}, {20, 0}}, kMButton);
    EXPECT_TRUE(k.rec.values.empty());
}

// Wheel notches and arrow keys step by the wheel increment, finely with Shift; each step
// is a gesture of its own.
TEST(AnimKnob, WheelAndKeysStep) {
    struct Step {
        const char* name;
        std::function<bool(Frame&)> act;
        float expected; // from 0.5
    };
    // One notch or key press is 0.1, and Shift divides it by the default factor 1.5, giving about
    // 0.0667. A key handler answers 1 when it takes the key and -1 when it leaves it.
    const Step steps[] = {
        {"wheel up", [](Frame& f) { return f.wheel({20, 20}, 1.f); }, 0.6f},
        {"wheel two down", [](Frame& f) { return f.wheel({20, 20}, -2.f); }, 0.3f},
        {"wheel up fine", [](Frame& f) { return f.wheel({20, 20}, 1.f, kShift); }, 0.5f + 0.1f / 1.5f},
        {"key up", [](Frame& f) { return f.key(VKEY_UP) == 1; }, 0.6f},
        {"key right", [](Frame& f) { return f.key(VKEY_RIGHT) == 1; }, 0.6f},
        {"key left", [](Frame& f) { return f.key(VKEY_LEFT) == 1; }, 0.4f},
        {"key down fine", [](Frame& f) { return f.key(VKEY_DOWN, MODIFIER_SHIFT) == 1; }, 0.5f - 0.1f / 1.5f},
        {"Ctrl with a key is the host's", [](Frame& f) { return f.key(VKEY_UP, MODIFIER_CONTROL) == -1; }, 0.5f},
        {"other keys are not taken", [](Frame& f) { return f.key(VKEY_SPACE) == -1; }, 0.5f},
    };
    for (const auto& s : steps) {
        KnobFixture k(kLinearMode, 0.5f);
        // Keys go to the focused view, so without this the key steps would not reach the knob.
        k.f.frame->setFocusView(k.knob);
        EXPECT_TRUE(s.act(k.f)) << s.name;
        EXPECT_NEAR(k.knob->getValue(), s.expected, 1e-6) << s.name;
        // An expected value of 0.5 marks the steps the knob must ignore. The exact comparison
        // holds because both sides are the same literal.
        if (s.expected != 0.5f) {
            EXPECT_EQ(k.f.editor.events, (std::vector<std::string>{"begin 118", "end 118"})) << s.name;
        } else {
            EXPECT_TRUE(k.rec.values.empty()) << s.name;
        }
    }
}

// The image shown is the nearest one of the strip.
TEST(AnimKnob, ShowsTheNearestImage) {
    // Five images leave four intervals, so the image changes at 0.125, 0.375, 0.625 and 0.875. For
    // example 0.874 * 4 = 3.496 rounds to 3, and 0.876 * 4 = 3.504 rounds to 4.
    const struct {
        float value;
        int frame;
    } cases[] = {{0.f, 0}, {0.12f, 0}, {0.13f, 1}, {0.5f, 2}, {0.874f, 3}, {0.876f, 4}, {1.f, 4}};
    for (const auto& c : cases) {
        KnobFixture k(kLinearMode, c.value);
        EXPECT_EQ(frameOfColor(k.f.pixel(20, 20), 5), c.frame) << c.value;
    }
}

TEST(AnimKnob, FrameForValueFindsEveryIndexAgain) {
    // Character cells and switches write index / (count - 1) in single precision.
    for (int count : {1, 2, 3, 7, 63, 94, 128})
        for (int i = 0; i < count; ++i) {
            // A single image has no interval to divide by, so its only value is 0.
            const float v = count > 1 ? float(i) / float(count - 1) : 0.f;
            EXPECT_EQ(IMultiBitmapControl::frameForValue(v, count), i) << count;
        }
    // Values outside 0 to 1 are held at the first or last image, and NaN falls back to the first.
    EXPECT_EQ(IMultiBitmapControl::frameForValue(NAN, 5), 0);
    EXPECT_EQ(IMultiBitmapControl::frameForValue(-0.5f, 5), 0);
    EXPECT_EQ(IMultiBitmapControl::frameForValue(3.f, 5), 4);
}

TEST(AnimKnob, CircularArcFromLowerLeftToLowerRight) {
    KnobFixture k(kCircularMode);
    // The arc starts 45 degrees from straight down. The point (0, 38) lies 20 left of and 18 below
    // the centre, 48.01 degrees from straight down, so its value is 3.01 / 270 = 0.01116. A point
    // in the gap, such as (20, 40), gives -1.
    const struct {
        CPoint p;
        float value;
    } cases[] = {{{0, 38}, 0.0111585f}, {{0, 20}, 1.f / 6.f}, {{20, 0}, 0.5f}, {{40, 20}, 5.f / 6.f},
                 {{40, 38}, 0.9888415f}, {{20, 40}, -1.f}};
    for (const auto& c : cases)
        EXPECT_NEAR(k.knob->valueFromPoint(c.p), c.value, 1e-5) << c.p.x << "," << c.p.y;
}

// A gesture cut short by the frame still ends at the host.
TEST(AnimKnob, CancelledDragEndsTheGesture) {
    KnobFixture k(kLinearMode);
    k.f.press({20, 20});
    k.f.move({20, 10});
    // No release is ever sent; removing the view in mid-drag has to produce the end event by
    // itself.
    k.f.frame->removeView(k.knob);
    EXPECT_EQ(k.f.editor.events, (std::vector<std::string>{"begin 118", "end 118"}));
}

} // namespace
