#pragma once

#include "engine/common/EngineLimits.h"
#include "engine/common/Module.h"
#include "engine/common/NoiseGenerator.h"
#include "engine/common/VoiceTables.h"
#include "engine/common/ZeroedBuffer.h"

#include <cstdint>

namespace orvik {

class BufferPool;

// The module's microtuning and transposition, shared by its 17 voices.
struct TuningUnit {
    bool enabled = false;
    const float* table = nullptr; // semitones per scale step; table[steps] is the period
    float steps = 0.0f;
    float a4Offset = 0.0f;        // key-position units
    float referenceNote = 69.0f;
    float period = 12.0f;         // semitones

    // Maps a key position through the scale; equal temperament when disabled
    // or when the table has no steps.
    float apply(float keyPosition) const;
};

// One queued note event of a voice. delay: samples to wait after the previous
// event was taken; −1 ends the queue.
struct VoiceEvent {
    int32_t delay = -1;
    int32_t note = 60;
    int32_t velocity = 0; // 0 = release
    float detune = 0.0f;  // semitones
    float glideCoefficient = 0.0f;
    int32_t glideLog = 0;
    int32_t oscRetrigger = 0;
    int32_t gate = 0;
    int32_t lfoRestart = 0;
};

// Per-voice control signals of the note handling: pitch with glide, bend,
// transposition and tuning; smoothed velocity; two random values per note;
// and the per-sample gate and retrigger flags the other voice modules read.
class MidiVoice : public Voice {
public:
    static constexpr int kQueueSize = 256;

    MidiVoice(int index, const TuningUnit* tuning, const BufferPool* pool);

    // Queues a note start at a sample offset of the current block. glideStart
    // > −1 sets the glide's start pitch at once (poly voices); −1 keeps the
    // voice's own (the mono voice glides from where its pitch is).
    void pushEvent(int offset, int note, float detune, int velocity, float glideCoefficient, int glideLog,
                   float glideStart, int oscRetrigger, int gate, int lfoRestart);
    // Queues a release at a sample offset.
    void pushRelease(int offset, int note);

    // One block: bend is the pitch wheel (−1..1 per sample), bendUp and bendDown
    // its ranges in key-position units.
    void render(int n, float sampleRate, const float* bend, float bendUp, float bendDown);

    void resetQueue();
    void clearBuffers();
    void setTransposition(float shiftSemitones, float fineSemitones);

    int index = 0;
    float velocityCoefficient = 0.0f;
    float velocity = 0.0f;
    float keyPosition = 0.0f;
    float lastVelocity = 0.0f;
    float lastInverseVelocity = 0.0f;
    float bend = 0.0f;
    int32_t activity = 2;   // renders while non-zero
    int32_t rendered = 0;
    float glideCoefficient = 0.0f;
    float glideProgress = 0.0f; // 1 at the start of a glide, 0 when none runs
    int32_t legatoGlide = 0;    // 1 for the mono voice
    int32_t glideLog = 0;
    float glidePitch = kKeyPositionMiddleC;
    float velocityTarget = 0.0f;
    float randomBipolar = 0.0f;
    float randomUnipolar = 0.0f;
    float glideStart = kKeyPositionMiddleC;
    float targetPitch = kKeyPositionMiddleC;
    int32_t lastNote = 60;
    int32_t queueWrite = 0;
    int32_t queueRead = 0;
    int32_t lastEventOffset = 0;
    VoiceEvent queue[kQueueSize];
    int32_t lastBlockLength = 0;
    int32_t blockEvents = 0; // 0 when no record of the last block carries an event
    float shift = 0.0f;
    float fine = 0.0f;
    float pitchOffset = 0.0f;

    // Block buffers of kMaxBlockSize samples (+4 slack), allocated with the voice;
    // only the part the blocks reach takes memory.
    ZeroedBuffer<float> velocityBuffer{kBufferSize}, inverseVelocityBuffer{kBufferSize}, keyBuffer{kBufferSize},
        keyFollowBuffer{kBufferSize};
    ZeroedBuffer<int32_t> eventFlags{kBufferSize};
    ZeroedBuffer<float> randomBipolarBuffer{kBufferSize}, randomUnipolarBuffer{kBufferSize};
    ZeroedBuffer<VoiceSampleRecord> records{kBufferSize};

private:
    static constexpr std::size_t kBufferSize = kMaxBlockSize + 4;

    void appendEvent(int offset, const VoiceEvent& e);
    void takeEvent(const VoiceEvent& e, VoiceSampleRecord& record, int32_t& flags);

    const TuningUnit* tuning_;
    const BufferPool* pool_;
    NoiseGenerator noise_;
    // Samples the blocks have reached: every buffer beyond holds its cleared state
    // (zeros, key position 0) and is set up again before a longer block reads it.
    int32_t reached_ = 0;
};

} // namespace orvik
