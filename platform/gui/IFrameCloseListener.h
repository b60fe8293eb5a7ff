#pragma once

namespace vstgui {

class CFrame;

// Told just before a frame gives its window up, while the window and its display
// connection still exist: what holds resources on them (a list open in windows of its
// own) lets them go here. It may unregister itself while it is told.
class IFrameCloseListener {
public:
    virtual ~IFrameCloseListener() = default;
    virtual void onFrameClosing(CFrame* frame) = 0;
};

} // namespace vstgui
