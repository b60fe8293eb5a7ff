/*
 * Ties the synthesiser engine together: it creates and owns the modules, sizes their memory, and
 * routes parameters, notes and controllers to them. Setting the sample rate or block size leads to
 * prepare, which lays out the pool again when either has changed. A parameter first updates the
 * engine's own state or the matrix, and then usually goes through the binding table to the
 * modules. Notes go to the arpeggiator, and straight to the MIDI module only while the arpeggiator
 * is off. The modules share context_, pool_ and the matrix, and voice resets are only flagged
 * here, so a later note can cancel them.
 */
#include "engine/APlugin.h"

#include <algorithm>
#include <cmath>

#include "engine/common/EngineDsp.h"
#include "engine/common/ParamDecode.h"
#include "engine/macros/ModuleExtControl.h"
#include "engine/macros/ModulePerfomance.h"
#include "engine/matrix/ModuleMatrix.h"

namespace orvik {

namespace {

// Rises very slowly at first: entry 59 is still 0.0301, while the last entry is 1.
constexpr float kAftertouch[120] = {
    0.0f, 0.0001f, 0.0002f, 0.0002f, 0.0003f, 0.0004f, 0.0005f, 0.0005f, 0.0006f, 0.0007f, 0.0008f, 0.0009f,
    0.0011f, 0.0012f, 0.0013f, 0.0015f, 0.0016f, 0.0018f, 0.0019f, 0.0021f, 0.0023f, 0.0025f, 0.0027f, 0.0029f,
    0.0031f, 0.0034f, 0.0036f, 0.0039f, 0.0042f, 0.0045f, 0.0048f, 0.0052f, 0.0055f, 0.0059f, 0.0063f, 0.0068f,
    0.0072f, 0.0077f, 0.0083f, 0.0088f, 0.0094f, 0.01f, 0.0107f, 0.0114f, 0.0121f, 0.0129f, 0.0137f, 0.0146f,
    0.0155f, 0.0165f, 0.0175f, 0.0186f, 0.0198f, 0.021f, 0.0223f, 0.0237f, 0.0252f, 0.0267f, 0.0284f, 0.0301f,
    0.032f, 0.034f, 0.036f, 0.0382f, 0.0406f, 0.043f, 0.0457f, 0.0484f, 0.0514f, 0.0545f, 0.0578f, 0.0613f,
    0.065f, 0.0689f, 0.0731f, 0.0775f, 0.0821f, 0.0871f, 0.0923f, 0.0979f, 0.1038f, 0.11f, 0.1166f, 0.1236f,
    0.131f, 0.1388f, 0.1471f, 0.156f, 0.1653f, 0.1752f, 0.1857f, 0.1968f, 0.2085f, 0.221f, 0.2342f, 0.2481f,
    0.263f, 0.2787f, 0.2953f, 0.3129f, 0.3316f, 0.3514f, 0.3723f, 0.3945f, 0.418f, 0.4429f, 0.4693f, 0.4973f,
    0.5269f, 0.5583f, 0.5916f, 0.6268f, 0.6642f, 0.7037f, 0.7456f, 0.79f, 0.837f, 0.8869f, 0.9397f, 1.0f};

constexpr int kMatrixRebuildBlocks = 10;
constexpr int kHeldNoteLimit = NoteList::kCapacity;

// Modes 0 to 3 are the mono ones; any other value, negative ones included, counts as not mono.
bool isMonoMode(int mode) { return mode >= 0 && mode <= 3; }

// The first fixed-slot parameter of envelope k (0-3) and LFO k.
constexpr int kEnvSlotParam = 123;
// Follows the four envelope blocks of 16: 123 + 4 x 16 = 187.
constexpr int kLfoSlotParam = 187;
constexpr int kModuleBlockStride = 16;
// 288 to 437 is 150 parameters, which makes 15 user slots of 10 fields each.
constexpr int kUserSlotParam = 288;
constexpr int kUserSlotParamLast = 437;

} // namespace

APlugin::APlugin() : APlugin(ModuleCreators{}) {}

// The order is fixed: the matrix must exist before createModules passes it to each module, and the
// modules must exist before bindParameters, which skips empty places.
APlugin::APlugin(const ModuleCreators& creators) : noRestarts_(new int32_t[kMaxBlockSize]()) {
    context_.pitch = &pitch_;
    for (ParamBinding& b : bindings_)
        b.clear();
    matrix_ = std::make_unique<ModuleMatrix>();
    createModules(creators);
    bindParameters();

    // Envelope 1 drives the amplitude. Its tables are handed to the pool, the context and the MIDI
    // module, so this has to come after all of them exist.
    if (EnvelopeModule* env1 = envelopes_[0]) {
        const AmpEnvelopeTables amp = env1->ampTables();
        pool_.amp = amp;
        context_.amp = amp;
        if (midi_)
            midi_->setAmpEnvelopeTables(amp.previousStage, amp.phase);
        env1->setAmp(true);
    }
    if (extControl_)
        for (int row = 0; row < ModuleExtControl::kRowCount; ++row)
            extControl_->setControllerValue(row, 0, 0.0f);
}

// Modules were given pointers to the matrix and the pool, so they go first. The matrix took its
// buffers from the pool, so it goes before the pool is cleared.
APlugin::~APlugin() {
    for (auto& m : modules_)
        m.reset();
    matrix_.reset();
    pool_.clear();
}

// modules_ owns every module, while the typed members such as midi_ and arp_ are plain pointers to
// the same objects. A creator may return null; its place then stays empty, which is why later code
// tests these pointers before use.
void APlugin::createModules(const ModuleCreators& creators) {
    auto add = [this](int id, Module* m) {
        if (!m)
            return;
        // Ownership is taken before init, so the module is not leaked if init throws.
        modules_[static_cast<size_t>(id)].reset(m);
        m->init(&context_, &pool_, matrix_.get(), moduleInstanceName(id));
        m->initVoices();
    };
    // Creation order: midi, envelopes, LFOs, oscillators, mixer, filter, effects,
    // macros, external controls, step sequencers, arpeggiator.
    midi_ = creators.midi(&pool_);
    add(kModMidi, midi_);
    for (int k = 0; k < 4; ++k) {
        envelopes_[static_cast<size_t>(k)] = creators.envelope(&pool_);
        add(kModEnv1 + k, envelopes_[static_cast<size_t>(k)]);
    }
    for (int k = 0; k < 4; ++k) {
        lfos_[static_cast<size_t>(k)] = creators.lfo(&pool_);
        add(kModLfo1 + k, lfos_[static_cast<size_t>(k)]);
    }
    for (int k = 0; k < 4; ++k) {
        oscillators_[static_cast<size_t>(k)] = creators.oscillator(&pool_);
        add(kModOsc1 + k, oscillators_[static_cast<size_t>(k)]);
    }
    mixer_ = creators.mixer(&pool_);
    add(kModMixer, mixer_);
    filter_ = creators.filter(&pool_);
    add(kModFilter, filter_);
    for (int id = kModFxShaper; id <= kModFxEqualizer; ++id) {
        // effects_ is indexed from the first effect's id; resetSound uses the same offset.
        effects_[static_cast<size_t>(id - kModFxShaper)] = creators.effect(id, &pool_);
        add(id, effects_[static_cast<size_t>(id - kModFxShaper)]);
    }
    perfomance_ = new ModulePerfomance();
    add(kModPerfomance, perfomance_);
    extControl_ = new ModuleExtControl();
    add(kModExtControl, extControl_);
    for (int k = 0; k < 2; ++k) {
        steppers_[static_cast<size_t>(k)] = creators.stepper(&pool_);
        add(kModStepper1 + k, steppers_[static_cast<size_t>(k)]);
    }
    arp_ = creators.arp(&pool_);
    add(kModArp, arp_);
}

// bindings_ maps a global parameter to its modules for dispatch, and bindParam gives each module
// the reverse link. A row with local 2, first 100 and span 3 ties local parameters 2, 3 and 4 to
// 100, 101 and 102.
void APlugin::bindParameters() {
    buildBindings(bindings_);
    int rowCount = 0;
    const BindingRow* rows = bindingRows(&rowCount);
    for (int r = 0; r < rowCount; ++r)
        for (int k = 0; k < rows[r].span; ++k)
            if (Module* m = modules_[static_cast<size_t>(rows[r].moduleId)].get())
                m->bindParam(rows[r].local + k, rows[r].first + k);
}

Module* APlugin::module(int id) const {
    return id >= 0 && id < kModuleCount ? modules_[static_cast<size_t>(id)].get() : nullptr;
}

// One part grows with the block size, in steps of 32 samples, and one with the sample rate. For
// 512 samples at 44100 Hz that is 17 x 917504 plus about 20.97 million, roughly 36.6 million
// bytes. A block of exactly 32 already counts as two steps.
uint32_t APlugin::poolBytes(int blockSize, float sampleRate) {
    const int64_t perBlock = (static_cast<int64_t>(blockSize / 32) + 1) * 0xE0000;
    const double total = static_cast<double>(static_cast<float>(perBlock)) +
                         static_cast<double>(sampleRate * 475.544678f);
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(total)));
}

