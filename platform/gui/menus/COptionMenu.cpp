/*
 * Keeps a list of entries, opens it as a popup and turns a choice into the control's value. Plain
 * indices address top-level entries, while the value of a choice is a flat position, numbered by
 * forEachFlat for lookup, range and setCurrent alike. Opening goes through openPopup, which
 * notifies dependents before it builds the MenuPopup; a choice comes back through choose, which
 * records it before telling the listener. Adding or removing entries refreshes the maximum through
 * updateMax, and popup_ doubles as the open state.
 */
#include "platform/gui/menus/COptionMenu.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/menus/MenuPopup.h"

#include <algorithm>

namespace vstgui {

IdStringPtr COptionMenu::kMsgBeforePopup = "kMsgBeforePopup";

COptionMenu::COptionMenu() : COptionMenu(CRect(), nullptr, -1) {}

COptionMenu::COptionMenu(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                         CBitmap* bgWhenClick, int32_t style)
    : COptionMenu(size, listener, tag, -1, background, bgWhenClick, style) {}

COptionMenu::COptionMenu(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                         CBitmap* background, CBitmap* bgWhenClick, int32_t style)
    : CParamDisplay(size, background, style), bgWhenClick_(bgWhenClick) {
    setListener(listener);
    setTag(tag);
    setParameterIndex(parameterIndex);
    setWantsFocus(true);
    setMin(0);
    setMax(0);
    setDefaultValue(0);
}

// The copy shares the item objects, so a check mark or title changed through one menu shows in the
// other, while adding or removing entries affects one alone. The last choice and an open list are
// not copied.
COptionMenu::COptionMenu(const COptionMenu& o)
    : CParamDisplay(o), items_(o.items_), currentIndex_(o.currentIndex_), currentItem_(o.currentItem_),
      itemsPerColumn_(o.itemsPerColumn_), menuLock_(o.menuLock_), bgWhenClick_(o.bgWhenClick_) {}

COptionMenu::~COptionMenu() {
    if (popup_)
        popup_->close();
}

// --- entries -------------------------------------------------------------------------

CMenuItem* COptionMenu::addEntry(CMenuItem* item, int32_t index) {
    if (!item)
        return nullptr;
    // Ownership is taken before the loop check, so a refused item is released on return instead of
    // leaking.
    SharedPointer<CMenuItem> held = owned(item);
    if (item->getSubmenu() && wouldContain(item->getSubmenu()))
        return nullptr; // a menu inside itself would never end
    if (index < 0 || index >= getNbEntries())
        items_.push_back(held);
    else
        items_.insert(items_.begin() + index, held);
    updateMax();
    setDirty();
    return item;
}

CMenuItem* COptionMenu::addEntry(const std::string& title, int32_t index, int32_t itemFlags) {
    if (title == "-")
        return addSeparator(index);
    return addEntry(new CMenuItem(title, itemFlags), index);
}

CMenuItem* COptionMenu::addEntry(COptionMenu* submenu, const std::string& title) {
    if (!submenu || wouldContain(submenu))
        return nullptr;
    return addEntry(new CMenuItem(title, submenu));
}

CMenuItem* COptionMenu::addSeparator(int32_t index) {
    return addEntry(new CMenuItem("-", CMenuItem::kSeparator), index);
}

bool COptionMenu::wouldContain(const COptionMenu* menu) const {
    // Adding `menu` to this one loops when menu is this one or holds it at any depth.
    if (menu == this)
        return true;
    // The walk goes down through the candidate, not through this menu, and asks at each depth
    // whether it meets this one.
    for (int32_t i = 0; i < menu->getNbEntries(); ++i)
        if (COptionMenu* sub = menu->getSubMenu(i); sub && wouldContain(sub))
            return true;
    return false;
}

bool COptionMenu::removeEntry(int32_t index) {
    if (index < 0 || index >= getNbEntries())
        return false;
    // A removed entry must not stay current, or the control would go on showing its title. The
    // test has to come before the erase shifts the entries.
    if (items_[std::size_t(index)] == currentItem_) {
        currentItem_.reset();
        currentIndex_ = -1;
    }
    items_.erase(items_.begin() + index);
    updateMax();
    setDirty();
    return true;
}

bool COptionMenu::removeAllEntry() {
    items_.clear();
    currentItem_.reset();
    currentIndex_ = -1;
    updateMax();
    setDirty();
    return true;
}

CMenuItem* COptionMenu::getEntry(int32_t index) const {
    return index >= 0 && index < getNbEntries() ? items_[std::size_t(index)].get() : nullptr;
}

COptionMenu* COptionMenu::getSubMenu(int32_t index) const {
    CMenuItem* item = getEntry(index);
    return item ? item->getSubmenu() : nullptr;
}

bool COptionMenu::hasSubmenus() const {
    return std::any_of(items_.begin(), items_.end(), [](const auto& i) { return i->hasSubmenu(); });
}

int32_t COptionMenu::getNbRealEntries() const {
    int32_t n = 0;
    for (const auto& item : items_) {
        // An entry with a submenu counts as the submenu's contents, one level deep. A, a separator
        // and a submenu of X, separator, Y give 1 + 2 = 3.
        if (COptionMenu* sub = item->getSubmenu()) {
            for (const auto& subItem : sub->items_)
                n += subItem->isSeparator() ? 0 : 1;
        } else if (!item->isSeparator()) {
            ++n;
        }
    }
    return n;
}

// --- flat positions ------------------------------------------------------------------

namespace {

// Calls f(item, position) for every entry that takes a flat position, in order, until f
// answers false.
template <class F>
void forEachFlat(const std::vector<SharedPointer<CMenuItem>>& items, F&& f) {
    // With the entries A, a submenu of X and Y, and B, the positions are A 0, X 1, Y 2 and B 3.
    // Only the first level is unfolded: if X held a submenu itself, X would still take position 1
    // and its contents none.
    int32_t position = 0;
    for (const auto& item : items) {
        if (COptionMenu* sub = item->getSubmenu()) {
            for (int32_t i = 0; i < sub->getNbEntries(); ++i)
                if (!f(sub->getEntry(i), position++))
                    return;
        } else if (!f(item.get(), position++)) {
            return;
        }
    }
}

} // namespace

CMenuItem* COptionMenu::getEntryAtFlatPosition(int32_t position) const {
    CMenuItem* found = nullptr;
    forEachFlat(items_, [&](CMenuItem* item, int32_t p) {
        if (p == position)
            found = item;
        return p < position;
    });
    return found;
}

int32_t COptionMenu::getFlatPosition(const CMenuItem* target) const {
    int32_t found = -1;
    forEachFlat(items_, [&](CMenuItem* item, int32_t p) {
        if (item == target)
            found = p;
        return found < 0;
    });
    return found;
}

void COptionMenu::updateMax() {
    int32_t positions = 0;
    forEachFlat(items_, [&](CMenuItem*, int32_t) {
        ++positions;
        return true;
    });
    // Top-level indices must fit the range too, since setCurrent can make one current. A and a
    // submenu of four entries give a maximum of 4; two entries with empty submenus take no
    // position, yet the maximum is 1. The floor of 1 gives an empty menu 0 rather than -1.
    setMax(float(std::max({positions, getNbEntries(), 1}) - 1));
}

bool COptionMenu::checkEntry(int32_t index, bool state) {
    CMenuItem* item = getEntry(index);
    if (!item || item->isSeparator())
        return false;
    item->setChecked(state);
    setDirty();
    return true;
}

bool COptionMenu::checkEntryAlone(int32_t p) {
    // The counter i follows the flat numbering by hand because submenu entries need marking as
    // well. For A, a submenu of X and Y, and B, p = 1 checks the submenu's entry and X and
    // unchecks A, Y and B. Separators advance i but are never marked, and p = -1 clears the marks.
    int32_t i = 0;
    for (const auto& item : items_) {
        if (item->isSeparator()) {
            ++i;
        } else if (COptionMenu* sub = item->getSubmenu()) {
            // The submenu's own entry shares the position of its first entry.
            item->setChecked(i == p);
            for (int32_t k = 0; k < sub->getNbEntries(); ++k, ++i) {
                CMenuItem* subItem = sub->getEntry(k);
                if (!subItem->isSeparator())
                    subItem->setChecked(i == p);
            }
        } else {
            item->setChecked(i == p);
            ++i;
        }
    }
    setDirty();
    return true;
}

bool COptionMenu::isCheckEntry(int32_t index) const {
    CMenuItem* item = getEntry(index);
    return item && item->isChecked();
}

bool COptionMenu::setCurrent(int32_t index, bool countSeparator, std::string* title) {
    if (items_.empty())
        return false;
    CMenuItem* found = nullptr;
    int32_t t = index;
    if (countSeparator) {
        found = getEntry(index);
        if (!found || found->isSeparator())
            return false;
    } else {
        // Separators before the target move it on by one: the number counts real entries,
        // the result is a flat position.
        forEachFlat(items_, [&](CMenuItem* item, int32_t position) {
            // For A, separator, B and index 1, the separator at position 1 raises t to 2, and B at
            // position 2 then matches. A separator standing exactly at t also moves it on, so the
            // search cannot stop on one.
            if (position > t)
                return false;
            if (item->isSeparator())
                ++t;
            else if (position == t)
                found = item;
            return true;
        });
        // A number past the end falls back to the last entry: index 5 in A, separator, B ends as t
        // = 2, which is B. This can land on a trailing separator, which is why the steps below
        // test for one again.
        if (t >= getNbEntries() && !hasSubmenus()) {
            t = getNbEntries() - 1;
            found = getEntry(t);
        }
    }
    currentIndex_ = t;
    currentItem_ = found;
    if (getStyle() & kCheckStyle) {
        checkEntryAlone(currentIndex_);
        CParamDisplay::setValue(float(currentIndex_));
    }
    // Flipping after marking it alone would leave nothing checked: the check style wins.
    if ((getStyle() & kMultipleCheckStyle) && !(getStyle() & kCheckStyle) && found && !found->isSeparator())
        found->setChecked(!found->isChecked());
    if (title && found && !found->isSeparator())
        *title = found->getTitle();
    setDirty();
    return true;
}

CMenuItem* COptionMenu::getCurrent() const { return currentItem_.get(); }

COptionMenu* COptionMenu::getLastItemMenu(int32_t& idxInMenu) const {
    COptionMenu* menu = lastInSelf_ ? const_cast<COptionMenu*>(this) : lastSubmenu_.get();
    idxInMenu = menu ? lastResult_ : -1;
    return menu;
}

// --- choosing ------------------------------------------------------------------------

void COptionMenu::choose(COptionMenu* menu, int32_t index) {
    if (!menu)
        return;
    // Both menus are held because the listener calls below may drop the last outside reference to
    // either of them.
    SharedPointer<COptionMenu> keepThis(this);
    SharedPointer<COptionMenu> keepMenu(menu);
    CMenuItem* item = menu->getEntry(index);
    if (!item || !item->isSelectable())
        return;
    if (menu->getStyle() & kMultipleCheckStyle)
        item->setChecked(!item->isChecked());
    // The choice is recorded before the gesture starts, so a listener that asks for the last
    // result or the current entry from within valueChanged already sees the new one.
    lastResult_ = index;
    lastInSelf_ = menu == this;
    lastSubmenu_ = lastInSelf_ ? nullptr : menu;
    if (menu != this) {
        menu->currentIndex_ = index;
        menu->currentItem_ = item;
        menu->lastResult_ = index;
        menu->lastInSelf_ = true;
    }
    // An entry deeper than a first-level submenu has no flat position and gives -1. The value and
    // the current entry then stay as they were, but the listener is still told and finds the
    // choice through getLastItemMenu.
    const int32_t flat = getFlatPosition(item);
    if (flat >= 0) {
        currentIndex_ = flat;
        currentItem_ = item;
        if (getStyle() & kCheckStyle)
            checkEntryAlone(flat);
    }
    beginEdit();
    if (flat >= 0)
        setValue(float(flat));
    valueChanged();
    endEdit();
    invalid();
}

// --- popup ---------------------------------------------------------------------------

bool COptionMenu::popup() {
    CFrame* frame = getFrame();
    if (!frame || !isAttached())
        return false;
    CRect anchor = getViewSize();
    localToFrame(anchor);
    return openPopup(frame, anchor, (getStyle() & kPopupStyle) != 0);
}

bool COptionMenu::popup(CFrame* frame, const CPoint& frameLocation) {
    return frame && openPopup(frame, CRect(frameLocation, CPoint()), false);
}

bool COptionMenu::openPopup(CFrame* frame, const CRect& anchor, bool below) {
    if (popup_ || !frame->isOpen())
        return false;
    SharedPointer<COptionMenu> keep(this);
    // Dependents may still fill the entries now.
    changed(kMsgBeforePopup);
    // Both conditions are tested after the notification because a dependent may have emptied the
    // menu or opened the list itself in the meantime.
    if (items_.empty() || popup_)
        return false;
    popup_ = owned(new MenuPopup(this, frame, anchor, below));
    if (!popup_->open()) {
        popup_.reset();
        return false;
    }
    invalid();
    return true;
}

bool COptionMenu::isPopupOpen() const { return popup_ != nullptr; }

void COptionMenu::closePopup() {
    if (popup_)
        popup_->close();
}

void COptionMenu::popupClosed() {
    popup_.reset();
    // A menu opened at a frame location need not be a view of the frame, so there may be nothing
    // to repaint.
    if (isAttached())
        invalid();
}

// --- the control ---------------------------------------------------------------------

void COptionMenu::setValue(float value) {
    // A submenu that gained or lost entries does not notify its parent, so the maximum is
    // recounted here before the base class handles the value.
    updateMax();
    CParamDisplay::setValue(value);
}

std::string COptionMenu::getDisplayText() const {
    CMenuItem* item = getCurrent();
    return item && !item->isSeparator() ? item->getTitle() : std::string();
}

void COptionMenu::draw(CDrawContext* context) {
    const int32_t style = getStyle();
    if (style & kNoDrawStyle) {
        setDirty(false);
        return;
    }
    CBitmap* whenOpen = popup_ ? bgWhenClick_.get() : nullptr;
    context->saveGlobalState();
    if (whenOpen) {
        whenOpen->draw(context, getViewSize(), getBackOffset());
    } else {
        drawBack(context);
        drawFrame(context);
    }
    if (!(style & kNoTextStyle)) {
        CRect textRect = getTextRect();
        if (!getBackground() && !whenOpen) {
            // Without a picture nothing else tells that a list opens here: a small chevron
            // at the right, kept clear of the text.
            const CRect r = getViewSize();
            const CCoord h = r.getHeight();
            // At a height of 20 the half width is 3, the mark is centred 10 from the right edge,
            // and the text ends at least 16 before that edge. It is drawn only when the control is
            // wider than 60, so that narrow controls keep their room for text.
            const CCoord a = std::max(CCoord(2.5), std::round(h * 0.16));
            if (r.getWidth() > 3 * h) {
                const CCoord cx = std::round(r.right - h / 2);
                const CCoord cy = std::round(r.top + h / 2);
                context->setDrawMode(kAntiAliasing | kNonIntegralMode);
                context->setFrameColor(getFontColor());
                context->setLineWidth(std::max(CCoord(1.2), a / 3));
                context->drawPolyline({{cx - a, cy - a / 2}, {cx, cy + a / 2}, {cx + a, cy - a / 2}});
                textRect.right = std::max(textRect.left, std::min(textRect.right, r.right - h * 0.8));
            }
        }
        drawStyledText(context, getDisplayText(), textRect);
    }
    context->restoreGlobalState();
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    popup();
    // The open list takes the rest of the gesture as the frame's mouse observer.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t COptionMenu::onKeyDown(VstKeyCode& key) {
    // The key counts as used only if the list really opened; with an empty menu it is passed on.
    if (key.virt == VKEY_RETURN || key.virt == VKEY_ENTER || key.virt == VKEY_SPACE || key.virt == VKEY_DOWN)
        return popup() ? 1 : -1;
    return -1;
}

bool COptionMenu::removed(CView* parent) {
    // The list goes before the base class handles the removal, so it does not stay open for a
    // control that has left its parent.
    closePopup();
    return CParamDisplay::removed(parent);
}

} // namespace vstgui
