/*
 * Runs two filter slots per voice over one block and cross-fades them by the balance into out1.
 * The module processes the shared parameter rows first, then begins the active voices, runs slot
 * 0, routes, runs slot 1 and mixes. Each stage reads what the one before left in the voice's
 * buffers and stored pointers, so the order is fixed. Ladder models hand back a lane instead of
 * running at once, and the module runs those lanes in batches of up to four. When slot 1 only
 * copies its input, one combined pass replaces routing, slot 1 and the mix.
 */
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

// Hands back the base row itself when there is no matrix. finishPassingSecondSlot relies on that
// pointer identity to tell that the balance is unmodulated.
const float* VoiceFilter::modulate(int local, const float* base) const
{
    const ModuleFilter& m = *module_;
    return m.matrix_ ? m.matrix_->modulateBuffer(m.globalIndex(local), base, n_, index_) : base;
}

// Has to come first in a block, since slotArgs and the later stages read the length, rate and
// input pointers stored here. On false these still describe an earlier block, so the caller must
// leave the voice out of every later stage.
bool VoiceFilter::beginBlock(int n, int sampleRate, float* in1L, float* in1R, float* in2L, float* in2R)
{
    ModuleFilter& m = *module_;
    BufferPool* pool = m.pool_;
    // out1L stands for the whole set of voice buffers, which setBlockSize assigns together.
    if (!out1L || !in1L || !in1R || !in2L || !in2R) {
        return false;
    }
    n_ = n;
    sampleRate_ = sampleRate;
    // Only pointers are kept, and serial routing later adds into the slot 1 inputs in place, so
    // the caller's buffers must stay valid and writable until the block ends.
    in_[0][0] = in1L;
    in_[0][1] = in1R;
    in_[1][0] = in2L;
    in_[1][1] = in2R;
    // A change of length clears the rows over the longer of the two lengths, so nothing from the
    // old size is left behind: going from 64 samples to 32 clears 64.
    if (n != lastLength) {
        const int len = std::max(n, static_cast<int>(lastLength));
        for (float* b : {out1L, out1R, out2L, out2R, calcCut, calcRes, calcCut2, calcRes2, linkCut, keyCut}) {
            std::fill(b, b + len, 0.0f);
        }
        std::fill(retrigger, retrigger + len, 0);
        lastLength = n;
    }

    const float kt = m.keyTrack_;
    const float* __restrict key = pool && pool->keyTable ? pool->keyTable[index_] : nullptr;
    if (kt != 0.0f && key) {
        const float* __restrict cut = m.cutoff1_.buffer;
        float* __restrict out = keyCut;
        for (int i = 0; i < n; ++i) {
            // The clamp comes before modulation, which slotArgs applies on top of this row.
            out[i] = clamp01((key[i] - kKeyPositionMiddleC) * kt + cut[i]);
        }
    } else {
        // keyCut is filled even without key tracking, because slotArgs takes it as the base of
        // cutoff 1 in both cases.
        std::copy(m.cutoff1_.buffer, m.cutoff1_.buffer + n, keyCut);
    }

    const VoiceSampleRecord* records = pool && pool->voiceSampleRecords ? pool->voiceSampleRecords[index_] : nullptr;
    // A block whose records carry no event has no retrigger: nothing to copy or look for.
    retriggers_ = !(records && pool->voiceBlockEvents && pool->voiceBlockEvents[index_] &&
                    *pool->voiceBlockEvents[index_] == 0);
    if (retriggers_ && records) {
        for (int i = 0; i < n; ++i) {
            retrigger[i] = records[i].gate;
        }
    } else if (retriggers_) {
        // With no records the row must still read as free of gates, since slotArgs hands it to the
        // models whenever retriggers_ is true.
        std::fill(retrigger, retrigger + n, 0);
    }
    // Only a level of exactly 0 at the retrigger lets the models clear their state; a voice that
    // was still sounding keeps its filter memory.
    fromSilence_ = pool && pool->amp.levelAtRetrigger && *pool->amp.levelAtRetrigger[index_] == 0.0f;
    return true;
}

FilterModelArgs VoiceFilter::slotArgs(int slot)
{
    ModuleFilter& m = *module_;
    FilterModelArgs a;
    a.n = n_;
    a.sampleRate = sampleRate_;
    a.retrigger = retriggers_ ? retrigger : nullptr;
    a.clearOnRetrigger = retriggers_ && fromSilence_;
    // Both slots share these four rows, so slot 0 must be completely finished, its ladder lanes
    // included, before slot 1 is prepared.
    a.work[0] = calcCut;
    a.work[1] = calcRes;
    a.work[2] = calcCut2;
    a.work[3] = calcRes2;
    a.inL = in_[slot][0];
    a.inR = in_[slot][1];
    const float* cut1 = keyCut;
    if (slot == 0) {
        a.outL = out1L;
        a.outR = out1R;
        a.cutoff = modulate(ModuleFilter::kCutoff1, cut1);
        a.resonance = modulate(ModuleFilter::kResonance1, m.resonance1_.buffer);
        a.mode = m.mode1_;
        return a;
    }
    a.outL = out2L;
    a.outR = out2R;
    a.cutoff = modulate(ModuleFilter::kCutoff2, m.cutoff2_.buffer);
    a.resonance = modulate(ModuleFilter::kResonance2, m.resonance2_.buffer);
    a.mode = m.mode2_;
    if (m.link_) {
        // Cutoff 2 becomes an offset around cutoff 1 (0.5 = the same cutoff).
        const float* modulated1 = modulate(ModuleFilter::kCutoff1, cut1);
        // The sum goes into the voice's own row because a.cutoff may be the parameter buffer that
        // all voices read. With cutoff 2 at 0.6 and cutoff 1 at 0.5 the result is 1.2 + 0.5 - 1 =
        // 0.7.
        for (int i = 0; i < n_; ++i) {
            linkCut[i] = clamp01(2.0f * a.cutoff[i] + modulated1[i] - 1.0f);
        }
        a.cutoff = linkCut;
    }
    return a;
}

