#pragma once

#include "platform/gui/CFrame.h"

namespace orvik {

class IEventBus;

// The editor window's frame, the same in both plug-in formats: window activation and the
// keys the views leave (a list's key handling answers 2 or more) go to the core's event
// bus. Host UI thread.
class OrvikFrame : public vstgui::CFrame {
public:
    OrvikFrame(const vstgui::CRect& size, vstgui::VSTGUIEditorInterface* editor, IEventBus* bus);
    void onActivate(bool state) override;
    int32_t onKeyDown(vstgui::VstKeyCode& keyCode) override;

private:
    IEventBus* bus_;
};

} // namespace orvik
