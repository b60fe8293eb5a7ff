/*
 * Runs an option menu's open list as a modal view: it lays entries out in panels, takes mouse and
 * keys through the frame's hooks, and draws the result. panels_ is a stack with the root list at
 * level 0 and each open submenu one level above its parent. Mouse and key handlers first check
 * that the menus still match their panels, then move the highlight, open or drop levels, or choose
 * an entry. Panel rects and pointer positions share one coordinate system, while cells are
 * relative to their unscrolled panel. A choice reaches the root menu only after the popup has
 * closed.
 */
#include "platform/gui/menus/MenuPopup.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/X11PlatformFrame.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/menus/MenuWindows.h"
#include "platform/gui/text/TextLayout.h"
#include "platform/gui/text/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vstgui {

namespace {

// How far the pointer must go from where the list opened, on either axis, before letting go counts
// as a drag.
constexpr CCoord kDragThreshold = 4;
constexpr int kWheelRows = 3; // rows scrolled per wheel step

} // namespace

// The font's size is read from look_, so look_ has to stay declared before font_ in the class.
MenuPopup::MenuPopup(COptionMenu* menu, CFrame* frame, const CRect& anchor, bool below)
    : CView(frame->getViewSize()), menu_(menu), frame_(frame), look_(MenuLook::ofFrame(frame)),
      font_(makeOwned<CFontDesc>("Arial", look_.fontSize * look_.zoom)), anchor_(anchor), below_(below) {
    setTransparency(true);
    // Whole pixels keep the lines and the highlight crisp at every zoom.
    const double z = look_.zoom;
    // At zoom 1.5 the pad is 6, the check column 30, the arrow column 24 and a separator 11 (10.5
    // rounded up).
    metrics_.pad = std::round(4 * z);
    metrics_.check = std::round(20 * z);
    metrics_.arrow = std::round(16 * z);
    metrics_.right = std::round(12 * z);
    metrics_.separator = std::round(7 * z);
    metrics_.row = std::ceil(text::fontExtents(font_.get()).lineHeight + 6 * z);
    metrics_.shadow = std::round(3 * z);
}

MenuPopup::~MenuPopup() = default;

// The area panels may occupy: the screen once the list has windows of its own, else the frame's
// view.
CRect MenuPopup::bounds() const { return windows_ ? windows_->screenBounds() : frame_->getViewSize(); }

// Returns false when the list is already open or the frame refuses the view. The root is laid out
// before anything is placed, because its natural size decides whether it needs windows, and that
// in turn decides the bounds placeRoot() works in.
bool MenuPopup::open() {
    if (open_)
        return false;
    setViewSize(frame_->getViewSize(), false);
    Panel root = layoutPanel(menu_);
    // A list that does not fit the editor where it belongs gets windows of its own.
    const CRect natural = CRect(root.rect).offset(anchor_.left, below_ ? anchor_.bottom : anchor_.top);
    if (!frame_->getViewSize().rectInside(natural))
        windows_ = MenuWindows::create(frame_, this);
    placeRoot(root);
    panels_.push_back(std::move(root));
    remember(); // the frame's reference
    // The hooks are registered only after this succeeds, so a refusal has just the reference and
    // the panels to undo.
    if (!frame_->addView(this)) {
        forget();
        panels_.clear();
        return false;
    }
    frame_->registerMouseObserver(this);
    frame_->registerKeyboardHook(this);
    frame_->registerCloseListener(this);
    // From here on, removal by others counts as closing (see removed()), and invalid() may go to
    // the windows.
    open_ = true;
    if (windows_) {
        windows_->update();
        if (!windows_->grabbed()) {
            // Another program holds the pointer: the list stays inside the editor.
            windows_.reset();
            // placeRoot() sets the position anew and takes over only the size. The height may
            // already be cut to the screen; now it is cut to the frame's view as well.
            panels_.front().rect.moveTo(0, 0);
            placeRoot(panels_.front());
        }
    }
    // In an X11 window the list looks out for the host hiding it (onIdle).
    setWantsIdle(getX11PlatformFrame(frame_) != nullptr);
    // The starting point for the drag test in onMouseMoved().
    openedAt_ = frame_->getCurrentMouseLocation();
    dragArmed_ = false;
    // The current entry is where the keys start.
    if (CMenuItem* current = menu_->getCurrent())
        for (int32_t i = 0; i < menu_->getNbEntries(); ++i)
            if (menu_->getEntry(i) == current && isActivatable(menu_, i))
                setHighlight(0, i);
    invalid();
    return true;
}

