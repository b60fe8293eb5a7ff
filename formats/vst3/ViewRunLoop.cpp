/*
 * Bridges two handler interfaces that do not know each other: each toolkit handler is wrapped in a
 * link object that the host can call, and the link passes the tick or the descriptor on. The maps
 * find the link again from the toolkit's pointer, so registering and unregistering must use the
 * same handler. The host pointer is used without a null check and has to be valid.
 */
#include "formats/vst3/ViewRunLoop.h"

namespace orvik {

class ViewRunLoop::TimerLink : public vst3::FObject, public vst3::ITimerHandler {
public:
    explicit TimerLink(vstgui::ITimerHandler* handler) : handler_(handler) {}
    VST3_FUNKNOWN_METHODS
    void onTimer() override {
        if (handler_)
            handler_->onTimer();
    }
    // The host may still hold a reference after unregistering; it then calls nobody.
    void cut() { handler_ = nullptr; }
    bool queryObject(const vst3::TUID iid, void** obj) override {
        return vst3::offerInterface<vst3::ITimerHandler>(iid, this, obj) ||
               vst3::offerInterface<vst3::FUnknown>(iid, static_cast<vst3::ITimerHandler*>(this), obj);
    }

private:
    vstgui::ITimerHandler* handler_;
};

class ViewRunLoop::EventLink : public vst3::FObject, public vst3::IEventHandler {
public:
    explicit EventLink(vstgui::IEventHandler* handler) : handler_(handler) {}
    VST3_FUNKNOWN_METHODS
    void onFDIsSet(vst3::FileDescriptor fd) override {
        if (handler_)
            handler_->onEvent(fd);
    }
    void cut() { handler_ = nullptr; }
    bool queryObject(const vst3::TUID iid, void** obj) override {
        return vst3::offerInterface<vst3::IEventHandler>(iid, this, obj) ||
               vst3::offerInterface<vst3::FUnknown>(iid, static_cast<vst3::IEventHandler*>(this), obj);
    }

private:
    vstgui::IEventHandler* handler_;
};

ViewRunLoop::ViewRunLoop(vst3::IRunLoop* host) : host_(vst3::IPtr<vst3::IRunLoop>::share(host)) {}

// Takes the first entry afresh each round, because unregistering erases it from the map; a plain
// iterator loop would step from an erased element.
ViewRunLoop::~ViewRunLoop() {
    while (!timers_.empty())
        unregisterTimer(timers_.begin()->first);
    while (!handlers_.empty())
        unregisterEventHandler(handlers_.begin()->first);
}

bool ViewRunLoop::registerEventHandler(int fd, vstgui::IEventHandler* handler) {
    // A handler can be registered once, so a second descriptor for the same handler is refused and
    // the first stays in force.
    if (!handler || handlers_.count(handler))
        return false;
    auto* link = new EventLink(handler);
    if (host_->registerEventHandler(link, fd) != vst3::kResultOk) {
        // A refused link does not enter the map; this release gives up the creation reference.
        link->release();
        return false;
    }
    handlers_[handler] = link;
    return true;
}

bool ViewRunLoop::unregisterEventHandler(vstgui::IEventHandler* handler) {
    auto it = handlers_.find(handler);
    if (it == handlers_.end())
        return false;
    EventLink* link = it->second;
    handlers_.erase(it);
    host_->unregisterEventHandler(link);
    link->cut();
    link->release();
    return true;
}

bool ViewRunLoop::registerTimer(uint64_t intervalMs, vstgui::ITimerHandler* handler) {
    if (!handler || timers_.count(handler))
        return false;
    auto* link = new TimerLink(handler);
    if (host_->registerTimer(link, intervalMs) != vst3::kResultOk) {
        link->release();
        return false;
    }
    timers_[handler] = link;
    return true;
}

bool ViewRunLoop::unregisterTimer(vstgui::ITimerHandler* handler) {
    auto it = timers_.find(handler);
    if (it == timers_.end())
        return false;
    TimerLink* link = it->second;
    // The entry goes first, so a nested unregister for the same handler finds nothing. The cut
    // must precede the release, which may destroy the link.
    timers_.erase(it);
    host_->unregisterTimer(link);
    link->cut();
    link->release();
    return true;
}

} // namespace orvik
