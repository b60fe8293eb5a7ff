/*
 * Checks where a CSlider puts its handle and how the pointer, wheel and keys change its value, for
 * a horizontal and a vertical slider. SliderFixture places the control in a frame with a one-image
 * strip as the handle, so a pixel in the strip's colour means the handle is there. The drag table
 * runs each click mode from a known start value and compares the final value and the editor's
 * events. The last two tests follow one slider through a chain of steps, so each expected value
 * there builds on the one before.
 */
#include "ControlTestSupport.h"

#include "platform/gui/controls/CSlider.h"

#include <gtest/gtest.h>

using namespace vstgui;
using namespace controltest;

namespace {

using Lines = std::vector<std::string>;

// The editor's sliders: a 12 x 20 handle on a travel of 113 (horizontal, minimum at the
// left), a 22 x 12 handle on a travel of 114 (vertical, minimum at the bottom); the
// handle's leading edge runs from the rectangle's edge to edge - handle + travel.
struct SliderFixture {
    SliderFixture(bool horizontal, int32_t mode, float value) {
        if (horizontal) {
            handle = makeStrip(12, 20, 1);
            // The last handle position is 10 - 12 + 113 = 111, so the handle's left edge moves 101
            // pixels, from 10 to 111.
            slider = f.add(new CHorizontalSlider(CRect(10, 10, 123, 30), &rec, 17, 60, nullptr, handle.get(), 10,
                                                 int(10 - 12 + 113), kLeft));
        } else {
            handle = makeStrip(22, 12, 1);
            // Here the handle's top runs from 10 to 112, which is 102 pixels, and kBottom puts the
            // minimum at 112.
            slider = f.add(new CVerticalSlider(CRect(10, 10, 32, 124), &rec, 4, 61, nullptr, handle.get(), 10,
                                               int(10 - 12 + 114), kBottom));
        }
        slider->setMode(mode);
        slider->setValue(value);
    }
    Frame f{200, 200};
    Recorder rec;
    SharedPointer<CBitmap> handle;
    CSlider* slider;
};

TEST(Slider, TravelPutsTheHandleAtBothEnds) {
    // At 0.5 the horizontal handle starts at 10 + 50.5 = 60.5; the half pixel is kept and not
    // rounded.
    const struct {
        bool horizontal;
        float value;
        CRect handle;
    } cases[] = {
        {true, 0.f, CRect(10, 10, 22, 30)},    {true, 1.f, CRect(111, 10, 123, 30)},
        {true, 0.5f, CRect(60.5, 10, 72.5, 30)}, {false, 0.f, CRect(10, 112, 32, 124)},
        {false, 1.f, CRect(10, 10, 32, 22)},
    };
    for (const auto& c : cases) {
        SliderFixture s(c.horizontal, CSlider::kFreeClickMode, c.value);
        EXPECT_EQ(s.slider->getHandleRect(), c.handle) << c.horizontal << " " << c.value;
        // The handle is drawn there, nothing else (the slider has no background).
        const CRect h = c.handle;
        EXPECT_EQ(frameOfColor(s.f.pixel(int(h.left + 3), int(h.top + 3)), 1), 0);
        // Picks a point inside the slider but at the end away from the handle. At value 0.5 the
        // horizontal handle ends at 72.5, so x = 115 is clear of it.
        const int outside = c.horizontal ? (c.value > 0.5f ? 15 : 115) : (c.value > 0.5f ? 118 : 15);
        EXPECT_EQ(c.horizontal ? s.f.pixel(outside, 20) : s.f.pixel(20, outside), kBlackCColor);
    }
}

struct SliderDragCase {
    const char* name;
    bool horizontal;
    int32_t mode;
    float start;
    std::vector<CPoint> points;
    int32_t buttons;
    float expected;
    // False when the press is refused, in which case the editor must see no events at all.
    bool gesture = true;
};

TEST(Slider, DragsInEachMode) {
    const int32_t L = kLButton;
    // Free click centres the handle: a press at 66.5 puts its left edge at 60.5, which is 50.5 /
    // 101 = 0.5. Pressing at 62 with the handle already on 60.5 to 72.5 keeps 0.5, where centring
    // would give about 0.455. The fine case moves 50.5 pixels, a tenth of which adds 0.05.
    const SliderDragCase cases[] = {
        // Handle at 0: (10..22); pixel x of value v: 10 + 101 v.
        {"touch: grabbed and moved 50.5", true, CSlider::kTouchMode, 0.f, {{15, 20}, {65.5, 20}}, L, 0.5f},
        {"touch: a press beside the handle", true, CSlider::kTouchMode, 0.f, {{80, 20}, {100, 20}}, L, 0.f, false},
        {"touch: past the end", true, CSlider::kTouchMode, 0.f, {{15, 20}, {400, 20}}, L, 1.f},
        {"free click: the handle's middle under the pointer", true, CSlider::kFreeClickMode, 0.f, {{66.5, 20}}, L,
         0.5f},
        {"free click: then dragged", true, CSlider::kFreeClickMode, 0.f, {{66.5, 20}, {16, 20}}, L, 0.f},
        {"free click: a press on the handle does not jump", true, CSlider::kFreeClickMode, 0.5f, {{62, 20}}, L, 0.5f},
        {"relative: a press anywhere moves nothing", true, CSlider::kRelativeTouchMode, 0.2f, {{100, 20}}, L, 0.2f},
        {"relative: moved 30.3", true, CSlider::kRelativeTouchMode, 0.2f, {{100, 20}, {130.3, 20}}, L, 0.5f},
        {"fine: ten times slower", true, CSlider::kFreeClickMode, 0.5f, {{66, 20}, {116.5, 20}}, L | kShift, 0.55f},
        // Vertical, minimum at the bottom: handle top of value v at 112 - 102 v.
        {"vertical touch: grabbed and raised 51", false, CSlider::kTouchMode, 0.f, {{20, 115}, {20, 64}}, L, 0.5f},
        {"vertical free click: the top", false, CSlider::kFreeClickMode, 0.f, {{20, 12}}, L, 1.f},
        {"vertical free click: lowered to the bottom", false, CSlider::kFreeClickMode, 1.f, {{20, 16}, {20, 300}}, L,
         0.f},
    };
    for (const auto& c : cases) {
        SliderFixture s(c.horizontal, c.mode, c.start);
        s.f.press(c.points.front(), c.buttons);
        for (std::size_t i = 1; i < c.points.size(); ++i)
            s.f.move(c.points[i], c.buttons);
        s.f.release(c.points.back(), c.buttons);
        EXPECT_NEAR(s.slider->getValue(), c.expected, 1e-4) << c.name;
        const int32_t index = s.slider->getParameterIndex();
        const Lines gesture = c.gesture ? Lines{"begin " + std::to_string(index), "end " + std::to_string(index)}
                                        : Lines{};
        EXPECT_EQ(s.f.editor.events, gesture) << c.name;
    }
}

TEST(Slider, FineAdjustFromTheMiddleOfADrag) {
    SliderFixture s(true, CSlider::kTouchMode, 0.f);
    s.f.press({15, 20});
    s.f.move({65.5, 20});                // 0.5
    // Shift changes at an unchanged point, so the value stays at 0.5 and the slower rate counts
    // from here, not from the press.
    s.f.move({65.5, 20}, kLButton | kShift);
    s.f.move({166.5, 20}, kLButton | kShift); // 101 / 10 pixels: +0.1
    EXPECT_NEAR(s.slider->getValue(), 0.6f, 1e-4);
    s.f.move({166.5, 20});
    // 10.1 of the 101 pixels, so the last 0.1 comes from this move alone.
    s.f.move({176.6, 20}); // back to full speed: +0.1
    s.f.release({176.6, 20});
    EXPECT_NEAR(s.slider->getValue(), 0.7f, 1e-4);
}

TEST(Slider, ResetWheelAndKeys) {
    SliderFixture s(false, CSlider::kTouchMode, 0.9f);
    s.slider->setDefaultValue(0.25f);
    // The handle covers about y 20 to 32 at 0.9, so this press misses it. No release follows; the
    // reset must complete its gesture within the press.
    s.f.press({20, 50}, kLButton | kControl); // anywhere on the slider, even in touch mode
    EXPECT_FLOAT_EQ(s.slider->getValue(), 0.25f);
    EXPECT_TRUE(s.f.wheel({20, 50}, 1.f));
    EXPECT_FLOAT_EQ(s.slider->getValue(), 0.35f);
    s.f.frame->setFocusView(s.slider);
    EXPECT_EQ(s.f.key(VKEY_DOWN), 1);
    EXPECT_EQ(s.f.key(VKEY_DOWN, MODIFIER_SHIFT), 1);
    // 0.35 less 0.1 for the plain key and 0.01 for the one with Shift, since the slider's fine
    // step is a tenth.
    EXPECT_NEAR(s.slider->getValue(), 0.24f, 1e-6);
    // The reset, the wheel notch and the two keys report once each: 0.25, 0.35, 0.25 and 0.24.
    EXPECT_EQ(s.rec.values.size(), 4u);
    EXPECT_EQ(s.f.editor.events.size(), 8u) << "every step its own gesture";
}

} // namespace
