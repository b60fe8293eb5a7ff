/*
 * Posts window activation and leftover key presses on the event bus after the base class has
 * handled them. Without a bus both methods do just what the base class does.
 */
#include "editor/OrvikFrame.h"

#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"

namespace orvik {

OrvikFrame::OrvikFrame(const vstgui::CRect& size, vstgui::VSTGUIEditorInterface* editor, IEventBus* bus)
    : vstgui::CFrame(size, editor), bus_(bus) {}

void OrvikFrame::onActivate(bool state) {
    vstgui::CFrame::onActivate(state);
    if (state && bus_) {
        OnFrameActivateEvent event(true);
        bus_->post(&event);
    }
}

int32_t OrvikFrame::onKeyDown(vstgui::VstKeyCode& keyCode) {
    const int32_t result = vstgui::CFrame::onKeyDown(keyCode);
    // Results up to 1 go back unchanged; a 2 is posted with its key and then reported as 1.
    if (result <= 1 || !bus_)
        return result;
    KeyEventData key;
    key.character = keyCode.character;
    key.virtualKey = keyCode.virt;
    key.modifiers = keyCode.modifier;
    OnKeydownEvent event(key, result);
    bus_->post(&event);
    return 1;
}

} // namespace orvik
