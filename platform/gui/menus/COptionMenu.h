#pragma once

#include "platform/gui/menus/CMenuItem.h"
#include "platform/gui/text/CParamDisplay.h"

#include <string>
#include <vector>

namespace orvik {
class Mutex;
}

namespace vstgui {

class CFrame;
class MenuPopup;

// Style bits of option menus, beside those of the text views (CParamDisplay.h). The
// values are part of the editor's contract. Bit 512 carries no meaning in the toolkit:
// panels set and read it for their own use.
inline constexpr int32_t kPopupStyle = 1 << 10;         // the list opens below the control instead of over it
inline constexpr int32_t kCheckStyle = 1 << 11;         // after each choice (and set current) only that entry is checked
inline constexpr int32_t kMultipleCheckStyle = 1 << 12; // choosing (or setting current) flips the entry's check mark

// A control that opens a list of entries and reports the one chosen. Entries may be
// separators (title "-"), section titles, disabled, checked, or open submenus (to any
// depth). The control shows the current entry's title (unless kNoTextStyle) or just its
// background bitmap.
//
// Flat position: a running number over the entries counting each top-level entry without
// submenu (separators included) and each entry of each first-level submenu (separators
// included), in order; an entry that holds a submenu takes no position itself.
//
// A click opens the list (popup); the choice arrives later: the chosen entry's menu and
// index are kept (getLastItemMenu, getLastResult), the control's value becomes the
// chosen entry's flat position and the listener gets valueChanged() inside one gesture.
// Dependents get kMsgBeforePopup just before the list opens (they may still change the
// entries then). The list is drawn by the toolkit inside the frame, or in a window of its
// own above the host's when it needs more room than the editor has.
class COptionMenu : public CParamDisplay {
public:
    static IdStringPtr kMsgBeforePopup;

    // A menu not meant to be shown by itself (a submenu).
    COptionMenu();
    COptionMenu(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, int32_t style = 0);
    COptionMenu(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                CBitmap* background = nullptr, CBitmap* bgWhenClick = nullptr, int32_t style = 0);
    ~COptionMenu() override;
    CView* newCopy() const override { return new COptionMenu(*this); }

    // --- entries ---------------------------------------------------------------------
    // Takes over the item's reference; index -1 (or beyond the end) appends. Returns the
    // item, or null (and releases it) when it is null.
    CMenuItem* addEntry(CMenuItem* item, int32_t index = -1);
    // Title "-" adds a separator.
    CMenuItem* addEntry(const std::string& title, int32_t index = -1, int32_t itemFlags = CMenuItem::kNoFlags);
    // The entry holds one reference to the submenu (the caller may then forget its own).
    // Refused (null) when the submenu is this menu or holds it.
    CMenuItem* addEntry(COptionMenu* submenu, const std::string& title);
    CMenuItem* addSeparator(int32_t index = -1);
    bool removeEntry(int32_t index);
    bool removeAllEntry();
    int32_t getNbEntries() const { return int32_t(items_.size()); }
    CMenuItem* getEntry(int32_t index) const;
    COptionMenu* getSubMenu(int32_t index) const;
    bool hasSubmenus() const;
    // Entries that a user can choose or see, in the numbering the panels use: no
    // separators, no submenu titles, first-level submenu entries included.
    int32_t getNbRealEntries() const;

    // --- current entry and check marks -----------------------------------------------
    // With countSeparator the index is a top-level entry number counting separators; it
    // must name an entry that is no separator. Without, it counts only real entries and
    // is turned into a flat position (beyond the last entry of a menu without submenus it
    // selects the last entry). Then with kCheckStyle the entry alone is checked and the
    // value becomes the current index; with kMultipleCheckStyle alone the entry's check
    // mark flips. The entry's title goes into title when given. False when the menu is empty or
    // the index names no entry.
    virtual bool setCurrent(int32_t index, bool countSeparator = true, std::string* title = nullptr);
    // The number the last setCurrent or choice made current; -1 before any.
    int32_t getCurrentIndex() const { return currentIndex_; }
    CMenuItem* getCurrent() const;
    // The entry at a flat position; null for none.
    CMenuItem* getEntryAtFlatPosition(int32_t position) const;
    // The flat position of an entry of this menu or of a first-level submenu; -1 for none.
    int32_t getFlatPosition(const CMenuItem* item) const;
    bool checkEntry(int32_t index, bool state);
    // Checks the entry at a flat position and unchecks every other one, top level and
    // first-level submenus alike. A submenu's own entry is checked together with its
    // first entry (it takes no position; its first entry's is compared).
    bool checkEntryAlone(int32_t flatPosition);
    bool isCheckEntry(int32_t index) const;

    // --- the last choice -------------------------------------------------------------
    // Index of the chosen entry within the menu that holds it; -1 before any choice.
    int32_t getLastResult() const { return lastResult_; }
    // The menu (this one or a submenu at any depth) that held the last chosen entry, and
    // the entry's index in it; null (and -1) before any choice.
    COptionMenu* getLastItemMenu(int32_t& idxInMenu) const;

    // --- popup -----------------------------------------------------------------------
    // Entries per column of the open list (a longer list gets more columns); 0 or less:
    // one column that scrolls when it is too long.
    void setNbItemsPerColumn(int32_t count) { itemsPerColumn_ = count; }
    int32_t getNbItemsPerColumn() const { return itemsPerColumn_; }
    // Opens the list at the control (below it with kPopupStyle). False when the menu is
    // not in an open frame, has no entries, or is open already.
    bool popup();
    // Opens the list with its top-left corner at a point of the frame (context menus);
    // the menu need not be a view of the frame.
    bool popup(CFrame* frame, const CPoint& frameLocation);
    bool isPopupOpen() const;
    // The open list (geometry for tests and the window targets); null when closed.
    MenuPopup* getPopup() const { return popup_.get(); }
    // Closes an open list without a choice.
    void closePopup();
    // What choosing an entry does; the open list calls it, and so may code.
    void choose(COptionMenu* menu, int32_t index);

    // The lock the panel that owns the menu holds while it replaces the entries; the menu
    // only keeps the reference.
    void setMenuLock(orvik::Mutex* lock) { menuLock_ = lock; }
    orvik::Mutex* getMenuLock() const { return menuLock_; }

    // Drawn instead of the background while the list is open.
    void setBackgroundWhenClick(CBitmap* bitmap) { bgWhenClick_ = bitmap; }
    CBitmap* getBackgroundWhenClick() const { return bgWhenClick_.get(); }

    void setValue(float value) override;
    std::string getDisplayText() const override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool removed(CView* parent) override;

protected:
    COptionMenu(const COptionMenu& other);

private:
    friend class MenuPopup;
    void updateMax();
    bool wouldContain(const COptionMenu* menu) const;
    bool openPopup(CFrame* frame, const CRect& anchor, bool below);
    void popupClosed();

    std::vector<SharedPointer<CMenuItem>> items_;
    int32_t currentIndex_ = -1;
    SharedPointer<CMenuItem> currentItem_;
    int32_t lastResult_ = -1;
    // The menu of the last choice: this one (no reference, it would keep itself alive) or
    // a submenu, held so that it outlives its removal from the entries.
    bool lastInSelf_ = false;
    SharedPointer<COptionMenu> lastSubmenu_;
    int32_t itemsPerColumn_ = -1;
    orvik::Mutex* menuLock_ = nullptr;
    SharedPointer<CBitmap> bgWhenClick_;
    SharedPointer<MenuPopup> popup_;
};

} // namespace vstgui
