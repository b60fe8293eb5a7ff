/*
 * Keeps an ordered list of child views, last on top, and passes drawing, mouse events and tree
 * changes on to them. Incoming points and rectangles are in the parent's coordinates and are
 * shifted into the children's before they go down; redraw requests are shifted back on the way up.
 * Drawing runs from bottom to top, mouse dispatch from top to bottom. A child that handles a press
 * is remembered in mouseDownView_ and gets the moves and the release until it is cleared. Loops
 * that call into children walk a snapshot, since handlers may change the list.
 */
#include "platform/gui/CViewContainer.h"

#include "platform/gui/CControl.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/IControlListener.h"

#include <algorithm>

namespace vstgui {

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

// Children are copied in z-order. One whose newCopy() returns null is left out, so the copy can
// have fewer children.
CViewContainer::CViewContainer(const CViewContainer& o)
    : CView(o), backgroundColor_(o.backgroundColor_), backgroundOffset_(o.backgroundOffset_) {
    for (CView* child : o.children_)
        if (CView* copy = child->newCopy())
            addView(copy);
}

CViewContainer::~CViewContainer() {
    // Normally emptied in beforeDelete(); a container destroyed without its last
    // forget() still gives its children up.
    for (CView* child : children_) {
        // Others may still hold a reference to the child, so its pointer to this container is
        // cleared before the container's reference goes.
        child->parent_ = nullptr;
        child->forget();
    }
}

void CViewContainer::beforeDelete() { removeAll(true); }

CView* CViewContainer::newCopy() const { return new CViewContainer(*this); }

// The references keep the children alive during a walk, and changes to children_ do not disturb
// the loop.
std::vector<SharedPointer<CView>> CViewContainer::snapshot() const {
    return std::vector<SharedPointer<CView>>(children_.begin(), children_.end());
}

bool CViewContainer::addView(CView* view) { return addView(view, static_cast<CView*>(nullptr)); }

// Inserts the view just below the given sibling; with null or an unknown sibling, find() returns
// the end and the view goes on top. On success the container takes over the caller's reference. A
// false return leaves it with the caller.
bool CViewContainer::addView(CView* view, CView* before) {
    if (!view || view->parent_ || view == this)
        return false;
    auto it = std::find(children_.begin(), children_.end(), before);
    children_.insert(it, view);
    view->parent_ = this;
    // In a container outside a frame this waits until attached() passes the call on to the
    // children.
    if (isAttached())
        view->attached(this);
    // Must follow attached(), because an unattached view ignores invalid().
    view->invalid();
    return true;
}

bool CViewContainer::addView(CView* view, const CRect& size, bool mouseEnabled) {
    if (!view || view->parent_)
        return false;
    // No redraw is requested for the old place, since the view is not in the tree yet; addView()
    // invalidates the new one.
    view->setViewSize(size, false);
    view->setMouseEnabled(mouseEnabled);
    return addView(view);
}

// With withForget false the container's reference passes to the caller, who must release it or add
// the view elsewhere.
bool CViewContainer::removeView(CView* view, bool withForget) {
    auto it = std::find(children_.begin(), children_.end(), view);
    if (!view || it == children_.end())
        return false;
    // The press is cancelled while the child still has its parent and frame, and no later move or
    // release can reach it.
    if (mouseDownView_.get() == view) {
        view->onMouseCancel();
        mouseDownView_.reset();
    }
    // The area is invalidated before the view is detached, because afterwards the request would go
    // nowhere.
    view->invalid();
    children_.erase(it);
    if (view->isAttached())
        view->removed(this);
    view->parent_ = nullptr;
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget) {
    const bool any = !children_.empty();
    while (!children_.empty())
        removeView(children_.back(), withForget);
    return any;
}

// The index counts positions after the view has been taken out. With A, B, C, moving A to 2 gives
// B, C, A; an index of 9 is clamped to 2 and does the same.
bool CViewContainer::changeViewZOrder(CView* view, uint32_t newIndex) {
    auto it = std::find(children_.begin(), children_.end(), view);
    if (!view || it == children_.end())
        return false;
    children_.erase(it);
    newIndex = std::min<uint32_t>(newIndex, uint32_t(children_.size()));
    children_.insert(children_.begin() + newIndex, view);
    view->invalid();
    return true;
}

bool CViewContainer::isChild(const CView* view, bool deep) const {
    for (CView* child : children_) {
        if (child == view)
            return true;
        if (deep)
            if (auto* c = child->asViewContainer(); c && c->isChild(view, true))
                return true;
    }
    return false;
}

int32_t CViewContainer::getViewIndex(const CView* view) const {
    auto it = std::find(children_.begin(), children_.end(), view);
    return it == children_.end() ? -1 : int32_t(it - children_.begin());
}

// Takes a point in the parent's coordinates and searches from the top down. For a container at
// (10, 20), the point (15, 25) becomes (5, 5) for the children.
CView* CViewContainer::getViewAt(const CPoint& where, const GetViewOptions& options) const {
    CPoint local = where;
    local.offsetInverse(getViewSize().getTopLeft());
    for (std::size_t i = children_.size(); i-- > 0;) {
        CView* v = children_[i];
        if (!options.includeInvisible && (!v->isVisible() || v->getAlphaValue() <= 0))
            continue;
        if (options.mouseEnabledOnly && !v->getMouseEnabled())
            continue;
        if (!v->getViewSize().pointInside(local))
            continue;
        CViewContainer* c = v->asViewContainer();
        // Without deepSearch a container is returned like a plain view, and its children are not
        // examined.
        if (!c || !options.deepSearch)
            return v;
        if (CView* inner = c->getViewAt(local, options))
            return inner;
        if (options.includeContainers)
            return c;
        // An opaque container hides what lies below it.
        if (!c->getTransparency())
            return nullptr;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color) {
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    invalid();
}

// The colour fills just the update rectangle, but the bitmap is placed against the whole view so
// that its position does not depend on what is redrawn. The clip set by drawRect() limits it.
void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect) {
    if (!getTransparency()) {
        context->setFillColor(backgroundColor_);
        context->setDrawMode(kAliasing);
        context->drawRect(updateRect, kDrawFilled);
    }
    if (CBitmap* bitmap = getBackground())
        bitmap->draw(context, getViewSize(), backgroundOffset_);
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, getViewSize()); }

