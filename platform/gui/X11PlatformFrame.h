#pragma once

#include "platform/gui/FrameBuffer.h"
#include "platform/gui/IPlatformFrame.h"
#include "platform/gui/RunLoop.h"

#include <functional>
#include <map>
#include <memory>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
typedef struct _cairo_surface cairo_surface_t;

namespace vstgui {

class CFrame;

// A child window of the host's X11 window, with its own connection to the display.
// Painted from a FrameBuffer on Expose (an invalidation asks the server for one, so
// painting always happens from the run loop); mouse, wheel and keys go to the frame's
// platform* operations. The connection is served by the current run loop (RunLoop.h);
// no thread of its own.
class X11PlatformFrame : public IPlatformFrame, public IEventHandler, public RunLoop::Client {
public:
    // Null when there is no display, no run loop or no such parent window.
    static std::unique_ptr<X11PlatformFrame> create(CFrame* frame, unsigned long parentWindow);
    ~X11PlatformFrame() override;

    PlatformType getPlatformType() const override { return PlatformType::kX11EmbedWindowID; }
    void invalidRect(const CRect& rect) override;
    void setSize(const CRect& size) override;
    void flush() override;

    void onEvent(int fd) override;
    void loopsChanged(IRunLoop* removed) override;

    unsigned long window() const { return window_; }
    Display* display() const { return display_; }
    // Whether the window is on the screen: mapped, and the host's windows around it too.
    // Asks the server (a round trip); nothing tells the window when the host hides it.
    bool isViewable() const;

    // Windows of the toolkit's own on this connection (menus that pop up beyond the
    // editor) and selections (the clipboard) get their events through filters: each
    // event is offered to them first, and one that answers true takes it. Events of other
    // windows never reach the frame.
    using EventFilter = std::function<bool(XEvent& event)>;
    int addEventFilter(EventFilter filter);
    void removeEventFilter(int id);

private:
    X11PlatformFrame(CFrame* frame, Display* display, unsigned long window);
    void attachToLoop();
    void dispatchPending();
    void handle(XEvent& event);
    // Draws what is invalid and copies it, with the exposed area, to the window.
    void paint(const CRect& exposed);
    void requestExpose();
    void scheduleDrain();

    CFrame* frame_;
    Display* display_;
    unsigned long window_;
    FrameBuffer buffer_;
    void* visual_ = nullptr; // Visual*
    int depth_ = 24;
    void* gc_ = nullptr;     // GC
    unsigned long xembedAtom_;
    // Cleared by the destructor; event dispatch checks it after every event.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int dispatching_ = 0;
    std::map<int, EventFilter> filters_;
    int nextFilterId_ = 1;
    LoopTimer drainTimer_;
    IRunLoop* loop_ = nullptr;
    CRect exposed_;
    bool exposeRequested_ = false;
    // Double-click detection: the last press.
    unsigned int lastButton_ = 0;
    unsigned long lastPressTime_ = 0;
    int lastPressX_ = 0;
    int lastPressY_ = 0;
};

// Copies an area of a cairo image (its own coordinates, the same in the window) to a
// window of the visual (Visual*) and depth given, through the GC (a GC), converting the
// pixels where the visual is not plain 24-bit RGB. The frame's window and the toolkit's
// own windows are painted so, from images cairo drew.
void putImageArea(Display* display, unsigned long window, void* gc, void* visual, int depth, cairo_surface_t* image,
                  const CRect& area);

// The X11 target of a frame; null when the frame is not open in a window.
X11PlatformFrame* getX11PlatformFrame(CFrame* frame);

std::unique_ptr<IPlatformFrame> createX11PlatformFrame(CFrame* frame, void* parent);

} // namespace vstgui
