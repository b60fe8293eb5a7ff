#pragma once

#include "platform/gui/Animation.h"
#include "platform/gui/CViewContainer.h"
#include "platform/gui/FrameLock.h"
#include "platform/gui/IPlatformFrame.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vstgui {

class IFrameCloseListener;
class IKeyboardHook;
class IMouseObserver;
class VSTGUIEditorInterface;

// The root of an editor's views, drawn into a platform frame: an X11 child window of the
// host's window, or an image. Its own coordinates start at (0, 0). Mouse and key events
// enter through the platform* operations, which both targets and tests call; the frame
// shows them to mouse observers and keyboard hooks first, then routes them to the views
// (only to the modal view and what lies above it while one is set).
// UI thread only, except `lock`.
class CFrame : public CViewContainer {
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() override;
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    // Opens on a parent of the platform type: an X11 window id (passed as the pointer
    // value) for the native types, nothing for kOffscreen. A null parent opens offscreen.
    // False when already open or the window cannot be made.
    bool open(void* parent, PlatformType type = PlatformType::kDefaultNative);
    // Gives the platform frame up (the window goes); the views stay. The close listeners
    // hear of it first, while the window is still there. The owner releases the frame
    // with forget().
    void close();
    bool isOpen() const { return platform_ != nullptr; }
    IPlatformFrame* getPlatformFrame() const { return platform_.get(); }
    VSTGUIEditorInterface* getEditor() const { return editor_; }
    double getScaleFactor() const { return platform_ ? platform_->getScaleFactor() : 1.0; }
    int32_t getKnobMode() const;

    // Resizes the frame and its window; the editor interface may refuse.
    bool setSize(CCoord width, CCoord height);
    void setViewSize(const CRect& rect, bool invalid = true) override;
    void invalid() override;
    void invalidRect(const CRect& rect) override;

    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView_; }
    // While set, mouse events reach only the modal view and views above its branch. A
    // view that is not in the frame yet is added on top and taken out when cleared.
    // False when another modal view is set.
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView_; }

    void registerMouseObserver(IMouseObserver* observer);
    void unregisterMouseObserver(IMouseObserver* observer);
    void registerKeyboardHook(IKeyboardHook* hook);
    void unregisterKeyboardHook(IKeyboardHook* hook);
    void registerCloseListener(IFrameCloseListener* listener);
    void unregisterCloseListener(IFrameCloseListener* listener);

    // The window gained or lost the keyboard: the focus view is put aside and restored.
    virtual void onActivate(bool state);
    bool isActive() const { return active_; }
    // Hooks, then the focus view and its parents, then the modal view, then Tab moves
    // the focus. -1 when nobody took the key.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    // Runs onIdle() of the views that want it, then redraws dirty views.
    void idle();
    Animator* getAnimator() { return &animator_; }

    // Gestures of controls, by parameter index, counted per index: the editor interface
    // hears only the first begin and the last end. close() ends the open ones.
    void beginEdit(int32_t index);
    void endEdit(int32_t index);
    int32_t openEditCount(int32_t index) const;

    // The editor's frame lock. When paintTryLock is set, a paint that cannot take the
    // lock at once draws nothing and leaves its area for the next paint.
    FrameLock lock;
    void setPaintTryLock(bool state) { paintTryLock_ = state; }
    bool getPaintTryLock() const { return paintTryLock_; }

    CPoint getCurrentMouseLocation() const { return mouseLocation_; }
    CButtonState getCurrentMouseButtons() const { return mouseButtons_; }

    // Entry points of the platform targets (and of tests driving an offscreen frame).
    // Points are in frame coordinates.
    CMouseEventResult platformOnMouseDown(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseMoved(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseUp(const CPoint& where, const CButtonState& buttons);
    void platformOnMouseExited();
    bool platformOnMouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance, const CButtonState& buttons);
    int32_t platformOnKeyDown(VstKeyCode keyCode);
    int32_t platformOnKeyUp(VstKeyCode keyCode);
    void platformOnActivate(bool state);
    // Draws the frame's views clipped to rect; false when a try-lock paint was refused.
    bool platformDrawRect(CDrawContext* context, const CRect& rect);

    // Toolkit bookkeeping, called by views.
    void addIdleView(CView* view);
    void removeIdleView(CView* view);
    void onViewRemoved(CView* view);

protected:
    void beforeDelete() override;

private:
    // Hooks, then the focus view and its parents, then the modal view.
    int32_t dispatchKey(VstKeyCode& keyCode, bool down);
    void checkMouseViews(const CPoint& where, const CButtonState& buttons);
    // Tells the views the pointer left and entered (and the observers) for a new chain.
    void setMouseViews(const std::vector<CView*>& now, const CPoint& where, const CButtonState& buttons);
    // Calls f for each registered observer until it answers true; returns whether one did.
    bool forEachObserver(const std::function<bool(IMouseObserver*)>& f);
    std::vector<CView*> viewsUnder(const CPoint& where, const CButtonState& buttons) const;
    // Index of the frame child that holds the modal view; -1 without one.
    int32_t modalBranchIndex() const;
    bool anyViewAboveModalAt(const CPoint& where, const CButtonState& buttons) const;
    void cancelMouseCaptures();
    void invalidateDirtyViews(CViewContainer* container);

    VSTGUIEditorInterface* editor_;
    std::unique_ptr<IPlatformFrame> platform_;
    Animator animator_;
    CView* focusView_ = nullptr;
    CView* focusBeforeDeactivation_ = nullptr;
    CView* modalView_ = nullptr;
    bool modalAdded_ = false;
    SharedPointer<CView> modalCapture_;
    std::vector<CView*> mouseViews_; // outermost first
    std::vector<IMouseObserver*> mouseObservers_;
    std::vector<IKeyboardHook*> keyboardHooks_;
    std::vector<IFrameCloseListener*> closeListeners_;
    std::vector<CView*> idleViews_;
    std::map<int32_t, int32_t> editCounts_;
    CPoint mouseLocation_;
    CButtonState mouseButtons_;
    bool active_ = false;
    bool paintTryLock_ = false;
};

} // namespace vstgui
