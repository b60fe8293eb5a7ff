#include "core/Mutex.h"
#include "core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>

namespace orvik {
namespace {

// A worker that counts its runs and can be held inside run() until released.
class CountingThread : public Thread {
public:
    ~CountingThread() override { waitUntilStopped(); }
    void run() override {
        joinFromInside = join();
        std::unique_lock<std::mutex> lock(gate_);
        opened_.wait(lock, [this] { return open_; });
        ++runs;
    }
    void release() {
        std::lock_guard<std::mutex> lock(gate_);
        open_ = true;
        opened_.notify_all();
    }
    void hold() {
        std::lock_guard<std::mutex> lock(gate_);
        open_ = false;
    }

    std::atomic<int> runs {0};
    std::atomic<bool> joinFromInside {true};

private:
    std::mutex gate_;
    std::condition_variable opened_;
    bool open_ = true;
};

TEST(Thread, RunsJoinsAndRestarts) {
    CountingThread worker;
    EXPECT_FALSE(worker.join()); // never started: no handle
    ASSERT_TRUE(worker.start());
    EXPECT_TRUE(worker.join());
    EXPECT_TRUE(worker.isFinished());
    EXPECT_EQ(worker.runs, 1);
    EXPECT_FALSE(worker.joinFromInside);
    EXPECT_TRUE(worker.join()); // after the end: at once, still true

    // Starting again after a finished run joins that run and runs once more.
    ASSERT_TRUE(worker.start());
    EXPECT_TRUE(worker.join());
    EXPECT_EQ(worker.runs, 2);
    worker.closeHandle();
    EXPECT_FALSE(worker.join());
    ASSERT_TRUE(worker.start()); // also fine after the handle was released
    EXPECT_TRUE(worker.join());
    EXPECT_EQ(worker.runs, 3);
}

TEST(Thread, StartIsRefusedWhileARunIsGoing) {
    CountingThread worker;
    worker.hold();
    ASSERT_TRUE(worker.start());
    EXPECT_FALSE(worker.isFinished());
    EXPECT_FALSE(worker.start());
    worker.release();
    EXPECT_TRUE(worker.join());
    EXPECT_EQ(worker.runs, 1);
}

TEST(Thread, CloseHandleOnANeverStartedThreadOnlyMarksItFinished) {
    CountingThread worker;
    EXPECT_FALSE(worker.isFinished());
    worker.closeHandle();
    EXPECT_TRUE(worker.isFinished());
    EXPECT_EQ(worker.runs, 0);
}

// Finishes a little after it starts, leaving a mark only when run() completes.
class SlowThread : public Thread {
public:
    explicit SlowThread(std::atomic<bool>& done) : done_(done) {}
    ~SlowThread() override { waitUntilStopped(); }
    void run() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        done_ = true;
    }

private:
    std::atomic<bool>& done_;
};

TEST(Thread, DestructionWaitsForARunningThread) {
    for (bool releaseFirst : {false, true}) {
        std::atomic<bool> done {false};
        {
            SlowThread worker(done);
            ASSERT_TRUE(worker.start());
            if (releaseFirst)
                worker.closeHandle(); // releasing the handle neither stops nor abandons the run
        }
        EXPECT_TRUE(done) << "releaseFirst " << releaseFirst;
    }
}

TEST(Mutex, IsReentrantAndExcludesOtherThreads) {
    Mutex mutex;
    ASSERT_TRUE(mutex.lock());
    ASSERT_TRUE(mutex.lock());
    ASSERT_TRUE(mutex.tryLock()); // the owner may enter again
    auto otherThreadEnters = [&mutex] {
        bool entered = false;
        std::thread other([&] {
            entered = mutex.tryLock();
            if (entered)
                mutex.unlock();
        });
        other.join();
        return entered;
    };
    EXPECT_FALSE(otherThreadEnters());
    mutex.unlock();
    mutex.unlock();
    EXPECT_FALSE(otherThreadEnters()); // one level still held
    mutex.unlock();
    EXPECT_TRUE(otherThreadEnters());
    {
        MutexLock hold(mutex);
        EXPECT_FALSE(otherThreadEnters());
    }
    EXPECT_TRUE(otherThreadEnters());
}

} // namespace
} // namespace orvik