// ---- set-up -------------------------------------------------------------

void APlugin::setBlockSize(int maxSamples) {
    // The cap also keeps a block within noRestarts_, which has kMaxBlockSize entries.
    maxBlockSize_ = std::min(maxSamples, kMaxBlockSize);
    pool_.preparedBlockSize = maxBlockSize_;
    prepare();
}

void APlugin::setSampleRate(float rate) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative rates.
    // The previous rate then stays in force.
    if (!(rate > 0.0f) || !std::isfinite(rate))
        return;
    sampleRate_ = rate;
    context_.invSampleRate = 1.0f / rate;
    context_.sampleRate = rate;
    pool_.preparedSampleRate = rate;
    // 1 at 44100 Hz, 0.5 at 88200 Hz.
    context_.rateRatio = 1.0f / rate * 44100.0f;
    pitch_.build(rate);
    pool_.clock.setRate(rate);
    prepare();
}

// Can be called after either setter in any order: it does nothing until both values are known, and
// nothing again while they match the last successful set-up.
void APlugin::prepare() {
    if (maxBlockSize_ == -1 || sampleRate_ == -1.0f)
        return;
    if (maxBlockSize_ == preparedBlockSize_ && static_cast<int>(sampleRate_) == preparedSampleRate_)
        return;
    // Unprepared, the engine renders silence and reads no buffer; the pool keeps
    // its block so that pointers modules hold stay valid memory.
    auto unprepared = [this] {
        preparedBlockSize_ = 0;
        preparedSampleRate_ = 0;
    };
    if (pool_.preparedSampleRate < 0.0f || pool_.preparedBlockSize <= 0) {
        unprepared();
        return;
    }
    if (!pool_.allocateBlock(poolBytes(pool_.preparedBlockSize, pool_.preparedSampleRate))) {
        unprepared();
        return;
    }
    // The pool is reset before the matrix and the engine take their buffers, so each set-up starts
    // from an empty block.
    pool_.reset();
    for (auto& m : modules_) {
        if (!m)
            continue;
        m->setSampleRate(sampleRate_);
        m->setBlockSize(maxBlockSize_);
    }
    bool ok = matrix_->prepare(pool_, maxBlockSize_);
    zeroBuffer_ = pool_.allocateNamed(static_cast<uint32_t>(maxBlockSize_), "zero");
    glideBuffer_ = pool_.allocateNamed(static_cast<uint32_t>(maxBlockSize_), "prm");
    // The failure count is checked last, so a module's failed allocation also counts, even when
    // the matrix and both engine buffers succeeded.
    ok = ok && zeroBuffer_ && glideBuffer_ && pool_.allocationFailures == 0;
    if (!ok) {
        // The block was too small for every buffer: rendering would read buffers that
        // do not exist, so the engine stays silent until the next prepare.
        unprepared();
        return;
    }
    // Each successful prepare may move the zero buffer, so every table entry that stands for
    // silence has to be pointed at it again.
    zeroPairs_.fill(zeroBuffer_);
    zeroTable_.fill(zeroBuffer_);
    // Recorded only once everything has succeeded; a failed attempt leaves zeros here, so the next
    // call tries again.
    preparedBlockSize_ = maxBlockSize_;
    preparedSampleRate_ = static_cast<int>(sampleRate_);
    if (perfomance_)
        perfomance_->clearVoiceOutputs();
    publishSources();
}

