#pragma once

// Basic scalar types and the numeric constants of the view toolkit. Every class of the
// toolkit lives on the host's UI thread unless its header says otherwise.

#include <cstddef>
#include <cstdint>

namespace vstgui {

using CCoord = double;          // geometry is in doubles: zoomed layouts are not whole pixels
using IdStringPtr = const char*; // message and animation names
using UTF8StringPtr = const char*;

// What a view answers to a mouse event. The values are part of the editor's contract:
// 0 means the view does not take part, 2 that it looked at the event and left it.
enum CMouseEventResult : int32_t {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled = 1,
    kMouseEventNotHandled = 2,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents = 3,
    kMouseMoveEventHandledButDontNeedMoreEvents = 4,
};

// True for the results that consume an event (the frame stops looking for other takers).
constexpr bool isMouseEventConsumed(CMouseEventResult r) {
    return r == kMouseEventHandled || r == kMouseDownEventHandledButDontNeedMovedOrUpEvents ||
           r == kMouseMoveEventHandledButDontNeedMoreEvents;
}

enum CMessageResult : int32_t {
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

// How a knob turns with the mouse; the editor interface chooses one for all knobs.
enum CKnobMode : int32_t {
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

enum CHoriTxtAlign : int32_t {
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2,
};

enum CDrawStyle : int32_t {
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2,
};

// Drawing mode: aliased or anti-aliased, optionally with non-integral coordinates (without
// it, coordinates snap to whole pixels so one-pixel lines stay sharp).
struct CDrawMode {
    static constexpr int32_t kAliasing = 0;
    static constexpr int32_t kAntiAliasing = 1;
    static constexpr int32_t kNonIntegralMode = 0x00F00000;

    constexpr CDrawMode(int32_t mode = kAliasing) : mode_(mode) {}
    constexpr int32_t modeIgnoringIntegralMode() const { return mode_ & ~kNonIntegralMode; }
    constexpr bool integralMode() const { return (mode_ & kNonIntegralMode) == 0; }
    constexpr bool antiAliased() const { return modeIgnoringIntegralMode() == kAntiAliasing; }
    constexpr int32_t value() const { return mode_; }
    constexpr bool operator==(const CDrawMode& o) const { return mode_ == o.mode_; }

private:
    int32_t mode_;
};
inline constexpr int32_t kAliasing = CDrawMode::kAliasing;
inline constexpr int32_t kAntiAliasing = CDrawMode::kAntiAliasing;
inline constexpr int32_t kNonIntegralMode = CDrawMode::kNonIntegralMode;

enum class PlatformType : int32_t {
    kDefaultNative = 0, // an X11 window id on this system
    kX11EmbedWindowID = 1,
    kOffscreen = 2,     // an image surface; the parent is ignored
};

} // namespace vstgui
