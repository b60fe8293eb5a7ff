#pragma once

#include "engine/common/SampleClock.h"
#include "engine/common/VoiceTables.h"

#include <cstdint>

namespace orvik {

// The values an envelope needs for one block, already modulated.
struct EnvelopeBlockValues {
    float sustain = 1.0f;      // decay target
    float slopeLevel = 0.0f;   // the held level after the slope
    float attackRate = 1.0f;   // phase increments per sample of each stage
    float decayRate = 1.0f;
    float slopeRate = 1.0f;
    float releaseRate = 1.0f;
    int attackCurve = 0;       // 0 Lin, 1 Exp, 2 Pow
    int decayCurve = 0;        // 0 Exp2, 1 Pow, 2 Exp1
    int slopeCurve = 0;        // 0 Lin, 1 Exp, 2 Pow
    int releaseCurve = 0;      // 0 Exp2, 1 Pow, 2 Exp1
    bool amplitude = false;    // this is the amplitude envelope
    bool clickRemoval = false; // retriggered amplitude attacks take at least 31.25 samples
};

// The stage machine of one envelope voice: idle → attack → decay → slope →
// hold, release from any of them, and retrigger from any stage.
class EnvelopeGenerator {
public:
    enum Stage : int32_t { Idle = 0, Attack = 1, Decay = 2, Slope = 3, Hold = 4, Release = 5 };

    // Runs one block: reads the gate of each sample's record and writes the
    // level of each sample into out. The amplitude envelope does nothing for a
    // voice whose previous stage is idle. gates false: the caller knows that no
    // record of the block carries a gate, and they are not read.
    void process(int n, float sampleRate, const VoiceSampleRecord* records, const EnvelopeBlockValues& v,
                 float* out, bool gates = true);

    void reset();

    // Fields other modules read through pointer tables (note allocation and
    // stealing, the filters' reset rule, the voice sum); all on the audio thread.
    int32_t active = 0;
    int32_t stage = Idle;
    int32_t previousStage = Idle;
    float phase = 0.0f;
    float start = 0.0f;
    float span = 0.0f;
    double lastRetriggerTime = 0.0;
    float fastIncrement = 1.0f;
    float fastPhase = 0.0f;
    float levelAtRetrigger = 0.0f; // 0 after a start from idle or a finished release
    float level = 0.0f;
    bool clearOutput = false;
    int32_t startedFromSilence = 1;
    float attackIncrement = 1.0f;

    // The engine's clock; only a release retrigger reads it (null: always time 0).
    const SampleClock* clock = nullptr;

private:
    // Runs the stages over samples i .. end - 1, which carry no gate.
    void runStages(const EnvelopeBlockValues& v, float sampleRate, float* out, int i, int end);
    double now(int offset) const;
};

} // namespace orvik