void APlugin::setTempo(float bpm) {
    // A zero, negative, NaN or infinite tempo is ignored and the last good one stays.
    if (!(bpm > 0.0f) || !std::isfinite(bpm))
        return;
    context_.tempo = bpm;
    pool_.lastPositiveTempo = bpm;
}

void APlugin::setEventPosition(float quarterNotes) {
    if (std::isfinite(quarterNotes))
        context_.songPosition = quarterNotes;
}

// ---- parameters ---------------------------------------------------------

void APlugin::setParameter(int index, float value) {
    if (index < 0 || index >= kParameterCount)
        return;
    // Done before any decoding, so neither the casts below nor the modules see NaN or infinity.
    value = finiteOrZero(value);
    bool matrixField = false;
    switch (index) {
    case 722:
        // Clamping comes before the cast to keep it in range. The cast drops the fraction: 1.9
        // becomes 1 and -0.5 becomes 0.
        pool_.clickRemoval = static_cast<int32_t>(std::clamp(value, -1.0f, 2.0f));
        break;
    case 0: {
        pendingVoiceMode_ = decodeItem1000(value, 6);
        const int current = context_.currentVoiceMode;
        // A change from mode 2 to mode 5 crosses from mono to poly, so it is only remembered and
        // dispatch is skipped. A change from 1 to 3 goes straight to the modules.
        if (isMonoMode(pendingVoiceMode_) != isMonoMode(current))
            return; // the next block clears the voices first, then tells the modules
        break;
    }
    case 8:
        // Maps 0..1 to -1..1, so 0.5 means no velocity influence.
        velocityAmount_ = std::clamp(2.0f * value - 1.0f, -1.0f, 1.0f);
        break;
    case 257:
        phaserFirst_ = value > 0.0f;
        break;
    case 279:
        reverbEarly_ = value * 1000.0f >= 5.0f; // the truncated item above 4, without overflow
        break;
    case 720:
        // The wheel row is bipolar, so a parameter value of 0.5 is the centre. The mod wheel below
        // stays at 0..1.
        if (extControl_)
            extControl_->setControllerValue(ModuleExtControl::kRowPitchWheel, 0, 2.0f * value - 1.0f);
        break;
    case 721:
        if (extControl_)
            extControl_->setControllerValue(ModuleExtControl::kRowModWheel, 0, value);
        break;
    default:
        if (index >= kUserSlotParam && index <= kUserSlotParamLast) {
            // Parameter 301 is 13 past the start, which is field 3 of user slot 1.
            matrix_->setUserSlotField((index - kUserSlotParam) / 10, (index - kUserSlotParam) % 10, value);
            matrixField = true;
        } else {
            // The first six parameters of each envelope or LFO block belong to a fixed matrix
            // slot. For k = 5 the block starts at 187 + 16 = 203, so 203 to 208 are fields 0 to 5
            // of the sixth fixed slot.
            for (int k = 0; k < 8; ++k) {
                const int first = (k < 4 ? kEnvSlotParam : kLfoSlotParam) + (k % 4) * kModuleBlockStride;
                if (index >= first && index < first + 6) {
                    matrix_->setFixedSlotField(ModuleMatrix::kFirstFixedSlot + k, index - first, value);
                    matrixField = true;
                }
            }
        }
        break;
    }
    // A countdown that is already running is not restarted, so a steady stream of changes cannot
    // keep putting the rebuild off.
    if (matrixField && matrixRebuildCountdown_ == 0)
        matrixRebuildCountdown_ = kMatrixRebuildBlocks;
    dispatch(index, value);
}

