#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CView.h"

#include <functional>
#include <vector>

namespace vstgui {

// Which views getViewAt() considers.
struct GetViewOptions {
    bool deepSearch = false;        // look into containers for the innermost view
    bool mouseEnabledOnly = false;  // skip views with the mouse disabled
    bool includeContainers = false; // a container with nothing at the point counts itself
    bool includeInvisible = false;  // hidden views count too

    GetViewOptions& deep(bool v = true) { deepSearch = v; return *this; }
    GetViewOptions& mouseEnabled(bool v = true) { mouseEnabledOnly = v; return *this; }
    GetViewOptions& includeViewContainer(bool v = true) { includeContainers = v; return *this; }
    GetViewOptions& includeInvisibleViews(bool v = true) { includeInvisible = v; return *this; }
};

// A view holding child views in z-order (the last child is drawn last, on top, and gets
// the mouse first). Children's coordinates are relative to the container's top-left.
// Each child is held by one reference of the container.
class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    // Adds on top and takes over the caller's reference. False (the reference stays
    // with the caller) for null or for a view that already has a parent.
    bool addView(CView* view);
    // Adds just below another child (on top when before is no child).
    bool addView(CView* view, CView* before);
    // Adds with a new size and mouse setting.
    bool addView(CView* view, const CRect& size, bool mouseEnabled = true);
    // Takes the child out; with forget it gives up the container's reference.
    bool removeView(CView* view, bool withForget = true);
    bool removeAll(bool withForget = true);
    // Moves a child to a z-position (0 is the bottom).
    bool changeViewZOrder(CView* view, uint32_t newIndex);
    bool isChild(const CView* view, bool deep = false) const;
    uint32_t getNbViews() const { return uint32_t(children_.size()); }
    CView* getView(uint32_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int32_t getViewIndex(const CView* view) const;
    bool hasChildren() const { return !children_.empty(); }
    // The children from bottom to top. Holds a reference to each while the call runs,
    // so the function may add or remove views.
    template <class F>
    void forEachChild(F&& f) const {
        for (auto& child : snapshot())
            f(child.get());
    }
    std::vector<SharedPointer<CView>> snapshot() const;

    // The view at a point in this container's parent coordinates; null when none.
    // A deep search passes through transparent containers that have nothing there.
    CView* getViewAt(const CPoint& where, const GetViewOptions& options = GetViewOptions()) const;

    // Filled behind the background bitmap unless the container is transparent.
    void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return backgroundColor_; }
    void setBackgroundOffset(const CPoint& offset) { backgroundOffset_ = offset; }
    CPoint getBackgroundOffset() const { return backgroundOffset_; }

    CView* getMouseDownView() const { return mouseDownView_.get(); }
    // Moves the keyboard focus to the next (or previous) view that wants it.
    bool advanceNextFocusView(CView* oldFocus, bool reverse = false);

    CViewContainer* asViewContainer() override { return this; }
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void invalid() override;
    void invalidRect(const CRect& rect) override; // rect in this container's coordinates
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CPoint& localToFrame(CPoint& point) const override;
    CPoint& frameToLocal(CPoint& point) const override;
    CView* newCopy() const override;

protected:
    CViewContainer(const CViewContainer& other);
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);
    // Where the children's coordinates start, in this view's parent's: the top left, which
    // a scrolling container moves by its offset.
    virtual CPoint childrenOrigin() const { return getViewSize().getTopLeft(); }
    // Hands a press to the children from the top down to (not including) lowest.
    CMouseEventResult dispatchMouseDown(const CPoint& local, const CButtonState& buttons, std::size_t lowest = 0);
    // Hands a move without a press in progress to the view under the pointer.
    CMouseEventResult dispatchMouseMoved(const CPoint& local, const CButtonState& buttons, std::size_t lowest = 0);
    bool dispatchWheel(const CPoint& local, const CMouseWheelAxis& axis, float distance, const CButtonState& buttons,
                       std::size_t lowest = 0);
    void setMouseDownView(CView* view) { mouseDownView_ = view; }
    // Calls f for the children under a local point that take the mouse, from the top down
    // to (not including) lowest, until f answers true; returns whether one did.
    bool forEachMouseTarget(const CPoint& local, const CButtonState& buttons, std::size_t lowest,
                            const std::function<bool(CView*)>& f) const;
    // Whether a child is a candidate for the mouse at a local point.
    static bool takesMouse(CView* view, const CPoint& local, const CButtonState& buttons);
    void beforeDelete() override;

private:
    std::vector<CView*> children_;
    SharedPointer<CView> mouseDownView_;
    CColor backgroundColor_ = kBlackCColor;
    CPoint backgroundOffset_;
};

} // namespace vstgui
