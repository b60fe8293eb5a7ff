#pragma once

#include "platform/gui/CControl.h"

namespace vstgui {

// The keyboard and wheel behaviour the controls share.

// +1 for Up and Right, -1 for Down and Left; 0 for other keys and for keys held with
// Ctrl, Alt or Command, which stay the host's shortcuts (Shift is the fine adjustment).
int32_t arrowKeyDirection(const VstKeyCode& key);

// Return or Enter without modifiers: what pushes, toggles and ticks buttons and boxes.
// Space is left alone, as hosts start and stop playback with it.
bool isActivationKey(const VstKeyCode& key);

// Sets a normalised value during a gesture; reports and redraws when it changed.
bool moveControlTo(CControl& control, float normalized);

// Changes the normalised value by delta as one whole gesture.
void stepControl(CControl& control, float delta);

// Ends the mouse gesture a control holds (held true): clears the flag and ends the
// edit. Without one it answers `idle` (not handled on a release, not implemented on
// a cancel).
CMouseEventResult endMouseGesture(CControl& control, bool& held, CMouseEventResult idle);

} // namespace vstgui
