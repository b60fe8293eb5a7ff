/*
 * Drives timers, the run loop and animations without waiting for real time. Timer tests move a
 * hand-set clock and pump the loop after each step, then count the firings. Animation tests hand
 * the frame's animator its times directly and compare the calls recorded by the target. A pipe
 * stands in for an outside event source in the descriptor test. Several targets set a flag when
 * destroyed or cancelled, so that ownership and cancelling can be checked after the target is
 * gone.
 */
#include "GuiTestSupport.h"

#include "platform/gui/Animation.h"
#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/RunLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vstgui;
using namespace guitest;

namespace {

using Lines = std::vector<std::string>;

// A run loop whose time the test moves by hand, offered to the toolkit while it lives.
struct ManualLoop {
    uint64_t now = 1000;
    // The loop asks for the time through this lambda, so it sees each change to now at its next
    // pump.
    SimpleRunLoop loop{[this] { return now; }};
    ManualLoop() { RunLoop::add(&loop); }
    // Unregisters before the members are destroyed, so the toolkit is not left with a pointer to a
    // dead loop.
    ~ManualLoop() { RunLoop::remove(&loop); }
    // Time moves in small steps with a pump after each, giving a timer the chance to fire at every
    // period. The last step is not shortened: advance(10, 4) moves the clock by 12.
    void advance(uint64_t ms, uint64_t step = 1) {
        for (uint64_t t = 0; t < ms; t += step) {
            now += step;
            loop.pump(0);
        }
    }
};

struct Target : CBaseObject {
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override {
        // Counts only messages that really come from a timer, by both the text and the sender's
        // type.
        if (isMessage(message, "timer fired") && dynamic_cast<CVSTGUITimer*>(sender))
            ++fired;
        return kMessageNotified;
    }
    int fired = 0;
};

TEST(Timer, FiresOnTheRunLoopAtItsPeriod) {
    ManualLoop m;
    Target target;
    auto timer = owned(new CVSTGUITimer(&target, 33, true));
    // 330 ms hold ten periods of 33 ms; after the change to 100 ms below, another 300 ms add
    // three, which makes 13.
    m.advance(330);
    EXPECT_EQ(target.fired, 10);
    timer->setFireTime(100);
    m.advance(300);
    EXPECT_EQ(target.fired, 13);
    timer->stop();
    m.advance(300);
    EXPECT_EQ(target.fired, 13);

    int calls = 0;
    // The second call comes after 20 ms and stops the timer, so the remaining 80 ms must add
    // nothing.
    auto callbackTimer = owned(new CVSTGUITimer([&](CVSTGUITimer* t) { if (++calls == 2) t->stop(); }, 10));
    m.advance(100);
    EXPECT_EQ(calls, 2) << "a timer may stop itself from its callback";
}

// Timers follow the loops: they wait while none is offered and move when theirs goes.
TEST(Timer, FollowsRunLoopsAsTheyComeAndGo) {
    Target target;
    // No loop is offered yet, so the timer has nothing to run on until the block below.
    auto timer = owned(new CVSTGUITimer(&target, 10, true));
    {
        ManualLoop first;
        first.advance(50);
        EXPECT_EQ(target.fired, 5) << "a timer started before any loop waits for one";
        // Each ManualLoop has its own clock and pump, so advancing this one would move the count
        // only if the timer had changed loops.
        ManualLoop second;
        second.advance(50);
        EXPECT_EQ(target.fired, 5) << "it stays on its own loop";
        first.advance(20);
        EXPECT_EQ(target.fired, 7);
    } // the second loop goes first, then the first
    // The new clock starts at 1000 again, behind the 1070 the first loop had reached, so the timer
    // must count its period from the new loop's time. Three periods bring 7 to 10.
    ManualLoop third;
    third.advance(30);
    EXPECT_EQ(target.fired, 10);
}

TEST(RunLoop, ServesReadableDescriptors) {
    SimpleRunLoop loop;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct Reader : IEventHandler {
        // Takes one byte per event, which empties the pipe here, so the descriptor does not stay
        // readable.
        void onEvent(int fd) override {
            char c;
            got += int(read(fd, &c, 1));
        }
        int got = 0;
    } reader;
    loop.registerEventHandler(fds[0], &reader);
    // pump answers whether it served anything: false while the pipe is empty, true once a byte
    // waits.
    EXPECT_FALSE(loop.pump(0));
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_TRUE(loop.pump(100));
    EXPECT_EQ(reader.got, 1);
    loop.unregisterEventHandler(&reader);
    // This byte stays in the pipe unread; pump must ignore it because the handler is gone.
    ASSERT_EQ(write(fds[1], "y", 1), 1);
    EXPECT_FALSE(loop.pump(0));
    close(fds[0]);
    close(fds[1]);
}

// Notes each call as a line of text and serves as its own timing function. Both out and destroyed
// may be null, in which case nothing is recorded; the flag is set from the destructor, so it must
// outlive the target.
struct RecordingTarget : IAnimationTarget, ITimingFunction {
    explicit RecordingTarget(Lines* out, uint32_t length = 100, bool* destroyed = nullptr)
        : out_(out), length_(length), destroyed_(destroyed) {}
    ~RecordingTarget() override {
        if (destroyed_)
            *destroyed_ = true;
    }
    void animationStart(CView*, IdStringPtr name) override { note(std::string("start ") + name); }
    void animationTick(CView*, IdStringPtr, float pos) override { note("tick " + std::to_string(int(pos))); }
    void animationFinished(CView*, IdStringPtr, bool canceled) override { note(canceled ? "cancelled" : "finished"); }
    void note(const std::string& line) {
        if (out_)
            out_->push_back(line);
    }
    // The position is simply the elapsed time, so a line such as "tick 40" shows the milliseconds
    // the animator passed in.
    float getPosition(uint32_t ms) override { return float(ms); }
    bool isDone(uint32_t ms) override { return ms >= length_; }

private:
    Lines* out_;
    uint32_t length_;
    bool* destroyed_;
};

TEST(Animation, RunsStartTicksAndFinishOnTheFrame) {
    OffscreenFrame f;
    auto* view = new CView(CRect(0, 0, 10, 10));
    f.frame->addView(view);
    Lines lines;
    bool destroyed = false;
    auto* target = new RecordingTarget(&lines, 100, &destroyed);
    view->addAnimation("Dots", target, target); // one object as target and timing function
    Animator* animator = f.frame->getAnimator();
    // The first tick sets the start time, so 5000, 5040 and 5100 become 0, 40 and 100 elapsed. At
    // 100 isDone turns true, and that last position is still ticked before the finish.
    animator->tick(5000);
    animator->tick(5040);
    animator->tick(5100);
    EXPECT_EQ(lines, (Lines{"start Dots", "tick 0", "tick 40", "tick 100", "finished"}));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(animator->count(), 0u);
}

TEST(Animation, RemovalCancelsAndFreesOnce) {
    OffscreenFrame f;
    auto* dialog = new CView(CRect(0, 0, 10, 10));
    f.frame->addView(dialog);
    Animator* animator = f.frame->getAnimator();
    // Three ways to end a running animation. In the last, the replacement has no line list, so
    // whatever is recorded comes from the animation it replaced.
    const struct {
        const char* name;
        std::function<void()> cancel;
    } cases[] = {
        {"removeAllAnimations", [&] { dialog->removeAllAnimations(); }},
        {"removeAnimation by name", [&] { dialog->removeAnimation("Check"); }},
        {"same name added again", [&] { dialog->addAnimation("Check", new RecordingTarget(nullptr), new LinearTimingFunction(5)); }},
    };
    for (const auto& c : cases) {
        Lines lines;
        bool destroyed = false;
        // The length of 100000 ms keeps the animation from finishing by itself, so its end can
        // only come from the cancel.
        auto* target = new RecordingTarget(&lines, 100000, &destroyed);
        dialog->addAnimation("Check", target, new LinearTimingFunction(100000));
        animator->tick(1);
        c.cancel();
        EXPECT_EQ(lines, (Lines{"start Check", "tick 0", "cancelled"})) << c.name;
        EXPECT_TRUE(destroyed) << c.name;
        // Clears the replacement that the last case leaves running.
        animator->removeAll();
    }

    // A view leaving the frame takes its animations with it; a view outside any frame
    // gets none, and what it was given is freed.
    Lines lines;
    bool destroyed = false;
    // No tick follows before the view is removed, so neither a start nor a tick is recorded, just
    // the cancelling.
    dialog->addAnimation("Check", new RecordingTarget(&lines, 1000, &destroyed), new LinearTimingFunction(1000));
    // Holds a reference of the test's own, because the view is used again after the frame lets go
    // of it; the forget at the end gives it back.
    dialog->remember();
    f.frame->removeView(dialog);
    EXPECT_EQ(lines, Lines{"cancelled"});
    EXPECT_TRUE(destroyed);
    destroyed = false;
    // The view has no frame now, so the target must be freed within this very call.
    dialog->addAnimation("Late", new RecordingTarget(&lines, 10, &destroyed), new LinearTimingFunction(10));
    EXPECT_TRUE(destroyed);
    dialog->forget();
}

// A target may end its own animation from inside its tick (a dialog closing itself).
TEST(Animation, TargetEndingItselfInsideATick) {
    OffscreenFrame f;
    auto* view = new CView(CRect(0, 0, 10, 10));
    f.frame->addView(view);
    struct SelfCloser : IAnimationTarget {
        void animationStart(CView*, IdStringPtr) override {}
        // Removes the animation while the animator is still in the middle of ticking it, so the
        // animator must cope with its list changing under it.
        void animationTick(CView* v, IdStringPtr, float) override { v->removeAllAnimations(); }
        void animationFinished(CView*, IdStringPtr, bool canceled) override { *log = canceled; }
        bool* log = nullptr;
    };
    bool cancelled = false;
    auto* t = new SelfCloser;
    // Must be set before the first tick, since animationFinished writes through the pointer.
    t->log = &cancelled;
    view->addAnimation("x", t, new LinearTimingFunction(1000));
    // One tick is enough: it starts the animation and ticks it, and that tick cancels it.
    f.frame->getAnimator()->tick(10);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(f.frame->getAnimator()->count(), 0u);
}

} // namespace
