/*
 * Keeps the order of a value change the same for the controls: an edit is opened, the value set, a
 * real change reported, and the edit closed.
 */
#include "platform/gui/controls/ControlSteps.h"

namespace vstgui {

int32_t arrowKeyDirection(const VstKeyCode& key) {
    // Shift alone may pass; callers read it themselves to shorten the step.
    if (key.modifier & ~MODIFIER_SHIFT)
        return 0;
    switch (key.virt) {
    case VKEY_UP:
    case VKEY_RIGHT: return 1;
    case VKEY_DOWN:
    case VKEY_LEFT: return -1;
    default: return 0;
    }
}

bool isActivationKey(const VstKeyCode& key) {
    return (key.virt == VKEY_RETURN || key.virt == VKEY_ENTER) && key.modifier == 0;
}

bool moveControlTo(CControl& control, float normalized) {
    const float old = control.getValue();
    control.setValueNormalized(normalized);
    // Compares what the control actually stored, so a step that leaves the value as it was reports
    // nothing.
    if (control.getValue() == old)
        return false;
    control.valueChanged();
    control.invalid();
    return true;
}

void stepControl(CControl& control, float delta) {
    control.beginEdit();
    moveControlTo(control, control.getValueNormalized() + delta);
    control.endEdit();
}

CMouseEventResult endMouseGesture(CControl& control, bool& held, CMouseEventResult idle) {
    if (!held)
        return idle;
    // Cleared before endEdit, so a second release or cancel gets idle and cannot end the edit
    // twice.
    held = false;
    control.endEdit();
    return kMouseEventHandled;
}

} // namespace vstgui