bool ModuleFilter::slotPassesThrough(int slot) const
{
    const int type = slot == 0 ? type1_ : type2_;
    const int mode = slot == 0 ? mode1_ : mode2_;
    // Only Dizeroz offers six modes; any other type passes modes 4 and 5 through.
    return type == kFilterOff || (type != kFilterDizeroz && mode >= 4);
}

// A true result means that the slot's output has not been written yet and the caller still has to
// run the lane. After false the output is complete, either from a model or from the plain copy at
// the end, which also serves types without a case.
bool VoiceFilter::runSlot(int slot, LadderLane* lane)
{
    const int type = slot == 0 ? module_->type1_ : module_->type2_;
    FilterModelArgs a = slotArgs(slot);
    if (!module_->slotPassesThrough(slot)) {
        switch (type) {
        case kFilterVeroziza:
            if (lane) {
                *lane = veroziza[slot].lane(a);
                return true;
            }
            veroziza[slot].process(a);
            return false;
        case kFilterZadiv:
            if (lane) {
                *lane = zadiv[slot].lane(a);
                return true;
            }
            zadiv[slot].process(a);
            return false;
        case kFilterRazeroz: razeroz[slot].process(a); return false;
        case kFilterDizeroz: dizeroz[slot].process(a); return false;
        case kFilterCombo: combo[slot].process(a); return false;
        case kFilterShaper: shaper[slot].process(a); return false;
        default: break;
        }
    }
    std::copy(a.inL, a.inL + a.n, a.outL);
    std::copy(a.inR, a.inR + a.n, a.outR);
    return false;
}

void VoiceFilter::routeSlots()
{
    // Slot 0's output is added to slot 1's own input, not put in its place, so a signal sent
    // straight to the second input is still heard. In parallel routing slot 1 keeps its input as
    // it came.
    if (module_->routing_ == 0) {
        float* __restrict in2L = in_[1][0];
        float* __restrict in2R = in_[1][1];
        const float* __restrict l = out1L;
        const float* __restrict r = out1R;
        for (int i = 0; i < n_; ++i) {
            in2L[i] += l[i];
            in2R[i] += r[i];
        }
    }
}

void VoiceFilter::finishBlock()
{
    // Balance 0 keeps slot 0 alone and 1 keeps slot 1 alone. At 0.25, slot outputs of 0.4 and 0.8
    // give 0.3 + 0.2 = 0.5.
    const float* __restrict bal = modulate(ModuleFilter::kBalance, module_->balance_.buffer);
    float* __restrict l1 = out1L;
    float* __restrict r1 = out1R;
    const float* __restrict l2 = out2L;
    const float* __restrict r2 = out2R;
    for (int i = 0; i < n_; ++i) {
        l1[i] = (1.0f - bal[i]) * l1[i] + bal[i] * l2[i];
        r1[i] = (1.0f - bal[i]) * r1[i] + bal[i] * r2[i];
    }
}

void VoiceFilter::finishPassingSecondSlot()
{
    const float* __restrict bal = modulate(ModuleFilter::kBalance, module_->balance_.buffer);
    const bool serial = module_->routing_ == 0;
    const int n = n_;
    // A resting, unmodulated balance holds one value: the same sums without its row.
    const bool steady = bal == module_->balance_.buffer && module_->balance_.holdsOneValue();
    // out holds slot 0's result and is overwritten in place, so each sample is read in full before
    // it is stored. With out 0.4, in 0.2 and balance 0.5, serial gives 0.2 + 0.5 x 0.6 = 0.5 and
    // parallel gives 0.2 + 0.1 = 0.3.
    for (int c = 0; c < 2; ++c) {
        float* __restrict out = c == 0 ? out1L : out1R;
        const float* __restrict in = in_[1][c];
        if (steady) {
            const float b = bal[0], keep = 1.0f - bal[0];
            if (serial) {
                for (int i = 0; i < n; ++i) {
                    out[i] = keep * out[i] + b * (in[i] + out[i]);
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    out[i] = keep * out[i] + b * in[i];
                }
            }
        } else if (serial) {
            for (int i = 0; i < n; ++i) {
                out[i] = (1.0f - bal[i]) * out[i] + bal[i] * (in[i] + out[i]);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                out[i] = (1.0f - bal[i]) * out[i] + bal[i] * in[i];
            }
        }
    }
}