// Undoes what open() hooked up but leaves the view in the frame. open_ goes false first, so the
// removed() call that follows from close() takes the plain path and popupClosed() is reported
// once.
void MenuPopup::release() {
    open_ = false;
    setWantsIdle(false);
    windows_.reset();
    frame_->unregisterMouseObserver(this);
    frame_->unregisterKeyboardHook(this);
    frame_->unregisterCloseListener(this);
}

void MenuPopup::close() {
    if (!open_)
        return;
    // Removing the view gives up the frame's reference, which may be the last one, and menu_ is
    // still needed afterwards.
    SharedPointer<MenuPopup> keep(this);
    release();
    frame_->removeView(this, true);
    menu_->popupClosed();
}

bool MenuPopup::removed(CView* parent) {
    if (open_) {
        // Taken out by others (the views are rebuilt): the list is gone without a choice.
        SharedPointer<MenuPopup> keep(this);
        release();
        const bool result = CView::removed(parent);
        menu_->popupClosed();
        return result;
    }
    return CView::removed(parent);
}

void MenuPopup::onFrameClosing(CFrame*) { close(); }

void MenuPopup::onIdle() {
    // The host hid its window with the list open: no event says so, so the list asks. A
    // list in windows of its own would stay on the screen and take the next click.
    X11PlatformFrame* target = getX11PlatformFrame(frame_);
    if (open_ && target && !target->isViewable())
        close();
}

// --- layout --------------------------------------------------------------------------

MenuPopup::Panel MenuPopup::layoutPanel(COptionMenu* menu) const {
    // Entries fill one column from top to bottom, then the next. Ten entries at 4 per column give
    // (10 + 3) / 4 = 3 columns of 4 rows, with entry 9 second in the last one. A per-column
    // setting of 0 or less means a single column, and the lower limit of 1 keeps an empty menu
    // from dividing by zero.
    Panel panel;
    panel.menu = menu;
    const Metrics& m = metrics_;
    const int32_t count = menu->getNbEntries();
    const int32_t perColumn = menu->getNbItemsPerColumn() > 0 ? menu->getNbItemsPerColumn() : std::max(count, 1);
    panel.columns = std::max<int32_t>(1, (count + perColumn - 1) / perColumn);
    panel.rows = std::min(perColumn, std::max(count, 1));
    CCoord textWidth = 0;
    for (int32_t i = 0; i < count; ++i)
        textWidth = std::max(textWidth, text::stringWidth(font_.get(), menu->getEntry(i)->getTitle()));
    // The arrow column only where an entry opens a submenu.
    CCoord columnWidth = std::ceil(m.check + textWidth + (menu->hasSubmenus() ? m.arrow : 0) + m.right);
    // The 2 is the outline, one unit on each side, which panel.rect adds back: a control 120 wide
    // gives a column of 118 and a panel of 120.
    if (menu == menu_.get() && panel.columns == 1)
        columnWidth = std::max(columnWidth, std::round(anchor_.getWidth()) - 2); // as wide as the control
    // Separators are lower than rows, so columns can end at different heights and each keeps its
    // own running bottom. The tallest sets the content height.
    std::vector<CCoord> columnBottom(std::size_t(panel.columns), m.pad);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = i / perColumn;
        CCoord& y = columnBottom[std::size_t(c)];
        const CCoord h = menu->getEntry(i)->isSeparator() ? m.separator : m.row;
        const CCoord x = 1 + c * columnWidth;
        panel.cells.push_back({CRect(x, y, x + columnWidth, y + h)});
        y += h;
    }
    CCoord content = m.pad;
    for (CCoord b : columnBottom)
        content = std::max(content, b);
    panel.contentHeight = content + m.pad;
    panel.rect = CRect(0, 0, panel.columns * columnWidth + 2, panel.contentHeight);
    return panel;
}

