/*
 * Turns host parameters into the decoded values the LFO voices read, and decides which voices run
 * in a block. setParameter stores plain values or moves the targets of the sym and morph
 * smoothers. processVoices first renders those two smoothers into shared block buffers, then runs
 * the voices, which read them back through this module. initVoices and then setBlockSize must have
 * run before anything is rendered.
 */
#include "engine/lfos/ModuleLfo.h"

#include <algorithm>

#include "engine/common/BufferPool.h"
#include "engine/common/ParamDecode.h"
#include "engine/lfos/LfoTables.h"
#include "engine/wavetables/WaveTableBank.h"

namespace orvik {

namespace {
constexpr int kMaxDivision = LfoTables::kDivisionCount - 1;
constexpr int kMaxForm = LfoTables::kFormCount - 1;
// Table forms play the bank's waves 2..48 (wave f - 3 for form f); their morph
// neighbours wrap around that ring.
constexpr int kFirstRingWave = 2;
constexpr int kLastRingWave = 48;

float lfoUnit(float v) { return std::clamp(finiteOrZero(v), 0.0f, 1.0f); }
} // namespace

ModuleLfo::ModuleLfo() : bag_(LfoTables::bagLower, LfoTables::bagUpper, LfoTables::kBagSize) {
    sym_.setSmoothing(44100.0f, 24.0f);
    morph_.setSmoothing(44100.0f, 24.0f);
}

ModuleLfo::~ModuleLfo() = default;

void ModuleLfo::initVoices() {
    bag_ = RandomBag(LfoTables::bagLower, LfoTables::bagUpper, LfoTables::kBagSize);
    for (int i = 0; i < kVoiceCount; ++i)
        voices_[static_cast<size_t>(i)] = std::make_unique<VoiceLfo>(i, *this);
}

// Values from 0.06 up start near 0.244 and wrap past the end of the cycle: 0.5 gives about 0.744,
// and 1.0 gives 0.95 + 0.244 - 1, about 0.194. The 0.95 cap keeps the top of the range from coming
// round to the starting point again. This branch does not return 0, which VoiceLfo::restart takes
// to mean free-running.
float ModuleLfo::startPhaseOf(float v) {
    v = finiteOrZero(v);
    if (v < 0.03f)
        return 0.0f;
    if (v < 0.06f)
        return 0.25f;
    const float p = std::min((v - 0.06f) * 1.137f, 0.95f);
    float start = p + 0.243895f;
    if (start > 1.0f)
        start -= 1.0f;
    return start;
}

void ModuleLfo::setParameter(int local, float value) {
    const float v = finiteOrZero(value);
    switch (local) {
    case kRate: freeRate_ = v; break;
    case kTime: {
        const int d = decodeItem1000(v);
        // An index past the end falls back to the first entry instead of the last; kForm does the
        // same.
        division_ = d > kMaxDivision ? 0 : d;
        break;
    }
    case kSym: sym_.setTarget(lfoUnit(v)); break;
    case kSync: sync_ = decodeSwitch(v); break;
    case kMono: mono_ = decodeSwitch(v); break;
    case kMorph: morph_.setTarget(lfoUnit(v)); break;
    case kPhase:
        phaseValue_ = v;
        startPhase_ = startPhaseOf(v);
        break;
    case kForm: {
        const int d = decodeItem1000(v);
        const int f = d > kMaxForm ? 0 : d;
        // Form 5 selects waves 48, 2 and 3, and form 51 selects 47, 48 and 2, so both ends of the
        // ring have two neighbours. Computed forms leave the references as they were.
        if (f >= kFirstTableForm) {
            waveRefs_[0] = f - 4 < kFirstRingWave ? kLastRingWave : f - 4;
            waveRefs_[1] = f - 3;
            waveRefs_[2] = f - 2 > kLastRingWave ? kFirstRingWave : f - 2;
        }
        form_ = f;
        break;
    }
    case kAmp: amount_ = v; break;
    case kFadeIn: fadeIn_ = v; break;
    case kDrift: drift_ = decodeSwitch(v); break;
    default: break;
    }
}

void ModuleLfo::setBlockSize(int n) {
    // With a block size of zero processVoices returns at once, so it stays zero until every buffer
    // is in place, and remains so if one allocation fails.
    blockSize_ = 0;
    const auto count = static_cast<uint32_t>(std::max(n, 0));
    sym_.allocateBuffer(count, pool_);
    morph_.allocateBuffer(count, pool_);
    bool ok = sym_.buffer && morph_.buffer;
    for (size_t i = 0; i < voices_.size(); ++i) {
        VoiceLfo* voice = voices_[i].get();
        if (!voice)
            continue;
        float* buffer = pool_ ? pool_->allocateNamed(count, "lfo") : nullptr;
        voice->output = buffer;
        voice->outputLength = buffer ? n : 0;
        ok = ok && buffer;
    }
    blockSize_ = ok ? n : 0;
}

float** ModuleLfo::outputs(int) {
    for (int i = 0; i < kVoiceCount; ++i) {
        // In mono mode every entry leads to the mono voice's buffer, so readers can index by voice
        // without knowing the mode.
        const VoiceLfo* v = voices_[static_cast<size_t>(mono_ ? kMonoVoice : i)].get();
        outputTable_[static_cast<size_t>(i)] = v ? v->output : nullptr;
    }
    return outputTable_.data();
}

Voice* ModuleLfo::voice(int i) { return lfoVoice(i); }

double ModuleLfo::now(int offset) const { return pool_ ? pool_->clock.seconds(offset) : 0.0; }

const float* ModuleLfo::waveCycle(int which) const {
    return WaveTableBank::get().wave(waveRefs_[std::clamp(which, 0, 2)]);
}

const float* ModuleLfo::sineCycle() const { return WaveTableBank::get().wave(0); }

void ModuleLfo::processVoices(int n, int usage) {
    if (n <= 0 || n > blockSize_ || !pool_ || !voices_[0])
        return;
    // The smoothers advance once per block and before any voice, since all voices share their
    // buffers.
    sym_.process(static_cast<uint32_t>(n), sampleRate_);
    morph_.process(static_cast<uint32_t>(n), sampleRate_);

    VoiceSampleRecord* const* records = pool_->voiceSampleRecords;
    auto run = [&](int v) {
        voices_[static_cast<size_t>(v)]->process(n, sampleRate_, records ? records[v] : nullptr);
    };
    int32_t* const* active = pool_->amp.active;
    auto ampActive = [active](int v) { return active && active[v] && *active[v] != 0; };
    // Poly voices run only while their amp is active; the others keep their phase and their last
    // output. A mono LFO, or a voice mode that is not poly, runs just the mono voice.
    if (isPolyMode(pool_->voiceMode) && !mono_) {
        for (int v = 0; v < kPolyVoiceCount; ++v)
            if (ampActive(v))
                run(v);
        if (usage == 2)
            run(kMonoVoice);
    } else if (ampActive(kMonoVoice) || usage == 2) {
        run(kMonoVoice);
    }
}

} // namespace orvik
