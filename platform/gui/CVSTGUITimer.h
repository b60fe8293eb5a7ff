#pragma once

#include "platform/gui/CBaseObject.h"
#include "platform/gui/RunLoop.h"

#include <functional>

namespace vstgui {

// A periodic timer on the current run loop (RunLoop.h). Each period it sends kMsgTimer
// to its target (not owned: stop the timer before the target goes) or calls its callback.
class CVSTGUITimer : public CBaseObject {
public:
    static IdStringPtr kMsgTimer; // "timer fired"
    using Callback = std::function<void(CVSTGUITimer*)>;

    CVSTGUITimer(CBaseObject* target, uint32_t fireTime = 100, bool doStart = false);
    CVSTGUITimer(Callback callback, uint32_t fireTime = 100, bool doStart = true);
    ~CVSTGUITimer() override;

    bool start();
    bool stop();
    bool isRunning() const { return timer_.isRunning(); }
    // Milliseconds between two fires; a running timer restarts with it.
    bool setFireTime(uint32_t ms);
    uint32_t getFireTime() const { return fireTime_; }

private:
    void fire();

    CBaseObject* target_ = nullptr;
    Callback callback_;
    uint32_t fireTime_;
    LoopTimer timer_;
};

} // namespace vstgui
