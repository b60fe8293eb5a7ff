#pragma once

#include "platform/gui/CBaseObject.h"

#include <cstdint>

namespace orvik {

class PresetManager;

// A job of the preset browser run on one of the panel's idle ticks once its countdown of
// ticks has run out, optionally followed in the same tick by a chained next worker.
// Reference counted: made holding one reference, which addIdleWorker takes over; the
// panel releases it after running it, or without running it when the panel goes. A
// worker holds one reference to its next worker until the chain runs.
//
// Made on any thread (the rescan thread queues one when its scan ends); run and released
// on the GUI thread only, so the count never changes on two threads at once.
class IdleWorkerBase : public vstgui::CBaseObject {
public:
    // Takes over next's reference.
    IdleWorkerBase(PresetManager* owner, IdleWorkerBase* next, int32_t countdown);
    IdleWorkerBase(const IdleWorkerBase&) = delete;
    IdleWorkerBase& operator=(const IdleWorkerBase&) = delete;

    // The job; GUI thread, inside the panel's idle tick.
    virtual void run() = 0;
    // The worker run right after this one, or null.
    virtual IdleWorkerBase* next() const { return nextWorker; }
    // The countdown as it was; then it is one lower.
    virtual int32_t tick() { return countdownTicks--; }
    virtual int32_t countdown() const { return countdownTicks; }

    // Hands the next worker's reference to the caller, which runs the chain on.
    IdleWorkerBase* detachNext();
    PresetManager* getOwner() const { return owner; }

protected:
    ~IdleWorkerBase() override;

    PresetManager* const owner; // the panel; not owned, outlives its queued workers

private:
    IdleWorkerBase* nextWorker; // one reference, until detachNext
    int32_t countdownTicks;
};

} // namespace orvik
