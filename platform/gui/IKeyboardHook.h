#pragma once

#include "platform/gui/VstKeyCode.h"

#include <cstdint>

namespace vstgui {

class CFrame;

// Sees key events before the focus view; an answer other than -1 ends the event there.
class IKeyboardHook {
public:
    virtual ~IKeyboardHook() = default;
    virtual int32_t onKeyDown(const VstKeyCode& code, CFrame* frame) = 0;
    virtual int32_t onKeyUp(const VstKeyCode& code, CFrame* frame) = 0;
};

} // namespace vstgui
