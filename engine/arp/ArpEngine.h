#pragma once

#include <array>
#include <cstdint>

#include "engine/arp/ArpNoteList.h"
#include "engine/common/ModuleInterfaces.h"
#include "engine/common/NoiseGenerator.h"

namespace orvik {

// The arpeggiator's note logic: the held keys, the pattern built from them, the
// step player and the notes it keeps sounding. Runs on the processing thread; the
// parameter fields are single 32-bit stores from the module's setParameter.
class ArpEngine {
public:
    enum Mode : int32_t {
        kUp = 0, kDown, kUpDown, kUpDown2, kDownUp, kDownUp2, kRandom, kOrdered, kStep, kChord, kModeCount
    };
    enum VelocityMode : int32_t { kKey = 0, kHold, kStepVelocity, kStepKey, kStepHold, kVelocityModeCount };
    static constexpr int kSteps = 16;
    static constexpr int kNoWrap = 16;
    static constexpr int kMaxNote = 127;
    // Held keys are distinct notes; a pattern runs up and down over four octaves.
    static constexpr int kMaxKeys = 128;
    static constexpr int kMaxPattern = 2 * 4 * kMaxKeys;
    static constexpr int kMaxEvents = 1024;

    ArpEngine();

    // Parameters.
    int32_t mode = kUp;
    int32_t velocityMode = kKey;
    int32_t octaves = 0; // 0-3: one to four octaves
    int32_t wrap = 0;    // 0-15: the last step played; 16: no wrap
    std::array<int32_t, kSteps> noteOffset{};   // semitones, -24..24
    std::array<int32_t, kSteps> stepVelocity{}; // 0-127
    std::array<float, kSteps> stepLevel{};      // 0-1

    // One input event {offset, kind 1 on / 2 off, note, velocity}.
    void applyEvent(const ArpEvent& e);
    void rebuildPattern();
    // Plays the step at sample `offset` of the block, its notes sounding `length` samples.
    void playStep(int offset, int length);
    // Starts new notes and ends expired ones at sample i, appending their note events.
    void serviceActive(int i);
    // Every started note ends on the next sample (the last key was released).
    void endStartedNotes();
    // Note-offs at offset 0 for every playing note, appended to `out`; returns the count added.
    int releasePlaying(ArpEvent* out, int capacity) const;
    // Forgets every key and note (switched off).
    void clearNotes();
    void clearEvents() { eventCount_ = 0; }

    int eventCount() const { return eventCount_; }
    const ArpEvent* events() const { return events_.data(); }
    const ArpNoteList<kMaxKeys>& held() const { return held_; }
    const ArpNoteList<kMaxKeys>& sorted() const { return sorted_; }
    const ArpNoteList<kMaxPattern>& pattern() const { return pattern_; }
    const ArpNoteList<kMaxKeys + 1>& active() const { return active_; }

    int32_t pendingStart = 0;
    int32_t startCountdown = 0;
    int32_t patternIndex = 0;
    int32_t stepIndex = 0;
    int32_t lastVelocity = 0;
    int32_t lastNote = 0;
    int32_t mark = 0; // the step index last played
    int32_t lastPlayedNote = 0;
    int32_t restartFlag = 0;

private:
    bool emit(int offset, int kind, int note, int velocity);
    // Extends the sounding note (a tie) or, when `play`, starts it.
    void sound(int note, int velocity, int offset, int length, bool play);
    void appendUp(bool skipTopNote);
    void appendDown(bool skipBottomNote);

    ArpNoteList<kMaxKeys> held_;   // in the order pressed
    ArpNoteList<kMaxKeys> sorted_; // by ascending note
    ArpNoteList<kMaxPattern> pattern_;
    ArpNoteList<kMaxKeys + 1> active_; // distinct notes 0-127
    NoiseGenerator noise_{NoiseGenerator::kScaleFull};
    std::array<ArpEvent, kMaxEvents> events_{};
    int eventCount_ = 0;
};

} // namespace orvik
