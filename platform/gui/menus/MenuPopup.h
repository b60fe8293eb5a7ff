#pragma once

#include "platform/gui/CFontDesc.h"
#include "platform/gui/CView.h"
#include "platform/gui/IFrameCloseListener.h"
#include "platform/gui/IKeyboardHook.h"
#include "platform/gui/IMouseObserver.h"
#include "platform/gui/menus/MenuLook.h"

#include <memory>
#include <vector>

namespace vstgui {

class COptionMenu;
class MenuWindows;

// The open list of an option menu: a panel per open (sub)menu, drawn by the toolkit over
// the whole frame. While open it sees every mouse event and key first (as the frame's
// mouse observer and keyboard hook) and keeps them from the views: the list is modal.
// Submenus open beside their entry when it is hovered or chosen by key. A click outside
// every panel closes the list without a choice, and so does the frame closing its window
// or the host hiding it: a list in windows of its own must not stay behind on the screen.
class MenuPopup : public CView, public IMouseObserver, public IKeyboardHook, public IFrameCloseListener {
public:
    // anchor: the control's rectangle (or a point) in frame coordinates; below: open
    // under it instead of over it.
    MenuPopup(COptionMenu* menu, CFrame* frame, const CRect& anchor, bool below);
    ~MenuPopup() override;

    bool open();
    // Closes without a choice; the menu hears of it.
    void close();
    bool isOpen() const { return open_; }

    // For tests and the X11 target: the panels' rectangles in frame coordinates, the
    // open submenu chain, the highlighted entry of the deepest panel.
    std::size_t panelCount() const { return panels_.size(); }
    CRect panelRect(std::size_t level) const;
    COptionMenu* panelMenu(std::size_t level) const;
    // The rectangle of entry `index` of panel `level` as shown now (frame coordinates);
    // empty when it is scrolled out of view.
    CRect entryRect(std::size_t level, int32_t index) const;
    int32_t highlighted(std::size_t level) const;
    // Whether the panels are shown in windows of their own (MenuWindows).
    bool isInWindows() const { return windows_ != nullptr; }
    MenuWindows* getWindows() const { return windows_.get(); }
    const MenuLook& getLook() const { return look_; }
    // Draws one panel at its frame coordinates (the window target moves the origin).
    void drawPanelAt(CDrawContext* context, std::size_t level);

    void draw(CDrawContext* context) override;
    // Redraws the panels: in the frame, or in their windows.
    void invalid() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    bool removed(CView* parent) override;
    // A list closes once the host no longer shows the editor's window.
    void onIdle() override;

    // IMouseObserver
    void onMouseEntered(CView*, CFrame*) override {}
    void onMouseExited(CView*, CFrame*) override {}
    CMouseEventResult onMouseMoved(CFrame* frame, const CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseDown(CFrame* frame, const CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CFrame* frame, const CPoint& where, const CButtonState& buttons) override;
    // IKeyboardHook
    int32_t onKeyDown(const VstKeyCode& code, CFrame* frame) override;
    int32_t onKeyUp(const VstKeyCode& code, CFrame* frame) override;
    // IFrameCloseListener
    void onFrameClosing(CFrame* frame) override;

private:
    struct Cell {
        CRect rect; // relative to the panel's content, before scrolling
    };
    struct Panel {
        SharedPointer<COptionMenu> menu;
        CRect rect;               // frame coordinates
        std::vector<Cell> cells;  // one per entry
        CCoord contentHeight = 0;
        CCoord scroll = 0;        // for one tall column that does not fit
        int32_t hovered = -1;
        int32_t columns = 1;
        int32_t rows = 0;         // entries per column
    };

    Panel layoutPanel(COptionMenu* menu) const;
    void placeRoot(Panel& panel) const;
    void placeSubmenu(Panel& panel, const Panel& parent, int32_t parentIndex) const;
    // Panel and entry under a frame point; false when outside every panel.
    bool hit(const CPoint& where, std::size_t& level, int32_t& index) const;
    void openSubmenu(std::size_t level, int32_t index, bool highlightFirst);
    void closeDeeperThan(std::size_t level);
    void setHighlight(std::size_t level, int32_t index);
    void moveHighlight(std::size_t level, int step);
    void moveHighlightColumn(std::size_t level, int direction);
    void scrollIntoView(Panel& panel, int32_t index);
    void activate(std::size_t level, int32_t index);
    bool isActivatable(const COptionMenu* menu, int32_t index) const;
    // Closes the list when a menu's entries changed in number since it opened.
    bool closeIfStale();
    // Lets the windows and the frame's hooks go; the list is closed from then on.
    void release();
    void drawPanel(CDrawContext* context, const Panel& panel);
    void drawShadow(CDrawContext* context, const CRect& rect);
    CRect bounds() const;

    // Sizes in pixels at the look's zoom.
    struct Metrics {
        CCoord pad = 0;       // above the first and below the last row
        CCoord check = 0;     // column of the check marks
        CCoord arrow = 0;     // column of the submenu arrows
        CCoord right = 0;     // after the text
        CCoord separator = 0; // height of a separator row
        CCoord row = 0;       // height of an entry
        CCoord shadow = 0;
    };

    SharedPointer<COptionMenu> menu_;
    CFrame* frame_;
    MenuLook look_;
    SharedPointer<CFontDesc> font_;
    Metrics metrics_;
    std::unique_ptr<MenuWindows> windows_;
    CRect anchor_;
    bool below_;
    bool open_ = false;
    std::vector<Panel> panels_;
    // The press that opened the list may end over an entry after a drag: that chooses.
    CPoint openedAt_;
    bool dragArmed_ = false;
    int32_t pressedLevel_ = -1;
    int32_t pressedIndex_ = -1;
};

} // namespace vstgui
