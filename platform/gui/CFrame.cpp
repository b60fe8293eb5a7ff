#include "platform/gui/CFrame.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/IKeyboardHook.h"
#include "platform/gui/IMouseObserver.h"
#include "platform/gui/OffscreenPlatformFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"
#include "platform/gui/X11PlatformFrame.h"

#include <algorithm>

namespace vstgui {

namespace {

// A point in frame coordinates in the coordinates of the view's parent.
CPoint toParent(const CView* view, CPoint p) {
    if (CView* parent = view->getParentView())
        parent->frameToLocal(p);
    return p;
}

template <class T>
bool contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor)
    : CViewContainer(CRect(size).normalize().originize()), editor_(editor) {
    // The frame is the root of its own tree: views added to it are in a frame at once,
    // before any window exists.
    frame_ = this;
    attached_ = true;
}

CFrame::~CFrame() = default;

void CFrame::beforeDelete() {
    close();
    CViewContainer::beforeDelete();
    animator_.removeAll();
}

bool CFrame::open(void* parent, PlatformType type) {
    if (platform_)
        return false;
    if (type == PlatformType::kOffscreen || !parent)
        platform_ = std::make_unique<OffscreenPlatformFrame>(this);
    else
        platform_ = createX11PlatformFrame(this, parent);
    if (!platform_)
        return false;
    invalid();
    return true;
}

void CFrame::close() {
    if (!platform_)
        return;
    cancelMouseCaptures();
    for (CView* v : std::vector<CView*>(mouseViews_.rbegin(), mouseViews_.rend()))
        for (auto* o : std::vector<IMouseObserver*>(mouseObservers_))
            o->onMouseExited(v, this);
    mouseViews_.clear();
    // The host must not be left inside a gesture that no control will end.
    const auto open = editCounts_;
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
    if (editor_ && !editor_->beforeSizeChange(newSize, getViewSize()))
        return false;
    CViewContainer::setViewSize(newSize, false);
    if (platform_)
        platform_->setSize(newSize);
    invalid();
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool) { setSize(rect.getWidth(), rect.getHeight()); }

void CFrame::invalid() { invalidRect(getViewSize()); }

void CFrame::invalidRect(const CRect& rect) {
    if (!platform_)
        return;
    CRect r = rect;
    r.normalize().bound(getViewSize());
    if (!r.isEmpty())
        platform_->invalidRect(r);
}

void CFrame::setFocusView(CView* view) {
    if (view == focusView_)
        return;
    if (view && view != this && !isChild(view, true))
        return;
    CView* old = focusView_;
    focusView_ = view;
    if (old)
        old->looseFocus();
    if (view && focusView_ == view)
        view->takeFocus();
}

bool CFrame::setModalView(CView* view) {
    if (view == modalView_)
        return true;
    if (view && modalView_)
        return false;
    cancelMouseCaptures();
    if (!view) {
        CView* old = modalView_;
        const bool added = modalAdded_;
        modalView_ = nullptr;
        modalAdded_ = false;
        if (added)
            removeView(old, true);
        return true;
    }
    bool added = false;
    if (!isChild(view, true)) {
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

void CFrame::registerMouseObserver(IMouseObserver* observer) {
    if (observer && !contains(mouseObservers_, observer))
        mouseObservers_.push_back(observer);
}

void CFrame::unregisterMouseObserver(IMouseObserver* observer) {
    mouseObservers_.erase(std::remove(mouseObservers_.begin(), mouseObservers_.end(), observer), mouseObservers_.end());
}

void CFrame::registerKeyboardHook(IKeyboardHook* hook) {
    if (hook && !contains(keyboardHooks_, hook))
        keyboardHooks_.push_back(hook);
}

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook) {
    keyboardHooks_.erase(std::remove(keyboardHooks_.begin(), keyboardHooks_.end(), hook), keyboardHooks_.end());
}

void CFrame::onActivate(bool state) {
    if (active_ == state)
        return;
    active_ = state;
    if (state) {
        if (focusBeforeDeactivation_) {
            CView* v = focusBeforeDeactivation_;
            focusBeforeDeactivation_ = nullptr;
            setFocusView(v);
        }
    } else {
        focusBeforeDeactivation_ = focusView_;
        setFocusView(nullptr);
    }
}

int32_t CFrame::onKeyDown(VstKeyCode& keyCode) {
    for (auto* hook : std::vector<IKeyboardHook*>(keyboardHooks_))
        if (contains(keyboardHooks_, hook))
            if (int32_t r = hook->onKeyDown(keyCode, this); r != -1)
                return r;
    int32_t result = -1;
    if (focusView_) {
        SharedPointer<CView> focus(focusView_);
        if (focus->getMouseEnabled())
            result = focus->onKeyDown(keyCode);
        for (CView* p = focus->getParentView(); result == -1 && p && p != this; p = p->getParentView())
            if (p->getMouseEnabled())
                result = p->onKeyDown(keyCode);
    }
    if (result == -1 && modalView_ && modalView_ != focusView_)
        result = modalView_->onKeyDown(keyCode);
    if (result == -1 && keyCode.virt == VKEY_TAB)
        result = advanceNextFocusView(focusView_, (keyCode.modifier & MODIFIER_SHIFT) != 0) ? 1 : -1;
    return result;
}

int32_t CFrame::onKeyUp(VstKeyCode& keyCode) {
    for (auto* hook : std::vector<IKeyboardHook*>(keyboardHooks_))
        if (contains(keyboardHooks_, hook))
            if (int32_t r = hook->onKeyUp(keyCode, this); r != -1)
                return r;
    int32_t result = -1;
    if (focusView_) {
        SharedPointer<CView> focus(focusView_);
        if (focus->getMouseEnabled())
            result = focus->onKeyUp(keyCode);
        for (CView* p = focus->getParentView(); result == -1 && p && p != this; p = p->getParentView())
            if (p->getMouseEnabled())
                result = p->onKeyUp(keyCode);
    }
    if (result == -1 && modalView_ && modalView_ != focusView_)
        result = modalView_->onKeyUp(keyCode);
    return result;
}

int32_t CFrame::modalBranchIndex() const {
    if (!modalView_)
        return -1;
    const CView* v = modalView_;
    while (v->getParentView() && v->getParentView() != this)
        v = v->getParentView();
    return getViewIndex(v);
}

bool CFrame::anyViewAboveModalAt(const CPoint& where, const CButtonState& buttons) const {
    const int32_t branch = modalBranchIndex();
    for (uint32_t i = uint32_t(branch + 1); i < getNbViews(); ++i)
        if (takesMouse(getView(i), where, buttons))
            return true;
    return false;
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!modalView_)
        return CViewContainer::onMouseDown(where, buttons);
    setMouseDownView(nullptr);
    modalCapture_.reset();
    if (anyViewAboveModalAt(where, buttons))
        return dispatchMouseDown(where, buttons, std::size_t(modalBranchIndex() + 1));
    SharedPointer<CView> modal(modalView_);
    CPoint p = toParent(modal, where);
    if (!takesMouse(modal, p, buttons))
        return kMouseEventNotHandled;
    const CMouseEventResult r = modal->onMouseDown(p, buttons);
    if (r == kMouseEventHandled)
        modalCapture_ = modal;
    return r;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (modalCapture_) {
        SharedPointer<CView> v = modalCapture_;
        CPoint p = toParent(v, where);
        const CMouseEventResult r = v->onMouseMoved(p, buttons);
        if (r == kMouseMoveEventHandledButDontNeedMoreEvents && modalCapture_.get() == v.get())
            modalCapture_.reset();
        return r;
    }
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
        if (container)
            local.offsetInverse(container->getViewSize().getTopLeft());
    }
    if (modalView_ && !chain.empty() && getViewIndex(chain.front()) <= modalBranchIndex()) {
        // Below or inside the modal branch only the modal view and its children count.
        auto it = std::find(chain.begin(), chain.end(), modalView_);
        chain.erase(chain.begin(), it);
    }
    return chain;
}

