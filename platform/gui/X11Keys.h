#pragma once

#include "platform/gui/VstKeyCode.h"

namespace vstgui {

// A key event of X11 as the toolkit's key code: keysym, modifier state (the event's
// state field) and the text the key typed (Latin-1, may be empty).
VstKeyCode keyCodeFromX11(unsigned long keysym, unsigned int state, const char* text, int textLength);

} // namespace vstgui
