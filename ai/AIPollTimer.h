#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvik {

class AI;

// The client's own 100 ms timer: a thread that ticks the client while nothing else does
// (no editor is open). Started by the client's first request, stopped and joined by its
// destruction.
class AIPollTimer {
public:
    explicit AIPollTimer(AI& client);
    ~AIPollTimer();
    AIPollTimer(const AIPollTimer&) = delete;
    AIPollTimer& operator=(const AIPollTimer&) = delete;

private:
    void run();

    AI& client;
    // Guards stopping; the destructor sets it and wakes the thread.
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

} // namespace orvik
