/*
 * Renders one LFO voice into its block buffer. The rate, modulated amount and start phase are
 * worked out once per block; then a shared per-sample loop applies restarts, asks the selected
 * form for a value, applies offset, amount and fade-in, and advances the phase. The forms are
 * small functions passed to that loop, so they differ only in how phase and morph become a value.
 * Phase, held values and fade progress carry over from block to block.
 */
#include "engine/lfos/VoiceLfo.h"

#include <algorithm>
#include <cmath>

#include "engine/common/BufferPool.h"
#include "engine/common/EngineDsp.h"
#include "engine/common/VoiceTables.h"
#include "engine/lfos/LfoTables.h"
#include "engine/lfos/ModuleLfo.h"
#include "engine/matrix/ModuleMatrix.h"
#include "engine/wavetables/CycleFormat.h"

namespace orvik {

namespace {
constexpr int kVoiceLfoMaxDivision = LfoTables::kDivisionCount - 1;
// A free-running voice keeps its phase when it restarts again within this time.
constexpr double kFreeRunHoldSeconds = 1.0;
constexpr float kDriftScale = 0.01f;
} // namespace

float VoiceLfo::blockRate(int n) const {
    ModuleMatrix* matrix = module_.matrix();
    auto value = [&](int g, float base) { return matrix ? matrix->modulatedValue(g, base, n, index_) : base; };
    const int rateParam = module_.globalIndex(ModuleLfo::kRate);
    if (module_.sync()) {
        // Modulation only ever moves towards shorter divisions.
        const float a = std::clamp(value(ModuleLfo::kAllRateParam, 0.0f), 0.0f, 1.0f);
        const float b = std::clamp(value(rateParam, 0.0f), 0.0f, 1.0f);
        // The shared part is truncated before the voice's own part is added, and the sum is
        // truncated again. With a = 0.26 and b = 0.13 this is 5 + 2.6, a shift of 7, so division 3
        // becomes 10. The next line stops at the last division.
        const int shift = static_cast<int>(static_cast<float>(static_cast<int>(a * 20.0f)) + b * 20.0f);
        const int index = std::min(module_.division() + shift, kVoiceLfoMaxDivision);
        const BufferPool* pool = module_.pool();
        const float tempo = pool ? pool->lastPositiveTempo : 120.0f;
        return tempo / LfoTables::divisions[index];
    }
    // The modulated shared rate becomes the base for this LFO's own rate modulation, so the two
    // are chained.
    const float a = value(ModuleLfo::kAllRateParam, module_.freeRate());
    float e = value(rateParam, a);
    if (module_.drift())
        e += driftOffset;
    return readWrapped(LfoTables::freeRateHz, LfoTables::kFreeRatePoints, std::max(e, 0.0f));
}

void VoiceLfo::restart(float startPhase, int offset) {
    fadeProgress = 0.0f;
    // A fixed start phase applies on each restart and clears the drift. It leaves lastRestart
    // alone, which only free-running restarts update.
    if (startPhase != 0.0f) {
        driftOffset = 0.0f;
        phase = startPhase;
        return;
    }
    const double now = module_.now(offset);
    const BufferPool* pool = module_.pool();
    int32_t* const* fromSilence = pool ? pool->amp.startedFromSilence : nullptr;
    const bool silentStart = fromSilence && fromSilence[index_] && *fromSilence[index_] != 0;
    // A new random phase needs both a start from silence and more than a second since the last
    // restart. As lastRestart is updated even when the phase is kept, notes 0.8 s apart never
    // cause a redraw.
    if (silentStart && now - lastRestart > kFreeRunHoldSeconds)
        phase = module_.bag().draw();
    lastRestart = now;
    if (module_.drift())
        driftOffset = module_.bag().draw() * kDriftScale;
}

void VoiceLfo::process(int n, float sampleRate, const VoiceSampleRecord* records) {
    if (!output || n <= 0)
        return;
    if (n != outputLength) {
        // Clears up to the longer of the two lengths, so no old samples remain beyond a block that
        // became shorter.
        std::fill(output, output + std::max(n, outputLength), 0.0f);
        outputLength = n;
    }
    ModuleMatrix* matrix = module_.matrix();
    const float increment = blockRate(n) / sampleRate;
    const float* morph = module_.morphBuffer();
    const float* sym = module_.symBuffer();
    float startPhase = module_.startPhase();
    float amount = module_.amount();
    if (matrix) {
        morph = matrix->modulateBuffer(module_.globalIndex(ModuleLfo::kMorph), morph, n, index_);
        sym = matrix->modulateBuffer(module_.globalIndex(ModuleLfo::kSym), sym, n, index_);
        startPhase = matrix->modulatedValue(module_.globalIndex(ModuleLfo::kPhase), startPhase, n, index_);
        amount = matrix->modulatedValue(module_.globalIndex(ModuleLfo::kAmp), amount, n, index_);
    }
    if (!morph || !sym)
        return;

    const float fadeTime =
        readWrapped(LfoTables::fadeTimeSeconds, LfoTables::kFadePoints, std::clamp(module_.fadeIn(), 0.0f, 1.0f));
    // The step is the fade progress per sample: 0.5 s at 48000 Hz gives 1/24001. Zero means no
    // fade, and the loop then skips the gain.
    const float fadeStep = fadeTime != 0.0f ? 1.0f / (fadeTime * sampleRate + 1.0f) : 0.0f;
    const int form = module_.form();
    const bool randomForm = form == ModuleLfo::kSampleHold || form == ModuleLfo::kSampleGlide;

    // Per sample: the restart rule, the form's value from the current phase, then the
    // phase advance. The fade-in follows the restart sample by sample, so the samples
    // before a restart inside the block keep their level.
    auto run = [&](auto&& shape) {
        for (int i = 0; i < n; ++i) {
            if (records && records[i].lfoRestart == 1)
                restart(startPhase, i);
            if (newCycle) {
                // The flag was set when the previous sample wrapped the phase, so a new random
                // value begins together with the new cycle.
                newCycle = false;
                if (form == ModuleLfo::kSampleHold) {
                    held = noise_.next() + 0.5f;
                } else if (form == ModuleLfo::kSampleGlide) {
                    // Moves the start to where the last glide ended, which keeps the line
                    // continuous. From 0.2 with a step of 0.5 the new start is 0.7; if the next
                    // value is 0.4, the step becomes -0.3.
                    held += glideStep;
                    glideStep = noise_.next() + 0.5f - held;
                }
            }
            const float w = shape(static_cast<float>(phase), morph[i]);
            // Sym shifts a 0..1 shape: 1 leaves it at 0..1, 0.5 centres it on zero, and 0 gives
            // -1..0, all before the amount is applied.
            float out = (w - 1.0f + sym[i]) * amount;
            if (fadeStep != 0.0f && fadeProgress < 1.0f) {
                fadeProgress = std::min(fadeProgress + fadeStep, 1.0f);
                out *= readWrapped(LfoTables::fadeCurve, LfoTables::kFadePoints, fadeProgress);
            }
            output[i] = out;
            phase += static_cast<double>(increment);
            if (phase >= 1.0) {
                // Taking off the floor handles an increment of more than one cycle as well.
                phase -= std::floor(phase);
                newCycle = randomForm;
            }
        }
    };

    switch (form) {
    case ModuleLfo::kSin: {
        const float* sine = module_.sineCycle();
        run([sine](float phi, float m) {
            // sin(2 pi phi - pi/2), read from the bank's sine a quarter cycle early.
            float x = (phi + 0.75f) * cyclePhaseRange;
            if (x >= cyclePhaseRange)
                x -= cyclePhaseRange;
            const float s = (readCycle(sine, x) + 1.0f) * 0.5f;
            // Morph blends from a triangle at 0 to the plain sine at 0.5. Above that the sine is
            // amplified around its centre and clipped: the gain is 2.25 at 0.75 and 11 at 1, which
            // is close to a square.
            if (m <= 0.5f) {
                const float t = phi <= 0.5f ? 2.0f * phi : 2.0f * (1.0f - phi);
                return (1.0f - 2.0f * m) * t + 2.0f * m * s;
            }
            const float d = 2.0f * (m - 0.5f);
            return std::clamp((10.0f * d * d * d + 1.0f) * (s - 0.5f), -0.5f, 0.5f) + 0.5f;
        });
        break;
    }
    case ModuleLfo::kTri:
        run([](float phi, float m) {
            // Morph is the position of the peak: at 0.25, phases 0.125 and 0.625 both give 0.5.
            // The tests for 0 and 1 avoid dividing by zero and leave a falling or a rising ramp.
            if (phi <= m && m != 0.0f)
                return phi / m;
            if (m != 1.0f)
                return (1.0f - phi) / (1.0f - m);
            return phi;
        });
        break;
    case ModuleLfo::kSqr:
        // The pulse width runs from 0.01 to 0.99, so the output still switches at either end of
        // the morph.
        run([](float phi, float m) { return phi <= 0.98f * m + 0.01f ? 1.0f : 0.0f; });
        break;
    case ModuleLfo::kSampleHold:
        run([this](float, float) { return held; });
        break;
    case ModuleLfo::kSampleGlide:
        run([this](float phi, float) { return held + glideStep * phi; });
        break;
    default: {
        // Table waves: the morph is taken once per block and blends the selected wave
        // with one of its neighbours.
        const float m = morph[0];
        // Both halves meet at the selected wave: 0.25 is an even mix of previous and current, 0.5
        // is the current wave alone, and 0.75 is an even mix of current and next.
        const bool lower = m <= 0.5f;
        const float* first = module_.waveCycle(lower ? 0 : 1);
        const float* second = module_.waveCycle(lower ? 1 : 2);
        const float f = lower ? 2.0f * m : 2.0f * m - 1.0f;
        run([first, second, f](float phi, float) {
            const float x = phi * cyclePhaseRange;
            return ((1.0f - f) * readCycle(first, x) + f * readCycle(second, x) + 1.0f) * 0.5f;
        });
        break;
    }
    }
}

} // namespace orvik