// Caps the height at the bounds; a panel left shorter than its contentHeight scrolls. For a
// control from 500 to 520 in bounds that end at 600, a list 200 high would reach 720 below it, so
// it goes above, from 300 to 500.
void MenuPopup::placeRoot(Panel& panel) const {
    const CRect b = bounds();
    CCoord x = anchor_.left;
    CCoord y = below_ ? anchor_.bottom : anchor_.top;
    CCoord w = panel.rect.getWidth();
    CCoord h = std::min(panel.rect.getHeight(), b.getHeight());
    if (y + h > b.bottom) {
        // Above the control when that has the room, else pushed up.
        y = (below_ && anchor_.top - h >= b.top) ? anchor_.top - h : b.bottom - h;
    }
    // The left limit is applied last, so a list wider than the bounds keeps its left edge in view
    // and runs out on the right.
    x = std::max(std::min(x, b.right - w), b.left);
    y = std::max(y, b.top);
    panel.rect = CRect(x, y, x + w, y + h);
}

// Needs the parent panel already placed, since the cell is relative to it.
void MenuPopup::placeSubmenu(Panel& panel, const Panel& parent, int32_t parentIndex) const {
    const CRect b = bounds();
    const CRect cell = parent.cells[std::size_t(parentIndex)].rect;
    const CCoord w = panel.rect.getWidth();
    const CCoord h = std::min(panel.rect.getHeight(), b.getHeight());
    CCoord x = parent.rect.left + cell.right;
    if (x + w > b.right)
        x = parent.rect.left + cell.left - w; // no room on the right: open to the left
    // The first cell starts one pad below the panel's top, so taking the pad off puts the
    // submenu's first entry level with the entry that opened it. The parent's scroll moves that
    // entry up by as much.
    CCoord y = parent.rect.top + cell.top - parent.scroll - metrics_.pad;
    x = std::max(std::min(x, b.right - w), b.left);
    y = std::max(std::min(y, b.bottom - h), b.top);
    panel.rect = CRect(x, y, x + w, y + h);
}

CRect MenuPopup::panelRect(std::size_t level) const {
    return level < panels_.size() ? panels_[level].rect : CRect();
}

COptionMenu* MenuPopup::panelMenu(std::size_t level) const {
    return level < panels_.size() ? panels_[level].menu.get() : nullptr;
}

// Gives -1 both for a level that is not open and for a panel with nothing highlighted.
int32_t MenuPopup::highlighted(std::size_t level) const {
    return level < panels_.size() ? panels_[level].hovered : -1;
}

// Gives the entry's place after scrolling, or an empty rect unless the whole entry lies within the
// panel. hit() relies on this, so a row cut off by the panel's edge takes no clicks.
CRect MenuPopup::entryRect(std::size_t level, int32_t index) const {
    if (level >= panels_.size() || index < 0 || index >= int32_t(panels_[level].cells.size()))
        return CRect();
    const Panel& p = panels_[level];
    CRect r = p.cells[std::size_t(index)].rect;
    r.offset(p.rect.left, p.rect.top - p.scroll);
    if (r.top < p.rect.top || r.bottom > p.rect.bottom)
        return CRect();
    return r;
}

// Searches from the deepest panel back to the root, so where panels overlap the one drawn on top
// wins. True with index -1 means the point is on a panel but on no entry, such as its padding;
// false means it is outside them all, and level and index are left as they were.
bool MenuPopup::hit(const CPoint& where, std::size_t& level, int32_t& index) const {
    for (std::size_t l = panels_.size(); l-- > 0;) {
        const Panel& p = panels_[l];
        if (!p.rect.pointInside(where))
            continue;
        level = l;
        index = -1;
        for (int32_t i = 0; i < int32_t(p.cells.size()); ++i)
            if (entryRect(l, i).pointInside(where))
                index = i;
        return true;
    }
    return false;
}

