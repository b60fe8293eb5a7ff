/*
 * Declares the calls by which a host embeds a plug-in's editor in its own window. The host sets a
 * frame on the view and attaches it to a parent window; on Linux the view also gets its timer and
 * descriptor callbacks from the host's run loop.
 */
#pragma once

// The editor view a controller creates, the host frame around it, and the
// Linux run loop through which the view's timers and file descriptors run.

#include "platform/vst3/FUnknown.h"

namespace vst3 {

struct ViewRect {
    int32 left = 0;
    int32 top = 0;
    int32 right = 0;
    int32 bottom = 0;
    // right and bottom lie just outside the rectangle: left 10 and right 410 give a width of 400.
    // A default rectangle is empty.
    int32 getWidth() const { return right - left; }
    int32 getHeight() const { return bottom - top; }
};

// The view takes a frame and the frame takes a view, so one of them has to be declared ahead.
class IPlugFrame;

class IPlugView : public FUnknown {
public:
    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    // The answer is a tresult and must be compared with kResultTrue, which is zero; used as a bool
    // it would read the wrong way round.
    virtual tresult canResize() = 0;
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IPlugView, 0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29)

class IPlugFrame : public FUnknown {
public:
    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IPlugFrame, 0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3)

class IPlugViewContentScaleSupport : public FUnknown {
public:
    virtual tresult setContentScaleFactor(float factor) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IPlugViewContentScaleSupport, 0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F)

using FileDescriptor = int;

class IEventHandler : public FUnknown {
public:
    // The descriptor is passed along so that one handler can serve several.
    virtual void onFDIsSet(FileDescriptor fd) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IEventHandler, 0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983)

class ITimerHandler : public FUnknown {
public:
    virtual void onTimer() = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(ITimerHandler, 0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9)

// Offered by the host's frame on Linux.
class IRunLoop : public FUnknown {
public:
    virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult registerTimer(ITimerHandler* handler, uint64 milliseconds) = 0;
    // A host may hold a reference to the handler until this call, as HostPlugFrame does, so the
    // view has to unregister before it goes away.
    virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IRunLoop, 0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389)

} // namespace vst3
