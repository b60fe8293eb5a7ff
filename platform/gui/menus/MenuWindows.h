#pragma once

#include "platform/gui/CRect.h"

#include <map>
#include <memory>
#include <vector>

namespace vstgui {

class CFrame;
class MenuPopup;
class X11PlatformFrame;

// The panels of an open list in windows of their own above every other window
// (override-redirect), for lists that need more room than the editor's window has. The
// pointer is grabbed while they are shown, so a click anywhere else closes the list;
// keys still reach the frame's window, which keeps the keyboard. Their events go to the
// list in frame coordinates.
class MenuWindows {
public:
    // Null when the frame is not open in an X11 window.
    static std::unique_ptr<MenuWindows> create(CFrame* frame, MenuPopup* popup);
    ~MenuWindows();
    MenuWindows(const MenuWindows&) = delete;
    MenuWindows& operator=(const MenuWindows&) = delete;

    // The screen in frame coordinates: where panels may go.
    CRect screenBounds() const { return screen_; }
    // Makes a window for every panel (and none for panels that closed), moves them to the
    // panels' places and draws them.
    void update();
    bool grabbed() const { return grabbed_; }
    // The window of a panel (0 for none), for tests.
    unsigned long window(std::size_t level) const { return level < windows_.size() ? windows_[level] : 0; }
    // Handles an event of one of its windows; false for other windows' events.
    bool handle(void* xevent);

private:
    MenuWindows(X11PlatformFrame* target, MenuPopup* popup);
    void paint(std::size_t level);

    // One event filter per frame window serves every list that window opens, so no filter
    // is removed while a list closes itself from inside it.
    struct Hub {
        MenuWindows* active = nullptr;
    };
    static std::map<X11PlatformFrame*, std::weak_ptr<Hub>>& hubs();

    X11PlatformFrame* target_;
    MenuPopup* popup_;
    std::shared_ptr<Hub> hub_;
    CPoint origin_; // the frame's (0, 0) on the screen
    CRect screen_;
    std::vector<unsigned long> windows_;
    std::vector<CRect> rects_;
    void* gc_ = nullptr; // GC, made with the first window
    bool grabbed_ = false;
};

} // namespace vstgui
