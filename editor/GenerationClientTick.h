#pragma once

#include "platform/gui/CBaseObject.h"

namespace vstgui {
class CVSTGUITimer;
}

namespace orvik {

class AI;
class PluginBase;

// While an editor window is open, the preset-generation client's callbacks (and the
// events they post) run on the window's thread: a timer on the toolkit's run loop ticks
// the client in place of its own poll thread. Made when the window opens and dropped
// when it closes, which hands the ticking back to the poll thread. Host UI thread.
class GenerationClientTick {
public:
    explicit GenerationClientTick(PluginBase* core);
    ~GenerationClientTick();
    GenerationClientTick(const GenerationClientTick&) = delete;
    GenerationClientTick& operator=(const GenerationClientTick&) = delete;

private:
    AI* ai_ = nullptr;
    vstgui::SharedPointer<vstgui::CVSTGUITimer> timer_;
};

} // namespace orvik