// One parameter can reach several modules, each under its own local index. The caller must have
// checked the range of index.
void APlugin::dispatch(int index, float value) {
    const ParamBinding& b = bindings_[static_cast<size_t>(index)];
    for (int i = 0; i < b.count; ++i)
        if (Module* m = modules_[static_cast<size_t>(b.moduleIds[i])].get())
            m->setParameter(b.localIndexes[i], value);
}

// ---- notes and controllers ----------------------------------------------

bool APlugin::arpOn() const { return arp_ && arp_->isOn(); }

// Measures in seconds the gap since the previous directly played note. It runs before
// midi_->noteOn, so the new gap is already in the pool by then.
void APlugin::noteTiming(int sampleOffset) {
    const float now = static_cast<float>(pool_.clock.seconds(sampleOffset));
    pool_.noteGap = now - pool_.lastNoteTime;
    pool_.lastNoteTime = now;
}

// Beyond the held-note limit the note is dropped before anything else sees it. A velocity of 0 is
// still a note-on here.
void APlugin::noteOn(int sampleOffset, int note, int velocity) {
    if (heldNotes_.size() >= kHeldNoteLimit)
        return;
    note = std::clamp(note, 0, 127);
    velocity = std::clamp(velocity, 0, 127);
    sampleOffset = std::max(sampleOffset, 0);
    // A key struck again under the pedal is held by the finger once more, so lifting the pedal
    // must not release it.
    sustainedNotes_.removeAll(note);
    // The arpeggiator hears of every accepted note even while it is off; only the direct path
    // depends on its switch.
    if (arp_)
        arp_->queueNoteOn(sampleOffset, note, velocity);
    if (!arpOn()) {
        noteTiming(sampleOffset);
        if (midi_)
            midi_->noteOn(sampleOffset, note, velocity);
    }
    heldNotes_.push(note);
    // A note cancels a pending all-notes-off or all-sound-off.
    resetVoicesPending_ = 0;
    allSoundOffCountdown_ = 0;
}