// --- state ---------------------------------------------------------------------------

bool MenuPopup::closeIfStale() {
    // A panel may refill a menu while its list is open (a host changes the parameter that
    // decides the entries): the list closes rather than offer what is gone.
    for (const Panel& p : panels_) {
        // One cell was laid out per entry, so a different count means the menu was refilled. After
        // true, close() has run and the popup may be destroyed, so callers return without touching
        // its members.
        if (int32_t(p.cells.size()) != p.menu->getNbEntries()) {
            close();
            return true;
        }
    }
    return false;
}

// Entries that open a submenu count too; disabled ones, separators, titles and missing entries do
// not.
bool MenuPopup::isActivatable(const COptionMenu* menu, int32_t index) const {
    const CMenuItem* item = menu->getEntry(index);
    return item && item->isEnabled() && !item->isSeparator() && !item->isTitle();
}

// An index that cannot be activated clears the highlight, so resting the pointer on a separator or
// a title lights nothing. A redraw is asked for only when the highlight changes.
void MenuPopup::setHighlight(std::size_t level, int32_t index) {
    if (level >= panels_.size())
        return;
    Panel& p = panels_[level];
    if (index >= 0 && !isActivatable(p.menu, index))
        index = -1;
    if (p.hovered != index) {
        p.hovered = index;
        if (index >= 0)
            scrollIntoView(p, index);
        invalid();
    }
}

// Scrolls by the least that shows the cell with a pad beside it. With 100 visible, a pad of 4 and
// no scroll, a cell from 110 to 130 needs 134, so the scroll becomes 34. The limits are 0 and the
// point where the content's end meets the panel's bottom.
void MenuPopup::scrollIntoView(Panel& p, int32_t index) {
    const CRect cell = p.cells[std::size_t(index)].rect;
    const CCoord visible = p.rect.getHeight();
    const CCoord pad = metrics_.pad;
    if (cell.top - pad < p.scroll)
        p.scroll = std::max(cell.top - pad, CCoord(0));
    else if (cell.bottom + pad > p.scroll + visible)
        p.scroll = std::min(cell.bottom + pad - visible, p.contentHeight - visible);
}

// level must be an open panel. Does nothing for an entry without a submenu or one that cannot be
// activated.
void MenuPopup::openSubmenu(std::size_t level, int32_t index, bool highlightFirst) {
    COptionMenu* sub = panels_[level].menu->getSubMenu(index);
    if (!sub || !isActivatable(panels_[level].menu, index))
        return;
    // A submenu that is already showing is kept, with its scroll and highlight, because each
    // pointer move over the parent entry calls this again.
    const bool alreadyOpen = panels_.size() > level + 1 && panels_[level + 1].menu.get() == sub;
    if (!alreadyOpen) {
        closeDeeperThan(level);
        Panel panel = layoutPanel(sub);
        placeSubmenu(panel, panels_[level], index);
        // Growing the vector may move the panels, so a Panel reference taken before this call must
        // not be used after it.
        panels_.push_back(std::move(panel));
    }
    if (highlightFirst) {
        // With no entry highlighted, the step of 1 starts at the top and finds the first entry
        // that can be activated.
        panels_[level + 1].hovered = -1;
        moveHighlight(level + 1, 1);
    }
    invalid();
}

// Keeps the given level and those below it in the stack, so passing level - 1 drops the panel at
// level itself.
void MenuPopup::closeDeeperThan(std::size_t level) {
    if (panels_.size() > level + 1) {
        panels_.resize(level + 1);
        invalid();
    }
}

// Steps to the next entry that can be activated and wraps at the ends: of 5 entries, 4 goes down
// to 0 and 0 goes up to 4. From no highlight it starts at the first or last entry, by direction.
// At most n tries are made, so a list of disabled entries ends with its highlight unchanged.
void MenuPopup::moveHighlight(std::size_t level, int step) {
    Panel& p = panels_[level];
    const int32_t n = int32_t(p.cells.size());
    if (n == 0)
        return;
    int32_t i = p.hovered;
    for (int32_t tries = 0; tries < n; ++tries) {
        i = (i < 0) ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (isActivatable(p.menu, i)) {
            setHighlight(level, i);
            return;
        }
    }
}

