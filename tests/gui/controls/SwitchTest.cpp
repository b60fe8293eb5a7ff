/*
 * Checks two kinds of stepped control: a rocker that holds -1 or +1 only while pressed, and a
 * switch that stays at the position chosen. Event scripts and point lists drive a control in a
 * fresh frame, and the Recorder's values are compared as a whole sequence, so an extra or missing
 * report fails as well as a wrong one. Pixels of the strip then show whether the image follows the
 * value.
 */
#include "ControlTestSupport.h"

#include "platform/gui/controls/CRockerSwitch.h"
#include "platform/gui/controls/CSwitchBase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vstgui;
using namespace controltest;

namespace {

using Values = std::vector<float>;
using Lines = std::vector<std::string>;

// One run of events and the exact list of values the listener must hear; an empty list means that
// nothing may be reported.
struct SwitchScript {
    const char* name;
    std::function<void(Frame&)> act;
    Values reported;
};

// A 60 x 20 rocker at (0, 0): left half -1, right half +1, while held.
TEST(RockerSwitch, RocksWhileHeldAndReturnsToRest) {
    // Each press gives two reports, the half's value and the 0 on return, and a wheel notch gives
    // both at once. A held key reports 1 again for each repeat but only one 0, when it is let go.
    const SwitchScript scripts[] = {
        {"left half", [](Frame& f) { f.drag({{10, 10}, {10, 10}}); }, {-1.f, 0.f}},
        {"right half", [](Frame& f) { f.drag({{50, 10}, {50, 10}}); }, {1.f, 0.f}},
        {"the press decides, not the moves", [](Frame& f) { f.drag({{50, 10}, {5, 10}, {200, 90}, {5, 10}}); },
         {1.f, 0.f}},
        {"two presses, two steps", [](Frame& f) { f.drag({{50, 10}}), f.drag({{50, 10}}); }, {1.f, 0.f, 1.f, 0.f}},
        {"right button", [](Frame& f) { f.drag({{50, 10}}, kRButton); }, {}},
        {"wheel up", [](Frame& f) { f.wheel({30, 10}, 1.f); }, {1.f, 0.f}},
        {"wheel down", [](Frame& f) { f.wheel({30, 10}, -1.f); }, {-1.f, 0.f}},
        {"keys", [](Frame& f) { f.key(VKEY_RIGHT), f.keyUp(VKEY_RIGHT), f.key(VKEY_LEFT), f.keyUp(VKEY_LEFT); },
         {1.f, 0.f, -1.f, 0.f}},
        {"a held key repeats", [](Frame& f) { f.key(VKEY_UP), f.key(VKEY_UP), f.keyUp(VKEY_UP); },
         {1.f, 1.f, 0.f}},
    };
    for (const auto& s : scripts) {
        Frame f;
        Recorder rec;
        auto strip = makeStrip(60, 20, 3);
        auto* rocker = f.add(new CRockerSwitch(CRect(0, 0, 60, 20), &rec, 1, 5, strip.get()));
        // The key scripts need the focus; the mouse and wheel scripts go by position.
        f.frame->setFocusView(rocker);
        s.act(f);
        EXPECT_EQ(rec.values, s.reported) << s.name;
        EXPECT_EQ(rocker->getValue(), 0.f) << s.name;
        // Every edit opened for parameter 5 must be closed again, including those begun by keys
        // and the wheel.
        EXPECT_EQ(f.frame->openEditCount(5), 0) << s.name;
        // The right button script leaves no events, and front() on an empty list is undefined.
        if (!s.reported.empty()) {
            EXPECT_EQ(f.editor.events.front(), "begin 5") << s.name;
        }
    }
}

// Image 0 shows the +1 half pressed, 1 the rocker at rest, 2 the -1 half pressed.
TEST(RockerSwitch, ImagesFollowThePressedHalf) {
    // The image is 1 - value, so +1 gives 0, rest gives 1 and -1 gives 2. In the vertical style
    // the upper half is +1.
    const struct {
        int32_t style;
        CRect size;
        CPoint press;
        float value;
        int image;
    } cases[] = {
        {kHorizontal, CRect(0, 0, 60, 20), {50, 10}, 1.f, 0},
        {kHorizontal, CRect(0, 0, 60, 20), {10, 10}, -1.f, 2},
        {kVertical, CRect(0, 0, 20, 60), {10, 5}, 1.f, 0},
        {kVertical, CRect(0, 0, 20, 60), {10, 55}, -1.f, 2},
    };
    for (const auto& c : cases) {
        Frame f;
        // Both styles use the same 60 x 20 images, so the pixel at (10, 10) lies inside the drawn
        // image even on the 20 x 60 rocker.
        auto strip = makeStrip(60, 20, 3);
        auto* rocker =
            f.add(new CRockerSwitch(c.size, nullptr, 1, -1, strip.get(), 0, CPoint(), c.style));
        EXPECT_DOUBLE_EQ(rocker->getHeightOfOneImage(), 20.0);
        EXPECT_EQ(frameOfColor(f.pixel(10, 10), 3), 1);
        f.press(c.press);
        EXPECT_EQ(rocker->getValue(), c.value);
        EXPECT_EQ(frameOfColor(f.pixel(10, 10), 3), c.image);
        f.release(c.press);
        EXPECT_EQ(frameOfColor(f.pixel(10, 10), 3), 1);
    }
}

// n positions side by side or stacked; value = position / (n - 1).
TEST(Switch, PositionsUnderThePointer) {
    // Each position is 20 pixels long: 80 / 4 across or 60 / 3 down. So x = 45 is position 2 with
    // value 2 / 3, and points beyond the ends are held at the first or last position. A press on
    // the current position reports no value, and a single position stays at 0.
    const struct {
        const char* name;
        bool horizontal;
        int positions;
        std::vector<CPoint> drag;
        Values reported;
        int image;
    } cases[] = {
        {"horizontal: first", true, 4, {{5, 5}}, {}, 0},
        {"horizontal: second", true, 4, {{25, 5}}, {1.f / 3.f}, 1},
        {"horizontal: last pixel", true, 4, {{79, 5}}, {1.f}, 3},
        {"horizontal: dragged across", true, 4, {{5, 5}, {45, 5}, {65, 5}}, {2.f / 3.f, 1.f}, 3},
        {"horizontal: dragged beyond both ends", true, 4, {{45, 5}, {-50, 5}, {300, 5}}, {2.f / 3.f, 0.f, 1.f}, 3},
        {"vertical: middle", false, 3, {{5, 30}}, {0.5f}, 1},
        {"vertical: bottom", false, 3, {{5, 59}}, {1.f}, 2},
        {"single position", true, 1, {{70, 5}}, {}, 0},
    };
    for (const auto& c : cases) {
        Frame f;
        Recorder rec;
        auto strip = makeStrip(80, 20, c.positions);
        const CRect size = c.horizontal ? CRect(0, 0, 80, 20) : CRect(0, 0, 80, 60);
        // The two switch classes are unrelated pointer types to the conditional operator; casting
        // one branch to the base lets the other convert to it.
        CSwitchBase* sw = c.horizontal
                              ? static_cast<CSwitchBase*>(f.add(new CHorizontalSwitch(size, &rec, 0, 9, strip.get(), c.positions)))
                              : f.add(new CVerticalSwitch(size, &rec, 0, 9, strip.get(), c.positions));
        f.drag(c.drag);
        EXPECT_EQ(rec.values, c.reported) << c.name;
        EXPECT_EQ(sw->getPosition(), c.image) << c.name;
        EXPECT_EQ(frameOfColor(f.pixel(2, 2), c.positions), c.image) << c.name;
        // The gesture is expected even where no value was reported, as with a press on the first
        // position.
        EXPECT_EQ(f.editor.events, (Lines{"begin 9", "end 9"})) << c.name;
    }
}

TEST(Switch, KeysStepAlongTheSwitch) {
    // With four positions a step is 1 / 3. Stepping left from the first position neither wraps nor
    // reports.
    const SwitchScript scripts[] = {
        {"right twice", [](Frame& f) { f.key(VKEY_RIGHT), f.key(VKEY_RIGHT); }, {1.f / 3.f, 2.f / 3.f}},
        {"left at the start", [](Frame& f) { f.key(VKEY_LEFT); }, {}},
        {"end then home", [](Frame& f) { f.key(VKEY_END), f.key(VKEY_HOME); }, {1.f, 0.f}},
    };
    for (const auto& s : scripts) {
        Frame f;
        Recorder rec;
        // There is no bitmap, since only the reported values are examined here.
        auto* sw = f.add(new CHorizontalSwitch(CRect(0, 0, 80, 20), &rec, 0, -1, nullptr, 4, 20));
        f.frame->setFocusView(sw);
        s.act(f);
        EXPECT_EQ(rec.values, s.reported) << s.name;
    }
    // Up and down belong to a vertical switch; a horizontal one leaves them.
    Frame f;
    auto* sw = f.add(new CHorizontalSwitch(CRect(0, 0, 80, 20), nullptr, 0, -1, nullptr, 4, 20));
    f.frame->setFocusView(sw);
    // The key is left untaken, so the frame answers -1.
    EXPECT_EQ(f.key(VKEY_DOWN), -1);
    auto* vertical = f.add(new CVerticalSwitch(CRect(0, 30, 20, 90), nullptr, 0, -1, nullptr, 3, 20));
    // The focus has to move, or the next key would go to the horizontal switch again.
    f.frame->setFocusView(vertical);
    EXPECT_EQ(f.key(VKEY_DOWN), 1);
    // One step down from the top leads to position 1 of 0 to 2.
    EXPECT_EQ(vertical->getPosition(), 1);
}

} // namespace
