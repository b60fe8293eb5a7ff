#pragma once

#include "platform/gui/CButtonState.h"
#include "platform/gui/CPoint.h"

namespace vstgui {

class CFrame;
class CView;

// Registered with a frame, an observer sees every mouse event before the views do;
// an observer that answers kMouseEventHandled keeps the event from the views and from
// observers registered after it. Entered and exited report each view the pointer
// enters or leaves, containers included.
class IMouseObserver {
public:
    virtual ~IMouseObserver() = default;
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    virtual CMouseEventResult onMouseMoved(CFrame* frame, const CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult onMouseDown(CFrame* frame, const CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult onMouseUp(CFrame* frame, const CPoint& where, const CButtonState& buttons) = 0;
};

} // namespace vstgui
