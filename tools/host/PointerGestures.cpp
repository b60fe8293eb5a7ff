/*
 * Pointer gestures are parsed from option text into window pixels and then played on an X11
 * window. A click is sent as synthetic events straight to the innermost window under the point,
 * while a drag moves the real pointer through XTEST. Both flush each request and then call the run
 * callback, so the plug-in can handle one step before the next arrives. The calls block until the
 * whole gesture is done.
 */
#include "tools/host/PointerGestures.h"

#include "platform/vst3/HostInstance.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <vector>

namespace orvik::host {

namespace {

constexpr int kMaxCoordinate = 10000;
// A drag is this many pointer moves, each followed by this many milliseconds of the run
// loop, so the editor sees the motion as it comes and draws in between.
constexpr int kDragSteps = 12;
constexpr int kDragStepMs = 15;
// The wait after a button goes down or up; with the moves, a drag lasts 15 + 60 + 12 * 15 + 60 =
// 315 ms.
constexpr int kButtonSettleMs = 60;

[[noreturn]] void gestureUsage(const std::string& message) { throw vst3::HostError(vst3::kErrorUsage, message); }

// Splits at commas and checks each part before the number of parts. The count is 2 or 4, and the
// result has exactly that many values, so the caller may index it freely.
std::vector<int> coordinates(const std::string& option, const std::string& text, std::size_t count) {
    const std::string shape = count == 2 ? "X,Y" : "X0,Y0,X1,Y1";
    std::vector<int> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        // The end pointer catches trailing text such as "12px", and the empty test catches
        // "10,,20" or a final comma. A number too big for long comes back as the largest long,
        // which the range check rejects.
        if (part.empty() || *end != 0 || value < 0 || value > kMaxCoordinate)
            gestureUsage(option + " wants " + shape + " (whole numbers from 0 to " + std::to_string(kMaxCoordinate) +
                  "), got '" + text + "'");
        values.push_back(static_cast<int>(value));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (values.size() != count)
        gestureUsage(option + " wants " + shape + ", got '" + text + "'");
    return values;
}

// Sends a press and a release of the button to the innermost window under the point, as
// the server would deliver them.
void sendClick(Display* display, Window parent, int x, int y, unsigned int button,
               const std::function<void(int)>& run) {
    Window target = parent;
    int tx = x;
    int ty = y;
    // Goes down one child window per pass until none lies under the point. Each translation starts
    // from the parent's x and y, so tx and ty are always relative to the current target.
    for (;;) {
        Window child = 0;
        int cx = 0;
        int cy = 0;
        if (!XTranslateCoordinates(display, parent, target, x, y, &tx, &ty, &child) || child == 0)
            break;
        target = child;
        XTranslateCoordinates(display, parent, target, x, y, &cx, &cy, &child);
        tx = cx;
        ty = cy;
        if (child == 0)
            break;
    }
    const unsigned int mask = button == Button3 ? Button3Mask : Button1Mask;
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        XButtonEvent& b = event.xbutton;
        b.type = type;
        b.display = display;
        b.window = target;
        b.root = DefaultRootWindow(display);
        b.subwindow = 0;
        b.time = CurrentTime;
        b.x = tx;
        b.y = ty;
        b.same_screen = True;
        b.button = button;
        // X reports the buttons held just before the event: none for a press, the button itself
        // for its release.
        b.state = type == ButtonRelease ? mask : 0;
        // With propagation on, a target that did not select button events passes them to the
        // nearest ancestor that did.
        XSendEvent(display, target, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        // Xlib buffers requests, so without the flush the wait could pass before the server has
        // seen the event.
        XFlush(display);
        run(kButtonSettleMs);
    }
}

void drag(Display* display, Window window, const PointerGesture& g, const std::function<void(int)>& run) {
    int major = 0, minor = 0, eventBase = 0, errorBase = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        throw vst3::HostError(vst3::kErrorLoad, "--drag needs the X server's XTEST extension");
    // Window pixels to the screen's.
    const Window root = DefaultRootWindow(display);
    // XTEST takes screen positions, so the window's origin is looked up once and added to each
    // point; the window has to stay put during the drag.
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child);
    const int screen = DefaultScreen(display);
    auto moveTo = [&](int x, int y) {
        XTestFakeMotionEvent(display, screen, rootX + x, rootY + y, CurrentTime);
        XFlush(display);
    };
    // A fake button event carries no position, so the pointer must be at the start before the
    // press.
    moveTo(g.x0, g.y0);
    run(kDragStepMs);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XFlush(display);
    run(kButtonSettleMs);
    for (int step = 1; step <= kDragSteps; ++step) {
        // Multiplying before dividing makes the last step land on the end point: from 0 to 100 the
        // first move goes to 8 and the twelfth to 100, where dividing first would stop at 96.
        moveTo(g.x0 + (g.x1 - g.x0) * step / kDragSteps, g.y0 + (g.y1 - g.y0) * step / kDragSteps);
        run(kDragStepMs);
    }
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XFlush(display);
    run(kButtonSettleMs);
}

} // namespace

PointerGesture parsePointerGesture(PointerGesture::Kind kind, const std::string& option, const std::string& text) {
    PointerGesture g;
    g.kind = kind;
    const std::vector<int> v = coordinates(option, text, kind == PointerGesture::kDrag ? 4 : 2);
    g.x0 = v[0];
    g.y0 = v[1];
    // A click has no second point, so its end repeats its start.
    g.x1 = kind == PointerGesture::kDrag ? v[2] : v[0];
    g.y1 = kind == PointerGesture::kDrag ? v[3] : v[1];
    return g;
}

void performPointerGesture(Display* display, unsigned long window, const PointerGesture& gesture,
                           const std::function<void(int ms)>& run) {
    switch (gesture.kind) {
    case PointerGesture::kClick:
        sendClick(display, window, gesture.x0, gesture.y0, Button1, run);
        break;
    case PointerGesture::kRightClick:
        sendClick(display, window, gesture.x0, gesture.y0, Button3, run);
        break;
    case PointerGesture::kDrag:
        drag(display, window, gesture, run);
        break;
    }
}

} // namespace orvik::host
