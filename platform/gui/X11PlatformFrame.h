#pragma once

#include "platform/gui/IPlatformFrame.h"

#include <memory>

namespace vstgui {

class CFrame;

// A child window of the host's X11 window (the id passed as the pointer value), painted
// from a FrameBuffer. Null when there is no display, no run loop or no such window.
std::unique_ptr<IPlatformFrame> createX11PlatformFrame(CFrame* frame, void* parent);

} // namespace vstgui
