/*
 * Implements the base view: its state, its place in the tree and the default answers to events. A
 * setter that changes the look asks for a redraw through invalid(), which passes a rectangle to
 * the parent and has no effect outside a frame. attached() stores the parent and frame that
 * redraws, idle calls and animations depend on, and removed() ends that link.
 */
#include "platform/gui/CView.h"

#include "platform/gui/Animation.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CViewContainer.h"

#include <algorithm>

namespace vstgui {

CView::CView(const CRect& size) : size_(size), mouseableArea_(size) {}

CView::CView(const CView& o)
    : CBaseObject(), size_(o.size_), mouseableArea_(o.mouseableArea_), background_(o.background_), alpha_(o.alpha_),
      visible_(o.visible_), mouseEnabled_(o.mouseEnabled_), transparent_(o.transparent_), dirty_(false),
      wantsFocus_(o.wantsFocus_), wantsIdle_(o.wantsIdle_) {}

CView::~CView() = default;

// Invalidates the old rectangle and then the new one, so the place the view leaves is repainted
// too. An unchanged rectangle returns early and also keeps a separately set mouseable area.
void CView::setViewSize(const CRect& rect, bool invalidate) {
    if (rect == size_)
        return;
    if (invalidate)
        invalid();
    size_ = rect;
    mouseableArea_ = rect;
    if (invalidate)
        invalid();
}

// invalidRect() ignores hidden views, so hiding must invalidate before the flag changes and
// showing after it.
void CView::setVisible(bool state) {
    if (visible_ == state)
        return;
    if (!state)
        invalid();
    visible_ = state;
    if (state)
        invalid();
}

// The value is clamped before the comparison, so setting 1.5 on a view already at 1 causes no
// redraw.
void CView::setAlphaValue(float alpha) {
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (alpha == alpha_)
        return;
    alpha_ = alpha;
    invalid();
}

void CView::setTransparency(bool state) {
    if (transparent_ == state)
        return;
    transparent_ = state;
    invalid();
}

void CView::setBackground(CBitmap* background) {
    background_ = background;
    invalid();
}

// Outside a frame just the flag is stored; attached() registers the view later.
void CView::setWantsIdle(bool state) {
    if (wantsIdle_ == state)
        return;
    wantsIdle_ = state;
    if (attached_ && frame_) {
        if (state)
            frame_->addIdleView(this);
        else
            frame_->removeIdleView(this);
    }
}

void CView::draw(CDrawContext* context) {
    if (background_)
        background_->draw(context, size_);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&) { draw(context); }

void CView::invalid() { invalidRect(size_); }

void CView::invalidRect(const CRect& rect) {
    if (attached_ && visible_ && parent_)
        parent_->invalidRect(rect);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }

bool CView::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&) { return false; }

int32_t CView::onKeyDown(VstKeyCode&) { return -1; }
int32_t CView::onKeyUp(VstKeyCode&) { return -1; }

bool CView::hitTest(const CPoint& where, const CButtonState&) { return getMouseableArea().pointInside(where); }

// parent_ is stored even when the parent has no frame yet. The view then stays unattached and a
// later call can succeed.
bool CView::attached(CView* parent) {
    if (attached_ || !parent)
        return false;
    parent_ = parent;
    frame_ = parent->getFrame();
    attached_ = frame_ != nullptr;
    if (attached_ && wantsIdle_)
        frame_->addIdleView(this);
    return attached_;
}

// The frame is told while the view still has its frame pointer and counts as attached. A frame is
// a view itself, so it must not report its own removal. parent_ is left alone here; the container
// clears it when it gives the view up.
bool CView::removed(CView*) {
    if (!attached_)
        return false;
    if (frame_ && frame_ != this)
        frame_->onViewRemoved(this);
    attached_ = false;
    frame_ = nullptr;
    return true;
}

CViewContainer* CView::getParentContainer() const { return parent_ ? parent_->asViewContainer() : nullptr; }

// A plain view shares its parent's coordinates, so it adds no offset of its own. Containers
// override this to add theirs.
CPoint& CView::localToFrame(CPoint& point) const {
    if (parent_)
        parent_->localToFrame(point);
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const {
    if (parent_)
        parent_->frameToLocal(point);
    return point;
}

// Converts one corner and moves the rectangle there, which leaves its size unchanged.
CRect& CView::localToFrame(CRect& rect) const {
    CPoint tl = rect.getTopLeft();
    localToFrame(tl);
    return rect.moveTo(tl);
}

CRect& CView::frameToLocal(CRect& rect) const {
    CPoint tl = rect.getTopLeft();
    frameToLocal(tl);
    return rect.moveTo(tl);
}

// Takes over both objects in either case: the animator receives them, or they are discarded at
// once, so the caller must not use them afterwards.
void CView::addAnimation(IdStringPtr name, IAnimationTarget* target, ITimingFunction* timingFunction) {
    if (attached_ && frame_) {
        frame_->getAnimator()->addAnimation(this, name, target, timingFunction);
        return;
    }
    Animator::discard(target, timingFunction);
}

void CView::removeAnimation(IdStringPtr name) {
    if (attached_ && frame_)
        frame_->getAnimator()->removeAnimation(this, name);
}

void CView::removeAllAnimations() {
    if (attached_ && frame_)
        frame_->getAnimator()->removeAnimations(this);
}

} // namespace vstgui
