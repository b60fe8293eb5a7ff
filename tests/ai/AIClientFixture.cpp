/*
 * Sends one timer message per round, checks the condition, then sleeps 2 ms, so queued requests
 * advance and finished replies reach the shared list.
 */
#include "ai/AIClientFixture.h"

#include <thread>

namespace orvik::test {

bool tickUntil(AI& client, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        client.notify(nullptr, AI::kTimerMessage);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Catches a zero timeout, which skips the loop, and a condition met during the last sleep.
    return done();
}

AIClientFixture::AIClientFixture() { client.setExternalTick(true); }

bool AIClientFixture::waitForReplies(std::size_t count) {
    return tickUntil(client, [&] { return replies->size() >= count; });
}

} // namespace orvik::test
