/*
 * Runs a child window inside a host's X11 window and carries traffic both ways between it and a
 * CFrame. The run loop or the drain timer calls dispatchPending, which empties Xlib's queue
 * through handle; filters see an event first, then the frame's platform calls. In the other
 * direction an invalidation marks the buffer and asks the server for an Expose, and the paint that
 * follows renders the buffer and sends pixels with putImageArea; flush paints at once. An event
 * handler may destroy the target, so the dispatch loop consults a shared flag before it touches
 * members again.
 */
#include "platform/gui/X11PlatformFrame.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/X11Keys.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vstgui {

namespace {

// Xlib's default error handler ends the process; while we ask about a window the host
// gave us, errors are caught instead.
bool xError = false;
int catchError(Display*, XErrorEvent*) {
    xError = true;
    return 0;
}

// Turns X errors into a flag while in scope. Errors arrive asynchronously, so the constructor
// syncs first to let those of earlier requests reach the old handler, and failed() syncs again to
// collect those of the requests made since.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : display_(d) {
        XSync(display_, False);
        xError = false;
        previous_ = XSetErrorHandler(catchError);
    }
    // Needs no display, so create may close the connection while the trap is still in scope.
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    bool failed() {
        XSync(display_, False);
        return xError;
    }

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

constexpr long kXEmbedMapped = 1;
constexpr long kXEmbedWindowActivate = 1;
constexpr long kXEmbedWindowDeactivate = 2;
// Milliseconds, and below it pixels per axis, between two presses that still count as a double
// click; both limits are inclusive.
constexpr unsigned long kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;

// Buttons 4 to 7 give 0 here: X11 reports the wheel as presses of them, and handle treats those
// separately.
int32_t buttonBit(unsigned int button) {
    switch (button) {
        case Button1: return kLButton;
        case Button2: return kMButton;
        case Button3: return kRButton;
        case 8: return kButton4;
        case 9: return kButton5;
        default: return 0;
    }
}

int32_t modifierBits(unsigned int state) {
    int32_t bits = 0;
    if (state & ShiftMask)
        bits |= kShift;
    if (state & ControlMask)
        bits |= kControl;
    if (state & Mod1Mask)
        bits |= kAlt;
    return bits;
}

// The state field describes the moment before the event: a press is not yet in it, a release still
// is. That is why the press handler adds its own button through buttonBit.
int32_t heldButtons(unsigned int state) {
    int32_t bits = 0;
    if (state & Button1Mask)
        bits |= kLButton;
    if (state & Button2Mask)
        bits |= kMButton;
    if (state & Button3Mask)
        bits |= kRButton;
    return bits;
}

} // namespace

std::unique_ptr<X11PlatformFrame> X11PlatformFrame::create(CFrame* frame, unsigned long parentWindow) {
    if (!RunLoop::current() || parentWindow == 0)
        return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    const CRect size = frame->getViewSize();
    // Rounded up so that a fractional size is covered whole, 300.2 giving 301, and at least 1
    // because X11 rejects a window of zero width or height.
    const unsigned width = unsigned(std::max(1.0, std::ceil(size.getWidth())));
    const unsigned height = unsigned(std::max(1.0, std::ceil(size.getHeight())));
    Window window = 0;
    {
        ErrorTrap trap(display);
        XWindowAttributes parentAttributes;
        if (!XGetWindowAttributes(display, Window(parentWindow), &parentAttributes) || trap.failed()) {
            XCloseDisplay(display);
            return nullptr;
        }
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = None; // no flicker: every pixel comes from the frame buffer
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                                FocusChangeMask | StructureNotifyMask;
        window = XCreateWindow(display, Window(parentWindow), 0, 0, width, height, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
        if (trap.failed() || !window) {
            XCloseDisplay(display);
            return nullptr;
        }
    }
    // Tell an embedding host that the window wants to be mapped (XEmbed protocol 0).
    Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
    // Xlib takes format 32 properties as an array of long, even where long has 64 bits. The values
    // are the protocol version and the flags.
    long info[2] = {0, kXEmbedMapped};
    XChangeProperty(display, window, xembedInfo, xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(info), 2);
    XMapWindow(display, window);
    XFlush(display);
    auto target = std::unique_ptr<X11PlatformFrame>(new X11PlatformFrame(frame, display, window));
    target->attachToLoop();
    return target;
}

// Takes over the display and the window. The timer stops itself before dispatching: it is meant to
// fire once, and dispatching may destroy this object together with the timer.
X11PlatformFrame::X11PlatformFrame(CFrame* frame, Display* display, unsigned long window)
    : frame_(frame), display_(display), window_(window), buffer_(frame, 1.0),
      xembedAtom_(XInternAtom(display, "_XEMBED", False)), drainTimer_([this] {
          drainTimer_.stop();
          dispatchPending();
      }) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window_, &attributes);
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    RunLoop::addClient(this);
}

