/*
 * Decodes the note parameters, hands note calls to a mono stack and a poly allocator, and has the
 * voices render their rows. Both players work on the same voice array and random bag, and all
 * voices read one tuning record. initVoices comes first; then, for each block, the queues are
 * reset, notes are queued and renderVoices produces the rows that noteOutputs exposes through
 * pointer tables.
 */
#include "engine/notes/ModuleMidi.h"

#include "engine/common/BufferPool.h"
#include "engine/common/ParamDecode.h"

namespace orvik {

namespace {

constexpr int kVoiceModes = 6;
constexpr int kMaxBendSemitones = 36;
constexpr int kTranspositionSteps = 129; // −64..64 semitones
constexpr float kFineRange = 0.99f;      // ± semitones

// A4 tunings 432 to 446 Hz as key-position offsets; index 4 is 440 Hz.
constexpr float kA4Offsets[8] = {-0.002462f, -0.00181f, -0.0012f, -0.0006f, 0.0f, 0.000621f, 0.00125f, 0.0019f};

} // namespace

ModuleMidi::ModuleMidi() : randomBag_(RandomBag::noteDrift()) {}

ModuleMidi::~ModuleMidi() = default;

// owned_ holds the voices, and voices_ is the plain view both players use. The voices keep pool_
// as it is now, so it has to be set before this call. Running it again gives fresh voices and
// drops tuning and transposition.
void ModuleMidi::initVoices()
{
    constant10_.assign(kMaxBlockSize + 4, 0.1f);
    constant50_.assign(kMaxBlockSize + 4, 0.5f);
    tuning_ = TuningUnit{};
    for (int i = 0; i < kVoiceCount; ++i) {
        owned_[i] = std::make_unique<MidiVoice>(i, &tuning_, pool_);
        voices_[i] = owned_[i].get();
    }
    monoStack_.bag = &randomBag_;
    monoStack_.voices = voices_;
    polyAllocator_.bag = &randomBag_;
    polyAllocator_.voices = voices_;
    bendUp_ = bendDown_ = glide_ = lastGlide_ = 0.0f;
    monoStack_.glideCoefficient = 0.0f;
    polyAllocator_.glideCoefficient = 0.0f;
}

int ModuleMidi::bindParam(int local, int)
{
    return local; // the note handling asks the matrix for nothing by its own index
}

void ModuleMidi::setParameter(int local, float v)
{
    switch (local) {
    // The pool gets the mode as well because noteOn and MidiVoice::pushEvent read it there.
    case kMode: {
        const int mode = decodeItem1000(v, kVoiceModes);
        monoStack_.mode = mode;
        polyAllocator_.mode = mode;
        if (pool_) {
            pool_->voiceMode = mode;
        }
        break;
    }
    case kPoly: {
        const int poly = decodeItem1000(v, kPolyVoiceCount) + 1;
        polyAllocator_.polyphony = poly;
        if (pool_) {
            pool_->polyphony = poly;
        }
        break;
    }
    case kGlideLog:
        monoStack_.glideLog = polyAllocator_.glideLog = decodeItem1000(v) != 0 ? 1 : 0;
        break;
    case kGlide:
        glide_ = finiteOrZero(v);
        break;
    case kDrift:
        monoStack_.drift = polyAllocator_.drift = decodeSwitch(v);
        break;
    // The count is one more than the largest range because 0 semitones is a choice too.
    case kBendUp:
        bendUp_ = static_cast<float>(decodeItem1000(v, kMaxBendSemitones + 1)) * kSemitoneKeyUnit;
        break;
    case kBendDown:
        bendDown_ = static_cast<float>(decodeItem1000(v, kMaxBendSemitones + 1)) * kSemitoneKeyUnit;
        break;
    case kPitchShift:
    case kPitchFine: {
        // setTransposition takes both values, so the one not being set is read back from voice 0;
        // all voices hold the same pair.
        MidiVoice* any = voices_[0];
        float shift = any ? any->shift : 0.0f;
        float fine = any ? any->fine : 0.0f;
        if (local == kPitchShift) {
            // The middle index means no shift: 0 gives −64, 64 gives 0 and 128 gives 64.
            shift = static_cast<float>(decodeChoice(v, kTranspositionSteps) - (kTranspositionSteps - 1) / 2);
        } else {
            fine = finiteOrZero(v) * 2.0f * kFineRange - kFineRange;
        }
        for (MidiVoice* voice : voices_) {
            if (voice) {
                voice->setTransposition(shift, fine);
            }
        }
        break;
    }
    default:
        break;
    }
}

// The voice buffers already have room for the largest block, so a new size only calls for clearing
// them.
void ModuleMidi::setBlockSize(int)
{
    clearVoiceBuffers();
}

Voice* ModuleMidi::voice(int i)
{
    return midiVoice(i);
}

// The mono stack gets every note, in poly modes in addition to the allocator; without a pool it is
// the only player.
void ModuleMidi::noteOn(int offset, int note, int velocity)
{
    if (pool_ && isPolyMode(pool_->voiceMode)) {
        polyNoteOn(offset, note, velocity);
    }
    monoNoteOn(offset, note, velocity);
}

void ModuleMidi::polyNoteOn(int offset, int note, int velocity)
{
    if (voices_[0]) {
        polyAllocator_.noteOn(offset, note, velocity);
    }
}

void ModuleMidi::polyNoteOff(int offset, int note)
{
    if (voices_[0]) {
        polyAllocator_.noteOff(offset, note);
    }
}

void ModuleMidi::monoNoteOn(int offset, int note, int velocity)
{
    if (voices_[0]) {
        monoStack_.noteOn(offset, note, velocity);
    }
}

void ModuleMidi::monoNoteOff(int offset, int note)
{
    if (voices_[0]) {
        monoStack_.noteOff(offset, note);
    }
}

// Offsets count from the start of a block, so this has to run before the block's first note is
// queued.
void ModuleMidi::resetVoiceEventQueues()
{
    for (MidiVoice* v : voices_) {
        if (v) {
            v->resetQueue();
        }
    }
    monoStack_.chordOffset = -1;
}

void ModuleMidi::clearVoiceBuffers()
{
    for (MidiVoice* v : voices_) {
        if (v) {
            v->clearBuffers();
        }
    }
}

void ModuleMidi::renderVoices(int n, const float* bend)
{
    for (MidiVoice* v : voices_) {
        if (v) {
            v->render(n, sampleRate_, bend, bendUp_, bendDown_);
        }
    }
}

// Only the coefficient goes to the players; the glide value is just remembered. A voice already
// gliding keeps the coefficient its last event brought.
void ModuleMidi::setGlide(float modulatedGlide, float coefficient)
{
    monoStack_.glideCoefficient = coefficient;
    polyAllocator_.glideCoefficient = coefficient;
    lastGlide_ = modulatedGlide;
}

// Only the pointers are kept, so the tables must outlive their use by the players.
void ModuleMidi::setAmpEnvelopeTables(int32_t* const* previousStage, float* const* phase)
{
    monoStack_.previousStage = previousStage;
    polyAllocator_.previousStage = previousStage;
    polyAllocator_.phase = phase;
}

// The result points into this object's tables, and these into the voices' own buffers. It
// therefore shows later renders without a new call, but goes stale once initVoices replaces the
// voices. blockEvents is passed by address for the same reason.
NoteOutputs ModuleMidi::noteOutputs()
{
    for (int i = 0; i < kVoiceCount; ++i) {
        MidiVoice* v = voices_[i];
        if (!v) {
            continue;
        }
        velocityTable_[i] = v->velocityBuffer.data();
        inverseVelocityTable_[i] = v->inverseVelocityBuffer.data();
        keyTable_[i] = v->keyBuffer.data();
        keyFollowTable_[i] = v->keyFollowBuffer.data();
        eventFlagTable_[i] = v->eventFlags.data();
        randomBipolarTable_[i] = v->randomBipolarBuffer.data();
        randomUnipolarTable_[i] = v->randomUnipolarBuffer.data();
        recordTable_[i] = v->records.data();
        blockEventTable_[i] = &v->blockEvents;
        constant10Table_[i] = constant10_.data();
        constant50Table_[i] = constant50_.data();
    }
    NoteOutputs out;
    out.velocity = velocityTable_;
    out.inverseVelocity = inverseVelocityTable_;
    out.key = keyTable_;
    out.keyFollow = keyFollowTable_;
    out.eventFlags = eventFlagTable_;
    out.randomBipolar = randomBipolarTable_;
    out.randomUnipolar = randomUnipolarTable_;
    out.records = recordTable_;
    out.blockEvents = blockEventTable_;
    out.constant10 = constant10Table_;
    out.constant50 = constant50Table_;
    return out;
}

// The table is not copied: it must stay alive and hold steps + 1 entries, the last being the
// period. Null or a negative count keeps the former tuning; 0 steps is accepted, but
// TuningUnit::apply then returns the pitch unchanged.
void ModuleMidi::setTuningTable(const float* table, int steps)
{
    if (table == nullptr || steps < 0) {
        return;
    }
    tuning_.table = table;
    tuning_.steps = static_cast<float>(steps);
    tuning_.period = table[steps];
    tuning_.enabled = true;
}

// The A4 offset stays in force, as MidiVoice::render adds it whether or not the scale is enabled.
void ModuleMidi::clearTuning()
{
    tuning_.enabled = false;
}

void ModuleMidi::setTuningRefNote(int note)
{
    tuning_.referenceNote = static_cast<float>(note < 0 ? 0 : note > 127 ? 127 : note);
}

void ModuleMidi::setTuningA4(int index)
{
    tuning_.a4Offset = kA4Offsets[index < 0 ? 0 : index > 7 ? 7 : index];
}

} // namespace orvik