// Neighbours in a row lie p.rows indices apart: with 4 rows, entry 1 leads right to 5 and then 9.
// Entries that cannot be activated are passed over, and unlike moveHighlight() it does not wrap.
void MenuPopup::moveHighlightColumn(std::size_t level, int direction) {
    Panel& p = panels_[level];
    if (p.columns <= 1 || p.hovered < 0)
        return;
    const int32_t n = int32_t(p.cells.size());
    for (int32_t i = p.hovered + direction * p.rows; i >= 0 && i < n; i += direction * p.rows)
        if (isActivatable(p.menu, i)) {
            setHighlight(level, i);
            return;
        }
}

// Opens the submenu if the entry has one; otherwise closes the list and makes the choice.
void MenuPopup::activate(std::size_t level, int32_t index) {
    if (level >= panels_.size() || !isActivatable(panels_[level].menu, index))
        return;
    SharedPointer<COptionMenu> menu = panels_[level].menu;
    if (menu->getSubMenu(index)) {
        openSubmenu(level, index, true);
        return;
    }
    // Both menus are held before close(), which may destroy this popup along with menu_ and
    // panels_. Closing comes first, so whatever the choice sets off finds no open list.
    SharedPointer<COptionMenu> root = menu_;
    close();
    root->choose(menu, index);
}

// --- mouse ---------------------------------------------------------------------------

CMouseEventResult MenuPopup::onMouseMoved(CFrame*, const CPoint& where, const CButtonState&) {
    if (!open_)
        return kMouseEventNotHandled;
    if (closeIfStale())
        return kMouseEventHandled;
    // Once armed it stays armed, even if the pointer comes back to where it started.
    if (std::abs(where.x - openedAt_.x) > kDragThreshold || std::abs(where.y - openedAt_.y) > kDragThreshold)
        dragArmed_ = true;
    std::size_t level = 0;
    int32_t index = -1;
    // Off all panels nothing changes, so a submenu survives the pointer straying outside. On a
    // panel's padding only that panel's highlight goes; on an entry without a submenu the deeper
    // panels close as well.
    if (hit(where, level, index)) {
        setHighlight(level, index);
        if (index >= 0 && panels_[level].menu->getSubMenu(index))
            openSubmenu(level, index, false);
        else if (index >= 0)
            closeDeeperThan(level);
    }
    return kMouseEventHandled;
}

CMouseEventResult MenuPopup::onMouseDown(CFrame*, const CPoint& where, const CButtonState& buttons) {
    if (!open_)
        return kMouseEventNotHandled;
    if (closeIfStale())
        return kMouseEventHandled;
    std::size_t level = 0;
    int32_t index = -1;
    // A press outside closes the list and still counts as handled, so it is not passed on as a
    // click to what lies there.
    if (!hit(where, level, index)) {
        close();
        return kMouseEventHandled;
    }
    // Kept for onMouseUp(), which chooses only if the release falls on this same entry.
    pressedLevel_ = int32_t(level);
    pressedIndex_ = index;
    if (index >= 0 && buttons.isLeftButton() && panels_[level].menu->getSubMenu(index))
        openSubmenu(level, index, false);
    return kMouseEventHandled;
}

