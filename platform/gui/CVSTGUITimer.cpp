/*
 * Turns the ticks of a run loop timer into a callback or a message to a target. Both constructors
 * route the loop timer to fire(), which prefers the callback and does nothing when neither
 * receiver is set.
 */
#include "platform/gui/CVSTGUITimer.h"

#include <algorithm>

namespace vstgui {

IdStringPtr CVSTGUITimer::kMsgTimer = "timer fired";

// A period of 0 is raised to 1 ms, here and in setFireTime().
CVSTGUITimer::CVSTGUITimer(CBaseObject* target, uint32_t fireTime, bool doStart)
    : target_(target), fireTime_(std::max<uint32_t>(fireTime, 1)), timer_([this] { fire(); }) {
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(Callback callback, uint32_t fireTime, bool doStart)
    : callback_(std::move(callback)), fireTime_(std::max<uint32_t>(fireTime, 1)), timer_([this] { fire(); }) {
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer() { timer_.stop(); }

bool CVSTGUITimer::start() {
    timer_.start(fireTime_);
    return true;
}

// The answer tells whether the timer was running before the call.
bool CVSTGUITimer::stop() {
    const bool was = timer_.isRunning();
    timer_.stop();
    return was;
}

bool CVSTGUITimer::setFireTime(uint32_t ms) {
    fireTime_ = std::max<uint32_t>(ms, 1);
    if (timer_.isRunning())
        timer_.start(fireTime_);
    return true;
}

void CVSTGUITimer::fire() {
    // The target may release the timer from inside the call.
    SharedPointer<CVSTGUITimer> keep(this);
    if (callback_)
        callback_(this);
    else if (target_)
        target_->notify(this, kMsgTimer);
}

} // namespace vstgui
