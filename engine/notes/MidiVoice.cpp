/*
 * Turns one voice's queued note events into per-sample rows of pitch, velocity, random values and
 * gate flags. Notes and releases are queued with sample offsets; render then walks the block,
 * takes each event at its sample, moves glide and velocity a step and writes the rows. Pitch goes
 * through glide, then bend and transposition, then the shared tuning. The activity counter lets a
 * settled voice skip rendering until an event, a bend or a new transposition wakes it.
 */
#include "engine/notes/MidiVoice.h"

#include "engine/common/BufferPool.h"
#include "engine/common/EngineDsp.h"
#include "engine/common/EngineTables.h"

#include <algorithm>
#include <cmath>

namespace orvik {

namespace {

// Velocity response, read at velocity × 31/127.
constexpr float kVelocityCurve[32] = {
    0.0f,    0.0058f, 0.0125f, 0.0201f, 0.0286f, 0.0381f, 0.0485f, 0.06f,
    0.0725f, 0.0861f, 0.101f,  0.117f,  0.1344f, 0.1533f, 0.1736f, 0.1955f,
    0.2191f, 0.2445f, 0.2718f, 0.3015f, 0.3336f, 0.3682f, 0.4056f, 0.4467f,
    0.4913f, 0.5403f, 0.5946f, 0.655f,  0.7227f, 0.8005f, 0.8911f, 1.0f,
};

// Log glide: leaves the start quickly and approaches the target slowly.
constexpr float kLogGlideCurve[32] = {
    0.0f,    0.0032f, 0.0064f, 0.0095f, 0.0126f, 0.0158f, 0.0192f, 0.0227f,
    0.0266f, 0.0309f, 0.0358f, 0.0416f, 0.0484f, 0.0566f, 0.0669f, 0.0794f,
    0.0947f, 0.1141f, 0.1377f, 0.1669f, 0.2025f, 0.245f,  0.2949f, 0.3528f,
    0.4177f, 0.4889f, 0.5656f, 0.6471f, 0.7318f, 0.8195f, 0.9091f, 1.0f,
};

// Velocity smoothing: 120 Hz with click removal, otherwise nearly immediate.
constexpr float kSmoothVelocityHz = 120.0f;
constexpr float kFastVelocityHz = 20000.0f;
// With click removal a mono note without glide still slides over 1/441 s.
constexpr float kClickFreeGlideHz = 441.0f;
// The one-pole smoothing only nears its target, so a distance below this counts as arrived and
// lets the voice go idle.
constexpr float kVelocitySettled = 0.0001f;

} // namespace

// Splits the distance from referenceNote, in semitones, into whole periods and a position inside
// one, which is read from the table with linear interpolation. The test !(steps >= 1) also catches
// NaN and keeps the divisions below away from 0.
float TuningUnit::apply(float m) const
{
    if (!enabled || table == nullptr || !(steps >= 1.0f)) {
        return m;
    }
    const float x = m * 127.0f;
    const float r = referenceNote;
    const float s = steps;
    const int last = static_cast<int>(s + 1.0f) - 1;
    auto scale = [&](float f) {
        int j = static_cast<int>(f);
        j = j < 0 ? 0 : j > last ? last : j;
        const int next = j < last ? j + 1 : 0;
        return table[j] + (table[next] - table[j]) * (f - static_cast<float>(j));
    };
    float w;
    if (x >= r) {
        // With 12 steps, a period of 12 and reference 69, x = 83 gives k = 1 and scale step 2, so
        // 69 + 12 + table[2].
        const float d = (x - r) / s;
        const float k = std::trunc(d);
        w = scale((d - k) * static_cast<float>(last)) + k * period + r;
    } else {
        // Below the reference the step is counted up from the bottom of the period. With the same
        // numbers, x = 67 gives k = 0 and step 10, so 69 − 12 + table[10].
        const float d = (r - x) / s;
        const float k = std::trunc(d);
        w = r - (k + 1.0f) * period + scale((1.0f - (d - k)) * static_cast<float>(last));
    }
    w = w < 0.0f ? 0.0f : w > 127.0f ? 127.0f : w;
    return w * kSemitoneKeyUnit;
}

MidiVoice::MidiVoice(int voiceIndex, const TuningUnit* tuning, const BufferPool* pool)
    : index(voiceIndex), tuning_(tuning), pool_(pool)
{
    legatoGlide = voiceIndex == kMonoVoice ? 1 : 0;
    velocityCoefficient = onePoleCoefficientAt(kSmoothVelocityHz / 44100.0f);
    // The buffers start zeroed: the cleared state, with key position 0.
}

// Wakes the voice too, since an idle one does not rewrite its rows and would go on showing the old
// pitch.
void MidiVoice::setTransposition(float shiftSemitones, float fineSemitones)
{
    shift = shiftSemitones;
    fine = fineSemitones;
    pitchOffset = (shift + fine) * kSemitoneKeyUnit;
    activity = 2;
}

// Stores the distance to the previous event, so offsets must not decrease: a negative delay would
// end the queue early. Offsets 10 and 25 become delays 10 and 15; a second event on the same
// sample gets 0. The slot behind the new event is marked −1 so that render stops there.
void MidiVoice::appendEvent(int offset, const VoiceEvent& e)
{
    VoiceEvent& slot = queue[queueWrite];
    slot = e;
    slot.delay = offset - lastEventOffset;
    lastEventOffset = offset;
    queueWrite = (queueWrite + 1) % kQueueSize;
    queue[queueWrite].delay = -1;
    activity = 2;
}

void MidiVoice::pushEvent(int offset, int note, float detune, int vel, float glideCoef, int log, float start,
                          int oscRetrigger, int gate, int lfoRestart)
{
    if (start > -1.0f) {
        glideStart = start;
    }
    VoiceEvent e;
    e.note = note;
    e.velocity = vel;
    e.detune = detune;
    e.glideCoefficient = glideCoef;
    e.glideLog = log;
    e.oscRetrigger = oscRetrigger;
    e.gate = gate;
    e.lfoRestart = lfoRestart;
    // At 44100 Hz the substitute is 0.01 per sample, a slide of about 100 samples. Being non-zero,
    // it also sends takeEvent into its glide branches.
    if (pool_ && !isPolyMode(pool_->voiceMode) && pool_->clickRemoval != 0 && glideCoef == 0.0f) {
        const float rate = pool_->preparedSampleRate > 0.0f ? pool_->preparedSampleRate : 44100.0f;
        e.glideCoefficient = kClickFreeGlideHz / rate;
    }
    appendEvent(offset, e);
}

// Velocity 0 is what marks a release, so a note start needs a velocity of at least 1.
void MidiVoice::pushRelease(int offset, int note)
{
    VoiceEvent e;
    e.note = note;
    e.velocity = 0;
    appendEvent(offset, e);
}

// Without this, the first event of a block would be measured from the last event of the block
// before.
void MidiVoice::resetQueue()
{
    lastEventOffset = 0;
    for (int i = 0; i < kQueueSize / 2; ++i) {
        queue[i].delay = -1;
    }
}

void MidiVoice::clearBuffers()
{
    // Only the samples the blocks have reached: a block longer than any before
    // sets up its samples itself before anything reads them.
    const std::size_t n = std::min(static_cast<std::size_t>(reached_), kBufferSize);
    std::fill_n(velocityBuffer.begin(), n, 0.0f);
    std::fill_n(inverseVelocityBuffer.begin(), n, 0.0f);
    std::fill_n(keyBuffer.begin(), n, 0.0f);
    std::fill_n(keyFollowBuffer.begin(), n, 0.0f);
    std::fill_n(eventFlags.begin(), n, 0);
    std::fill_n(randomBipolarBuffer.begin(), n, 0.0f);
    std::fill_n(randomUnipolarBuffer.begin(), n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        records[i] = VoiceSampleRecord{};
        records[i].keyPosition = keyPosition;
    }
}

void MidiVoice::takeEvent(const VoiceEvent& e, VoiceSampleRecord& record, int32_t& flags)
{
    // Pitch and velocity targets stay as they are, so the tail of the note keeps both. The release
    // replaces flags already gathered on this sample, while a note start adds to them.
    if (e.velocity == 0) {
        record.oscRetrigger = record.gate = record.lfoRestart = 2;
        flags = kEventRelease;
        return;
    }
    targetPitch = (static_cast<float>(e.note) + e.detune) * kSemitoneKeyUnit;
    velocityTarget = readWrapped(kVelocityCurve, 32, static_cast<float>(e.velocity) / 127.0f);
    glideCoefficient = e.glideCoefficient;
    glideLog = e.glideLog;
    randomBipolar = noise_.next();
    randomUnipolar = std::fabs(noise_.next());
    // Progress 0 makes render jump to targetPitch. The mono voice starts a glide only on a changed
    // note, so repeating a note leaves a running glide alone. Other voices start from the
    // glideStart given to pushEvent; a glide still running goes on toward the new target.
    if (e.glideCoefficient == 0.0f) {
        glideProgress = 0.0f;
        lastNote = e.note;
    } else if (legatoGlide == 1) {
        if (e.note != lastNote) {
            glideProgress = 1.0f;
            lastNote = e.note;
            glideStart = glidePitch; // from wherever the pitch is now
        }
    } else if (glideProgress == 0.0f) {
        glideProgress = 1.0f;
        lastNote = e.note;
    }
    record.oscRetrigger = e.oscRetrigger;
    record.gate = e.gate;
    record.lfoRestart = e.lfoRestart;
    flags += e.oscRetrigger + kEventGate * e.gate + kEventLfoRestart * e.lfoRestart;
}

void MidiVoice::render(int n, float sampleRate, const float* bendRow, float bendUp, float bendDown)
{
    const bool clickRemoval = pool_ && pool_->clickRemoval != 0;
    const float rate = sampleRate > 0.0f ? sampleRate : 44100.0f;
    // The fast corner lies past half the rate below 40 kHz: the velocity then follows at once.
    velocityCoefficient = onePoleCoefficientAt((clickRemoval ? kSmoothVelocityHz : kFastVelocityHz) / rate);
    reached_ = std::max(reached_, n);
    // Flags are cleared before the idle return below, so a resting voice does not repeat its last
    // events.
    blockEvents = 0;

    for (int i = 0; i < n; ++i) {
        eventFlags[i] = 0;
    }
    // A new length may reach samples that an idle voice never wrote, so the rows are first filled
    // with its last values.
    if (n != lastBlockLength) {
        for (int i = 0; i < n; ++i) {
            records[i] = VoiceSampleRecord{};
            records[i].keyPosition = keyPosition;
            velocityBuffer[i] = lastVelocity;
            inverseVelocityBuffer[i] = lastInverseVelocity;
            keyBuffer[i] = keyPosition;
            keyFollowBuffer[i] = keyPosition - kKeyPositionMiddleC;
            randomBipolarBuffer[i] = 0.0f;
        }
        lastBlockLength = n;
    }

    // A wake-up sets activity to 2 and each block that ends settled takes off 1, so two settled
    // blocks are rendered before the voice rests. The first idle block clears the gates in the
    // records once; the pitch and velocity rows keep their settled values.
    if (bendRow && bendRow[0] != 0.0f) {
        activity = 2;
    } else if (activity == 0) {
        if (rendered == 1) {
            rendered = 0;
            for (int i = 0; i < n; ++i) {
                records[i].oscRetrigger = records[i].gate = records[i].lfoRestart = 0;
                eventFlags[i] = 0;
            }
        }
        return;
    }
    rendered = 1;

    const float* levelAtRetrigger = nullptr;
    if (pool_ && pool_->amp.levelAtRetrigger) {
        levelAtRetrigger = pool_->amp.levelAtRetrigger[index];
    }

    for (int i = 0; i < n; ++i) {
        const float b = bendRow ? bendRow[i] : 0.0f;
        bend = b > 0.0f ? b * bendUp : b < 0.0f ? b * bendDown : 0.0f;

        VoiceSampleRecord& record = records[i];
        record.oscRetrigger = record.gate = record.lfoRestart = 0;
        int32_t flags = 0;
        // Takes all events due on this sample. The next one starts counting down on the same
        // sample, so a delay of 15 behind an event at 10 reaches 0 in time for sample 25.
        while (queue[queueRead].delay == 0) {
            VoiceEvent& e = queue[queueRead];
            e.delay = -1;
            takeEvent(e, record, flags);
            queueRead = (queueRead + 1) % kQueueSize;
        }
        if (queue[queueRead].delay > 0) {
            queue[queueRead].delay -= 1;
        }
        eventFlags[i] = flags;
        blockEvents |= flags;

        if (glideProgress == 0.0f) {
            glidePitch = targetPitch;
        } else {
            // Progress falls from 1 to 0 and w weighs the distance still to go. A linear glide
            // from 60 to 64 semitones with coefficient 0.25 gives 60, 61, 62, 63, then 64.
            const float w = glideLog ? readWrapped(kLogGlideCurve, 32, glideProgress) : glideProgress;
            glidePitch = targetPitch - w * (targetPitch - glideStart);
            glideProgress -= glideCoefficient;
            if (glideProgress < 0.0f) {
                glideStart = glidePitch;
                glideProgress = 0.0f;
            }
        }

        float m = glidePitch + bend + pitchOffset;
        if (tuning_) {
            // The A4 offset is added after the scale lookup, so it moves all pitches equally
            // without changing their place in the table.
            m = tuning_->apply(m) + tuning_->a4Offset;
        }
        record.keyPosition = m;

        // While the amp still has a level, the velocity is left to the smoothing below, which
        // avoids a step in a sounding voice.
        if (flags != 0 && (levelAtRetrigger == nullptr || *levelAtRetrigger == 0.0f)) {
            velocity = velocityTarget; // a note from silence starts at its velocity
        }
        velocity += (velocityTarget - velocity) * velocityCoefficient;

        velocityBuffer[i] = velocity;
        inverseVelocityBuffer[i] = 1.0f - velocity;
        keyBuffer[i] = m;
        keyFollowBuffer[i] = m - kKeyPositionMiddleC;
        randomBipolarBuffer[i] = randomBipolar;
        randomUnipolarBuffer[i] = randomUnipolar;
        keyPosition = m;
        lastVelocity = velocity;
        lastInverseVelocity = 1.0f - velocity;
    }

    if (glideProgress == 0.0f && std::fabs(velocity - velocityTarget) < kVelocitySettled) {
        activity -= 1;
    }
    // The next block's first event goes into slot 0 again, so queued offsets have to lie inside
    // the block being rendered.
    queueWrite = 0;
    queueRead = 0;
}

} // namespace orvik