CMouseEventResult MenuPopup::onMouseUp(CFrame*, const CPoint& where, const CButtonState&) {
    if (!open_)
        return kMouseEventNotHandled;
    if (closeIfStale())
        return kMouseEventHandled;
    std::size_t level = 0;
    int32_t index = -1;
    // The press is used up here whatever the outcome, so a later release without a press of its
    // own cannot pass for a click.
    const int32_t pressedLevel = pressedLevel_;
    const int32_t pressedIndex = pressedIndex_;
    pressedLevel_ = pressedIndex_ = -1;
    if (hit(where, level, index) && index >= 0 && !panels_[level].menu->getSubMenu(index)) {
        // A click on the entry, or the press that opened the list dragged onto it.
        const bool clicked = pressedIndex == index && pressedLevel == int32_t(level);
        // A level below 0 means no press reached the open list, so the button went down before it
        // opened; then the pointer must have moved past the threshold, or the click that opened
        // the list would choose what appeared under it. Pressing on entry 2 and letting go on
        // entry 3 chooses nothing.
        if (clicked || (pressedLevel < 0 && dragArmed_))
            activate(level, index);
    }
    return kMouseEventHandled;
}

bool MenuPopup::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                        const CButtonState&) {
    if (axis != kMouseWheelAxisY || closeIfStale())
        return true;
    for (std::size_t l = panels_.size(); l-- > 0;) {
        Panel& p = panels_[l];
        if (!p.rect.pointInside(where))
            continue;
        const CCoord maxScroll = std::max(p.contentHeight - p.rect.getHeight(), CCoord(0));
        // A positive distance scrolls towards the top. One step of 1 with rows 20 high moves 60,
        // held between 0 and the last full view; a list that fits has a maxScroll of 0 and stays
        // put.
        const CCoord next = std::clamp(p.scroll - distance * kWheelRows * metrics_.row, CCoord(0),
                                       maxScroll);
        if (next != p.scroll) {
            p.scroll = next;
            // The entry a submenu hangs on has moved, so the submenu would no longer line up with
            // it.
            closeDeeperThan(l);
            invalid();
        }
        break;
    }
    return true; // the list is modal: the wheel moves nothing beneath it
}

// --- keys ----------------------------------------------------------------------------

int32_t MenuPopup::onKeyDown(const VstKeyCode& key, CFrame*) {
    // Returns -1 to leave the key to others and 1 once it is taken. Keys act on the deepest open
    // panel.
    if (!open_ || panels_.empty())
        return -1;
    // Escape, Return or a stale menu can close the list during this call, so the popup is held
    // until it returns.
    SharedPointer<MenuPopup> keep(this);
    if (closeIfStale())
        return 1;
    const std::size_t level = panels_.size() - 1;
    // This reference points into panels_; the branches that add or drop panels return without
    // using it again.
    Panel& p = panels_[level];
    switch (key.virt) {
        case VKEY_DOWN:
            moveHighlight(level, 1);
            return 1;
        case VKEY_UP:
            moveHighlight(level, -1);
            return 1;
        case VKEY_HOME:
        case VKEY_PAGEUP:
            // Clearing the highlight first makes moveHighlight() search from the top, and for End
            // from the bottom. The page keys do the same as Home and End.
            p.hovered = -1;
            moveHighlight(level, 1);
            return 1;
        case VKEY_END:
        case VKEY_PAGEDOWN:
            p.hovered = -1;
            moveHighlight(level, -1);
            return 1;
        case VKEY_RIGHT:
            if (p.hovered >= 0 && p.menu->getSubMenu(p.hovered))
                openSubmenu(level, p.hovered, true);
            else
                moveHighlightColumn(level, 1);
            return 1;
        case VKEY_LEFT:
            // Beyond the first column Left goes one column back; within it, Left closes the
            // submenu. With 4 rows, entry 5 leads to 1, while entry 2 closes the panel. The root
            // list stays open.
            if (p.columns > 1 && p.hovered >= p.rows)
                moveHighlightColumn(level, -1);
            else if (level > 0)
                closeDeeperThan(level - 1);
            return 1;
        case VKEY_RETURN:
        case VKEY_ENTER:
        case VKEY_SPACE:
            if (p.hovered >= 0)
                activate(level, p.hovered);
            return 1;
        case VKEY_ESCAPE:
            if (level > 0)
                closeDeeperThan(level - 1);
            else
                close();
            return 1;
        default:
            break;
    }
    // A letter jumps to the next entry whose title starts with it.
    if (key.character > 0 && key.character < 128 && std::isalnum(key.character)) {
        const int32_t n = int32_t(p.cells.size());
        for (int32_t step = 1; step <= n; ++step) {
            // The search starts after the highlighted entry and wraps, reaching that entry itself
            // last, so repeating a letter cycles through its matches. With 6 entries and 4
            // highlighted it tries 5, then 0; with none highlighted it starts at 0.
            const int32_t i = ((p.hovered < 0 ? -1 : p.hovered) + step + n) % n;
            const std::string& title = p.menu->getEntry(i)->getTitle();
            if (isActivatable(p.menu, i) && !title.empty() &&
                std::tolower(static_cast<unsigned char>(title[0])) == std::tolower(key.character)) {
                setHighlight(level, i);
                break;
            }
        }
    }
    return 1; // while the list is open every key is its own
}