// Limits the work to the part of the update rectangle inside both this view and the current clip.
// If nothing is left it returns early, and the dirty flag stays as it was.
void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    CRect area = updateRect;
    area.bound(getViewSize());
    CRect outerClip;
    context->getClipRect(outerClip);
    area.bound(outerClip);
    if (area.isEmpty())
        return;
    context->saveGlobalState();
    context->setClipRect(area);
    {
        // The block ends before the outer state is restored, so the transform is destroyed first.
        const CPoint origin = childrenOrigin();
        CRect local = area;
        local.offsetInverse(origin);
        const std::vector<SharedPointer<CView>> children = snapshot();
        // Drawing starts at the topmost opaque child that covers the whole area: nothing
        // under it would show.
        std::size_t first = 0;
        // A translucent container shows what lies under its children, so the search is skipped
        // below full alpha. first holds the index plus one, with 0 meaning none found: if child 2
        // covers the area, first becomes 3, is lowered to 2 below, and the background and children
        // 0 and 1 are not drawn.
        for (std::size_t i = children.size(); context->getGlobalAlpha() >= 1.f && i-- > 0;) {
            const CView* child = children[i].get();
            if (child->isOpaque() && child->isVisible() && child->getAlphaValue() >= 1.f &&
                child->getViewSize().rectInside(local)) {
                first = i + 1;
                break;
            }
        }
        if (first == 0)
            drawBackgroundRect(context, area);
        else
            --first;
        CDrawContext::Transform transform(*context, origin);
        // Read once before the loop, so each child's alpha multiplies the container's and not a
        // sibling's: 0.5 times 0.5 gives 0.25.
        const float alpha = context->getGlobalAlpha();
        for (std::size_t i = first; i < children.size(); ++i) {
            const SharedPointer<CView>& child = children[i];
            if (!child->isVisible() || child->getAlphaValue() <= 0 || !child->checkUpdate(local))
                continue;
            // checkUpdate() can be overridden, so the real overlap is tested again here; it also
            // keeps a child from painting outside its own rectangle.
            CRect clip = local;
            clip.bound(child->getViewSize());
            if (clip.isEmpty())
                continue;
            // Saved and restored around each child so that its clip and alpha do not carry over to
            // the next.
            context->saveGlobalState();
            context->setClipRect(clip);
            context->setGlobalAlpha(alpha * child->getAlphaValue());
            child->drawRect(context, clip);
            context->restoreGlobalState();
        }
    }
    context->restoreGlobalState();
    setDirty(false);
}