void CFrame::checkMouseViews(const CPoint& where, const CButtonState& buttons) {
    const std::vector<CView*> now = viewsUnder(where, buttons);
    std::size_t common = 0;
    while (common < now.size() && common < mouseViews_.size() && now[common] == mouseViews_[common])
        ++common;
    const std::vector<CView*> before = mouseViews_;
    mouseViews_ = now;
    // Callbacks may remove views; removed views leave mouseViews_ through onViewRemoved.
    for (std::size_t i = before.size(); i-- > common;) {
        CView* v = before[i];
        SharedPointer<CView> keep(v);
        CPoint p = toParent(v, where);
        v->onMouseExited(p, buttons);
        for (auto* o : std::vector<IMouseObserver*>(mouseObservers_))
            if (contains(mouseObservers_, o))
                o->onMouseExited(v, this);
    }
    for (std::size_t i = common; i < now.size(); ++i) {
        CView* v = now[i];
        if (!contains(mouseViews_, v))
            continue;
        SharedPointer<CView> keep(v);
        CPoint p = toParent(v, where);
        v->onMouseEntered(p, buttons);
        for (auto* o : std::vector<IMouseObserver*>(mouseObservers_))
            if (contains(mouseObservers_, o))
                o->onMouseEntered(v, this);
    }
}

