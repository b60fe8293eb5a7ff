/*
 * Supplies the steps that renderUnison repeats for each unison voice: note numbers, reader
 * refresh, reader inputs and the panned mix. All unison voices share pitch_ and scratch_, so one
 * voice must be read and mixed before the next is prepared. The readers are separate, one per
 * unison voice.
 */
#include "engine/oscillators/OscillatorComponent.h"

#include "engine/common/BufferPool.h"
#include "engine/common/EngineLimits.h"
#include "engine/common/Simd4.h"

#include <algorithm>

namespace orvik {

OscillatorComponent::OscillatorComponent() {
    addOutput(&pitch_);
    addOutput(&scratch_);
    addOutput(&left);
    addOutput(&right);
}

int32_t OscillatorComponent::effectivePhaseMode(const OscillatorBlock& b) {
    // Without a pool the voice follows the mono rule, as does a poly mode limited to one voice.
    const bool mono = b.pool == nullptr || !isPolyMode(b.pool->voiceMode) || b.pool->polyphony == 1;
    if (mono && b.phaseValue == 0.0f && !(b.phaseMode == kPhaseRandom && b.unison >= 2))
        return kPhaseNoReset;
    return b.phaseMode;
}

ReaderBlock OscillatorComponent::readerBlock(const OscillatorBlock& b, int k, int32_t mode) {
    unisonNotes(b.n, b.offsets[k], b.pitch, nullptr, 0.0f, pitch_);
    refreshReader(readers_[k], b);
    return readerInputs(b, k, mode, pitch_);
}

void OscillatorComponent::unisonNotes(int n, float offset, const float* pitch, const float* add, float scale,
                                      float* out) {
    // std::clamp(x, 0, 127), written so that the loops vectorise.
    auto limit = [](float x) { return x < 0.0f ? 0.0f : (127.0f < x ? 127.0f : x); };
    if (add == nullptr) {
        // Four at a time with a lane clamp that picks as limit does (a NaN and a -0
        // pass through).
        const F4 scale127 = F4::all(127.0f), offset4 = F4::all(offset), zero = F4::zero();
        int j = 0;
        for (; j + 4 <= n; j += 4)
            clampLanes(F4::load(pitch + j) * scale127 + offset4, zero, scale127).store(out + j);
        // Takes the samples left over from the groups of four: with n = 10, the last two.
        for (; j < n; ++j)
            out[j] = limit(pitch[j] * 127.0f + offset);
        return;
    }
    // Each add[j] is read before out[j] is written, which is what allows both to be the same
    // buffer.
    for (int j = 0; j < n; ++j)
        out[j] = limit((pitch[j] + scale * add[j]) * 127.0f + offset);
}

void OscillatorComponent::refreshReader(TableReader& r, const OscillatorBlock& b) {
    const BufferPool* pool = b.pool;
    const int32_t* silent = nullptr;
    if (pool != nullptr && pool->amp.startedFromSilence != nullptr)
        silent = pool->amp.startedFromSilence[std::clamp(b.voiceIndex, 0, kVoiceCount - 1)];
    r.refresh(pool != nullptr ? pool->preparedSampleRate : 44100.0f, pool != nullptr ? pool->clickRemoval : 0, silent,
              b.voiceIndex);
}

ReaderBlock OscillatorComponent::readerInputs(const OscillatorBlock& b, int k, int32_t mode, const float* notes) {
    ReaderBlock rb;
    rb.n = b.n;
    rb.pitch = notes;
    rb.retrig = b.retriggers ? b.retrig : nullptr;
    rb.finePitch = b.finePitch;
    rb.bag = b.bag;
    rb.phaseSlot = b.phaseSlots != nullptr ? &b.phaseSlots[k] : nullptr;
    rb.noteGap = b.pool != nullptr ? b.pool->noteGap : 0.0f;
    rb.phaseMode = mode;
    // Spreads the start phases evenly up to the phase value: with four voices and a value of 0.5,
    // voice 0 starts at about 512 and voice 3 at 2047.5. A value of 0 starts them all at 0.
    rb.fixedPhase = static_cast<float>(k + 1) / static_cast<float>(b.unison) * b.phaseValue * 4095.0f;
    rb.wave = b.wave;
    return rb;
}

void OscillatorComponent::clearOutputs(int n) {
    std::fill(left, left + n, 0.0f);
    std::fill(right, right + n, 0.0f);
}

void OscillatorComponent::mixIn(const OscillatorBlock& b, int k, bool first) {
    const float gl = b.gainL[k], gr = b.gainR[k];
    const float* __restrict in = scratch_;
    float* __restrict l = left;
    float* __restrict r = right;
    if (first) {
        for (int j = 0; j < b.n; ++j) {
            // Adding to 0.0f turns a product of -0 into +0, the result that clearing and then
            // adding would give.
            l[j] = 0.0f + gl * in[j];
            r[j] = 0.0f + gr * in[j];
        }
        return;
    }
    for (int j = 0; j < b.n; ++j) {
        l[j] += gl * in[j];
        r[j] += gr * in[j];
    }
}

} // namespace orvik