// invalidRect() expects the container's own coordinates, so the rectangle is moved to the origin:
// (10, 20, 110, 70) is passed as (0, 0, 100, 50).
void CViewContainer::invalid() { invalidRect(CRect(getViewSize()).originize()); }

// Shifts the rectangle into the parent's coordinates and cuts it to this view. In a container
// spanning 10 to 110, a child range of 90 to 120 becomes 100 to 130 and then 100 to 110.
void CViewContainer::invalidRect(const CRect& rect) {
    if (!isAttached() || !isVisible() || !getParentView())
        return;
    CRect r = rect;
    r.offset(getViewSize().getTopLeft());
    r.bound(getViewSize());
    if (!r.isEmpty())
        getParentView()->invalidRect(r);
}

bool CViewContainer::takesMouse(CView* v, const CPoint& local, const CButtonState& buttons) {
    return v->isVisible() && v->getAlphaValue() > 0 && v->getMouseEnabled() && v->hitTest(local, buttons);
}

// Offers the event to the children under the point, topmost first, until f returns true. lowest is
// the last index visited: with five children and lowest 3, just 4 and 3 are asked.
bool CViewContainer::forEachMouseTarget(const CPoint& local, const CButtonState& buttons, std::size_t lowest,
                                        const std::function<bool(CView*)>& f) const {
    // A reference to every child for the walk: a handler may remove views.
    const auto kids = snapshot();
    for (std::size_t i = kids.size(); i-- > lowest;)
        if (takesMouse(kids[i].get(), local, buttons) && f(kids[i].get()))
            return true;
    return false;
}

// Returns the answer of the last view asked, or not handled when no view is under the point.
CMouseEventResult CViewContainer::dispatchMouseDown(const CPoint& local, const CButtonState& buttons,
                                                    std::size_t lowest) {
    CMouseEventResult result = kMouseEventNotHandled;
    forEachMouseTarget(local, buttons, lowest, [&](CView* v) {
        // A click with a modifier or the right button is first offered to the control's
        // listener, which may take it instead of the control.
        if (auto* control = dynamic_cast<CControl*>(v);
            control && control->getListener() && (buttons & (kAlt | kShift | kControl | kApple | kRButton))) {
            if (control->getListener()->controlModifierClicked(control, buttons) != 0) {
                result = kMouseEventHandled;
                return true;
            }
        }
        // The focus moves before the press is delivered, so the handler runs with its view already
        // asked to be focused.
        if (v->wantsFocus())
            if (CFrame* frame = getFrame())
                frame->setFocusView(v);
        // Handlers take the point by reference and may change it, so each view gets a fresh copy.
        CPoint p = local;
        result = v->onMouseDown(p, buttons);
        if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented) {
            // Other consuming answers end the walk without capturing later events. The parent is
            // checked because the handler may have taken its own view out of this container.
            if (result == kMouseEventHandled && v->getParentView() == this)
                mouseDownView_ = v;
            return true;
        }
        // A view that is not transparent stops the walk even when it leaves the press unhandled.
        return !v->getTransparency();
    });
    return result;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Drops a target left over from a press whose release did not arrive here.
    mouseDownView_.reset();
    CPoint local = where;
    local.offsetInverse(getViewSize().getTopLeft());
    return dispatchMouseDown(local, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    CPoint local = where;
    local.offsetInverse(getViewSize().getTopLeft());
    // The view that took the press gets the moves even when the pointer has left its rectangle.
    if (mouseDownView_) {
        // Keeps the view alive if its handler removes it or clears mouseDownView_.
        SharedPointer<CView> v = mouseDownView_;
        const CMouseEventResult r = v->onMouseMoved(local, buttons);
        // The handler may have changed the target itself; a new one must not be cleared.
        if (r == kMouseMoveEventHandledButDontNeedMoreEvents && mouseDownView_.get() == v.get())
            mouseDownView_.reset();
        return r;
    }
    return dispatchMouseMoved(local, buttons);
}