void APlugin::releaseNote(int offset, int note) {
    if (arp_)
        arp_->noteOff(offset, note);
    if (arpOn())
        return;
    if (midi_) {
        // A poly mode sends both kinds of note-off, any other mode only the mono one.
        if (isPolyMode(pool_.voiceMode))
            midi_->polyNoteOff(offset, note);
        midi_->monoNoteOff(offset, note);
    }
}

void APlugin::noteOff(int sampleOffset, int note) {
    note = std::clamp(note, 0, 127);
    sampleOffset = std::max(sampleOffset, 0);
    // Removes every copy, as the same note may have been pushed more than once. This happens even
    // under the pedal: the key is up although the note is still due for release.
    heldNotes_.removeAll(note);
    if (sustainHeld_) {
        sustainedNotes_.push(note); // beyond the capacity the note is not remembered
        return;
    }
    releaseNote(sampleOffset, note);
}

float APlugin::aftertouchCurve(float value) {
    const float x = std::clamp(finiteOrZero(value), 0.0f, 1.0f);
    return readWrapped(kAftertouch, 120, x);
}

void APlugin::midiController(int code, float value, int sampleOffset, float bipolar) {
    value = finiteOrZero(value);
    bipolar = finiteOrZero(bipolar);
    sampleOffset = std::max(sampleOffset, 0);
    auto row = [&](int r, float v) {
        if (extControl_)
            extControl_->setControllerValue(r, sampleOffset, v);
    };
    switch (code) {
    case 1: row(ModuleExtControl::kRowModWheel, value); break;
    case 2: row(ModuleExtControl::kRowBreath, value); break;
    case 4: row(ModuleExtControl::kRowFootPedal, value); break;
    case 11: row(ModuleExtControl::kRowExpression, value); break;
    case 64:
        row(ModuleExtControl::kRowSustain, value);
        // Only crossings of 0.5 matter. Pressing sets the flag; going back below it releases every
        // remembered note at the pedal's own sample offset, and repeated values on the same side
        // change nothing.
        if (sustainHeld_) {
            if (value < 0.5f) {
                sustainHeld_ = 0;
                for (int i = 0; i < sustainedNotes_.size(); ++i)
                    releaseNote(sampleOffset, sustainedNotes_[i]);
                sustainedNotes_.clear();
            }
        } else if (value >= 0.5f) {
            sustainHeld_ = 1;
        }
        break;
    // In this switch codes 65 and 66 carry the pitch wheel and aftertouch. The pitch wheel is the
    // one row that takes the bipolar argument.
    case 65: row(ModuleExtControl::kRowPitchWheel, bipolar); break;
    case 66: row(ModuleExtControl::kRowAftertouch, aftertouchCurve(value)); break;
    // All-sound-off starts its own countdown besides the voice reset, while all-notes-off, 123,
    // asks for the voice reset alone.
    case 120:
        allSoundOffCountdown_ = 2;
        resetVoicesPending_ = 1;
        break;
    case 123:
        resetVoicesPending_ = 1;
        break;
    default:
        break;
    }
}

