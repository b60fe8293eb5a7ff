#include "engine/filters/ModuleFilter.h"

#include "engine/common/BufferPool.h"
#include "engine/common/ParamDecode.h"
#include "engine/matrix/ModuleMatrix.h"
#include "engine/mixer/VoicePairs.h"

#include <algorithm>

namespace orvik {

namespace {

// Key tracking spans ±1.066667, so a full setting moves the cutoff by 12 of the
// cutoff tables' steps per octave.
constexpr float kKeyTrackRange = 1.066667f;

float clamp01(float x)
{
    return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x;
}

} // namespace

void VoiceFilter::clearState()
{
    // A sound reset silences the combs; every other model's state waits.
    combo[0].clearLines();
    combo[1].clearLines();
}

void VoiceFilter::runSlot(int slot, int type, int mode, FilterModelArgs& a)
{
    // Only Dizeroz offers six modes; any other type passes modes 4 and 5 through.
    const bool bypass = type == kFilterOff || (type != kFilterDizeroz && mode >= 4);
    if (!bypass) {
        switch (type) {
        case kFilterVeroziza: veroziza[slot].process(a); return;
        case kFilterZadiv: zadiv[slot].process(a); return;
        case kFilterRazeroz: razeroz[slot].process(a); return;
        case kFilterDizeroz: dizeroz[slot].process(a); return;
        case kFilterCombo: combo[slot].process(a); return;
        case kFilterShaper: shaper[slot].process(a); return;
        default: break;
        }
    }
    std::copy(a.inL, a.inL + a.n, a.outL);
    std::copy(a.inR, a.inR + a.n, a.outR);
}

void VoiceFilter::process(int n, int sampleRate, float* in1L, float* in1R, float* in2L, float* in2R)
{
    ModuleFilter& m = *module_;
    BufferPool* pool = m.pool_;
    if (!out1L || !in1L || !in1R || !in2L || !in2R) {
        return;
    }
    if (n != lastLength) {
        const int len = std::max(n, static_cast<int>(lastLength));
        for (float* b : {out1L, out1R, out2L, out2R, calcCut, calcRes, calcCut2, calcRes2, linkCut, keyCut}) {
            std::fill(b, b + len, 0.0f);
        }
        std::fill(retrigger, retrigger + len, 0);
        lastLength = n;
    }

    const float kt = m.keyTrack_;
    const float* key = pool && pool->keyTable ? pool->keyTable[index_] : nullptr;
    if (kt != 0.0f && key) {
        for (int i = 0; i < n; ++i) {
            keyCut[i] = clamp01((key[i] - kKeyPositionMiddleC) * kt + m.cutoff1_.buffer[i]);
        }
    } else {
        std::copy(m.cutoff1_.buffer, m.cutoff1_.buffer + n, keyCut);
    }

    auto modulate = [&](int local, const float* base) -> const float* {
        return m.matrix_ ? m.matrix_->modulateBuffer(m.globalIndex(local), base, n, index_) : base;
    };
    const float* cut1 = modulate(ModuleFilter::kCutoff1, keyCut);
    const float* res1 = modulate(ModuleFilter::kResonance1, m.resonance1_.buffer);
    const float* cut2 = modulate(ModuleFilter::kCutoff2, m.cutoff2_.buffer);
    const float* res2 = modulate(ModuleFilter::kResonance2, m.resonance2_.buffer);
    const float* bal = modulate(ModuleFilter::kBalance, m.balance_.buffer);

    if (m.link_) {
        // Cutoff 2 becomes an offset around cutoff 1 (0.5 = the same cutoff).
        for (int i = 0; i < n; ++i) {
            linkCut[i] = clamp01(2.0f * cut2[i] + cut1[i] - 1.0f);
        }
        cut2 = linkCut;
    }

    const VoiceSampleRecord* records = pool && pool->voiceSampleRecords ? pool->voiceSampleRecords[index_] : nullptr;
    for (int i = 0; i < n; ++i) {
        retrigger[i] = records ? records[i].gate : 0;
    }
    const bool fromSilence = pool && pool->amp.levelAtRetrigger && *pool->amp.levelAtRetrigger[index_] == 0.0f;

    FilterModelArgs a;
    a.n = n;
    a.sampleRate = sampleRate;
    a.retrigger = retrigger;
    a.clearOnRetrigger = fromSilence;
    a.work[0] = calcCut;
    a.work[1] = calcRes;
    a.work[2] = calcCut2;
    a.work[3] = calcRes2;

    a.inL = in1L;
    a.inR = in1R;
    a.outL = out1L;
    a.outR = out1R;
    a.cutoff = cut1;
    a.resonance = res1;
    a.mode = m.mode1_;
    runSlot(0, m.type1_, m.mode1_, a);

    if (m.routing_ == 0) {
        for (int i = 0; i < n; ++i) {
            in2L[i] += out1L[i];
            in2R[i] += out1R[i];
        }
    }
    a.inL = in2L;
    a.inR = in2R;
    a.outL = out2L;
    a.outR = out2R;
    a.cutoff = cut2;
    a.resonance = res2;
    a.mode = m.mode2_;
    runSlot(1, m.type2_, m.mode2_, a);

    for (int i = 0; i < n; ++i) {
        out1L[i] = (1.0f - bal[i]) * out1L[i] + bal[i] * out2L[i];
        out1R[i] = (1.0f - bal[i]) * out1R[i] + bal[i] * out2R[i];
    }
}

ModuleFilter::ModuleFilter()
{
    // Cutoffs open from 0 to 1 at the fast rate; the rest start at 0.
    cutoff1_.setTarget(1.0f);
    cutoff2_.setTarget(1.0f);
    resonance1_.setTarget(0.0f);
    resonance2_.setTarget(0.0f);
    balance_.setTarget(0.0f);
}

ModuleFilter::~ModuleFilter() = default;

void ModuleFilter::initVoices()
{
    for (int i = 0; i < kVoiceCount; ++i) {
        voices_[i] = std::make_unique<VoiceFilter>(i, this);
    }
}

void ModuleFilter::setParameter(int local, float v)
{
    v = finiteOrZero(v);
    switch (local) {
    case kRouting: routing_ = decodeSwitch(v); break;
    case kLink: link_ = decodeSwitch(v); break;
    case kType1: type1_ = decodeItem1000(v, kFilterTypeCount); break;
    case kMode1: mode1_ = decodeItem1000(v, kFilterModeCount); break;
    case kCutoff1: cutoff1_.setTarget(v); break;
    case kResonance1: resonance1_.setTarget(v); break;
    case kType2: type2_ = decodeItem1000(v, kFilterTypeCount); break;
    case kMode2: mode2_ = decodeItem1000(v, kFilterModeCount); break;
    case kCutoff2: cutoff2_.setTarget(v); break;
    case kResonance2: resonance2_.setTarget(v); break;
    case kKeyTrack: keyTrack_ = v * 2.0f * kKeyTrackRange - kKeyTrackRange; break;
    case kBalance: balance_.setTarget(v); break;
    default: break;
    }
}

void ModuleFilter::setBlockSize(int n)
{
    if (!pool_) {
        return;
    }
    const auto count = static_cast<uint32_t>(n);
    for (SmoothedParam* p : {&cutoff1_, &resonance1_, &cutoff2_, &resonance2_, &balance_}) {
        p->allocateBuffer(count, pool_);
    }
    for (auto& v : voices_) {
        v->out1L = pool_->allocateNamed(count, "flt out");
        v->out1R = pool_->allocateNamed(count, "flt out");
        v->out2L = pool_->allocateNamed(count, "flt out");
        v->out2R = pool_->allocateNamed(count, "flt out");
        v->calcCut = pool_->allocateNamed(count, "flt calcCut");
        v->calcRes = pool_->allocateNamed(count, "flt calcRes");
        v->calcCut2 = pool_->allocateNamed(count, "flt calcCut2");
        v->calcRes2 = pool_->allocateNamed(count, "flt calcRes2");
        v->linkCut = pool_->allocateNamed(count, "flt linkCut");
        v->keyCut = pool_->allocateNamed(count, "flt keyCut");
        v->retrigger = reinterpret_cast<int32_t*>(pool_->allocateNamed(count, "flt retrigBuff"));
        v->lastLength = 0;
    }
}

float** ModuleFilter::outputs2(int index)
{
    return fillVoicePairs(index == 1 ? outputs_[1] : outputs_[0], voices_, index);
}

Voice* ModuleFilter::voice(int i)
{
    return filterVoice(i);
}

void ModuleFilter::processVoices(int n, float* const* in1, float* const* in2)
{
    if (!pool_ || !in1 || !in2 || !cutoff1_.buffer) {
        return;
    }
    for (SmoothedParam* p : {&cutoff1_, &resonance1_, &cutoff2_, &resonance2_, &balance_}) {
        p->process(static_cast<uint32_t>(n), sampleRate_);
    }
    const int rate = static_cast<int>(sampleRate_);
    auto active = [&](int v) { return pool_->amp.active && *pool_->amp.active[v] != 0; };
    auto run = [&](int v) {
        voices_[v]->process(n, rate, in1[2 * v], in1[2 * v + 1], in2[2 * v], in2[2 * v + 1]);
    };
    if (!isPolyMode(pool_->voiceMode)) {
        if (active(kMonoVoice)) {
            run(kMonoVoice);
        }
        return;
    }
    for (int v = 0; v < kPolyVoiceCount; ++v) {
        if (active(v)) {
            run(v);
        }
    }
}

void ModuleFilter::clearState()
{
    for (auto& v : voices_) {
        v->clearState();
    }
}

} // namespace orvik