CMouseEventResult CViewContainer::dispatchMouseMoved(const CPoint& local, const CButtonState& buttons,
                                                     std::size_t lowest) {
    CMouseEventResult result = kMouseEventNotHandled;
    forEachMouseTarget(local, buttons, lowest, [&](CView* v) {
        CPoint p = local;
        result = v->onMouseMoved(p, buttons);
        return isMouseEventConsumed(result) || !v->getTransparency();
    });
    return result;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (!mouseDownView_)
        return kMouseEventNotHandled;
    // The target is taken out before the call, so the press is already over for anything the
    // handler triggers, and the local reference keeps the view alive.
    SharedPointer<CView> v = std::move(mouseDownView_);
    CPoint local = where;
    local.offsetInverse(getViewSize().getTopLeft());
    return v->onMouseUp(local, buttons);
}

CMouseEventResult CViewContainer::onMouseCancel() {
    if (!mouseDownView_)
        return kMouseEventNotHandled;
    SharedPointer<CView> v = std::move(mouseDownView_);
    return v->onMouseCancel();
}

// Goes to the views under the pointer, regardless of a press in progress.
bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons) {
    CPoint local = where;
    local.offsetInverse(getViewSize().getTopLeft());
    return dispatchWheel(local, axis, distance, buttons);
}

bool CViewContainer::dispatchWheel(const CPoint& local, const CMouseWheelAxis& axis, float distance,
                                   const CButtonState& buttons, std::size_t lowest) {
    bool taken = false;
    forEachMouseTarget(local, buttons, lowest, [&](CView* v) {
        taken = v->onWheel(local, axis, distance, buttons);
        return taken || !v->getTransparency();
    });
    return taken;
}

// The base call comes first because the children fetch their frame from this container.
bool CViewContainer::attached(CView* parent) {
    if (!CView::attached(parent))
        return false;
    for (auto& child : snapshot())
        if (child->getParentView() == this)
            child->attached(this);
    return true;
}

// Works from the inside out: the press is cancelled and the children are detached while this
// container still has its frame. They stay in the list with their parent set, so attaching the
// container again brings them back.
bool CViewContainer::removed(CView* parent) {
    if (!isAttached())
        return false;
    if (mouseDownView_) {
        mouseDownView_->onMouseCancel();
        mouseDownView_.reset();
    }
    for (auto& child : snapshot())
        child->removed(this);
    return CView::removed(parent);
}

// Adds this container's origin, then lets the parents add theirs. Inside a container at (10, 20)
// whose parent container is at (100, 50), the point (5, 5) becomes (15, 25) and then (115, 75).
CPoint& CViewContainer::localToFrame(CPoint& point) const {
    point.offset(getViewSize().getTopLeft());
    return CView::localToFrame(point);
}

// The reverse path: the outer containers subtract their origins first, this one last.
CPoint& CViewContainer::frameToLocal(CPoint& point) const {
    CView::frameToLocal(point);
    return point.offsetInverse(getViewSize().getTopLeft());
}

// Moves the focus to the next or previous candidate in this subtree, wrapping at the ends. Returns
// false without a frame or a candidate.
bool CViewContainer::advanceNextFocusView(CView* oldFocus, bool reverse) {
    CFrame* frame = getFrame();
    if (!frame)
        return false;
    std::vector<CView*> candidates;
    // Depth-first in z-order: the order a user tabs through.
    auto collect = [&](auto&& self, const CViewContainer* c) -> void {
        for (CView* v : c->children_) {
            // Skipping a container here also skips everything inside it.
            if (!v->isVisible() || !v->getMouseEnabled())
                continue;
            if (v->wantsFocus())
                candidates.push_back(v);
            if (auto* inner = v->asViewContainer())
                self(self, inner);
        }
    };
    collect(collect, this);
    if (candidates.empty())
        return false;
    auto it = std::find(candidates.begin(), candidates.end(), oldFocus);
    // A null or unknown oldFocus starts at the first candidate, or at the last in reverse.
    std::size_t next = 0;
    if (it != candidates.end()) {
        const std::size_t i = std::size_t(it - candidates.begin());
        // Adding the size first keeps the unsigned index from wrapping below zero: with three
        // candidates, going back from 0 gives (0 + 3 - 1) % 3 = 2.
        next = reverse ? (i + candidates.size() - 1) % candidates.size() : (i + 1) % candidates.size();
    } else if (reverse) {
        next = candidates.size() - 1;
    }
    frame->setFocusView(candidates[next]);
    return true;
}

} // namespace vstgui
