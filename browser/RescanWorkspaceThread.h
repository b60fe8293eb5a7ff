#pragma once

#include "core/Thread.h"
#include "core/events/IEventProcessor.h"
#include "editor/DialogTextAnimations.h"

#include <atomic>
#include <cstdint>

namespace orvik {

class IEventBus;
class MetadataStorage;
class PresetManager;

// The browser's full rescan of the library. The exclusive transaction is begun on the
// GUI thread, the scan runs on this thread, which then commits it (or rolls it back when
// the scan was cancelled, so a cancelled rescan leaves the index as it was) and queues
// the panel's finishing worker: that worker, on the GUI thread, rebuilds the lists and
// closes the progress dialog. The thread itself never touches a view.
//
// The progress dialog's Cancel (any close of dialog 21) asks the scan to stop. Closing
// the editor during a scan asks it to stop and waits for it (stop), so the panel, this
// object and the storage outlive the run.
class RescanWorkspaceThread : public Thread, public IEventProcessor {
public:
    static constexpr int32_t kDialogId = 21;
    static constexpr char kTitle[] = "Reindexing workspace";

    // Subscribes to the dialog answers (id 8) on the panel's bus.
    explicit RescanWorkspaceThread(PresetManager* owner);
    // Stops a running scan and waits for it.
    ~RescanWorkspaceThread() override;

    // GUI thread. Begins the transaction, shows the progress dialog and starts the scan;
    // false when a scan runs already or the transaction cannot be begun (another instance
    // holds the library; its message is shown).
    bool start() override;
    // Worker thread: the scan, then finished.
    void run() override;
    // Worker thread, or the GUI thread when no thread could be started: ends the
    // transaction and queues the finishing worker.
    virtual void finished();
    // Dialog 21 closed: the scan stops at its next entry.
    int process(IEvent* event) override;

    // From start until finished has queued its worker; any thread.
    bool isRunning() const { return running.load(std::memory_order_acquire); }
    // GUI thread, with the panel's mutex not held (finished takes it): asks a running scan
    // to stop and waits until it has ended.
    void stop();

private:
    PresetManager* const owner; // outlives this object
    IEventBus* const bus;       // the instance's, outlives the panel
    // Set by start on the GUI thread before the worker starts; the worker reads it.
    MetadataStorage* storage = nullptr;
    // Ends the "Reindexing" animation from the worker: shared with the dialog's timing
    // function, so it may be set after the dialog freed that.
    CancelableTimingFunction::Flag progressDone;
    // Written by start (GUI) and at the end of finished (worker); read by any thread.
    std::atomic<bool> running{false};
    // Set by the GUI thread (Cancel, stop), read by the worker when it ends the scan: a
    // cancel that came before the scan began still rolls it back.
    std::atomic<bool> cancelAsked{false};
};

} // namespace orvik
