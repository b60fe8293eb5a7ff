#pragma once

#include "platform/gui/CBaseObject.h"
#include "platform/gui/RunLoop.h"

#include <memory>
#include <string>
#include <vector>

namespace vstgui {

class CView;

// Receives the life of one view animation: start, ticks with the timing function's
// position, and the end (cancelled when removed or when its view leaves the frame).
class IAnimationTarget {
public:
    virtual ~IAnimationTarget() = default;
    virtual void animationStart(CView* view, IdStringPtr name) = 0;
    virtual void animationTick(CView* view, IdStringPtr name, float pos) = 0;
    virtual void animationFinished(CView* view, IdStringPtr name, bool wasCanceled) = 0;
};

// Maps the milliseconds since the animation started to the position handed to the target.
class ITimingFunction {
public:
    virtual ~ITimingFunction() = default;
    virtual float getPosition(uint32_t milliseconds) = 0;
    virtual bool isDone(uint32_t milliseconds) = 0;
};

// 0 to 1 over a fixed time.
class LinearTimingFunction : public ITimingFunction {
public:
    explicit LinearTimingFunction(uint32_t length) : length_(length) {}
    float getPosition(uint32_t ms) override { return length_ ? std::min(1.f, float(ms) / float(length_)) : 1.f; }
    bool isDone(uint32_t ms) override { return ms >= length_; }

private:
    uint32_t length_;
};

// Runs the animations of one frame on a timer of the run loop. An animation owns its
// target and timing function (one object may be both) and deletes them when it ends.
class Animator {
public:
    static constexpr uint32_t kIntervalMs = 16;

    Animator();
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // A running animation of the same view and name is cancelled first.
    void addAnimation(CView* view, IdStringPtr name, IAnimationTarget* target, ITimingFunction* timing);
    void removeAnimation(CView* view, IdStringPtr name);
    void removeAnimations(CView* view);
    void removeAll();
    bool hasAnimation(CView* view, IdStringPtr name) const;
    // Frees a target and timing function that will not run.
    static void discard(IAnimationTarget* target, ITimingFunction* timing);
    std::size_t count() const;

    // One step at the given time; the timer calls it with the steady clock, tests with
    // their own times. An animation starts on the first step after it was added.
    void tick(uint64_t nowMs);

private:
    struct Animation {
        CView* view = nullptr;
        std::string name;
        std::unique_ptr<IAnimationTarget> target;
        ITimingFunction* timing = nullptr; // owned; may be the target itself
        uint64_t startMs = 0;
        bool started = false;
        bool ended = false;
        ~Animation();
    };
    void end(Animation& a, bool canceled);
    void collect();
    void updateTimer();

    std::vector<std::unique_ptr<Animation>> animations_;
    int ticking_ = 0;
    LoopTimer timer_;
};

} // namespace vstgui
