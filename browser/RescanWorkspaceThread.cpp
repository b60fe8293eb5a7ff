#include "browser/RescanWorkspaceThread.h"

#include "browser/IdleWorkers.h"
#include "browser/PresetManager.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "platform/gui/Animation.h"
#include "workspace/MetadataStorage.h"

#include <chrono>
#include <thread>

namespace orvik {

namespace {

constexpr char kAnimationName[] = "ReindexingAnimation";
// How often stop repeats its request while it waits: a scan resets the request when it
// begins, so one made just before would be lost.
constexpr auto kStopPoll = std::chrono::milliseconds(2);

} // namespace

RescanWorkspaceThread::RescanWorkspaceThread(PresetManager* owner)
    : owner(owner), bus(owner ? owner->getEventBus() : nullptr) {
    if (bus)
        bus->subscribe(MessageDialogCloseResultEvent::kId, this);
}

RescanWorkspaceThread::~RescanWorkspaceThread() {
    if (bus)
        bus->unsubscribeAll(this);
    stop();
    waitUntilStopped();
}

bool RescanWorkspaceThread::start() {
    if (isRunning())
        return false;
    // A run that has just queued its worker may still be leaving its thread.
    join();
    storage = owner ? owner->getMetadataStorage() : nullptr;
    if (!storage)
        return false;
    if (const StorageResult begun = storage->beginTransaction(true); begun.isError()) {
        postWorkspaceErrorDialog(begun.message, bus, 0);
        return false;
    }
    cancelAsked.store(false);
    running.store(true, std::memory_order_release);

    auto* target = new ReindexWorkspaceTextIAnimationTarget(bus);
    auto* timing = new CancelableTimingFunction();
    progressDone = timing->cancelFlag();
    ShowProgressDialogEvent show("", kDialogId, dialogButtons::Cancel, kTitle, nullptr);
    show.setAnimation(kAnimationName, static_cast<vstgui::IAnimationTarget*>(target),
                      static_cast<vstgui::ITimingFunction*>(timing));
    owner->postEvent(&show);
    // No dialog took the animation (no window): it never runs.
    if (show.animationTarget())
        vstgui::Animator::discard(target, timing);

    if (!Thread::start())
        finished();
    return true;
}

void RescanWorkspaceThread::run() {
    storage->reindex(true, false, "");
    finished();
}

void RescanWorkspaceThread::finished() {
    if (cancelAsked.load() || storage->isReindexCancelled()) {
        storage->rollback();
    } else {
        storage->commit();
        if (progressDone)
            progressDone->store(true);
    }
    // The lists are rebuilt and the dialog closed on the GUI thread, by the worker.
    owner->addIdleWorker(new FinishIndexingIdleWorker(owner, true));
    running.store(false, std::memory_order_release);
}

int RescanWorkspaceThread::process(IEvent* event) {
    if (!event || event->getType() != MessageDialogCloseResultEvent::kId)
        return 0;
    if (static_cast<MessageDialogCloseResultEvent*>(event)->dialogId() != kDialogId || !isRunning())
        return 0;
    // Whatever closed the dialog: the scan stops and nothing of it stays.
    cancelAsked.store(true);
    storage->cancelReindex();
    return 0;
}

void RescanWorkspaceThread::stop() {
    if (!isRunning()) {
        join();
        return;
    }
    cancelAsked.store(true);
    while (isRunning()) {
        storage->cancelReindex();
        std::this_thread::sleep_for(kStopPoll);
    }
    join();
}

} // namespace orvik
