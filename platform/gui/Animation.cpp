/*
 * Runs timed animations on views, one record per view and name. addAnimation stores a record that
 * owns its target and timing function, the timer drives tick, and tick starts, moves and finishes
 * the records. Ending only marks a record; collect erases it later, because a target's callback
 * may call the animator again while tick is still walking the list. The timer is stopped once no
 * unended record is left.
 */
#include "platform/gui/Animation.h"

#include "platform/gui/CView.h"

#include <algorithm>

namespace vstgui {

Animator::Animation::~Animation() {
    // One object can serve as both target and timing function, and its two base pointers may
    // differ in address, so the target is cast across before comparing. When they match, only the
    // target's unique_ptr deletes the object.
    if (timing && static_cast<void*>(timing) != static_cast<void*>(dynamic_cast<ITimingFunction*>(target.get())))
        delete timing;
}

Animator::Animator() : timer_([this] { tick(SimpleRunLoop::steadyMilliseconds()); }) {}

Animator::~Animator() { removeAll(); }

void Animator::addAnimation(CView* view, IdStringPtr name, IAnimationTarget* target, ITimingFunction* timing) {
    auto a = std::make_unique<Animation>();
    a->view = view;
    a->name = name ? name : "";
    a->target.reset(target);
    a->timing = timing;
    if (!view || !target || !timing)
        return; // nothing to run; the animation record frees what was given
    // Runs before the new record joins the list, otherwise it would cancel that one too.
    removeAnimation(view, name);
    animations_.push_back(std::move(a));
    updateTimer();
}

void Animator::discard(IAnimationTarget* target, ITimingFunction* timing) {
    Animation a;
    a.view = nullptr;
    a.target.reset(target);
    a.timing = timing;
}

void Animator::end(Animation& a, bool canceled) {
    if (a.ended)
        return;
    // Set before the callback, so a target that removes its own animation from there is not told
    // of the end twice.
    a.ended = true;
    if (a.started || canceled)
        a.target->animationFinished(a.view, a.name.c_str(), canceled);
}

void Animator::removeAnimation(CView* view, IdStringPtr name) {
    const std::string n = name ? name : "";
    for (std::size_t i = 0; i < animations_.size(); ++i)
        if (animations_[i]->view == view && animations_[i]->name == n && !animations_[i]->ended)
            end(*animations_[i], true);
    collect();
}

void Animator::removeAnimations(CView* view) {
    for (std::size_t i = 0; i < animations_.size(); ++i)
        if (animations_[i]->view == view && !animations_[i]->ended)
            end(*animations_[i], true);
    collect();
}

void Animator::removeAll() {
    for (std::size_t i = 0; i < animations_.size(); ++i)
        end(*animations_[i], true);
    collect();
}

bool Animator::hasAnimation(CView* view, IdStringPtr name) const {
    const std::string n = name ? name : "";
    return std::any_of(animations_.begin(), animations_.end(),
                       [&](const auto& a) { return a->view == view && a->name == n && !a->ended; });
}

std::size_t Animator::count() const {
    return std::size_t(std::count_if(animations_.begin(), animations_.end(), [](const auto& a) { return !a->ended; }));
}

void Animator::collect() {
    // Ended animations are freed only outside a step: a target may end its own
    // animation (or others) from inside its tick.
    if (ticking_)
        return;
    animations_.erase(std::remove_if(animations_.begin(), animations_.end(), [](const auto& a) { return a->ended; }),
                      animations_.end());
    updateTimer();
}

void Animator::tick(uint64_t nowMs) {
    ++ticking_;
    // Animations added during this step wait for the next one.
    const std::size_t n = animations_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The reference stays valid if a callback adds an animation: the vector may move its
        // pointers, but not the records they own.
        Animation& a = *animations_[i];
        if (a.ended)
            continue;
        if (!a.started) {
            a.started = true;
            a.startMs = nowMs;
            a.target->animationStart(a.view, a.name.c_str());
            if (a.ended)
                continue;
        }
        // A clock reading before the start counts as 0 ms: start 1000 and now 990 give 990 - 990.
        const uint32_t elapsed = uint32_t(std::min<uint64_t>(nowMs - std::min(nowMs, a.startMs), UINT32_MAX));
        a.target->animationTick(a.view, a.name.c_str(), a.timing->getPosition(elapsed));
        // Checked after the tick so the last position is delivered: a 100 ms linear run stepped
        // every 16 ms gets 0.96 at 96, then 1 at 112, and ends.
        if (!a.ended && a.timing->isDone(elapsed))
            end(a, false);
    }
    // Must come before collect, which does nothing while a step is counted.
    --ticking_;
    collect();
}

void Animator::updateTimer() {
    if (count() > 0 && !timer_.isRunning())
        timer_.start(kIntervalMs);
    else if (count() == 0 && timer_.isRunning())
        timer_.stop();
}

} // namespace vstgui
