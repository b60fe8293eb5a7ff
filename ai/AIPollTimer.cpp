#include "ai/AIPollTimer.h"

#include "ai/AI.h"

#include <chrono>

namespace orvik {

AIPollTimer::AIPollTimer(AI& owner) : client(owner) { thread = std::thread([this] { run(); }); }

AIPollTimer::~AIPollTimer() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void AIPollTimer::run() {
    const auto period = std::chrono::milliseconds(AI::kTickMilliseconds);
    auto next = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        if (wake.wait_until(lock, next, [this] { return stopping; }))
            break;
        next += period;
        // After a long tick (a result being unpacked) the schedule restarts instead of
        // firing the missed ticks back to back.
        if (next < std::chrono::steady_clock::now())
            next = std::chrono::steady_clock::now() + period;
        if (client.isExternalTick())
            continue;
        lock.unlock();
        client.notify(this, AI::kTimerMessage);
        lock.lock();
    }
}

} // namespace orvik
