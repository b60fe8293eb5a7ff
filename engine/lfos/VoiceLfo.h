#pragma once

#include <cstdint>

#include "engine/common/Module.h"
#include "engine/common/NoiseGenerator.h"

namespace orvik {

class ModuleLfo;
struct VoiceSampleRecord;

// One voice of an LFO: its phase, random start and drift, the held values of the
// random forms and the fade-in progress, kept across blocks and notes.
class VoiceLfo : public Voice {
public:
    VoiceLfo(int index, ModuleLfo& module) : index_(index), module_(module) {}

    // One block: rate, restart rule, the form's kernel, level offset, amount and fade-in.
    // records: this voice's per-sample note records (null: no restarts).
    void process(int n, float sampleRate, const VoiceSampleRecord* records);

    // The rate in Hz this block would run at (matrix and drift applied).
    float blockRate(int n) const;

    // Processing thread only (set up by setBlockSize before processing starts).
    float* output = nullptr;
    int32_t outputLength = 0;

    double phase = 0.0;        // 0..1
    float driftOffset = 0.0f;  // added to the normalised free rate
    float fadeProgress = 0.0f; // 0..1, restarted by a note
    float held = 0.0f;         // "S&H" value, "S&G" glide start
    float glideStep = 0.0f;    // "S&G" distance to the next value
    bool newCycle = false;
    double lastRestart = 0.0;  // the engine's clock, seconds

private:
    void restart(float startPhase, int offset);
    float kernel(int form, float m, double phi, const float* a, const float* b, float f);

    int index_;
    ModuleLfo& module_;
    NoiseGenerator noise_{NoiseGenerator::kScaleHalf};
};

} // namespace orvik