// The flag is cleared first, for a dispatchPending or handle still on the stack. The handler
// leaves the loop before the connection closes and its descriptor becomes invalid; the GC and
// window need the connection and go before it.
X11PlatformFrame::~X11PlatformFrame() {
    *alive_ = false;
    RunLoop::removeClient(this);
    if (loop_)
        loop_->unregisterEventHandler(this);
    XFreeGC(display_, static_cast<GC>(gc_));
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

// If there is no loop or it refuses the descriptor, loop_ is null and loopsChanged tries again
// later. The drain catches events that the round trips of create already pulled into the queue.
void X11PlatformFrame::attachToLoop() {
    loop_ = RunLoop::current();
    if (loop_ && !loop_->registerEventHandler(ConnectionNumber(display_), this))
        loop_ = nullptr;
    scheduleDrain();
}

// A removed loop is forgotten without unregistering from it, then the current one is tried.
// Changes to other loops matter only while this target has none.
void X11PlatformFrame::loopsChanged(IRunLoop* removed) {
    if (removed && removed == loop_) {
        loop_ = nullptr;
        attachToLoop();
    } else if (!loop_) {
        attachToLoop();
    }
}

void X11PlatformFrame::onEvent(int) { dispatchPending(); }

// XNextEvent would block on an empty queue, so it is called only after XPending has counted an
// event. The dispatching count keeps scheduleDrain from starting the timer meanwhile, since this
// loop picks up new events anyway.
void X11PlatformFrame::dispatchPending() {
    // The frame may close this target from inside an event (the editor goes away).
    SharedPointer<CFrame> keep(frame_);
    const std::shared_ptr<bool> alive = alive_;
    ++dispatching_;
    // XPending also reads what round trips (painting included) left in the socket.
    while (*alive && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
    }
    if (*alive)
        --dispatching_;
}

void X11PlatformFrame::scheduleDrain() {
    // Xlib reads incoming events while it writes requests; those wait in its queue and do
    // not make the descriptor readable, so a short timer hands them out.
    if (!dispatching_ && !drainTimer_.isRunning() && XEventsQueued(display_, QueuedAlready) > 0)
        drainTimer_.start(1);
}

void X11PlatformFrame::invalidRect(const CRect& rect) {
    buffer_.invalidRect(rect);
    requestExpose();
}

// Many invalidations share one Expose: the flag stays set until handle receives it. The cleared
// pixel does not flash, because the window has no background.
void X11PlatformFrame::requestExpose() {
    if (exposeRequested_)
        return;
    exposeRequested_ = true;
    // An Expose comes back through the run loop, so painting never runs inside the
    // caller's own drawing or event handling.
    XClearArea(display_, window_, 0, 0, 1, 1, True);
    XFlush(display_);
    scheduleDrain();
}

void X11PlatformFrame::setSize(const CRect& size) {
    const unsigned width = unsigned(std::max(1.0, std::ceil(size.getWidth())));
    const unsigned height = unsigned(std::max(1.0, std::ceil(size.getHeight())));
    XResizeWindow(display_, window_, width, height);
    buffer_.resize(size);
    requestExpose();
    scheduleDrain();
}

void X11PlatformFrame::flush() {
    if (buffer_.hasInvalid())
        paint(CRect());
    scheduleDrain();
}

// An exposed part that is still valid in the buffer is only copied, not drawn again. With an empty
// rectangle, as from flush, just the rendered area is sent.
void X11PlatformFrame::paint(const CRect& exposed) {
    CRect area = buffer_.render();
    area.unite(exposed);
    area.bound(CRect(0, 0, buffer_.pixelWidth(), buffer_.pixelHeight()));
    if (area.isEmpty())
        return;
    putImageArea(display_, window_, gc_, visual_, depth_, buffer_.surface(), area);
    XFlush(display_);
}

bool X11PlatformFrame::isViewable() const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window_, &attributes) && attributes.map_state == IsViewable;
}

