/*
 * Routes input, painting, resizing and idle work between one platform window and a tree of views.
 * A mouse event entering through a platform* method first updates the chain of views under the
 * pointer, then (except for the wheel) passes the observers, and last reaches the on* handlers,
 * which choose between normal container routing and the modal view. Focus, modal, hover and idle
 * views are held as plain pointers, so onViewRemoved() has to run for a view that leaves the tree.
 * Callbacks may change the tree or the listener lists, so loops run over copies and recheck
 * membership. Edit gestures are counted here and reach the editor only at their outer ends.
 */
#include "platform/gui/CFrame.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/IFrameCloseListener.h"
#include "platform/gui/IKeyboardHook.h"
#include "platform/gui/IMouseObserver.h"
#include "platform/gui/OffscreenPlatformFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"
#include "platform/gui/X11PlatformFrame.h"

#include <algorithm>
#include <vector>

namespace vstgui {

namespace {

// A point in frame coordinates in the coordinates of the view's parent.
CPoint toParent(const CView* view, CPoint p) {
    // A view without a parent gets the point back unchanged.
    if (CView* parent = view->getParentView())
        parent->frameToLocal(p);
    return p;
}

template <class T>
bool contains(const std::vector<T*>& list, const T* item) {
    // Compares addresses only, so it can be asked about an item that has already been destroyed.
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    // Registering twice has the effect of registering once, so a single unregister is enough. Null
    // is ignored.
    if (item && !contains(list, item))
        list.push_back(item);
}

template <class T>
void eraseItem(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

// The position of the given rectangle is dropped: (10, 20, 110, 70) becomes (0, 0, 100, 50).
CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor)
    : CViewContainer(CRect(size).normalize().originize()), editor_(editor) {
    // The frame is the root of its own tree: views added to it are in a frame at once,
    // before any window exists.
    frame_ = this;
    attached_ = true;
}

CFrame::~CFrame() = default;

void CFrame::beforeDelete() {
    // Closing calls listeners, views and the editor, so it comes before the container's own
    // teardown.
    close();
    CViewContainer::beforeDelete();
    animator_.removeAll();
}

bool CFrame::open(void* parent, PlatformType type) {
    if (platform_)
        return false;
    // A null parent wins over the requested type, so a native type without a parent also ends up
    // offscreen.
    if (type == PlatformType::kOffscreen || !parent)
        platform_ = std::make_unique<OffscreenPlatformFrame>(this);
    else
        platform_ = createX11PlatformFrame(this, parent);
    // After a failed creation the frame still counts as closed, and open() may be tried again.
    if (!platform_)
        return false;
    // invalidRect() drops requests while there is no platform frame, so the whole area is marked
    // once there is one.
    invalid();
    return true;
}

// The platform frame goes last, because the listeners and views called before may still use it. A
// second call returns at once, which lets beforeDelete() call this after an explicit close.
void CFrame::close() {
    if (!platform_)
        return;
    // Open lists have windows of their own on the window's display connection.
    for (auto* listener : std::vector<IFrameCloseListener*>(closeListeners_))
        if (contains(closeListeners_, listener))
            listener->onFrameClosing(this);
    cancelMouseCaptures();
    // An empty chain makes each view still under the pointer get its exit, at the last known
    // pointer position.
    setMouseViews({}, mouseLocation_, mouseButtons_);
    // The host must not be left inside a gesture that no control will end.
    const auto open = editCounts_;
    // Emptied before the editor is called: a control that calls endEdit() in response finds no
    // count, so the editor does not hear the same end twice. An index with a count of 2 still gets
    // one endEdit().
    editCounts_.clear();
    if (editor_)
        for (const auto& [index, count] : open)
            if (count > 0)
                editor_->endEdit(index);
    platform_.reset();
}

int32_t CFrame::getKnobMode() const { return editor_ ? editor_->getKnobMode() : kCircularMode; }

bool CFrame::setSize(CCoord width, CCoord height) {
    const CRect newSize(0, 0, width, height);
    if (newSize == getViewSize())
        return true;
    // The editor is asked before anything changes, so a refusal leaves both the views and the
    // window at the old size.
    if (editor_ && !editor_->beforeSizeChange(newSize, getViewSize()))
        return false;
    // The base version is named explicitly, since the override below calls setSize() and would
    // recurse without end.
    CViewContainer::setViewSize(newSize, false);
    if (platform_)
        platform_->setSize(newSize);
    invalid();
    return true;
}

// Only width and height count, as the frame stays at the origin. Whether the editor refused is not
// reported here.
void CFrame::setViewSize(const CRect& rect, bool) { setSize(rect.getWidth(), rect.getHeight()); }

void CFrame::invalid() { invalidRect(getViewSize()); }

void CFrame::invalidRect(const CRect& rect) {
    if (!platform_)
        return;
    CRect r = rect;
    // Clipped to the frame: in a 100 x 50 frame, (80, 40, 120, 60) becomes (80, 40, 100, 50). An
    // area wholly outside comes out empty and is not passed on.
    r.normalize().bound(getViewSize());
    if (!r.isEmpty())
        platform_->invalidRect(r);
}

void CFrame::setFocusView(CView* view) {
    if (view == focusView_)
        return;
    // A view outside the tree is ignored and the present focus stays, because onViewRemoved()
    // could not clear a pointer to it later.
    if (view && view != this && !isChild(view, true))
        return;
    CView* old = focusView_;
    // Stored before the callbacks, so that looseFocus() already sees the new focus and may itself
    // move it on.
    focusView_ = view;
    if (old)
        old->looseFocus();
    // If looseFocus() gave the focus to another view, this one has lost its turn and is not told.
    if (view && focusView_ == view)
        view->takeFocus();
}

bool CFrame::setModalView(CView* view) {
    // Also covers clearing when no modal view is set.
    if (view == modalView_)
        return true;
    if (view && modalView_)
        return false;
    // A press begun under the old routing must not keep receiving moves under the new one.
    cancelMouseCaptures();
    if (!view) {
        CView* old = modalView_;
        const bool added = modalAdded_;
        // The state is cleared before the removal, so callbacks during removeView() find no modal
        // view.
        modalView_ = nullptr;
        modalAdded_ = false;
        if (added)
            removeView(old, true);
        return true;
    }
    bool added = false;
    if (!isChild(view, true)) {
        // Gives addView() a reference to take over, so the caller's own stays untouched. It is
        // handed back if the view cannot be added.
        view->remember();
        if (!addView(view)) {
            view->forget();
            return false;
        }
        added = true;
    }
    modalView_ = view;
    modalAdded_ = added;
    return true;
}

void CFrame::registerMouseObserver(IMouseObserver* observer) { addOnce(mouseObservers_, observer); }

void CFrame::unregisterMouseObserver(IMouseObserver* observer) { eraseItem(mouseObservers_, observer); }

void CFrame::registerKeyboardHook(IKeyboardHook* hook) { addOnce(keyboardHooks_, hook); }

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook) { eraseItem(keyboardHooks_, hook); }

void CFrame::registerCloseListener(IFrameCloseListener* listener) { addOnce(closeListeners_, listener); }

void CFrame::unregisterCloseListener(IFrameCloseListener* listener) { eraseItem(closeListeners_, listener); }

// Stops at the first true, so a later observer does not see an event an earlier one consumed. An
// observer added during the round waits for the next one.
bool CFrame::forEachObserver(const std::function<bool(IMouseObserver*)>& f) {
    // An observer may unregister itself or others while it is called.
    for (auto* o : std::vector<IMouseObserver*>(mouseObservers_))
        if (contains(mouseObservers_, o) && f(o))
            return true;
    return false;
}

void CFrame::onActivate(bool state) {
    if (active_ == state)
        return;
    active_ = state;
    if (state) {
        if (focusBeforeDeactivation_) {
            CView* v = focusBeforeDeactivation_;
            // Cleared first, so a view is restored once per deactivation. If it left the tree
            // meanwhile, onViewRemoved() has already set this to null.
            focusBeforeDeactivation_ = nullptr;
            setFocusView(v);
        }
    } else {
        // Saved before the next call, which sets focusView_ to null.
        focusBeforeDeactivation_ = focusView_;
        setFocusView(nullptr);
    }
}

// -1 means not taken; a different answer from a hook, view or modal view ends the search and is
// returned.
int32_t CFrame::dispatchKey(VstKeyCode& keyCode, bool down) {
    auto send = [&](auto* target) { return down ? target->onKeyDown(keyCode) : target->onKeyUp(keyCode); };
    for (auto* hook : std::vector<IKeyboardHook*>(keyboardHooks_))
        if (contains(keyboardHooks_, hook))
            if (int32_t r = down ? hook->onKeyDown(keyCode, this) : hook->onKeyUp(keyCode, this); r != -1)
                return r;
    int32_t result = -1;
    if (focusView_) {
        // The focus view and its parents are held for the walk: a view that takes the key
        // may close the dialog around it, and views no longer shown get nothing more.
        std::vector<SharedPointer<CView>> chain;
        for (CView* p = focusView_; p && p != this; p = p->getParentView())
            chain.emplace_back(p);
        for (const SharedPointer<CView>& view : chain) {
            // The focus view itself is exempt from the attachment test; its parents are asked only
            // while they are still attached.
            if (result != -1 || (view.get() != chain.front().get() && !view->isAttached()))
                break;
            // A view with the mouse disabled is skipped for keys too, but the walk goes on to its
            // parents.
            if (view->getMouseEnabled())
                result = send(view.get());
        }
    }
    // A modal view that has the focus already had its turn in the walk above.
    if (result == -1 && modalView_ && modalView_ != focusView_)
        result = send(modalView_);
    return result;
}

int32_t CFrame::onKeyDown(VstKeyCode& keyCode) {
    int32_t result = dispatchKey(keyCode, true);
    // Tab moves the focus only when nobody took the key, so a view can use Tab itself. Shift
    // reverses the direction.
    if (result == -1 && keyCode.virt == VKEY_TAB)
        result = advanceNextFocusView(focusView_, (keyCode.modifier & MODIFIER_SHIFT) != 0) ? 1 : -1;
    return result;
}

int32_t CFrame::onKeyUp(VstKeyCode& keyCode) { return dispatchKey(keyCode, false); }

int32_t CFrame::modalBranchIndex() const {
    if (!modalView_)
        return -1;
    // Climbs to the direct child of the frame. For a modal dialog inside a panel that is child 2,
    // the result is 2.
    const CView* v = modalView_;
    while (v->getParentView() && v->getParentView() != this)
        v = v->getParentView();
    return getViewIndex(v);
}

bool CFrame::anyViewAboveModalAt(const CPoint& where, const CButtonState& buttons) const {
    const int32_t branch = modalBranchIndex();
    // Later children lie above earlier ones, so the search starts after the modal branch. Siblings
    // of the modal view inside that branch do not count.
    for (uint32_t i = uint32_t(branch + 1); i < getNbViews(); ++i)
        if (takesMouse(getView(i), where, buttons))
            return true;
    return false;
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!modalView_)
        return CViewContainer::onMouseDown(where, buttons);
    // The modal path bypasses the container's own press handling, so whatever an earlier press
    // left is dropped here.
    setMouseDownView(nullptr);
    modalCapture_.reset();
    if (anyViewAboveModalAt(where, buttons))
        return dispatchMouseDown(where, buttons, std::size_t(modalBranchIndex() + 1));
    SharedPointer<CView> modal(modalView_);
    CPoint p = toParent(modal, where);
    if (!takesMouse(modal, p, buttons))
        return kMouseEventNotHandled;
    const CMouseEventResult r = modal->onMouseDown(p, buttons);
    // Only this result captures the pointer; after another one, later moves are routed afresh by
    // position.
    if (r == kMouseEventHandled)
        modalCapture_ = modal;
    return r;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // The capturing view gets moves wherever the pointer is, without a takesMouse() test, so drags
    // may leave its bounds.
    if (modalCapture_) {
        SharedPointer<CView> v = modalCapture_;
        CPoint p = toParent(v, where);
        const CMouseEventResult r = v->onMouseMoved(p, buttons);
        // The callback may have ended or replaced the capture, and a newer one must stay.
        if (r == kMouseMoveEventHandledButDontNeedMoreEvents && modalCapture_.get() == v.get())
            modalCapture_.reset();
        return r;
    }
    // A press held by a view above the modal branch continues through the container, even when the
    // pointer moves over the modal view.
    if (!modalView_ || getMouseDownView())
        return CViewContainer::onMouseMoved(where, buttons);
    if (anyViewAboveModalAt(where, buttons))
        return dispatchMouseMoved(where, buttons, std::size_t(modalBranchIndex() + 1));
    SharedPointer<CView> modal(modalView_);
    CPoint p = toParent(modal, where);
    return takesMouse(modal, p, buttons) ? modal->onMouseMoved(p, buttons) : kMouseEventNotHandled;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (modalCapture_) {
        // The capture is taken out before the call, so it is over by the time the view handles the
        // release.
        SharedPointer<CView> v = std::move(modalCapture_);
        CPoint p = toParent(v, where);
        return v->onMouseUp(p, buttons);
    }
    return CViewContainer::onMouseUp(where, buttons);
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons) {
    if (!modalView_)
        return CViewContainer::onWheel(where, axis, distance, buttons);
    if (anyViewAboveModalAt(where, buttons))
        return dispatchWheel(where, axis, distance, buttons, std::size_t(modalBranchIndex() + 1));
    SharedPointer<CView> modal(modalView_);
    CPoint p = toParent(modal, where);
    return takesMouse(modal, p, buttons) && modal->onWheel(p, axis, distance, buttons);
}

