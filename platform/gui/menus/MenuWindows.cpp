/*
 * Shows the panels of an open menu list in X11 windows of their own and feeds their events back to
 * the list in frame coordinates. update() makes the windows match the popup's panels level by
 * level, grabs the pointer once a window is up, and paints. Events arrive through a filter on the
 * frame's window, which finds the current object through a shared Hub and calls handle(). The hub
 * can outlive the object, so the destructor has to clear it. windows_ and rects_ run in parallel,
 * one element per level, with rects_ in screen coordinates.
 */
#include "platform/gui/menus/MenuWindows.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/X11PlatformFrame.h"
#include "platform/gui/menus/MenuPopup.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cairo.h>

#include <algorithm>
#include <map>

namespace vstgui {

std::map<X11PlatformFrame*, std::weak_ptr<MenuWindows::Hub>>& MenuWindows::hubs() {
    // The hubs live in their filters; an entry expires with its window.
    static std::map<X11PlatformFrame*, std::weak_ptr<Hub>> all;
    return all;
}

namespace {

// X reports in the state what was held just before the event, so a press does not yet contain its
// own button. The button is passed beside it and added here: pressing Button1 with Shift held
// gives kLButton | kShift. Motion events pass 0 and rely on the state alone.
int32_t buttonsOf(unsigned int state, unsigned int button) {
    int32_t bits = 0;
    if (button == Button1 || (state & Button1Mask))
        bits |= kLButton;
    if (button == Button2 || (state & Button2Mask))
        bits |= kMButton;
    if (button == Button3 || (state & Button3Mask))
        bits |= kRButton;
    if (state & ShiftMask)
        bits |= kShift;
    if (state & ControlMask)
        bits |= kControl;
    return bits;
}

} // namespace

std::unique_ptr<MenuWindows> MenuWindows::create(CFrame* frame, MenuPopup* popup) {
    X11PlatformFrame* target = getX11PlatformFrame(frame);
    if (!target)
        return nullptr;
    return std::unique_ptr<MenuWindows>(new MenuWindows(target, popup));
}

MenuWindows::MenuWindows(X11PlatformFrame* target, MenuPopup* popup) : target_(target), popup_(popup) {
    Display* d = target->display();
    const Window root = DefaultRootWindow(d);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, target->window(), root, 0, 0, &x, &y, &child);
    origin_ = CPoint(x, y);
    // The root rectangle moved into frame coordinates. A frame window at (300, 200) on a 1920 by
    // 1080 screen gives bounds from (-300, -200) to (1620, 880).
    screen_ = CRect(-x, -y, DisplayWidth(d, DefaultScreen(d)) - x, DisplayHeight(d, DefaultScreen(d)) - y);

    auto& all = hubs();
    std::erase_if(all, [](const auto& entry) { return entry.second.expired(); });
    auto it = all.find(target);
    std::shared_ptr<Hub> hub = it != all.end() ? it->second.lock() : nullptr;
    if (!hub) {
        hub = std::make_shared<Hub>();
        // The filter owns the hub through its capture, while the map only watches it. A later list
        // on the same target finds the hub and just changes its active pointer.
        target->addEventFilter([hub](XEvent& e) { return hub->active && hub->active->handle(&e); });
        all[target] = hub;
    }
    hub->active = this;
    hub_ = hub;
}

MenuWindows::~MenuWindows() {
    // The filter keeps its hub after this object is gone; with a null pointer there it calls
    // nothing.
    hub_->active = nullptr;
    Display* d = target_->display();
    if (grabbed_)
        XUngrabPointer(d, CurrentTime);
    for (unsigned long w : windows_)
        XDestroyWindow(d, w);
    if (gc_)
        XFreeGC(d, static_cast<GC>(gc_));
    XFlush(d);
}

