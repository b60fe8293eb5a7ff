/*
 * Runs the voices of one envelope module block by block, turning its stored controls into
 * modulated levels and per-sample rates for each voice's stage machine. initVoices has to come
 * first, since the block size, processing and reset calls use the voices it creates; setBlockSize
 * then gives them their output buffers. The amplitude module runs all its voices, and the active
 * flags it leaves decide which voices the other envelope modules run. Those flags and the outputs
 * are shared as tables of pointers, so readers see the live state.
 */
#include "engine/envelopes/ModuleEnvelope.h"

#include "engine/common/BufferPool.h"
#include "engine/common/ParamDecode.h"
#include "engine/envelopes/EnvelopeTables.h"
#include "engine/matrix/ModuleMatrix.h"

namespace orvik {

void VoiceEnvelope::resetEnvelope()
{
    if (output) {
        for (int i = 0; i < outputLength; ++i) {
            output[i] = 0.0f;
        }
    }
    generator.reset();
}

void VoiceEnvelope::process(int n, float sampleRate, const VoiceSampleRecord* records, ModuleMatrix* matrix,
                            bool gates)
{
    // Without a buffer or records the voice is skipped and its stage machine stays where it was.
    if (!output || !records) {
        return;
    }
    // An idle amplitude voice costs one comparison.
    if (module_->isAmp() && generator.previousStage == EnvelopeGenerator::Idle && !generator.clearOutput) {
        // The generator does not run on this path, so the flag other modules read is cleared here.
        // A set clearOutput takes the full path even when the voice is idle.
        generator.active = 0;
        return;
    }
    // The block values are worked out only after the idle test, which spares idle amplitude voices
    // the modulation and table reads.
    generator.process(n, sampleRate, records, module_->blockValues(index_, n, sampleRate, matrix), output, gates);
}

ModuleEnvelope::ModuleEnvelope() = default;

ModuleEnvelope::~ModuleEnvelope() = default;

// The tables point into the generators, so a second call replaces the voices and refills the
// entries; an entry's pointer copied elsewhere before that would dangle. The clock is taken from
// the pool at this moment, so the pool must be set beforehand.
void ModuleEnvelope::initVoices()
{
    for (int i = 0; i < kVoiceCount; ++i) {
        voices_[i] = std::make_unique<VoiceEnvelope>(i, this);
        EnvelopeGenerator& g = voices_[i]->generator;
        g.clock = pool_ ? &pool_->clock : nullptr;
        previousStageTable_[i] = &g.previousStage;
        activeTable_[i] = &g.active;
        phaseTable_[i] = &g.phase;
        levelAtRetriggerTable_[i] = &g.levelAtRetrigger;
        startedFromSilenceTable_[i] = &g.startedFromSilence;
    }
}

void ModuleEnvelope::setParameter(int local, float v)
{
    v = finiteOrZero(v);
    switch (local) {
    case kAttack: attack_ = v; break;
    case kDecay: decay_ = v; break;
    case kSustain: sustain_ = v; break;
    case kSlopeTime: slopeTime_ = v; break;
    case kSlopeLevel: slopeLevel_ = v; break;
    case kRelease: release_ = v; break;
    case kAttackCurve:
    case kDecayCurve:
    case kSlopeCurve:
    // The four curve locals are consecutive, so the difference is the index: kSlopeCurve gives 8 -
    // 6 = 2. Reordering the enum would also break the fixed indices in blockValues.
    case kReleaseCurve: curves_[local - kAttackCurve] = decodeChoice(v, 3); break;
    default: break;
    }
}

void ModuleEnvelope::setBlockSize(int n)
{
    for (auto& v : voices_) {
        // Without a pool or a buffer the output is null and the length 0, and process then skips
        // the voice.
        float* buffer = pool_ ? pool_->allocateNamed(static_cast<uint32_t>(n), "env") : nullptr;
        v->output = buffer;
        v->outputLength = buffer ? n : 0;
        // Runs after the new buffer and length are in place, because it is the new buffer that
        // must be zeroed.
        v->resetEnvelope();
        // v is a reference to the array element itself, so its address minus the array start is
        // the voice number.
        outputTable_[&v - voices_] = buffer;
    }
}

float** ModuleEnvelope::outputs(int)
{
    return outputTable_;
}

Voice* ModuleEnvelope::voice(int i)
{
    return envelopeVoice(i);
}

EnvelopeBlockValues ModuleEnvelope::blockValues(int voice, int n, float sampleRate, ModuleMatrix* matrix) const
{
    // Modulation acts on the control, before the conversion to a rate. A release of 0.9 modulated
    // to 1.2 is therefore clamped to the 44 s maximum, while sustain and slope level pass on
    // unclamped.
    auto value = [&](int local, float base) {
        return matrix ? matrix->modulatedValue(globalIndex(local), base, n, voice) : base;
    };
    EnvelopeBlockValues b;
    b.sustain = value(kSustain, sustain_);
    b.slopeLevel = value(kSlopeLevel, slopeLevel_);
    b.attackRate = envelopeRate(value(kAttack, attack_), sampleRate);
    b.decayRate = envelopeRate(value(kDecay, decay_), sampleRate);
    b.slopeRate = envelopeRate(value(kSlopeTime, slopeTime_), sampleRate);
    b.releaseRate = envelopeRate(value(kRelease, release_), sampleRate);
    b.attackCurve = curves_[0];
    b.decayCurve = curves_[1];
    b.slopeCurve = curves_[2];
    b.releaseCurve = curves_[3];
    b.amplitude = amp_;
    b.clickRemoval = pool_ && pool_->clickRemoval != 0;
    return b;
}

void ModuleEnvelope::processVoices(int n, int usage)
{
    if (!pool_ || !pool_->voiceSampleRecords) {
        return;
    }
    // If the event table or the voice's entry is missing, gates stays true and the records are
    // read.
    auto run = [&](int v) {
        // A block whose records carry no event has no gate to look for.
        const bool gates = !pool_->voiceBlockEvents || !pool_->voiceBlockEvents[v] || *pool_->voiceBlockEvents[v] != 0;
        voices_[v]->process(n, sampleRate_, pool_->voiceSampleRecords[v], matrix_, gates);
    };
    // Every amplitude voice is visited, idle ones too, because this pass settles the active flags
    // the other envelopes test below.
    if (amp_) {
        for (int v = 0; v < kVoiceCount; ++v) {
            run(v);
        }
        return;
    }
    auto ampActive = [&](int v) { return pool_->amp.active && *pool_->amp.active[v] != 0; };
    if (isPolyMode(pool_->voiceMode)) {
        // A voice passed over here keeps its stage and its old output samples; nothing is zeroed.
        for (int v = 0; v < kPolyVoiceCount; ++v) {
            if (ampActive(v)) {
                run(v);
            }
        }
        // With usage 2 the mono voice runs even if its amplitude voice is inactive, in either
        // voice mode.
        if (usage == 2) {
            run(kMonoVoice);
        }
    } else if (ampActive(kMonoVoice) || usage == 2) {
        run(kMonoVoice);
    }
}

void ModuleEnvelope::updateActive()
{
    // Derives the flags from the stage machines without processing a block.
    for (auto& v : voices_) {
        v->generator.active = v->generator.previousStage != EnvelopeGenerator::Idle ? 1 : 0;
    }
}

void ModuleEnvelope::resetAll()
{
    for (auto& v : voices_) {
        v->resetEnvelope();
    }
}

AmpEnvelopeTables ModuleEnvelope::ampTables()
{
    // Hands out the module's own arrays, not copies: buffers set later by setBlockSize show up
    // through the same table, and the pointers last only as long as the module.
    AmpEnvelopeTables t;
    t.previousStage = previousStageTable_;
    t.active = activeTable_;
    t.phase = phaseTable_;
    t.levelAtRetrigger = levelAtRetriggerTable_;
    t.startedFromSilence = startedFromSilenceTable_;
    t.outputs = outputTable_;
    return t;
}

} // namespace orvik
