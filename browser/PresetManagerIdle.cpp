// The browser's idle queue: deferred jobs queued from any thread and run one (with its
// chain) per idle tick on the GUI thread, and the short highlight after a click on the
// loaded preset's name.

#include "browser/IdleWorkerBase.h"
#include "browser/PresetManager.h"
#include "core/queues/UIMessages.h"
#include "editor/SectionTable.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/lists/CDataBrowser.h"

namespace orvik {

void PresetManager::addIdleWorker(IdleWorkerBase* worker) {
    if (!worker)
        return;
    bool wasEmpty = false;
    {
        MutexLock guard(mutex);
        wasEmpty = idleWorkers.empty();
        idleWorkers.push_back(worker);
    }
    if (!wasEmpty)
        return;
    if (std::this_thread::get_id() == guiThread) {
        setWantsIdle(true);
    } else {
        // The view tree belongs to the GUI thread: the editor's next tick wakes the panel.
        postToEditor(ToUIMessage{ToUIMessage::RefreshView, kBrowserSlot, 1.0f});
    }
}

std::size_t PresetManager::queuedIdleWorkers() {
    MutexLock guard(mutex);
    return idleWorkers.size();
}

void PresetManager::dropIdleWorkers() {
    MutexLock guard(mutex);
    for (IdleWorkerBase* worker : idleWorkers)
        worker->forget();
    idleWorkers.clear();
}

void PresetManager::onIdle() {
    // Never alongside the editor's own idle work or its teardown.
    Mutex* lock = getLock();
    if (lock)
        lock->lock();
    IdleWorkerBase* due = nullptr;
    {
        MutexLock guard(mutex);
        // A held name button keeps the highlight up.
        if ((locateCountdown > 0 || locatePending) && nameButton && nameButton->getValue() == 0.0f) {
            if (--locateCountdown < 1) {
                locatePending = false;
                if (presetList)
                    presetList->recalculateLayout(true);
            }
        }
        if (!idleWorkers.empty()) {
            IdleWorkerBase* front = idleWorkers.front();
            idleWorkers.pop_front();
            if (front->tick() > 0)
                idleWorkers.push_back(front);
            else
                due = front;
        } else if (locateCountdown <= 0 && !locatePending) {
            setWantsIdle(false);
        }
    }
    // Another thread waiting to queue a worker gets its turn before the chain runs.
    {
        MutexLock guard(mutex);
        while (due) {
            IdleWorkerBase* next = due->detachNext();
            due->run();
            due->forget();
            due = next;
        }
    }
    if (lock)
        lock->unlock();
}

} // namespace orvik