void MenuWindows::update() {
    Display* d = target_->display();
    const std::size_t count = popup_->panelCount();
    // Panels close from the deepest level up, so surplus windows are taken off the back and both
    // vectors keep the same length.
    while (windows_.size() > count) {
        XDestroyWindow(d, windows_.back());
        windows_.pop_back();
        rects_.pop_back();
    }
    for (std::size_t level = 0; level < count; ++level) {
        CRect r = popup_->panelRect(level);
        r.offset(origin_);
        const int x = int(r.left), y = int(r.top);
        // X refuses a window of zero width or height, hence at least one pixel.
        const unsigned w = unsigned(std::max(1.0, r.getWidth())), h = unsigned(std::max(1.0, r.getHeight()));
        if (level == windows_.size()) {
            XSetWindowAttributes a{};
            // Keeps the window manager from placing or decorating the window, so it maps directly
            // at the position given.
            a.override_redirect = True;
            // Without a background the server does not clear the area first, which would flash
            // before paint() fills it.
            a.background_pixmap = 0;
            a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
            const Window window = XCreateWindow(d, DefaultRootWindow(d), x, y, w, h, 0, CopyFromParent, InputOutput,
                                                CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWEventMask, &a);
            // Window managers and compositors treat it as a menu.
            const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
            const Atom popupMenu = XInternAtom(d, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
            XChangeProperty(d, window, type, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&popupMenu), 1);
            XMapRaised(d, window);
            if (!gc_)
                gc_ = XCreateGC(d, window, 0, nullptr);
            windows_.push_back(window);
            rects_.push_back(r);
        } else if (rects_[level] != r) {
            XMoveResizeWindow(d, windows_[level], x, y, w, h);
            XRaiseWindow(d, windows_[level]);
            rects_[level] = r;
        }
    }
    if (!grabbed_ && !windows_.empty()) {
        // A pointer grab needs a viewable window, so the map request has to be processed first. If
        // the grab fails, grabbed_ stays false and the next update() tries again.
        XSync(d, False);
        // Events outside the toolkit's windows come to the first panel, so a click
        // elsewhere closes the list.
        grabbed_ = XGrabPointer(d, windows_.front(), True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime) == GrabSuccess;
    }
    for (std::size_t level = 0; level < windows_.size(); ++level)
        paint(level);
    XFlush(d);
    target_->flush();
}

void MenuWindows::paint(std::size_t level) {
    // Drawn into an image and copied to the window, as the frame's own window is.
    Display* d = target_->display();
    const CRect r = rects_[level];
    const int w = std::max(1, int(r.getWidth())), h = std::max(1, int(r.getHeight()));
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        {
            CDrawContext context(image);
            // The popup draws in frame coordinates, so the panel's corner is shifted to the
            // image's (0, 0). With r.left 340 and origin_.x 300 the panel starts at 40 in the
            // frame and moves by -40.
            CDrawContext::Transform t(context, CPoint(-(r.left - origin_.x), -(r.top - origin_.y)));
            popup_->drawPanelAt(&context, level);
        }
        const int screen = DefaultScreen(d);
        putImageArea(d, windows_[level], gc_, DefaultVisual(d, screen), DefaultDepth(d, screen), image,
                     CRect(0, 0, w, h));
    }
    cairo_surface_destroy(image);
}

bool MenuWindows::handle(void* xevent) {
    XEvent& e = *static_cast<XEvent*>(xevent);
    std::size_t level = windows_.size();
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i] == e.xany.window)
            level = i;
    if (level == windows_.size())
        return false;
    MenuPopup* popup = popup_;
    switch (e.type) {
        case Expose:
            // Exposures come in a series, and count tells how many still follow. One full paint at
            // the last of them covers the series.
            if (e.xexpose.count == 0)
                paint(level);
            return true;
        case ButtonPress: {
            // Root coordinates are used because, under the grab, an event's own coordinates may
            // refer to a window other than the one below the pointer. Root (350, 260) with origin_
            // (300, 200) is (50, 60) in the frame.
            const CPoint p(e.xbutton.x_root - origin_.x, e.xbutton.y_root - origin_.y);
            if (e.xbutton.button == Button4 || e.xbutton.button == Button5) {
                const float distance = e.xbutton.button == Button4 ? 1.f : -1.f;
                popup->onWheel(p, kMouseWheelAxisY, distance, 0);
                return true;
            }
            // The list may close here and this object with it: nothing of it is used after.
            popup->onMouseDown(nullptr, p, buttonsOf(e.xbutton.state, e.xbutton.button));
            return true;
        }
        case ButtonRelease: {
            // X sends wheel steps as button presses with releases of their own; the step was
            // handled at the press, so its release is swallowed.
            if (e.xbutton.button > Button3)
                return true;
            const CPoint p(e.xbutton.x_root - origin_.x, e.xbutton.y_root - origin_.y);
            popup->onMouseUp(nullptr, p, buttonsOf(e.xbutton.state, e.xbutton.button));
            return true;
        }
        case MotionNotify: {
            const CPoint p(e.xmotion.x_root - origin_.x, e.xmotion.y_root - origin_.y);
            popup->onMouseMoved(nullptr, p, buttonsOf(e.xmotion.state, 0));
            return true;
        }
        default:
            return true;
    }
}

} // namespace vstgui
