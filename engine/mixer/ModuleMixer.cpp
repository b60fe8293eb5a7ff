#include "engine/mixer/ModuleMixer.h"

#include "engine/common/BufferPool.h"
#include "engine/common/EngineDsp.h"
#include "engine/common/ParamDecode.h"
#include "engine/matrix/ModuleMatrix.h"
#include "engine/mixer/VoicePairs.h"

#include <algorithm>

namespace orvik {

namespace {

// Levels below this leave the oscillator at a base level of 0 (audible only
// through level modulation).
constexpr float kLevelFloor = 0.03f;

// One oscillator's share of one bus: o[i] += w x (g x in[i]); the first share a
// bus takes in a block is added to +0, as to the zeroed bus it stands for.
template <bool First>
void addShare(float* __restrict o, const float* __restrict in, float g, float w, int n)
{
    for (int i = 0; i < n; ++i) {
        const float x = w * (g * in[i]);
        o[i] = First ? 0.0f + x : o[i] + x;
    }
}

void addShare(bool first, float* o, const float* in, float g, float w, int n)
{
    if (first) {
        addShare<true>(o, in, g, w, n);
    } else {
        addShare<false>(o, in, g, w, n);
    }
}

// One oscillator's share of all four buses, from per-sample controls.
template <bool First>
void addShares(float* __restrict o1L, float* __restrict o1R, float* __restrict o2L, float* __restrict o2R,
               const float* __restrict inL, const float* __restrict inR, const float* __restrict level,
               const float* __restrict pan, const float* __restrict mixto, int n)
{
    for (int i = 0; i < n; ++i) {
        // Linear pan with the centre at unity on both sides; the filter split
        // reaches both filters at full level at 0.5.
        const float l = std::min(2.0f - 2.0f * pan[i], 1.0f) * level[i] * inL[i];
        const float r = std::min(2.0f * pan[i], 1.0f) * level[i] * inR[i];
        const float w1 = std::min(2.0f - 2.0f * mixto[i], 1.0f);
        const float w2 = std::min(2.0f * mixto[i], 1.0f);
        o1L[i] = (First ? 0.0f : o1L[i]) + w1 * l;
        o1R[i] = (First ? 0.0f : o1R[i]) + w1 * r;
        o2L[i] = (First ? 0.0f : o2L[i]) + w2 * l;
        o2R[i] = (First ? 0.0f : o2R[i]) + w2 * r;
    }
}

} // namespace

void VoiceMixer::process(int n)
{
    if (!out1L || !out1R || !out2L || !out2R) {
        return;
    }
    // Each bus is the sum of the oscillators' shares on +0. A share whose weight
    // is 0 adds only zeros, which leave the sum as it is (a finite input times 0
    // is a zero, and a zero added to the sum or to +0 changes nothing): it is
    // left out, and a bus no share reached is set to +0.
    bool written1 = false;
    bool written2 = false;
    auto finish = [&] {
        if (!written1) {
            std::fill(out1L, out1L + n, 0.0f);
            std::fill(out1R, out1R + n, 0.0f);
        }
        if (!written2) {
            std::fill(out2L, out2L + n, 0.0f);
            std::fill(out2R, out2R + n, 0.0f);
        }
    };
    ModuleMixer& m = *module_;
    auto modulate = [&](int local, const SmoothedParam& p) -> const float* {
        return m.matrix_ ? m.matrix_->modulateBuffer(m.globalIndex(local), p.buffer, n, index_) : p.buffer;
    };
    // An unmodulated control whose smoother rests holds still without a look.
    auto steady = [&](const float* row, const SmoothedParam& p) {
        return (row == p.buffer && p.holdsOneValue()) || isSteadyRow(row, n);
    };
    for (int k = 0; k < 4; ++k) {
        if (!m.on_[k] || !m.use_[k] || !m.level_[k].buffer) {
            continue;
        }
        const float* level = modulate(ModuleMixer::kLevel1 + k, m.level_[k]);
        const float* pan = modulate(ModuleMixer::kPan1 + k, m.pan_[k]);
        const float* mixto = modulate(ModuleMixer::kMixto1 + k, m.mixto_[k]);
        if (!inputL[k] || !inputR[k]) {
            finish();
            return;
        }
        if (steady(level, m.level_[k]) && steady(pan, m.pan_[k]) && steady(mixto, m.mixto_[k])) {
            // Controls that hold still for the block give the same gains every sample.
            const float gainL = std::min(2.0f - 2.0f * pan[0], 1.0f) * level[0];
            const float gainR = std::min(2.0f * pan[0], 1.0f) * level[0];
            const float w1 = std::min(2.0f - 2.0f * mixto[0], 1.0f);
            const float w2 = std::min(2.0f * mixto[0], 1.0f);
            if (w1 != 0.0f) {
                addShare(!written1, out1L, inputL[k], gainL, w1, n);
                addShare(!written1, out1R, inputR[k], gainR, w1, n);
                written1 = true;
            }
            if (w2 != 0.0f) {
                addShare(!written2, out2L, inputL[k], gainL, w2, n);
                addShare(!written2, out2R, inputR[k], gainR, w2, n);
                written2 = true;
            }
            continue;
        }
        if (!written1 && !written2) {
            addShares<true>(out1L, out1R, out2L, out2R, inputL[k], inputR[k], level, pan, mixto, n);
        } else {
            finish(); // the bus no share has reached yet starts at +0
            addShares<false>(out1L, out1R, out2L, out2R, inputL[k], inputR[k], level, pan, mixto, n);
        }
        written1 = written2 = true;
    }
    finish();
}

ModuleMixer::ModuleMixer()
{
    for (int k = 0; k < 4; ++k) {
        pan_[k].setTarget(0.0f);
        level_[k].setTarget(0.0f);
        mixto_[k].setTarget(0.0f);
    }
}

ModuleMixer::~ModuleMixer() = default;

void ModuleMixer::initVoices()
{
    for (int i = 0; i < kVoiceCount; ++i) {
        voices_[i] = std::make_unique<VoiceMixer>(i, this);
    }
}

void ModuleMixer::setParameter(int local, float v)
{
    v = finiteOrZero(v);
    if (local < 0 || local >= kLocalCount) {
        return;
    }
    const int k = local % 4;
    switch (local / 4) {
    case 0:
        pan_[k].setTarget(v);
        break;
    case 1:
        if (v >= kLevelFloor) {
            level_[k].setTarget(v - kLevelFloor);
            use_[k] = 2;
        } else {
            level_[k].setTarget(0.0f);
            use_[k] = v > 0.0f ? 1 : 0;
        }
        break;
    case 2:
        mixto_[k].setTarget(v);
        break;
    default:
        on_[k] = 1 - decodeSwitch(v);
        break;
    }
}

void ModuleMixer::setBlockSize(int n)
{
    if (!pool_) {
        return;
    }
    const auto count = static_cast<uint32_t>(n);
    for (int k = 0; k < 4; ++k) {
        pan_[k].allocateBuffer(count, pool_);
        level_[k].allocateBuffer(count, pool_);
        mixto_[k].allocateBuffer(count, pool_);
    }
    for (int i = 0; i < kVoiceCount; ++i) {
        VoiceMixer& v = *voices_[i];
        v.out1L = pool_->allocateNamed(count, "mix");
        v.out1R = pool_->allocateNamed(count, "mix");
        v.out2L = pool_->allocateNamed(count, "mix");
        v.out2R = pool_->allocateNamed(count, "mix");
    }
}

float** ModuleMixer::outputs2(int index)
{
    return fillVoicePairs(index == 1 ? outputs_[1] : outputs_[0], voices_, index);
}

Voice* ModuleMixer::voice(int i)
{
    return mixerVoice(i);
}

void ModuleMixer::processParams(int n)
{
    for (int k = 0; k < 4; ++k) {
        pan_[k].process(static_cast<uint32_t>(n), sampleRate_);
        level_[k].process(static_cast<uint32_t>(n), sampleRate_);
        mixto_[k].process(static_cast<uint32_t>(n), sampleRate_);
    }
}

int ModuleMixer::oscillatorGate(int osc) const
{
    return osc >= 0 && osc < 4 ? on_[osc] * use_[osc] : 0;
}

void ModuleMixer::mixVoice(int voice, int n, float* const* inputs)
{
    VoiceMixer* v = mixerVoice(voice);
    if (!v) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        v->inputL[k] = inputs ? inputs[2 * k] : nullptr;
        v->inputR[k] = inputs ? inputs[2 * k + 1] : nullptr;
    }
    v->process(n);
}

} // namespace orvik
