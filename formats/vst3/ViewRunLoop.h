#pragma once

#include "platform/gui/RunLoop.h"
#include "platform/vst3/FObject.h"
#include "platform/vst3/IPlugView.h"

#include <map>

namespace orvik {

// The host's run loop, as the view toolkit sees a run loop: the toolkit's timers and the
// X connection's descriptor are registered with the host, whose UI thread calls them
// back. Whatever is still registered when it goes is unregistered, so no host timer
// outlives the view. Host UI thread.
class ViewRunLoop : public vstgui::IRunLoop {
public:
    explicit ViewRunLoop(vst3::IRunLoop* host);
    ~ViewRunLoop() override;
    ViewRunLoop(const ViewRunLoop&) = delete;
    ViewRunLoop& operator=(const ViewRunLoop&) = delete;

    bool registerEventHandler(int fd, vstgui::IEventHandler* handler) override;
    bool unregisterEventHandler(vstgui::IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, vstgui::ITimerHandler* handler) override;
    bool unregisterTimer(vstgui::ITimerHandler* handler) override;

    std::size_t registeredCount() const { return timers_.size() + handlers_.size(); }

private:
    class TimerLink;
    class EventLink;

    vst3::IPtr<vst3::IRunLoop> host_;
    // One host-side object per toolkit handler; each holds one reference.
    std::map<vstgui::ITimerHandler*, TimerLink*> timers_;
    std::map<vstgui::IEventHandler*, EventLink*> handlers_;
};

} // namespace orvik