void CFrame::cancelMouseCaptures() {
    if (SharedPointer<CView> v = std::move(modalCapture_))
        v->onMouseCancel();
    CViewContainer::onMouseCancel();
}

std::vector<CView*> CFrame::viewsUnder(const CPoint& where, const CButtonState& buttons) const {
    std::vector<CView*> chain;
    const CViewContainer* container = this;
    CPoint local = where;
    while (container) {
        CView* hit = nullptr;
        // Walks from the last child down, so the topmost view that takes the mouse wins.
        for (uint32_t i = container->getNbViews(); i-- > 0;) {
            CView* v = container->getView(i);
            if (takesMouse(v, local, buttons)) {
                hit = v;
                break;
            }
        }
        if (!hit)
            break;
        chain.push_back(hit);
        container = hit->asViewContainer();
        // Child positions are relative to their container: (50, 40) in one placed at (30, 10)
        // becomes (20, 30).
        if (container)
            local.offsetInverse(container->getViewSize().getTopLeft());
    }
    if (modalView_ && !chain.empty() && getViewIndex(chain.front()) <= modalBranchIndex()) {
        // Below or inside the modal branch only the modal view and its children count.
        auto it = std::find(chain.begin(), chain.end(), modalView_);
        // With the dialog modal, panel, dialog, button becomes dialog, button. If the modal view
        // is not in the chain, the search yields the end and the whole chain is erased.
        chain.erase(chain.begin(), it);
    }
    return chain;
}

