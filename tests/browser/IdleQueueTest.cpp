#include "BrowserTestSupport.h"

#include "browser/IdleWorkers.h"
#include "platform/gui/dialogs/CTextButton.h"

#include <thread>

namespace orvik::test {
namespace {

// A worker that writes its name into a log when it runs.
class LoggingWorker : public IdleWorkerBase {
public:
    LoggingWorker(PresetManager* owner, std::vector<std::string>* log, std::string name, int32_t countdown,
                  IdleWorkerBase* next = nullptr)
        : IdleWorkerBase(owner, next, countdown), log(log), name(std::move(name)) {}
    void run() override { log->push_back(name); }

private:
    std::vector<std::string>* log;
    std::string name;
};

class IdleQueueTest : public BrowserFixture {
protected:
    void SetUp() override { build(); }
    LoggingWorker* worker(const std::string& name, int32_t countdown, IdleWorkerBase* next = nullptr) {
        return new LoggingWorker(browser(), &log, name, countdown, next);
    }
    // Ticks until the log holds n entries (at most limit ticks); the ticks it took.
    int32_t ticksUntil(std::size_t n, int32_t limit = 20) {
        int32_t ticks = 0;
        while (log.size() < n && ticks < limit) {
            browser()->onIdle();
            ++ticks;
        }
        return ticks;
    }
    std::vector<std::string> log;
};

TEST_F(IdleQueueTest, WorkersRunOnePerTickInOrderAfterTheirCountdowns) {
    browser()->addIdleWorker(worker("a", 0));
    browser()->addIdleWorker(worker("b", 0));
    EXPECT_TRUE(browser()->wantsIdle());
    EXPECT_EQ(ticksUntil(1), 1);
    EXPECT_EQ(ticksUntil(2), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // A worker still counting goes to the back; the one behind it runs first.
    log.clear();
    browser()->addIdleWorker(worker("slow", 5));
    browser()->addIdleWorker(worker("quick", 0));
    EXPECT_EQ(ticksUntil(1), 2);
    EXPECT_EQ(ticksUntil(2), 5) << "slow runs on its sixth turn at the front";
    EXPECT_EQ(log, (std::vector<std::string>{"quick", "slow"}));

    // A chain runs in one tick, the head first.
    log.clear();
    browser()->addIdleWorker(worker("head", 0, worker("tail", 7)));
    EXPECT_EQ(ticksUntil(2), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"head", "tail"}));

    // The tick after the last run switches idle off; a new worker switches it on.
    browser()->onIdle();
    EXPECT_FALSE(browser()->wantsIdle());
    browser()->addIdleWorker(worker("again", 0));
    EXPECT_TRUE(browser()->wantsIdle());
}

// The rescan thread queues its finishing work from its own thread: the editor's next
// tick wakes the panel, which runs it on the editor's thread.
TEST_F(IdleQueueTest, AWorkerQueuedOnAnotherThreadRunsOnTheEditorsThread) {
    std::thread::id ranOn;
    class ThreadWorker : public IdleWorkerBase {
    public:
        ThreadWorker(PresetManager* owner, std::thread::id* ranOn) : IdleWorkerBase(owner, nullptr, 0), ranOn(ranOn) {}
        void run() override { *ranOn = std::this_thread::get_id(); }

    private:
        std::thread::id* ranOn;
    };
    std::thread other([&] { browser()->addIdleWorker(new ThreadWorker(browser(), &ranOn)); });
    other.join();
    EXPECT_FALSE(browser()->wantsIdle()) << "the view tree is left to the editor's thread";
    idle(); // the editor's tick: wakes the panel and runs its idle
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Typing quickly applies the filter once, with the whole text.
TEST_F(IdleQueueTest, TheSearchWaitsForAPauseInTyping) {
    std::vector<std::string> filters;
    EventRecorder posts(bus(), {UpdatePresetFilterEvent::kId}, [&](IEvent* event) {
        filters.push_back(*static_cast<UpdatePresetFilterEvent*>(event)->param());
    });
    for (const char* text : {"b", "ba", "bas"}) {
        model()->filterText = text;
        browser()->addIdleWorker(new SearchDelayWorker(browser()));
        browser()->onIdle();
    }
    for (int i = 0; i < 30; ++i)
        browser()->onIdle();
    EXPECT_EQ(filters, (std::vector<std::string>{"bas"}));
}

// A click on the loaded preset's name highlights it for six ticks, not while held.
TEST_F(IdleQueueTest, TheLocateHighlightCountsDownWhileTheNameIsReleased) {
    vstgui::CTextButton* name = browser()->getNameButton();
    name->setValue(1.0f);
    browser()->valueChanged(name);
    EXPECT_TRUE(browser()->isLocatePending());
    for (int i = 0; i < 10; ++i)
        browser()->onIdle();
    EXPECT_TRUE(browser()->isLocatePending()) << "held down";
    name->setValue(0.0f);
    for (int i = 0; i < 5; ++i)
        browser()->onIdle();
    EXPECT_TRUE(browser()->isLocatePending());
    browser()->onIdle();
    EXPECT_FALSE(browser()->isLocatePending());
    browser()->onIdle();
    EXPECT_FALSE(browser()->wantsIdle());
}

} // namespace
} // namespace orvik::test
