#pragma once

#include <cstdint>

namespace orvik {

class MidiVoice;
class RandomBag;

// The held notes of the mono voice (voice 16), last played on top. Modes 0-1
// retrigger gate and LFOs on legato notes, 2-3 only change the pitch (flow),
// 4-5 restart everything; even modes always glide, odd ones only legato.
class MonoNoteStack {
public:
    static constexpr int kMaxNotes = 128;

    struct Entry {
        int32_t note = 0;
        int32_t velocity = 0;
    };

    void noteOn(int offset, int note, int velocity);
    void noteOff(int offset, int note);

    int32_t mode = 5;
    int32_t drift = 0;
    int32_t glideLog = 0;
    int32_t count = 0;
    float glideCoefficient = 0.0f;
    int32_t* const* previousStage = nullptr; // envelope 1's table
    RandomBag* bag = nullptr;
    MidiVoice* const* voices = nullptr;
    Entry entries[kMaxNotes];
    // Sample offset at which the stack last started from empty; −1 after the
    // engine reset the voice queues for a block with note events.
    int32_t chordOffset = -1;

private:
    float detune();
    bool glidesAlways() const { return mode % 2 == 0; }
    void pushTop(int offset, float detune, float glide, int oscRetrigger, int gate, int lfoRestart);
    void pushLegato(int offset, float detune);
};

} // namespace orvik