CMouseEventResult CFrame::platformOnMouseDown(const CPoint& where, const CButtonState& buttons) {
    SharedPointer<CFrame> keep(this);
    mouseLocation_ = where;
    mouseButtons_ = buttons;
    checkMouseViews(where, buttons);
    for (auto* o : std::vector<IMouseObserver*>(mouseObservers_))
        if (contains(mouseObservers_, o) && isMouseEventConsumed(o->onMouseDown(this, where, buttons)))
            return kMouseEventHandled;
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
    for (auto* o : std::vector<IMouseObserver*>(mouseObservers_))
        if (contains(mouseObservers_, o) && isMouseEventConsumed(o->onMouseMoved(this, where, buttons)))
            return kMouseEventHandled;
    CPoint p = where;
    return onMouseMoved(p, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(const CPoint& where, const CButtonState& buttons) {
    SharedPointer<CFrame> keep(this);
    mouseLocation_ = where;
    mouseButtons_ = buttons;
    CMouseEventResult result = kMouseEventNotHandled;
    bool taken = false;
    for (auto* o : std::vector<IMouseObserver*>(mouseObservers_))
        if (contains(mouseObservers_, o) && isMouseEventConsumed(o->onMouseUp(this, where, buttons))) {
            taken = true;
            break;
        }
    if (taken) {
        cancelMouseCaptures();
        result = kMouseEventHandled;
    } else {
        CPoint p = where;
        result = onMouseUp(p, buttons);
    }
    mouseButtons_ = CButtonState(buttons.getModifierState());
    checkMouseViews(where, mouseButtons_);
    return result;
}

void CFrame::platformOnMouseExited() {
    SharedPointer<CFrame> keep(this);
    const std::vector<CView*> before = mouseViews_;
    mouseViews_.clear();
    for (std::size_t i = before.size(); i-- > 0;) {
        CView* v = before[i];
        SharedPointer<CView> hold(v);
        CPoint p = toParent(v, mouseLocation_);
        v->onMouseExited(p, mouseButtons_);
        for (auto* o : std::vector<IMouseObserver*>(mouseObservers_))
            if (contains(mouseObservers_, o))
                o->onMouseExited(v, this);
    }
}

bool CFrame::platformOnMouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                                  const CButtonState& buttons) {
    SharedPointer<CFrame> keep(this);
    mouseLocation_ = where;
    checkMouseViews(where, buttons);
    return onWheel(where, axis, distance, buttons);
}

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
    if (!context || rect.isEmpty())
        return true;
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
    invalidateDirtyViews(this);
    if (platform_)
        platform_->flush();
}

void CFrame::invalidateDirtyViews(CViewContainer* container) {
    for (auto& child : container->snapshot()) {
        if (!child->isVisible())
            continue;
        if (child->isDirty())
            child->invalid();
        else if (auto* c = child->asViewContainer())
            invalidateDirtyViews(c);
    }
}

void CFrame::beginEdit(int32_t index) {
    if (index < 0)
        return;
    if (++editCounts_[index] == 1 && editor_)
        editor_->beginEdit(index);
}

void CFrame::endEdit(int32_t index) {
    auto it = editCounts_.find(index);
    if (index < 0 || it == editCounts_.end())
        return; // an end without a begin is not passed on
    if (--it->second > 0)
        return;
    editCounts_.erase(it);
    if (editor_)
        editor_->endEdit(index);
}

int32_t CFrame::openEditCount(int32_t index) const {
    auto it = editCounts_.find(index);
    return it == editCounts_.end() ? 0 : it->second;
}

void CFrame::addIdleView(CView* view) {
    if (view && !contains(idleViews_, view))
        idleViews_.push_back(view);
}

void CFrame::removeIdleView(CView* view) {
    idleViews_.erase(std::remove(idleViews_.begin(), idleViews_.end(), view), idleViews_.end());
}

void CFrame::onViewRemoved(CView* view) {
    if (focusView_ == view) {
        focusView_ = nullptr;
        view->looseFocus();
    }
    if (focusBeforeDeactivation_ == view)
        focusBeforeDeactivation_ = nullptr;
    if (modalView_ == view) {
        modalView_ = nullptr;
        modalAdded_ = false;
    }
    if (modalCapture_.get() == view)
        modalCapture_.reset();
    mouseViews_.erase(std::remove(mouseViews_.begin(), mouseViews_.end(), view), mouseViews_.end());
    removeIdleView(view);
    animator_.removeAnimations(view);
}

} // namespace vstgui