int X11PlatformFrame::addEventFilter(EventFilter filter) {
    const int id = nextFilterId_++;
    filters_.emplace(id, std::move(filter));
    return id;
}

void X11PlatformFrame::removeEventFilter(int id) { filters_.erase(id); }

void X11PlatformFrame::handle(XEvent& e) {
    // A filter may remove filters (a menu closing itself): walk a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, filter] : filters_)
        ids.push_back(id);
    const std::shared_ptr<bool> alive = alive_;
    for (int id : ids) {
        // Looked up again each time, as an earlier filter may have removed this one; a filter
        // added during the walk first sees the next event.
        auto it = filters_.find(id);
        if (it != filters_.end() && it->second(e))
            return;
        if (!*alive)
            return;
    }
    if (e.xany.window != window_)
        return;
    switch (e.type) {
        case Expose: {
            exposeRequested_ = false;
            exposed_.unite(CRect(e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                                 e.xexpose.y + e.xexpose.height));
            // The count tells how many Expose events of the same batch follow; their areas are
            // united and painted once, at the last.
            if (e.xexpose.count == 0) {
                const CRect area = exposed_;
                exposed_ = CRect();
                paint(area);
            }
            break;
        }
        case ButtonPress: {
            const unsigned int b = e.xbutton.button;
            const CPoint where(e.xbutton.x, e.xbutton.y);
            const int32_t mods = modifierBits(e.xbutton.state);
            // Wheel steps come as presses, 4 and 5 vertical, 6 and 7 horizontal. Button 4 gives +1
            // and 5 gives -1; the horizontal sign is flipped, so 6 gives -1 and 7 gives +1.
            // Breaking off here keeps them out of the focus and double-click handling.
            if (b >= 4 && b <= 7) {
                const bool vertical = b <= 5;
                const float distance = (b == 4 || b == 6) ? 1.f : -1.f;
                frame_->platformOnMouseWheel(where, vertical ? kMouseWheelAxisY : kMouseWheelAxisX,
                                             vertical ? distance : -distance, mods);
                break;
            }
            // Brings the keyboard to this window. The event's time lets the server ignore the
            // request if the focus has changed since.
            XSetInputFocus(display_, window_, RevertToParent, e.xbutton.time);
            int32_t state = buttonBit(b) | heldButtons(e.xbutton.state) | mods;
            // Presses of one button on one spot at 1000, 1300 and 1500 ms count as single, double,
            // single, because the reset to 0 matches no real button.
            if (b == lastButton_ && e.xbutton.time - lastPressTime_ <= kDoubleClickMs &&
                std::abs(e.xbutton.x - lastPressX_) <= kDoubleClickDistance &&
                std::abs(e.xbutton.y - lastPressY_) <= kDoubleClickDistance) {
                state |= kDoubleClick;
                lastButton_ = 0; // a third click starts a new pair
            } else {
                lastButton_ = b;
            }
            lastPressTime_ = e.xbutton.time;
            lastPressX_ = e.xbutton.x;
            lastPressY_ = e.xbutton.y;
            frame_->platformOnMouseDown(where, state);
            break;
        }
        case ButtonRelease: {
            const int32_t bit = buttonBit(e.xbutton.button);
            if (bit)
                frame_->platformOnMouseUp(CPoint(e.xbutton.x, e.xbutton.y), bit | modifierBits(e.xbutton.state));
            break;
        }
        case MotionNotify: {
            // Only the newest position matters when the pointer moved faster than we drew.
            while (XCheckTypedWindowEvent(display_, window_, MotionNotify, &e)) {
            }
            frame_->platformOnMouseMoved(CPoint(e.xmotion.x, e.xmotion.y),
                                         heldButtons(e.xmotion.state) | modifierBits(e.xmotion.state));
            break;
        }
        case EnterNotify:
            frame_->platformOnMouseMoved(CPoint(e.xcrossing.x, e.xcrossing.y),
                                         heldButtons(e.xcrossing.state) | modifierBits(e.xcrossing.state));
            break;
        case LeaveNotify:
            // Grabs also send leave events, with other modes, although the pointer has not moved
            // out.
            if (e.xcrossing.mode == NotifyNormal)
                frame_->platformOnMouseExited();
            break;
        case KeyPress:
        case KeyRelease: {
            char text[8] = {};
            KeySym keysym = 0;
            const int n = XLookupString(&e.xkey, text, sizeof(text) - 1, &keysym, nullptr);
            const VstKeyCode code = keyCodeFromX11(keysym, e.xkey.state, text, n);
            if (e.type == KeyPress)
                frame_->platformOnKeyDown(code);
            else
                frame_->platformOnKeyUp(code);
            break;
        }
        case FocusIn:
            // NotifyPointer reports only that the pointer is inside while the focus lies
            // elsewhere, so it does not count as activation.
            if (e.xfocus.detail != NotifyPointer)
                frame_->platformOnActivate(true);
            break;
        case FocusOut:
            if (e.xfocus.detail != NotifyPointer)
                frame_->platformOnActivate(false);
            break;
        case ClientMessage: {
            if (e.xclient.message_type == xembedAtom_ && e.xclient.format == 32) {
                if (e.xclient.data.l[1] == kXEmbedWindowActivate)
                    frame_->platformOnActivate(true);
                else if (e.xclient.data.l[1] == kXEmbedWindowDeactivate)
                    frame_->platformOnActivate(false);
            }
            break;
        }
        default:
            break;
    }
}

