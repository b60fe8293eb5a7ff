/*
 * Turns key events into a repeating stream of note-on and note-off events. applyEvent keeps the
 * held keys, rebuildPattern expands them into pattern_, playStep puts the notes of one step into
 * active_, and serviceActive turns that list into events. The pattern is a snapshot, so
 * rebuildPattern has to run after a key, mode, octave, wrap or offset change and before the next
 * playStep. Within a sample playStep comes first, so that a new note starts on the sample of its
 * step.
 */
#include "engine/arp/ArpEngine.h"

#include <algorithm>

namespace orvik {

namespace {
int limitNote(int note) { return std::clamp(note, 0, ArpEngine::kMaxNote); }
int limitVelocity(int velocity) { return std::clamp(velocity, 0, 127); }
} // namespace

ArpEngine::ArpEngine() {
    stepVelocity.fill(1);
    stepLevel.fill(1.0f);
}

void ArpEngine::applyEvent(const ArpEvent& e) {
    if (held_.empty()) {
        // The first key after silence starts the clock at its own sample.
        pendingStart = 1;
        // The block counts this down once per sample, so an offset of 100 puts the restart on
        // sample 100; a negative offset counts as 0.
        startCountdown = std::max(e.offset, 0);
    }
    if (e.kind == 1) {
        // A key pressed again only changes its velocity, so the notes in held_ stay distinct and
        // keep their place in the order pressed.
        const int at = held_.find(e.note);
        if (at >= 0)
            held_[at].velocity = e.velocity;
        else
            held_.push(ArpNote{e.note, e.velocity, e.offset, 0, ArpNote::kNew, 0});
        lastVelocity = e.velocity;
        lastNote = e.note;
    } else if (e.kind == 2) {
        held_.removeAll(e.note);
        // Falls back to the most recently pressed key still down; after the last key goes up, the
        // old note and velocity stay.
        if (!held_.empty()) {
            lastNote = held_.back().note;
            lastVelocity = held_.back().velocity;
        }
    }
}

// Keys 60 and 64 with octaves at 1 append 60, 64, 72, 76; skipTopNote leaves out the 76.
void ArpEngine::appendUp(bool skipTopNote) {
    const int top = sorted_.size() - 1;
    for (int k = 0; k <= octaves; ++k)
        for (int j = 0; j <= top; ++j)
            if (!(skipTopNote && k == octaves && j == top))
                pattern_.push(ArpNote{sorted_[j].note + 12 * k, sorted_[j].velocity, 0, 0, ArpNote::kNew, 0});
}

void ArpEngine::appendDown(bool skipBottomNote) {
    for (int k = octaves; k >= 0; --k)
        for (int j = sorted_.size() - 1; j >= 0; --j)
            if (!(skipBottomNote && k == 0 && j == 0))
                pattern_.push(ArpNote{sorted_[j].note + 12 * k, sorted_[j].velocity, 0, 0, ArpNote::kNew, 0});
}

void ArpEngine::rebuildPattern() {
    sorted_.assign(held_);
    // Insertion sort: stable, in place, and the list is short.
    for (int i = 1; i < sorted_.size(); ++i)
        for (int j = i; j > 0 && sorted_[j - 1].note > sorted_[j].note; --j)
            std::swap(sorted_[j - 1], sorted_[j]);
    pattern_.clear();
    // The turning notes are not repeated when more than one key is held.
    const bool turn = sorted_.size() > 1;
    // For keys 60, 64, 67 in one octave, kUpDown appends 60 64 and then 67 64, which loops without
    // a doubled note. A single key must not skip its turning notes: in one octave that would leave
    // the pattern empty.
    switch (mode) {
    case kUp: appendUp(false); break;
    case kDown: appendDown(false); break;
    case kUpDown: appendUp(turn); appendDown(turn); break;
    case kUpDown2: appendUp(false); appendDown(false); break;
    case kDownUp: appendDown(turn); appendUp(turn); break;
    case kDownUp2: appendDown(false); appendUp(false); break;
    case kRandom:
    case kOrdered:
        // Reads held_ rather than sorted_, so kOrdered follows the order pressed. For kRandom the
        // order hardly matters, as playStep draws the index.
        for (int k = 0; k <= octaves; ++k)
            for (int j = 0; j < held_.size(); ++j)
                pattern_.push(ArpNote{held_[j].note + 12 * k, held_[j].velocity, 0, 0, ArpNote::kNew, 0});
        break;
    default: { // Step, Chord: the step offsets, an octave higher per octave
        // A wrap of 16 still has only 16 offsets to read, hence the limit. These entries hold
        // offsets, not final notes; playStep adds the keys.
        const int last = std::min(wrap, kSteps - 1);
        for (int k = 0; k <= octaves; ++k)
            for (int j = 0; j <= last; ++j)
                pattern_.push(ArpNote{12 * k + noteOffset[static_cast<size_t>(j)], lastVelocity, 0, 0,
                                      ArpNote::kNew, 0});
        break;
    }
    }
}

bool ArpEngine::emit(int offset, int kind, int note, int velocity) {
    if (eventCount_ >= kMaxEvents)
        return false;
    events_[static_cast<size_t>(eventCount_++)] = ArpEvent{offset, kind, note, velocity};
    return true;
}

void ArpEngine::sound(int note, int velocity, int offset, int length, bool play) {
    const int at = active_.find(note);
    // A note already in active_ is only lengthened, even when play is false, so a tie causes no
    // second note-on and active_ holds each note once.
    if (at >= 0) {
        active_[at].remaining += length;
        return;
    }
    if (play)
        active_.push(ArpNote{note, limitVelocity(velocity), offset, length, ArpNote::kNew, 0});
}

void ArpEngine::playStep(int offset, int length) {
    if (wrap < kNoWrap) {
        // The pattern and the step values advance separately: three pattern notes against 16 steps
        // line up differently on each pass. Both indexes are checked here, before use, because a
        // rebuild or a new wrap may have left them out of range.
        if (mode <= kOrdered && patternIndex > wrap)
            patternIndex = 0;
        if (stepIndex > wrap)
            stepIndex = 0;
    }
    if (patternIndex >= pattern_.size() || patternIndex < 0)
        patternIndex = 0;
    if (stepIndex >= kSteps || stepIndex < 0)
        stepIndex = 0;
    if (pattern_.empty())
        return;

    int index = patternIndex;
    if (mode == kRandom) {
        const float r = noise_.next();
        // Maps noise of -1..1 onto the pattern, so 0 with 8 entries picks entry 4. The clamp
        // covers a draw of exactly 1, which would give 8.
        index = std::clamp(static_cast<int>((r + 1.0f) * 0.5f * static_cast<float>(pattern_.size())), 0,
                           pattern_.size() - 1);
    }
    const ArpNote& record = pattern_[index];
    int e = record.note;
    if (mode == kStep)
        e += lastNote; // offsets from the last key pressed
    // In chord mode e is still an offset, possibly negative, and is limited only after each key
    // has been added to it.
    if (mode != kChord)
        e = limitNote(e);

    const int h = stepVelocity[static_cast<size_t>(stepIndex)];
    const int k = record.velocity;
    const bool chord = mode == kChord;
    int g = 0;
    bool play = true;
    switch (velocityMode) {
    case kKey: g = chord ? 0 : k; break;
    case kHold: g = lastVelocity; break;
    case kStepVelocity:
        g = h;
        if (h == 0)
            e = lastPlayedNote; // a rest: the last note again at velocity 0, a tie while it sounds
        break;
    case kStepKey:
    case kStepHold:
        g = velocityMode == kStepKey ? (chord ? h : h + k) : lastVelocity + h;
        if (h == 0) {
            e = lastPlayedNote; // only ties
            play = false;
        }
        break;
    default: g = k; break;
    }
    g = limitVelocity(g);

    if (chord) {
        const bool addKeyVelocity = velocityMode == kKey || velocityMode == kStepKey;
        // One step sounds every held key, shifted by the same offset. The sum with the key
        // velocity can pass 127 again, so sound() limits it once more.
        for (int j = 0; j < sorted_.size(); ++j)
            sound(limitNote(e + sorted_[j].note), g + (addKeyVelocity ? sorted_[j].velocity : 0), offset, length,
                  play);
    } else {
        sound(e, g, offset, length, play);
    }
    patternIndex += 1;
    // stepIndex moves on right away, so mark keeps the step just played for the caller to look up
    // its level.
    mark = stepIndex;
    stepIndex += 1;
    // In chord mode this stores the offset without a key, so a later rest ties the whole chord.
    lastPlayedNote = e;
}

void ArpEngine::serviceActive(int i) {
    for (int a = 0; a < active_.size(); ++a) {
        ArpNote& n = active_[a];
        if (n.state == ArpNote::kNew) {
            n.state = ArpNote::kPlaying;
            // A rest step of the Step pattern at step velocity 0 plays silently.
            const bool rest = mode == kStep && velocityMode == kStepVelocity && n.velocity == 0;
            if (rest || !emit(i, 1, n.note, n.velocity))
                n.silent = 1; // no note-on, so no note-off either
        } else if (n.state == ArpNote::kPlaying) {
            // The starting sample is not counted: a length of 3 started on sample 10 ends on
            // sample 13.
            n.remaining -= 1;
            if (n.remaining <= 0) {
                if (n.silent || emit(i, 2, n.note, 0))
                    n.state = ArpNote::kEnded;
                // With the event list full the note-off waits for the next sample.
            }
        }
    }
    active_.removeIf([](const ArpNote& n) { return n.state == ArpNote::kEnded; });
}

void ArpEngine::endStartedNotes() {
    // serviceActive subtracts before it tests, so 1 gives the note-off on its next call.
    for (int a = 0; a < active_.size(); ++a)
        if (active_[a].state == ArpNote::kPlaying)
            active_[a].remaining = 1;
}

// Leaves the notes in active_, so the caller has to clear them afterwards or they would be
// released twice.
int ArpEngine::releasePlaying(ArpEvent* out, int capacity) const {
    int count = 0;
    for (int a = 0; a < active_.size() && count < capacity; ++a)
        if (active_[a].state == ArpNote::kPlaying && !active_[a].silent)
            out[count++] = ArpEvent{0, 2, active_[a].note, 0};
    return count;
}

void ArpEngine::clearNotes() {
    held_.clear();
    sorted_.clear();
    pattern_.clear();
    active_.clear();
    eventCount_ = 0;
}

} // namespace orvik
