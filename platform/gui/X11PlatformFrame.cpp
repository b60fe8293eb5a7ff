#include "platform/gui/X11PlatformFrame.h"

namespace vstgui {

std::unique_ptr<IPlatformFrame> createX11PlatformFrame(CFrame*, void*) { return nullptr; }

} // namespace vstgui
