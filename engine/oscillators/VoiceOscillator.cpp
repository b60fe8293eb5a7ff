/*
 * Renders one voice of an oscillator module, block by block. Each block turns the voice's sample
 * records into pitch and retrigger rows, passes the parameters through the modulation matrix and
 * derives unison gains and offsets. All of it goes to the component of the current mode in one
 * OscillatorBlock. The components write their own buffers, except that noise passes through a
 * filter into the voice's own pair; the output getters follow the mode to match. Nothing is
 * rendered until setBlockSize has obtained every buffer.
 */
#include "engine/oscillators/VoiceOscillator.h"

#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/PitchTables.h"
#include "engine/matrix/ModuleMatrix.h"
#include "engine/oscillators/ModuleOscillator.h"
#include "engine/wavetables/WaveTableBank.h"

#include <algorithm>
#include <cmath>

namespace orvik {

namespace {

constexpr int kAllOscillatorsPitch = 723; // osc_all_pt
// Pitch rows here hold note number / 127, so this is note 48, about 0.378. It fills the row when
// key tracking is off or the voice has no records.
constexpr float kKeyTrackOffPitch = 48.0f / 127.0f;

} // namespace

VoiceOscillator::VoiceOscillator(int index, ModuleOscillator& module)
    : index_(index), module_(module), params_(module.params()) {
    for (float& p : startPhases_)
        p = module.setupBag().draw();
    for (Component* c : components())
        c->pool = module.pool();
}

// The size is zeroed first, so any early return or failed allocation makes process() return at
// once. Zeroing lastLength_ makes the first block afterwards clear the new output rows.
void VoiceOscillator::setBlockSize(int n) {
    BufferPool* pool = module_.pool();
    blockSize_ = 0;
    lastLength_ = 0;
    if (pool == nullptr || n <= 0)
        return;
    const auto count = static_cast<uint32_t>(n);
    oscL_ = pool->allocateNamed(count, "osc L");
    oscR_ = pool->allocateNamed(count, "osc R");
    fltL_ = pool->allocateNamed(count, "osc flt L");
    fltR_ = pool->allocateNamed(count, "osc flt R");
    pitch_ = pool->allocateNamed(count, "pitchBuff");
    // The pool hands out float rows; the integer rows reuse them, which relies on both types being
    // four bytes wide.
    retrig_ = reinterpret_cast<int32_t*>(pool->allocateNamed(count, "retrigBuff"));
    // The new row's contents are unknown, so no part of it may count as cleared yet.
    retrigZeroed_ = 0;
    shift_ = reinterpret_cast<int32_t*>(pool->allocateNamed(count, "ctrlBBuffI"));
    calcCut_ = pool->allocateNamed(count, "osc calc cut");
    calcRes_ = pool->allocateNamed(count, "osc calc res");
    bool ready = oscL_ && oscR_ && fltL_ && fltR_ && pitch_ && retrig_ && shift_ && calcCut_ && calcRes_;
    for (OscillatorComponent* c : components()) {
        c->pool = pool;
        c->setBlockSize(n);
        ready = ready && c->left && c->right;
    }
    blockSize_ = ready ? n : 0; // a pool that ran out leaves the voice silent
}

std::array<OscillatorComponent*, 7> VoiceOscillator::components() {
    return {&classic_, &noise_, &fm_, &amSync_, &sawPwm_, &hardFm_, &vowel_};
}

// Noise is absent on purpose of the output getters: its audible result is the filter's output in
// oscL_ and oscR_, not the component's buffers. Null therefore means "read the voice's own pair",
// which also holds for an unknown mode.
OscillatorComponent* VoiceOscillator::component(int mode) {
    switch (mode) {
    case kOscClassic:
        return &classic_;
    case kOscFm:
        return &fm_;
    case kOscAmSync:
        return &amSync_;
    case kOscSawPwm:
        return &sawPwm_;
    case kOscHardFm:
        return &hardFm_;
    case kOscVowel:
        return &vowel_;
    default:
        return nullptr;
    }
}

float* VoiceOscillator::leftOutput() {
    OscillatorComponent* c = component(params_.mode);
    return c != nullptr ? c->left : oscL_;
}

float* VoiceOscillator::rightOutput() {
    OscillatorComponent* c = component(params_.mode);
    return c != nullptr ? c->right : oscR_;
}

bool VoiceOscillator::isModulated(int local) const {
    const ModuleMatrix* m = module_.matrix();
    return m != nullptr && m->isRouted(module_.globalIndex(local));
}

// Picks the shortest formula with the same result. With A = 0 and W = 0 the full one reduces to
// saw(x); with W = 1 the saw part drops out whatever A is, so A = 0.3 still gives wave only. A
// routed control may move within the block, so it rules the shortcut out.
int VoiceOscillator::classicKernel() const {
    const bool ctrlAModulated = isModulated(kOscParamCtrlA);
    const bool wtmixModulated = isModulated(kOscParamWtMix);
    if (params_.ctrlA.target == 0.0f && !ctrlAModulated && params_.wtmix.target == 0.0f && !wtmixModulated)
        return ComponentClassic::kSaw;
    if (params_.wtmix.target == 1.0f && !wtmixModulated)
        return ComponentClassic::kWaveOnly;
    return ComponentClassic::kSawPulseWave;
}

void VoiceOscillator::computeUnison(float width, float detune, float density) {
    const int nu = std::clamp(params_.unisonIndex, 0, OscillatorTables::maxUnison - 1) + 1;
    const float sign = params_.invert != 0 ? -1.0f : 1.0f;
    const float level = OscillatorTables::unisonLevel[nu - 1];
    for (int k = 0; k < nu; ++k) {
        // Linear panning: the two gains add up to the level. Width 0 gives q = 0.5, both sides
        // equal; width 1 with a pan of -1 gives q = 0, all left.
        const float q = (width * OscillatorTables::unisonPan[nu - 1][k] + 1.0f) * 0.5f;
        gainL_[k] = (1.0f - q) * level * sign;
        gainR_[k] = q * level * sign;
    }
    // The centre voice of an odd count would stand out.
    const int centre = nu == 3 ? 1 : nu == 5 ? 2 : nu == 7 ? 3 : nu == 9 ? 4 : -1;
    // A single voice has no centre entry and keeps its full gain; three voices use 0.7, five to
    // nine use 0.5.
    if (centre >= 0) {
        const float a = nu == 3 ? 0.7f : 0.5f;
        gainL_[centre] *= a;
        gainR_[centre] *= a;
    }

    const auto& shapes = OscillatorTables::unisonDetuneShape;
    int lower = 0;
    float t = 0.0f;
    // Density blends neighbours among four detune shapes placed at 0, 0.5, 0.75 and 1. For
    // example, 0.6 gives lower = 1 and t = 0.4: 60% of shape 1 and 40% of shape 2. At each
    // boundary t restarts at 0 on the shape just reached, so the blend does not jump.
    if (density < 0.5f) {
        lower = 0;
        t = 2.0f * density;
    } else if (density < 0.75f) {
        lower = 1;
        t = 4.0f * (density - 0.5f);
    } else {
        lower = 2;
        t = std::min(4.0f * (density - 0.75f), 1.0f);
    }
    const float h = std::clamp(detune, 0.0f, 1.0f) * 16.0f;
    const int i = std::min(static_cast<int>(h), 16);
    const float* curve = OscillatorTables::unisonDetuneCurve;
    // At full detune i is 16 and the fraction is 0, so curve[0] has no weight; it only avoids
    // reading past entry 16.
    const float next = i == 16 ? curve[0] : curve[i + 1];
    const float g = curve[i] + (next - curve[i]) * (h - static_cast<float>(i));
    for (int k = 0; k < nu; ++k) {
        const float d = (1.0f - t) * shapes[lower][nu - 1][k] + t * shapes[lower + 1][nu - 1][k];
        offsets_[k] = params_.pitchOffset + OscillatorTables::chordOffset(params_.chord, nu, k) + g * d;
    }
}

void VoiceOscillator::process(int n) {
    if (blockSize_ == 0 || n <= 0 || n > blockSize_)
        return;
    BufferPool* pool = module_.pool();
    ModuleMatrix* m = module_.matrix();
    const EngineContext* ctx = module_.context();
    if (ctx == nullptr || ctx->pitch == nullptr)
        return;
    const int v = index_;
    auto g = [this](int local) { return module_.globalIndex(local); };

    // Runs only when the length changes, which includes the first block after setBlockSize.
    if (n != lastLength_) {
        std::fill(oscL_, oscL_ + n, 0.0f);
        std::fill(oscR_, oscR_ + n, 0.0f);
        std::fill(fltL_, fltL_ + n, 0.0f);
        std::fill(fltR_, fltR_ + n, 0.0f);
        lastLength_ = n;
    }

    // Block values and per-sample controls through the matrix.
    float width = params_.width, detune = params_.detune, density = params_.density;
    const float* ctrlA = params_.ctrlA.buffer;
    const float* ctrlB = params_.ctrlB.buffer;
    const float* wtmix = params_.wtmix.buffer;
    if (m != nullptr) {
        width = m->modulatedValue(g(kOscParamWidth), width, n, v);
        detune = m->modulatedValue(g(kOscParamDetune), detune, n, v);
        density = m->modulatedValue(g(kOscParamDensity), density, n, v);
        // From here on use these local pointers; going back to the params_ buffers would lose the
        // modulation.
        ctrlA = m->modulateBuffer(g(kOscParamCtrlA), ctrlA, n, v);
        ctrlB = m->modulateBuffer(g(kOscParamCtrlB), ctrlB, n, v);
        wtmix = m->modulateBuffer(g(kOscParamWtMix), wtmix, n, v);
    }
    computeUnison(width, detune, density);

    // Pitch, retrigger and shift per sample.
    const VoiceSampleRecord* records =
        pool != nullptr && pool->voiceSampleRecords != nullptr ? pool->voiceSampleRecords[v] : nullptr;
    const bool keyTrack = params_.keyTrack != 0;
    bool retriggers = false;
    if (records != nullptr) {
        if (keyTrack) {
            for (int j = 0; j < n; ++j)
                pitch_[j] = records[j].keyPosition;
        } else {
            std::fill(pitch_, pitch_ + n, kKeyTrackOffPitch);
        }
        // A block whose records carry no event has no retrigger: a row already
        // cleared that far stays as it is.
        const int32_t* events = pool->voiceBlockEvents != nullptr ? pool->voiceBlockEvents[v] : nullptr;
        // retrigZeroed_ is the length of the row's start known to be zero. After a clean block of
        // 64, an eventless block of 64 or fewer skips the loop, while one of 128 scans again.
        if (events == nullptr || *events != 0 || retrigZeroed_ < n) {
            int32_t any = 0, ones = 0;
            for (int j = 0; j < n; ++j) {
                const int32_t r = records[j].oscRetrigger;
                retrig_[j] = r;
                // Any nonzero value makes the row dirty, but only exactly 1 counts as a retrigger,
                // the same test the readers use.
                any |= r;
                ones |= static_cast<int32_t>(r == 1);
            }
            retriggers = ones != 0;
            retrigZeroed_ = any == 0 ? n : 0;
        }
    } else {
        std::fill(pitch_, pitch_ + n, kKeyTrackOffPitch);
        std::fill(retrig_, retrig_ + n, 0);
        retrigZeroed_ = n;
    }
    // Only the modes that shift their reads take ctrlB as a phase shift.
    const bool shifts = params_.mode == kOscNoise || params_.mode == kOscSawPwm ||
                        (params_.mode == kOscClassic && classicKernel() != ComponentClassic::kSaw);
    // In other modes shift_ keeps its old contents although the block still points at it, so a
    // kernel that starts reading shifts must be added to this condition.
    if (shifts) {
        for (int j = 0; j < n; ++j) {
            // Wide bound: only keeps a runaway or non-finite control from overflowing the shift.
            const float b = std::isfinite(ctrlB[j]) ? std::clamp(ctrlB[j], -8.0f, 8.0f) : 0.0f;
            // One unit of ctrlB is a cycle of 4096 points with two floats each: 0.25 becomes 1024
            // points, a shift of 2048. Doubling after the truncation keeps the shift even, on a
            // whole point.
            shift_[j] = 2 * static_cast<int32_t>(b * 4096.0f);
        }
    }

    // Wave selection: only when the parameter or its modulation moved.
    const float waveMod = m != nullptr ? m->modulatedValueMax(g(kOscParamWave), 0.0f, n, v) : 0.0f;
    if (selectedWave_ == nullptr || waveMod != lastWaveModulation_ || params_.wave != lastWaveParam_) {
        lastWaveModulation_ = waveMod;
        lastWaveParam_ = params_.wave;
        // Full modulation spans 48 waves, truncated toward zero: wave 10 with 0.5 gives 34.
        // Readers compare the resulting pointer and take up a new wave at their next cycle start.
        effectiveWave_ = std::clamp(params_.wave + static_cast<int>(48.0f * waveMod), 0, 48);
        selectedWave_ = WaveTableBank::get().wave(effectiveWave_);
    }

    const float* pitch = pitch_;
    float phaseValue = params_.phaseValue;
    if (m != nullptr) {
        // The two stages chain: the pitch shared by all oscillators goes first and its result
        // feeds this module's semitone modulation.
        pitch = m->modulateBufferUnclamped(kAllOscillatorsPitch, pitch, n, v);
        pitch = m->modulateBufferUnclamped(g(kOscParamSemitone), pitch, n, v);
        phaseValue = m->modulatedValue(g(kOscParamPhase), phaseValue, n, v);
    }

    // The block holds pointers into this voice and its module, so those arrays must stay unchanged
    // until the component returns.
    OscillatorBlock b;
    b.n = n;
    b.voiceIndex = v;
    b.pool = pool;
    b.pitch = pitch;
    b.retrig = retrig_;
    b.retriggers = retriggers;
    b.finePitch = ctx->pitch->finePitch();
    // The bag belongs to the module, so a draw here changes what its next user gets.
    b.bag = &module_.kernelBag();
    b.phaseSlots = module_.phaseSlots();
    b.phaseMode = params_.phaseMode;
    b.phaseValue = phaseValue;
    // Must match the count in computeUnison, which fills only that many offsets and gains.
    b.unison = std::clamp(params_.unisonIndex, 0, OscillatorTables::maxUnison - 1) + 1;
    b.offsets = offsets_;
    b.gainL = gainL_;
    b.gainR = gainR_;
    b.ctrlA = ctrlA;
    b.ctrlB = ctrlB;
    b.wtmix = wtmix;
    b.shift = shift_;
    b.wave = selectedWave_;
    b.waveIndex = effectiveWave_;
    b.width = width;

    switch (params_.mode) {
    case kOscClassic:
        classic_.process(b, classicKernel());
        break;
    case kOscNoise: {
        noise_.process(b);
        // The filter reads copies, leaving the component's own buffers untouched, and writes the
        // pair the output getters return for this mode.
        std::copy(noise_.left, noise_.left + n, fltL_);
        std::copy(noise_.right, noise_.right + n, fltR_);
        NoiseFilter::Inputs f;
        f.n = n;
        f.inL = fltL_;
        f.inR = fltR_;
        f.outL = oscL_;
        f.outR = oscR_;
        // With key tracking the modulated pitch drives the cutoff; otherwise ctrlA does.
        f.cutoffSource = keyTrack ? pitch : ctrlA;
        f.ctrlB = ctrlB;
        f.wtmix = wtmix;
        f.keyTrack = keyTrack;
        f.highPassTarget = params_.ctrlA.target > 0.5f;
        f.firstOffset = offsets_[0];
        // With a phase value of zero the filter gets no retrigger row at all.
        f.retrig = phaseValue != 0.0f ? retrig_ : nullptr;
        f.noteFrequency = ctx->pitch->noteFrequency().data();
        f.sampleRate = module_.sampleRate();
        f.cutoff = calcCut_;
        f.damping = calcRes_;
        noiseFilter_.process(f);
        break;
    }
    case kOscFm:
        fm_.process(b);
        break;
    case kOscAmSync:
        amSync_.process(b);
        break;
    case kOscSawPwm:
        sawPwm_.process(b);
        break;
    case kOscHardFm:
        hardFm_.process(b);
        break;
    case kOscVowel:
        vowel_.process(b);
        break;
    default:
        // An out-of-range mode plays nothing.
        std::fill(oscL_, oscL_ + n, 0.0f);
        std::fill(oscR_, oscR_ + n, 0.0f);
        break;
    }
}

} // namespace orvik
