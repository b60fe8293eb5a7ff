#include "browser/IdleWorkerBase.h"

#include <utility>

namespace orvik {

IdleWorkerBase::IdleWorkerBase(PresetManager* owner, IdleWorkerBase* next, int32_t countdown)
    : owner(owner), nextWorker(next), countdownTicks(countdown) {}

IdleWorkerBase::~IdleWorkerBase() {
    // A chain dropped before it ran goes with its head.
    if (IdleWorkerBase* rest = std::exchange(nextWorker, nullptr))
        rest->forget();
}

IdleWorkerBase* IdleWorkerBase::detachNext() { return std::exchange(nextWorker, nullptr); }

} // namespace orvik