// Releases are taken too while the list is open, so other views do not see half a key stroke.
int32_t MenuPopup::onKeyUp(const VstKeyCode&, CFrame*) { return open_ ? 1 : -1; }

// --- drawing -------------------------------------------------------------------------

void MenuPopup::draw(CDrawContext* context) {
    if (!windows_) {
        // Root first, so a submenu covers its parent where they overlap, in keeping with the order
        // hit() searches.
        for (const Panel& p : panels_) {
            drawShadow(context, p.rect);
            drawPanel(context, p);
        }
    }
    setDirty(false);
}

// Paints a single level without a shadow; a level that has since closed paints nothing.
void MenuPopup::drawPanelAt(CDrawContext* context, std::size_t level) {
    if (level < panels_.size())
        drawPanel(context, panels_[level]);
}

// Repaints where the list really shows: in its own windows while it is open there, otherwise
// through the view in the frame.
void MenuPopup::invalid() {
    if (windows_ && open_)
        windows_->update();
    else
        CView::invalid();
}

void MenuPopup::drawShadow(CDrawContext* context, const CRect& rect) {
    // A soft shadow below and right of a panel lifts it off the editor; windows of their
    // own have none (the window manager's business).
    context->saveGlobalState();
    context->setDrawMode(kAliasing);
    // Stacked translucent copies make the fade. With a shadow of 3, copies offset by 3, 2 and 1
    // each have an alpha of 30; all three overlap next to the panel and only one reaches the outer
    // edge.
    for (CCoord d = metrics_.shadow; d > 0; --d) {
        context->setFillColor(CColor(0, 0, 0, uint8_t(90 / metrics_.shadow)));
        CRect r = rect;
        r.offset(d, d);
        context->drawRect(r, kDrawFilled);
    }
    context->restoreGlobalState();
}

