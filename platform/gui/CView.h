#pragma once

#include "platform/gui/CBaseObject.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CButtonState.h"
#include "platform/gui/CRect.h"
#include "platform/gui/VstKeyCode.h"

namespace vstgui {

class CDrawContext;
class CFrame;
class CViewContainer;
class IAnimationTarget;
class ITimingFunction;

enum CMouseWheelAxis : int32_t {
    kMouseWheelAxisX = 0,
    kMouseWheelAxisY = 1,
};

// A rectangle of the editor that draws itself and takes mouse and keys. Its size is in
// its parent container's coordinates; so are the points of its mouse events. A view in a
// container is owned by the container's reference. UI thread only.
class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    ~CView() override;

    // Geometry, in the parent's coordinates.
    const CRect& getViewSize() const { return size_; }
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    CCoord getWidth() const { return size_.getWidth(); }
    CCoord getHeight() const { return size_.getHeight(); }
    // The part that takes the mouse; follows setViewSize unless set after it.
    virtual CRect getMouseableArea() const { return mouseableArea_; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea_ = rect; }
    virtual bool sizeToFit() { return false; }

    // Hidden views neither draw nor take events; a view with alpha 0 is treated alike.
    virtual void setVisible(bool state);
    bool isVisible() const { return visible_; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alpha_; }
    virtual void setMouseEnabled(bool state) { mouseEnabled_ = state; }
    bool getMouseEnabled() const { return mouseEnabled_; }
    // A transparent view lets clicks that it leaves unhandled through to the views below.
    virtual void setTransparency(bool state);
    bool getTransparency() const { return transparent_; }
    // An opaque view paints every pixel of its rectangle: where it covers the whole area
    // a container draws, the views under it (and the container's background) are skipped.
    void setOpaque(bool state) { opaque_ = state; }
    bool isOpaque() const { return opaque_; }
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background_.get(); }
    virtual void setWantsFocus(bool state) { wantsFocus_ = state; }
    bool wantsFocus() const { return wantsFocus_; }
    // Views that want idle get onIdle() from every CFrame::idle().
    virtual void setWantsIdle(bool state);
    bool wantsIdle() const { return wantsIdle_; }

    // Drawing. draw() paints the whole view (the base: the background bitmap) and marks
    // it clean; drawRect() may restrict itself to the rectangle asked for.
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    // Dirty views are redrawn by the frame's next idle; invalid() asks for a redraw now.
    virtual void setDirty(bool state = true) { dirty_ = state; }
    virtual bool isDirty() const { return dirty_; }
    virtual void invalid();
    // Rectangle in the parent's coordinates (for containers: in their own).
    virtual void invalidRect(const CRect& rect);
    virtual bool checkUpdate(const CRect& updateRect) const { return updateRect.rectOverlap(size_); }

    // Mouse and keys; the points are in the parent's coordinates.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // A press in progress ends without its release (the view goes away, a popup opens).
    virtual CMouseEventResult onMouseCancel() { return kMouseEventNotImplemented; }
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    // -1: not handled; other answers end the event (and reach the frame's caller).
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = CButtonState());

    virtual void takeFocus() {}
    virtual void looseFocus() {}
    // True for views that give the focus up when the user clicks elsewhere (text fields).
    virtual bool dropsFocusOnClickOutside() const { return false; }
    virtual void onIdle() {}

    // Tree. attached() and removed() tell a view that it enters or leaves a frame's tree.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return attached_; }
    CView* getParentView() const { return parent_; }
    CViewContainer* getParentContainer() const;
    CFrame* getFrame() const { return frame_; }
    virtual CViewContainer* asViewContainer() { return nullptr; }
    // A point or rectangle in this view's coordinate space (its parent's, or a
    // container's own) to and from the frame's.
    virtual CPoint& localToFrame(CPoint& point) const;
    virtual CPoint& frameToLocal(CPoint& point) const;
    CRect& localToFrame(CRect& rect) const;
    CRect& frameToLocal(CRect& rect) const;

    // Animations run only while the view is in a frame; without one, the target and
    // timing function are deleted at once.
    void addAnimation(IdStringPtr name, IAnimationTarget* target, ITimingFunction* timingFunction);
    void removeAnimation(IdStringPtr name);
    void removeAllAnimations();

    // A new view with the same settings, not in any container; null when not copyable.
    virtual CView* newCopy() const { return nullptr; }

protected:
    // Copies the settings; the copy has no parent and one reference.
    CView(const CView& other);

private:
    friend class CViewContainer;
    friend class CFrame;

    CRect size_;
    CRect mouseableArea_;
    CView* parent_ = nullptr;
    CFrame* frame_ = nullptr;
    SharedPointer<CBitmap> background_;
    float alpha_ = 1.f;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool transparent_ = false;
    bool opaque_ = false;
    bool dirty_ = false;
    bool wantsFocus_ = false;
    bool wantsIdle_ = false;
    bool attached_ = false;
};

} // namespace vstgui
