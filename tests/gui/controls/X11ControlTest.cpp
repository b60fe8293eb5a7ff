#include "ControlTestSupport.h"

#include "platform/gui/RunLoop.h"
#include "platform/gui/X11PlatformFrame.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CRockerSwitch.h"
#include "platform/gui/controls/CSlider.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, Status) would clash with the test framework's names.
// All of Xlib's headers the X11 tests use, before the macros go: a later file of the
// same batch that includes them again gets nothing from them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status

using namespace vstgui;
using namespace controltest;

namespace {

// The editor window sits in the middle of the screen, so a drag can leave it on every side.
constexpr int kLeft = 200, kTop = 200, kControlWindowWidth = 160, kControlWindowHeight = 80;

struct ScreenPointer {
    Display* display;
    int screen;
    // Points are in the editor's coordinates; the server takes them on the whole screen.
    void moveTo(CPoint p) const {
        XTestFakeMotionEvent(display, screen, kLeft + int(p.x), kTop + int(p.y), CurrentTime);
        XFlush(display);
    }
    void button(bool down) const {
        XTestFakeButtonEvent(display, 1, down, CurrentTime);
        XFlush(display);
    }
};

// Runs under xvfb-run: drags that leave the editor window keep their control, as the
// server grabs the pointer for the window that took the press.
void runControlWindowTest() {
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr) << "no display";
    const int screen = DefaultScreen(d);
    const Window host = XCreateSimpleWindow(d, RootWindow(d, screen), kLeft, kTop, kControlWindowWidth, kControlWindowHeight, 0, 0, 0);
    XMapWindow(d, host);
    XSync(d, False);

    SimpleRunLoop loop;
    RunLoop::add(&loop);
    KnobModeEditor editor;
    Recorder knobEvents, rockerEvents, sliderEvents;
    auto strip = makeStrip(40, 40, 5);
    auto handle = makeStrip(10, 20, 1);
    auto* frame = new CFrame(CRect(0, 0, kControlWindowWidth, kControlWindowHeight), &editor);
    auto* knob = new CAnimKnob(CRect(10, 10, 50, 50), &knobEvents, 1, 7, strip.get(), 5);
    auto* rocker = new CRockerSwitch(CRect(60, 10, 100, 30), &rockerEvents, 2, -1, strip.get());
    auto* slider = new CHorizontalSlider(CRect(60, 50, 150, 70), &sliderEvents, 3, 9, nullptr, handle.get(), 60, 140);
    frame->addView(knob);
    frame->addView(rocker);
    frame->addView(slider);
    knob->setValue(0.f);
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(uintptr_t(host))));
    ScreenPointer pointer{d, screen};
    auto settle = [&](auto done) { return loop.runUntil(done, 3000); };

    // A linear knob drag 150 pixels up, ending far above the window, and released there.
    pointer.moveTo({30, 30});
    pointer.button(true);
    EXPECT_TRUE(settle([&] { return knob->isEditing(); }));
    pointer.moveTo({30, -60});
    pointer.moveTo({30, -120});
    EXPECT_TRUE(settle([&] { return knob->getValue() >= 0.74f; })) << knob->getValue();
    pointer.button(false);
    EXPECT_TRUE(settle([&] { return !knob->isEditing(); }));
    EXPECT_NEAR(knob->getValue(), 0.75f, 1e-4f);
    EXPECT_EQ(knobEvents.gestures, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(editor.events, (std::vector<std::string>{"begin 7", "end 7"})) << "the host hears the parameter index";

    // The rocker holds +1 while pressed, even with the pointer outside, and rests on release.
    pointer.moveTo({95, 20});
    pointer.button(true);
    EXPECT_TRUE(settle([&] { return rocker->getValue() == 1.f; }));
    pointer.moveTo({300, -100});
    loop.runUntil([] { return false; }, 50);
    EXPECT_EQ(rocker->getValue(), 1.f);
    pointer.button(false);
    EXPECT_TRUE(settle([&] { return rocker->getValue() == 0.f && !rocker->isEditing(); }));
    EXPECT_EQ(rockerEvents.values, (std::vector<float>{1.f, 0.f}));

    // A free click on the slider's track, then a drag past the window's right edge: the
    // handle stops at the maximum and the gesture ends where the button is let go.
    pointer.moveTo({75, 60});
    pointer.button(true);
    EXPECT_TRUE(settle([&] { return slider->isEditing(); }));
    EXPECT_NEAR(slider->getValue(), 10.f / 80.f, 1e-4f) << "the handle's middle jumps to the click";
    pointer.moveTo({400, 60});
    EXPECT_TRUE(settle([&] { return slider->getValue() == 1.f; }));
    pointer.button(false);
    EXPECT_TRUE(settle([&] { return !slider->isEditing(); }));
    EXPECT_EQ(editor.events.back(), "end 9");

    frame->forget();
    RunLoop::remove(&loop);
    XDestroyWindow(d, host);
    XCloseDisplay(d);
}

TEST(X11Controls, DragsKeepTheirControlOutsideTheWindow) {
    if (guitest::runsUnderXvfb("X11Controls.DragsKeepTheirControlOutsideTheWindow"))
        runControlWindowTest();
}

} // namespace