void CFrame::checkMouseViews(const CPoint& where, const CButtonState& buttons) {
    setMouseViews(viewsUnder(where, buttons), where, buttons);
}

void CFrame::setMouseViews(const std::vector<CView*>& now, const CPoint& where, const CButtonState& buttons) {
    std::size_t common = 0;
    // Views in the shared start of both chains hear nothing. Going from A, B, C to A, D, common is
    // 1: C and B are exited, then D is entered.
    while (common < now.size() && common < mouseViews_.size() && now[common] == mouseViews_[common])
        ++common;
    const std::vector<CView*> before = mouseViews_;
    mouseViews_ = now;
    // Callbacks may remove views; removed views leave mouseViews_ through onViewRemoved.
    auto tell = [&](CView* v, bool entered) {
        SharedPointer<CView> keep(v);
        CPoint p = toParent(v, where);
        if (entered)
            v->onMouseEntered(p, buttons);
        else
            v->onMouseExited(p, buttons);
        forEachObserver([&](IMouseObserver* o) {
            if (entered)
                o->onMouseEntered(v, this);
            else
                o->onMouseExited(v, this);
            // False keeps the round going, so that each observer hears of the change.
            return false;
        });
    };
    for (std::size_t i = before.size(); i-- > common;)
        tell(before[i], false);
    // A view removed by an earlier callback has left mouseViews_ and must not be entered.
    for (std::size_t i = common; i < now.size(); ++i)
        if (contains(mouseViews_, now[i]))
            tell(now[i], true);
}

