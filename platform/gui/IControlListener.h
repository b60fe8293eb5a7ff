#pragma once

#include "platform/gui/CButtonState.h"

#include <cstdint>

namespace vstgui {

class CControl;

// Told what the user does with a control. Only valueChanged must be written; the others
// default to doing nothing (a modifier click: 0, not taken).
class IControlListener {
public:
    virtual ~IControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    // A click with a modifier or the right button; non-zero takes it from the control.
    virtual int32_t controlModifierClicked(CControl* control, CButtonState button) {
        (void)control;
        (void)button;
        return 0;
    }
    virtual void controlBeginEdit(CControl* control) { (void)control; }
    virtual void controlEndEdit(CControl* control) { (void)control; }
    virtual void controlTagWillChange(CControl* control) { (void)control; }
    virtual void controlTagDidChange(CControl* control) { (void)control; }
};

} // namespace vstgui