void MenuPopup::drawPanel(CDrawContext* context, const Panel& p) {
    const MenuLook& look = look_;
    const Metrics& m = metrics_;
    const double z = look.zoom;
    context->saveGlobalState();
    // Rows partly scrolled out are still drawn, and the clip cuts them at the panel's edge.
    context->setClipRect(p.rect);
    context->setDrawMode(kAliasing);
    context->setFillColor(look.panel);
    context->drawRect(p.rect, kDrawFilled);
    context->setFont(font_.get());
    context->setLineWidth(1);
    // Dividers between the columns of a multi-column list.
    context->setFrameColor(look.separator);
    for (int32_t c = 1; c < p.columns; ++c) {
        // With more than one column p.rows equals the entries per column, so c * p.rows is the
        // first entry of column c and exists for each column counted.
        const CCoord x = p.rect.left + p.cells[std::size_t(c * p.rows)].rect.left;
        context->drawLine({x, p.rect.top + m.pad}, {x, p.rect.bottom - m.pad});
    }
    for (int32_t i = 0; i < int32_t(p.cells.size()); ++i) {
        CRect r = p.cells[std::size_t(i)].rect;
        r.offset(p.rect.left, p.rect.top - p.scroll);
        if (r.bottom <= p.rect.top || r.top >= p.rect.bottom)
            continue;
        const CMenuItem* item = p.menu->getEntry(i);
        if (!item)
            break; // entries removed under the open list; it closes on the next event
        if (item->isSeparator()) {
            const CCoord y = std::floor(r.top + r.getHeight() / 2);
            context->setFillColor(look.separator);
            // The line is 1 thick at zoom 1 and 1.5 and 2 at zoom 2, so it stays on whole pixels.
            context->drawRect(CRect(r.left + m.pad * 2, y, r.right - m.pad * 2, y + std::max(1.0, std::floor(z))),
                              kDrawFilled);
            continue;
        }
        const bool lit = i == p.hovered;
        if (lit) {
            context->setFillColor(look.highlight);
            context->drawRect(CRect(r).inset(std::round(z), 0), kDrawFilled);
        }
        const bool dim = !item->isEnabled() || item->isTitle();
        // The highlight's colour wins over the dim one, which keeps the text readable on the
        // accent bar.
        const CColor color = lit ? look.highlightText : dim ? look.dimText : look.text;
        context->setFontColor(color);
        context->drawString(item->getTitle(),
                            CRect(r.left + m.check, r.top, r.right - m.right + 2 * z, r.bottom), kLeftText);
        const CCoord midY = r.top + r.getHeight() / 2;
        // The slanted strokes of marks and arrows need smoothing; plain aliasing is set again at
        // the end of each row for the next row's bar or separator.
        context->setDrawMode(kAntiAliasing | kNonIntegralMode);
        if (item->isChecked()) {
            // The mark is 9 wide at zoom 1, so starting 4.5 left of the middle centres it: from
            // 5.5 to 14.5 in a check column of 20.
            const CCoord x = r.left + m.check / 2 - 4.5 * z;
            context->setFrameColor(lit ? look.highlightText : dim ? look.dimText : look.check);
            context->setLineWidth(1.6 * z);
            context->drawPolyline({{x, midY}, {x + 3 * z, midY + 3 * z}, {x + 9 * z, midY - 4 * z}});
            context->setLineWidth(1);
        }
        if (item->hasSubmenu()) {
            const CCoord a = 3.5 * z;
            const CCoord x = r.right - m.arrow / 2 - a / 2;
            context->setFillColor(color);
            context->drawPolygon({{x, midY - a}, {x + a, midY}, {x, midY + a}}, kDrawFilled);
        }
        context->setDrawMode(kAliasing);
    }
    // Marks where a scrolled list goes on, on a band of the panel's colour.
    const CCoord band = m.pad + 4 * z;
    const CCoord cx = std::round(p.rect.left + p.rect.getWidth() / 2);
    const CCoord a = 4 * z;
    if (p.scroll > 0) {
        context->setFillColor(look.panel);
        context->drawRect(CRect(p.rect.left, p.rect.top, p.rect.right, p.rect.top + band), kDrawFilled);
        context->setDrawMode(kAntiAliasing | kNonIntegralMode);
        context->setFillColor(look.text);
        context->drawPolygon({{cx - a, p.rect.top + band - 1}, {cx + a, p.rect.top + band - 1}, {cx, p.rect.top + 2}},
                             kDrawFilled);
        context->setDrawMode(kAliasing);
    }
    if (p.scroll + p.rect.getHeight() < p.contentHeight) {
        context->setFillColor(look.panel);
        context->drawRect(CRect(p.rect.left, p.rect.bottom - band, p.rect.right, p.rect.bottom), kDrawFilled);
        context->setDrawMode(kAntiAliasing | kNonIntegralMode);
        context->setFillColor(look.text);
        context->drawPolygon(
            {{cx - a, p.rect.bottom - band + 1}, {cx + a, p.rect.bottom - band + 1}, {cx, p.rect.bottom - 2}},
            kDrawFilled);
        context->setDrawMode(kAliasing);
    }
    // The outline comes last, since the bands above are filled right up to the panel's edges and
    // would paint over it.
    context->setFrameColor(look.edge);
    context->setLineWidth(1);
    context->drawRect(p.rect, kDrawStroked);
    context->restoreGlobalState();
}

} // namespace vstgui