// Runs all stages for a single voice. Without a lane argument runSlot computes ladder models at
// once, so slot 0's output is ready for routing. The parameter rows are not advanced here and must
// already hold this block's values.
void VoiceFilter::process(int n, int sampleRate, float* in1L, float* in1R, float* in2L, float* in2R)
{
    if (!beginBlock(n, sampleRate, in1L, in1R, in2L, in2R)) {
        return;
    }
    runSlot(0);
    routeSlots();
    runSlot(1);
    finishBlock();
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
    // Each voice keeps its index to find its entries in the pool's per-voice tables. New voices
    // have null buffers, so beginBlock turns them down until setBlockSize has run.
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
    // Maps 0 to -1.066667, 0.5 to exactly 0 and 1 to +1.066667. The exact 0 matters, as beginBlock
    // skips key tracking on it.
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
    // The voices must exist by now, so initVoices has to come before the first call with a pool.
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
        // The pool deals in floats; an int32_t has the same four bytes, so count flags fit in
        // count floats.
        v->retrigger = reinterpret_cast<int32_t*>(pool_->allocateNamed(count, "flt retrigBuff"));
        // A length of 0 differs from that of the next non-empty block, which makes beginBlock
        // clear the new rows before use.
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
    // cutoff1_.buffer stands for all five parameter rows, which setBlockSize allocates together.
    if (!pool_ || !in1 || !in2 || !cutoff1_.buffer) {
        return;
    }
    // These rows are shared by all voices, so they are processed once per block and before any
    // voice reads them, even when no voice is active.
    for (SmoothedParam* p : {&cutoff1_, &resonance1_, &cutoff2_, &resonance2_, &balance_}) {
        p->process(static_cast<uint32_t>(n), sampleRate_);
    }
    const int rate = static_cast<int>(sampleRate_);
    auto active = [&](int v) { return pool_->amp.active && *pool_->amp.active[v] != 0; };
    VoiceFilter* sounding[kVoiceCount] = {};
    int count = 0;
    auto begin = [&](int v) {
        VoiceFilter& f = *voices_[v];
        if (f.beginBlock(n, rate, in1[2 * v], in1[2 * v + 1], in2[2 * v], in2[2 * v + 1])) {
            // sounding is packed without gaps, so a voice that beginBlock turned down drops out of
            // all later stages.
            sounding[count++] = &f;
        }
    };
    // Outside poly mode only kMonoVoice can run, whatever the other voices' active flags say.
    if (!isPolyMode(pool_->voiceMode)) {
        if (active(kMonoVoice)) {
            begin(kMonoVoice);
        }
    } else {
        for (int v = 0; v < kPolyVoiceCount; ++v) {
            if (active(v)) {
                begin(v);
            }
        }
    }
    runSlots(0, sounding, count, n);
    if (slotPassesThrough(1)) {
        for (int i = 0; i < count; ++i) {
            sounding[i]->finishPassingSecondSlot();
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        sounding[i]->routeSlots();
    }
    runSlots(1, sounding, count, n);
    for (int i = 0; i < count; ++i) {
        sounding[i]->finishBlock();
    }
}

void ModuleFilter::runSlots(int slot, VoiceFilter* const* voices, int count, int n)
{
    const int type = slot == 0 ? type1_ : type2_;
    const int mode = slot == 0 ? mode1_ : mode2_;
    // Type and mode belong to the module, so one output fits every lane of the batch. For types
    // that yield no lane the value is not used.
    const LadderOutput output = type == kFilterZadiv ? ZadivFilter::output(mode) : VerozizaFilter::output(mode);
    // Ladder lanes of up to four voices run side by side; other models voice by
    // voice. Voices whose two channels are one (a centred, unspread sound) batch
    // together, as each then runs one channel.
    LadderLane lanes[2][4]; // stereo, mono
    int waiting[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        LadderLane lane;
        if (!voices[i]->runSlot(slot, &lane)) {
            continue;
        }
        // Asked anew for each block, since the inputs or the records of the two channels can part
        // at any time. It needs the lane that runSlot has just filled.
        lane.mono = channelsAgree(lane, n);
        const int group = lane.mono ? 1 : 0;
        // The lane can wait while later voices are prepared: it has no pointer to the modulated
        // cutoff or resonance rows, which the next voice may replace.
        lanes[group][waiting[group]] = lane;
        // A full group runs at once because its array holds only four. With six voices, two of
        // them mono, the four stereo lanes run here and the mono pair runs after the loop.
        if (++waiting[group] == 4) {
            runLadders(lanes[group], 4, n, output);
            waiting[group] = 0;
        }
    }
    for (int group = 0; group < 2; ++group) {
        if (waiting[group] > 0) {
            runLadders(lanes[group], waiting[group], n, output);
        }
    }
}

// Like setBlockSize, this needs the voices that initVoices makes.
void ModuleFilter::clearState()
{
    for (auto& v : voices_) {
        v->clearState();
    }
}

} // namespace orvik