// Clears what could still sound or keep a position: filter state, delay lines, envelopes and step
// positions. The voices are left to the pending flag, which a noteOn arriving first would cancel.
// The held and sustained note lists stay as they are.
void APlugin::resetSound() {
    if (filter_)
        filter_->clearState();
    // These are the four effects asked to drop their delay lines, so that no old tail is heard
    // after the reset.
    for (int id : {kModFxChorus, kModFxPhaser, kModFxDelay, kModFxRever})
        if (EffectModule* fx = effects_[static_cast<size_t>(id - kModFxShaper)])
            fx->clearDelayLines();
    for (EnvelopeModule* env : envelopes_)
        if (env)
            env->resetAll();
    for (StepperModule* s : steppers_)
        if (s)
            s->resetStepPosition();
    if (arp_)
        arp_->resetStepPosition();
    resetVoicesPending_ = 1;
}

void APlugin::clearArpBuffer() {
    if (arp_)
        arp_->clearRestartBuffer();
}

void APlugin::resetVoiceEventQueues() {
    if (midi_)
        midi_->resetVoiceEventQueues();
}

// ---- display ------------------------------------------------------------

int APlugin::usage(int code) const { return matrix_->usage(code); }

int APlugin::arpStepPosition() const { return arp_ ? arp_->stepPosition() : 0; }

// Indexes 0 to 3 are the macro sources and 4 is the mod wheel; anything else reports 0.
int APlugin::isModSourceRouted(int i) const {
    if (i >= 0 && i < 4)
        return usage(kSrcMod1 + i) != 0 ? 1 : 0;
    if (i == 4)
        return usage(kSrcModWheel) != 0 ? 1 : 0;
    return 0;
}

// A missing stepper reports position 0, the same as one standing on its first step.
int APlugin::stepper1Position() const { return steppers_[0] ? steppers_[0]->stepPosition() : 0; }
int APlugin::stepper2Position() const { return steppers_[1] ? steppers_[1]->stepPosition() : 0; }

} // namespace orvik