CMouseEventResult CFrame::platformOnMouseDown(const CPoint& where, const CButtonState& buttons) {
    // A handler may release the frame; this reference keeps it alive until the call returns. The
    // other entry points do the same.
    SharedPointer<CFrame> keep(this);
    mouseLocation_ = where;
    mouseButtons_ = buttons;
    // Brings the hover state up to date first, so the view gets its enter before the press even if
    // no move came before.
    checkMouseViews(where, buttons);
    if (forEachObserver([&](IMouseObserver* o) { return isMouseEventConsumed(o->onMouseDown(this, where, buttons)); }))
        return kMouseEventHandled;
    // Runs after the observers, so a consumed press leaves the focus alone, and before routing, so
    // the old view loses focus before the clicked one reacts.
    if (focusView_ && focusView_->dropsFocusOnClickOutside()) {
        const CPoint p = toParent(focusView_, where);
        if (!focusView_->getViewSize().pointInside(p))
            setFocusView(nullptr);
    }
    CPoint p = where;
    return onMouseDown(p, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(const CPoint& where, const CButtonState& buttons) {
    SharedPointer<CFrame> keep(this);
    mouseLocation_ = where;
    mouseButtons_ = buttons;
    checkMouseViews(where, buttons);
    if (forEachObserver([&](IMouseObserver* o) { return isMouseEventConsumed(o->onMouseMoved(this, where, buttons)); }))
        return kMouseEventHandled;
    CPoint p = where;
    return onMouseMoved(p, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(const CPoint& where, const CButtonState& buttons) {
    SharedPointer<CFrame> keep(this);
    mouseLocation_ = where;
    mouseButtons_ = buttons;
    CMouseEventResult result = kMouseEventNotHandled;
    if (forEachObserver([&](IMouseObserver* o) { return isMouseEventConsumed(o->onMouseUp(this, where, buttons)); })) {
        // The views will not see this release, so a view holding the press is told to give it up.
        cancelMouseCaptures();
        result = kMouseEventHandled;
    } else {
        CPoint p = where;
        result = onMouseUp(p, buttons);
    }
    // Hover is checked again with the modifiers alone, since takesMouse() depends on the buttons
    // and the release may have changed the tree.
    mouseButtons_ = CButtonState(buttons.getModifierState());
    checkMouseViews(where, mouseButtons_);
    return result;
}

void CFrame::platformOnMouseExited() {
    SharedPointer<CFrame> keep(this);
    setMouseViews({}, mouseLocation_, mouseButtons_);
}

// The wheel is not offered to the observers, and the stored buttons stay as they were.
bool CFrame::platformOnMouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                                  const CButtonState& buttons) {
    SharedPointer<CFrame> keep(this);
    mouseLocation_ = where;
    checkMouseViews(where, buttons);
    return onWheel(where, axis, distance, buttons);
}

// The key is a copy, so hooks and views can change it for those asked after them without affecting
// the caller.
int32_t CFrame::platformOnKeyDown(VstKeyCode keyCode) {
    SharedPointer<CFrame> keep(this);
    return onKeyDown(keyCode);
}

int32_t CFrame::platformOnKeyUp(VstKeyCode keyCode) {
    SharedPointer<CFrame> keep(this);
    return onKeyUp(keyCode);
}

void CFrame::platformOnActivate(bool state) {
    SharedPointer<CFrame> keep(this);
    onActivate(state);
}

bool CFrame::platformDrawRect(CDrawContext* context, const CRect& rect) {
    // True means nothing is left to repaint, which also holds for an empty area.
    if (!context || rect.isEmpty())
        return true;
    // Refused before the context is touched, so the old picture stays until a later paint.
    if (paintTryLock_ && !lock.tryLock())
        return false;
    context->saveGlobalState();
    context->setClipRect(rect);
    // Every pixel of the area is drawn anew, whatever the views leave transparent.
    context->clearRect(rect);
    drawRect(context, rect);
    context->restoreGlobalState();
    if (paintTryLock_)
        lock.unlock();
    return true;
}

void CFrame::idle() {
    SharedPointer<CFrame> keep(this);
    const std::vector<CView*> views = idleViews_;
    for (CView* v : views) {
        // A view may leave the list (or the frame) while others run.
        if (!contains(idleViews_, v))
            continue;
        SharedPointer<CView> hold(v);
        v->onIdle();
    }
    // Comes after the idle calls, so what they made dirty is marked in the same tick.
    invalidateDirtyViews(this);
    // Tested again because an idle call may have closed the frame.
    if (platform_)
        platform_->flush();
}

void CFrame::invalidateDirtyViews(CViewContainer* container) {
    // Runs on every idle tick over the whole tree, and marking areas for a paint changes
    // no container: the children are walked in place, without taking references.
    for (uint32_t i = 0; i < container->getNbViews(); ++i) {
        CView* child = container->getView(i);
        // Skips the children as well; what is dirty in there keeps its flag until it is shown.
        if (!child->isVisible())
            continue;
        // A dirty container marks itself as a whole, so its children need no visit.
        if (child->isDirty())
            child->invalid();
        else if (auto* c = child->asViewContainer())
            invalidateDirtyViews(c);
    }
}

void CFrame::beginEdit(int32_t index) {
    if (index < 0)
        return;
    // Counted even without an editor. Two begins followed by two ends reach the editor as one
    // begin and one end.
    if (++editCounts_[index] == 1 && editor_)
        editor_->beginEdit(index);
}

void CFrame::endEdit(int32_t index) {
    auto it = editCounts_.find(index);
    if (index < 0 || it == editCounts_.end())
        return; // an end without a begin is not passed on
    if (--it->second > 0)
        return;
    // Erased before the call, so openEditCount() already answers 0 inside the editor's endEdit().
    editCounts_.erase(it);
    if (editor_)
        editor_->endEdit(index);
}

int32_t CFrame::openEditCount(int32_t index) const {
    // Looks up with find(), so asking about an unknown index adds no entry.
    auto it = editCounts_.find(index);
    return it == editCounts_.end() ? 0 : it->second;
}

void CFrame::addIdleView(CView* view) { addOnce(idleViews_, view); }

void CFrame::removeIdleView(CView* view) { eraseItem(idleViews_, view); }

void CFrame::onViewRemoved(CView* view) {
    if (focusView_ == view) {
        // Cleared before looseFocus(), so a focus change made from there does not notify this view
        // a second time.
        focusView_ = nullptr;
        view->looseFocus();
    }
    if (focusBeforeDeactivation_ == view)
        focusBeforeDeactivation_ = nullptr;
    if (modalView_ == view) {
        // A modal view taken out by other means ends the modal state here, so a later
        // setModalView(nullptr) does not try to remove it again.
        modalView_ = nullptr;
        modalAdded_ = false;
    }
    // The capture is dropped without onMouseCancel().
    if (modalCapture_.get() == view)
        modalCapture_.reset();
    eraseItem(mouseViews_, view);
    removeIdleView(view);
    animator_.removeAnimations(view);
}

} // namespace vstgui