// The area must lie inside the surface: nothing is checked here, and the conversion below reads
// pixels by raw offset.
void putImageArea(Display* display, unsigned long window, void* gc, void* visualPointer, int depth,
                  cairo_surface_t* surface, const CRect& area) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto* pixels = reinterpret_cast<char*>(cairo_image_surface_get_data(surface));
    auto* visual = static_cast<Visual*>(visualPointer);
    const int x = int(area.left), y = int(area.top), w = int(area.getWidth()), h = int(area.getHeight());
    // Plain image transfer: the same bytes on every server, no shared memory to track.
    if ((depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
        visual->blue_mask == 0xFF) {
        // Wraps the surface's memory without copying. The image spans the whole surface, which is
        // why x and y serve as both source and target.
        XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, pixels, unsigned(width),
                                     unsigned(height), 32, stride);
        if (image) {
            image->byte_order = LSBFirst; // the buffer holds native little-endian words
            XPutImage(display, window, static_cast<GC>(gc), image, x, y, x, y, unsigned(w), unsigned(h));
            image->data = nullptr; // the pixels belong to the surface
            XDestroyImage(image);
        }
        return;
    }
    // Other visuals: convert each pixel through the visual's masks.
    XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(w), unsigned(h), 32, 0);
    if (!image)
        return;
    // Comes from malloc because XDestroyImage frees it. This image holds only the area, so it is
    // sent from 0, 0.
    image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * size_t(h)));
    auto scale = [](uint32_t value, unsigned long mask) {
        // With a zero mask the search for the lowest set bit would never end.
        if (!mask)
            return 0ul;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const unsigned long max = mask >> shift;
        // Rounds to the channel's width: mask 0xF800 has shift 11 and max 31, so 200 becomes (6200
        // + 127) / 255 = 24, shifted to 0xC000.
        return ((value * max + 127) / 255) << shift;
    };
    for (int row = 0; row < h && image->data; ++row)
        for (int col = 0; col < w; ++col) {
            uint32_t argb = 0;
            std::memcpy(&argb, pixels + (y + row) * stride + 4 * (x + col), 4);
            XPutPixel(image, col, row,
                      scale((argb >> 16) & 0xFF, visual->red_mask) | scale((argb >> 8) & 0xFF, visual->green_mask) |
                          scale(argb & 0xFF, visual->blue_mask));
        }
    if (image->data)
        XPutImage(display, window, static_cast<GC>(gc), image, 0, 0, x, y, unsigned(w), unsigned(h));
    XDestroyImage(image);
}

// The cast also gives null for a frame whose target is of another kind.
X11PlatformFrame* getX11PlatformFrame(CFrame* frame) {
    return frame ? dynamic_cast<X11PlatformFrame*>(frame->getPlatformFrame()) : nullptr;
}

// The parent is a window id carried in a pointer; it is converted back to a number and not
// dereferenced.
std::unique_ptr<IPlatformFrame> createX11PlatformFrame(CFrame* frame, void* parent) {
    return X11PlatformFrame::create(frame, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)));
}

} // namespace vstgui
