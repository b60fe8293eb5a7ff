#pragma once

#include <cstdint>

namespace orvik {

// What note handling publishes per voice and per sample; the oscillators read
// oscRetrigger, the envelopes and filters gate (1 note start or retrigger,
// 2 release), the LFOs lfoRestart.
struct VoiceSampleRecord {
    float keyPosition = 0.0f; // note number / 127, glide, bend, transposition and tuning applied
    int32_t oscRetrigger = 0;
    int32_t gate = 0;
    int32_t lfoRestart = 0;
};

// Bits of a voice's per-sample event-flag word: oscillator retrigger + 2 x gate
// + 4 x LFO restart at a note start; a release writes kEventRelease.
inline constexpr int32_t kEventOscRetrigger = 1;
inline constexpr int32_t kEventGate = 2;
inline constexpr int32_t kEventLfoRestart = 4;
inline constexpr int32_t kEventRelease = 112;

// Key position of note 60, the centre of key follow.
inline constexpr float kKeyPositionMiddleC = 0.4724f;
inline constexpr float kSemitoneKeyUnit = 0.007874016f; // 1 / 127

// Envelope 1 (the amplitude envelope) publishes these per-voice tables; each is an
// array of 17 pointers to a field of one of its voices. Note allocation,
// oscillators, mixer, filters, the other envelopes, the LFOs and the voice sum read them.
struct AmpEnvelopeTables {
    int32_t* const* previousStage = nullptr;     // 0 = idle; the voice is busy otherwise
    int32_t* const* active = nullptr;            // the voice is processed and summed this block
    float* const* phase = nullptr;               // progress 0-1 within the current stage
    float* const* levelAtRetrigger = nullptr;    // 0 when the voice started from silence or ended
    int32_t* const* startedFromSilence = nullptr;
    float* const* outputs = nullptr;             // envelope 1's output buffer of each voice
};

// The per-voice buffers note handling publishes every block (each an array of 17
// per-voice buffer pointers of kMaxBlockSize samples).
struct NoteOutputs {
    float* const* velocity = nullptr;
    float* const* inverseVelocity = nullptr;
    float* const* key = nullptr;
    float* const* keyFollow = nullptr;
    int32_t* const* eventFlags = nullptr;
    float* const* randomBipolar = nullptr;
    float* const* randomUnipolar = nullptr;
    VoiceSampleRecord* const* records = nullptr;
    // Per voice: 0 when no record of this block carries an event (gate, oscillator
    // retrigger or LFO restart), so a reader may skip looking for one.
    const int32_t* const* blockEvents = nullptr;
    float* const* constant10 = nullptr; // all 17 entries: one buffer of 0.1
    float* const* constant50 = nullptr; // all 17 entries: one buffer of 0.5
};

} // namespace orvik
