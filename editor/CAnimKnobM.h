#pragma once

#include "platform/gui/controls/CAnimKnob.h"

namespace orvik {

// The editor's film-strip knob: turned by the mouse only. Keys pass it by, so a knob
// that holds the focus neither moves nor keeps keys from the host.
class CAnimKnobM : public vstgui::CAnimKnob {
public:
    using CAnimKnob::CAnimKnob;

    int32_t onKeyDown(vstgui::VstKeyCode&) override { return -1; }
};

} // namespace orvik
