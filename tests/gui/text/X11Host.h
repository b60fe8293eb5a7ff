#pragma once

#include "gui/GuiTestSupport.h"

#include "platform/gui/RunLoop.h"
#include "platform/gui/X11PlatformFrame.h"

// Xlib's macros (None, Bool, Status) would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace guitest {

// A host window on the X server (under xvfb-run) with a frame opened inside it, a run loop
// that serves the frame, and real input through the XTest extension.
struct X11Host {
    X11Host(int x, int y, int width, int height) {
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        screen = DefaultScreen(display);
        host = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, unsigned(width), unsigned(height), 0, 0,
                                   0);
        XMapWindow(display, host);
        XSync(display, False);
        RunLoop::add(&loop);
        frame = new CFrame(CRect(0, 0, width, height), &editor);
        opened = frame->open(reinterpret_cast<void*>(uintptr_t(host)));
    }
    ~X11Host() {
        if (!display)
            return;
        frame->forget();
        RunLoop::remove(&loop);
        XDestroyWindow(display, host);
        XCloseDisplay(display);
    }
    bool ready() const { return display && opened && getX11PlatformFrame(frame); }

    // A point of the frame on the screen.
    CPoint toScreen(const CPoint& p) const {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, getX11PlatformFrame(frame)->window(), RootWindow(display, screen), int(p.x),
                              int(p.y), &x, &y, &child);
        return CPoint(x, y);
    }
    void moveTo(const CPoint& screenPoint) {
        XTestFakeMotionEvent(display, screen, int(screenPoint.x), int(screenPoint.y), CurrentTime);
        XFlush(display);
    }
    void clickAt(const CPoint& screenPoint) {
        moveTo(screenPoint);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }
    void click(const CPoint& framePoint) { clickAt(toScreen(framePoint)); }
    // Presses the keys in order and lets them go in reverse (a chord like Control+C).
    void keys(std::initializer_list<unsigned long> keysyms) {
        for (unsigned long k : keysyms)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), True, CurrentTime);
        for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, *it), False, CurrentTime);
        XFlush(display);
    }
    bool until(const std::function<bool()>& done, uint64_t ms = 3000) { return loop.runUntil(done, ms); }
    // Waits until the server has carried out what the frame asked for (windows made or
    // destroyed, grabs), so that input sent next meets the new state.
    void settle() {
        X11PlatformFrame* target = getX11PlatformFrame(frame);
        XSync(target->display(), False);
        target->flush();
        loop.runFor(5);
        XSync(display, False);
    }

    Display* display = nullptr;
    int screen = 0;
    Window host = 0;
    SimpleRunLoop loop;
    RecordingEditor editor;
    CFrame* frame = nullptr;
    bool opened = false;
};

} // namespace guitest
