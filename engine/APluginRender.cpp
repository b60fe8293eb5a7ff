/*
 * Renders the audio of one plug-in instance by cutting a host buffer into pieces that fit the
 * prepared buffers and taking each through the same sequence of stages. Arpeggiator events and
 * controllers come before the note handling, which comes before envelopes, LFOs, oscillators,
 * mixer and filter, because later stages read tables that earlier ones publish into the matrix,
 * the context and the pool. The sounding voices are then summed under the amplitude envelope, and
 * the effects and meters work on that sum in place. A null module slot is skipped or replaced by
 * zeros.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/APlugin.h"
#include "engine/common/EngineDsp.h"
#include "engine/macros/ModuleExtControl.h"
#include "engine/macros/ModulePerfomance.h"
#include "engine/matrix/ModuleMatrix.h"

// The engine's block: modules in a fixed order, the matrix fed with the sources in
// use, the voice sum, the silence tail, the effect chain and the output meters.

namespace orvik {

namespace {
// The 32 points are evenly spaced over glide amounts 0 to 1, and applyGlide interpolates between
// neighbours. Its factor of 31 must follow any change of the table length.
constexpr float kGlideTimes[32] = {0.0f, 0.0017f, 0.0035f, 0.0053f, 0.0073f, 0.0094f, 0.0117f, 0.0143f,
                                   0.0173f, 0.0207f, 0.0247f, 0.0293f, 0.0347f, 0.0412f, 0.0488f, 0.0579f,
                                   0.0687f, 0.0816f, 0.0974f, 0.1164f, 0.1389f, 0.1668f, 0.2001f, 0.2409f,
                                   0.2903f, 0.3499f, 0.4216f, 0.5071f, 0.6077f, 0.7238f, 0.855f, 1.0f};
constexpr int kGlideParam = 5;
// Turns the integer voice mode into the float value that dispatch takes: mode 2 becomes
// 0.002002002.
constexpr float kVoiceModeStep = 0.001001001f;

// The const on the inner pointers is what lets a float** convert here without a cast; const
// float** would not compile.
const float* const* asSource(float** table) { return table; }
} // namespace

// The table is published even at level 0, when nothing is rendered, so the matrix entry is set
// whether or not the source ran in this block.
void APlugin::runSource(ModulePoly* module, int code, int level, int n) {
    if (!module)
        return;
    if (level)
        module->processVoices(n, level);
    matrix_->setSource(code, asSource(module->outputs(0)));
}

bool APlugin::voiceActive(int v) const {
    // The active table and its entries are pointers that may be null; both cases count as a voice
    // that does not sound.
    int32_t* const* active = pool_.amp.active;
    return active && active[v] && *active[v] != 0;
}

void APlugin::processBlock(float** outputs, int n) {
    if (!outputs || !outputs[0] || !outputs[1] || n <= 0)
        return;
    float* left = outputs[0];
    float* right = outputs[1];
    if (!isPrepared()) {
        std::fill(left, left + n, 0.0f);
        std::fill(right, right + n, 0.0f);
        return;
    }
    // A host block larger than announced is rendered in pieces the buffers can hold.
    for (int done = 0; done < n; done += preparedBlockSize_) {
        // With 512 prepared and n = 1200 the pieces are 512, 512 and 176 samples.
        const int chunk = std::min(preparedBlockSize_, n - done);
        renderBlock(left + done, right + done, chunk);
        // The clock moves after each piece, not once per host block, so that the next piece starts
        // at its own position.
        pool_.clock.advance(chunk);
    }
}

void APlugin::publishNoteSources() {
    if (!midi_)
        return;
    // The copy kept in noteOutputs_ is what sumVoices later reads the velocity from, so this must
    // run after renderVoices and before the voice sum.
    const NoteOutputs o = noteOutputs_ = midi_->noteOutputs();
    ModuleMatrix& m = *matrix_;
    m.setSource(kSrcVelocity, o.velocity);
    m.setSource(kSrcKeyFollow, o.keyFollow);
    m.setSource(kSrcRandomBipolar, o.randomBipolar);
    m.setSource(kSrcRandomUnipolar, o.randomUnipolar);
    m.setSource(kSrcConstant10, o.constant10);
    m.setSource(kSrcConstant50, o.constant50);
    m.setVelocityTables(o.velocity, o.inverseVelocity);
    context_.eventFlags = o.eventFlags;
    context_.keys = o.key;
    pool_.keyTable = o.key;
    pool_.eventFlagTable = o.eventFlags;
    pool_.voiceSampleRecords = o.records;
    pool_.voiceBlockEvents = o.blockEvents;
}

void APlugin::publishControllerSources() {
    if (!extControl_)
        return;
    using X = ModuleExtControl;
    // The position in this array is the controller's row index, so the order must match the rows
    // of ModuleExtControl. A row added there without an entry here would be zero-initialised and
    // publish to source code 0.
    static constexpr int kRowSources[X::kRowCount] = {kSrcModWheel, kSrcBreath,     kSrcFootPedal, kSrcExpression,
                                                      kSrcSustain,  kSrcPitchWheel, kSrcAftertouch};
    for (int row = 0; row < X::kRowCount; ++row)
        matrix_->setSource(kRowSources[row], extControl_->rowOutputs(row));
}

void APlugin::publishSources() {
    ModuleMatrix& m = *matrix_;
    // Everything is dropped first and only existing modules are entered again, so no pointer from
    // an earlier setup stays in the matrix.
    m.clearSources();
    for (int k = 0; k < 4; ++k) {
        if (ModulePoly* osc = oscillators_[static_cast<size_t>(k)])
            m.setSource(kSrcOsc1 + k, asSource(osc->outputs(0)));
        if (EnvelopeModule* env = envelopes_[static_cast<size_t>(k)])
            m.setSource(kSrcEnv1 + k, asSource(env->outputs(0)));
        if (ModulePoly* lfo = lfos_[static_cast<size_t>(k)])
            m.setSource(kSrcLfo1 + k, asSource(lfo->outputs(0)));
    }
    publishNoteSources();
    publishControllerSources();
    for (int k = 0; k < 2; ++k)
        if (StepperModule* s = steppers_[static_cast<size_t>(k)])
            m.setSource(kSrcStepper1 + k, asSource(s->outputs(0)));
    if (arp_)
        m.setSource(kSrcArpStep, asSource(arp_->outputs(0)));
    const bool macrosUsed = usage(kSrcMod1) || usage(kSrcMod2) || usage(kSrcMod3) || usage(kSrcMod4);
    if (perfomance_ && macrosUsed)
        for (int a = 0; a < 4; ++a)
            m.setSource(kSrcMod1 + a, perfomance_->macroOutputs(a));
}

// Sends a note-off for each held note to the arpeggiator and to both the poly and the mono
// handling, whatever the current mode. renderBlock passes n - 1, which puts these releases on the
// last sample of the block.
void APlugin::clearVoices(int offset) {
    if (midi_)
        midi_->clearVoiceBuffers();
    for (int i = 0; i < heldNotes_.size(); ++i) {
        const int note = heldNotes_[i];
        if (arp_)
            arp_->noteOff(offset, note);
        if (midi_) {
            midi_->polyNoteOff(offset, note);
            midi_->monoNoteOff(offset, note);
        }
    }
    // Emptied only after the loop, which walks the list by index; a second call then has no notes
    // left to release.
    heldNotes_.clear();
    if (arp_)
        arp_->clearRestartBuffer();
}

void APlugin::applyGlide(int n) {
    if (!midi_)
        return;
    float m = midi_->glide();
    // When the parameter is routed, the unmodulated amount fills a buffer for the matrix, and only
    // the first modulated sample, for the mono voice, is used. Glide therefore changes at most
    // once per block.
    if (matrix_->isRouted(kGlideParam)) {
        std::fill(glideBuffer_, glideBuffer_ + n, m);
        m = matrix_->modulateBuffer(kGlideParam, glideBuffer_, n, kMonoVoice)[0];
    }
    // An unchanged amount skips the table lookup and the division below.
    if (m == midi_->lastGlide())
        return;
    float coefficient = 0.0f;
    if (m != 0.0f) {
        // Modulation can push the amount outside 0 to 1, so it is clamped before it becomes a
        // table index. For m = 0.5, t is 15.5 and k is 15, so g lies halfway between 0.0579 and
        // 0.0687, at 0.0633. At 48000 Hz the coefficient is 1 / (0.0633 * 48000 * 4 + 1), about
        // 0.0000823.
        const float t = std::clamp(m, 0.0f, 1.0f) * 31.0f;
        const int k = std::min(static_cast<int>(t), 31);
        // At k = 31 the fraction t - k is 0, so the value chosen here has no effect; the test only
        // keeps the index inside the table.
        const float next = k < 31 ? kGlideTimes[k + 1] : kGlideTimes[0];
        const float g = kGlideTimes[k] + (next - kGlideTimes[k]) * (t - static_cast<float>(k));
        coefficient = 1.0f / (g * midi_->sampleRate() * 4.0f + 1.0f);
    }
    midi_->setGlide(m, coefficient);
}

// Adds to left and right, so the caller must zero them first; they stay untouched when there is no
// voice output or no first envelope. The filter's output is preferred, with the mixer's as the
// fallback. Because of __restrict, left and right must not overlap each other or the voice
// buffers.
void APlugin::sumVoices(float* left, float* right, int n) {
    float** voices = filter_ ? filter_->outputs2(0) : (mixer_ ? mixer_->outputs2(0) : nullptr);
    EnvelopeModule* env1 = envelopes_[0];
    float** amp = env1 ? env1->outputs(0) : nullptr;
    if (!voices || !amp)
        return;
    float* const* velocity = noteOutputs_.velocity;
    const float w = velocityAmount_;
    auto sumVoice = [&](int v) {
        const float* __restrict lv = voices[2 * v];
        const float* __restrict rv = voices[2 * v + 1];
        const float* __restrict e = amp[v];
        const float* __restrict vel = velocity ? velocity[v] : nullptr;
        float* __restrict l = left;
        float* __restrict r = right;
        if (!lv || !rv || !e)
            return;
        if (vel && w > 0.0f) {
            for (int i = 0; i < n; ++i) {
                // A positive amount makes soft notes quieter: w = 0.5 and velocity 0.4 give a
                // factor of 0.5 * 0.4 + 0.5 = 0.7, and velocity 1 gives 1.
                const float gain = e[i] * (w * vel[i] + (1.0f - w));
                l[i] += lv[i] * gain;
                r[i] += rv[i] * gain;
            }
        } else if (vel && w < 0.0f) {
            for (int i = 0; i < n; ++i) {
                // A negative amount inverts the response: w = -0.5 and velocity 0.4 give 0.5 * 0.6
                // + 0.5 = 0.8, while velocity 1 gives only 0.5.
                const float gain = e[i] * (-w * (1.0f - vel[i]) + (1.0f + w));
                l[i] += lv[i] * gain;
                r[i] += rv[i] * gain;
            }
        } else {
            for (int i = 0; i < n; ++i) {
                l[i] += lv[i] * e[i];
                r[i] += rv[i] * e[i];
            }
        }
    };
    forEachSoundingVoice(sumVoice);
}

// Each effect works on the output of the one before, so the order of the calls is audible. The
// equalizer is split into three stages placed between the other effects, and only the phaser and
// the reverb can change place.
void APlugin::runEffects(float* left, float* right, int n) {
    float* buffers[2] = {left, right};
    auto fx = [&](int id) {
        if (EffectModule* m = effects_[static_cast<size_t>(id - kModFxShaper)])
            m->process(n, buffers);
    };
    auto eq = [&](int stage) {
        if (EffectModule* m = effects_[static_cast<size_t>(kModFxEqualizer - kModFxShaper)])
            m->processStage(stage, n, buffers);
    };
    if (phaserFirst_) {
        fx(kModFxPhaser);
        fx(kModFxShaper);
    } else {
        fx(kModFxShaper);
        fx(kModFxPhaser);
    }
    fx(kModFxChorus);
    eq(1);
    if (reverbEarly_)
        fx(kModFxRever);
    fx(kModFxCompressor);
    eq(2);
    fx(kModFxDelay);
    if (!reverbEarly_)
        fx(kModFxRever);
    eq(3);
}

void APlugin::updateMeter(float& meter, const float* buffer, int n) const {
    // One step covers four samples, hence 2 rather than 0.5: at 48000 Hz there are 12000 steps per
    // second of about 0.0000417 each. Peaks are taken over at once, capped at 2.
    const float decay = 2.0f * context_.invSampleRate;
    for (int i = 0; i < n; i += 4) {
        const float x = std::fabs(buffer[i]);
        if (x > meter)
            meter = std::min(x, 2.0f);
        meter = meter > 0.0f ? meter - decay : 0.0f;
    }
}

void APlugin::renderBlock(float* left, float* right, int n) {
    ModuleMatrix& m = *matrix_;
    // Matrix rebuild after a burst of matrix edits has settled.
    if (matrixRebuildCountdown_ != 0) {
        // Longer blocks count down faster: 64 samples take off 1 and 512 samples take off 5. The
        // rebuild comes before any module renders, so the whole block uses one state of the
        // matrix.
        matrixRebuildCountdown_ -= n / 128 + 1;
        if (matrixRebuildCountdown_ <= 0) {
            m.rebuild();
            matrixRebuildCountdown_ = 0;
        }
    }
    // Arpeggiator.
    if (arp_) {
        arp_->processVoices(n, usage(kSrcArpStep));
        m.setSource(kSrcArpStep, asSource(arp_->outputs(0)));
        // The queues are emptied before the arpeggiator's own events are delivered further down;
        // doing it later would lose those events.
        if (arp_->outputEventCount() > 0 && midi_)
            midi_->resetVoiceEventQueues();
    }
    // Voice clearing for a mono/poly switch or a reset.
    if (pendingVoiceMode_ != context_.currentVoiceMode &&
        isPolyMode(pendingVoiceMode_) != isPolyMode(context_.currentVoiceMode))
        clearVoices(n - 1);
    if (resetVoicesPending_) {
        resetVoicesPending_ = 0;
        clearVoices(n - 1);
    }
    // The arpeggiator's note events.
    if (arp_) {
        const ArpEvent* events = arp_->outputEvents();
        for (int i = 0; i < arp_->outputEventCount(); ++i) {
            const ArpEvent& e = events[i];
            if (e.kind == 1) {
                // Timing is taken before the note starts, as it measures the gap since the
                // previous start.
                noteTiming(e.offset);
                if (midi_) {
                    if (isPolyMode(pool_.voiceMode))
                        midi_->polyNoteOn(e.offset, e.note, e.velocity);
                    // The mono handling gets each note in all modes, the poly handling only in a
                    // poly mode. The note-off branch follows the same rule.
                    midi_->monoNoteOn(e.offset, e.note, e.velocity);
                }
                heldNotes_.push(e.note);
            } else if (e.kind == 2) {
                if (midi_) {
                    if (isPolyMode(pool_.voiceMode))
                        midi_->polyNoteOff(e.offset, e.note);
                    midi_->monoNoteOff(e.offset, e.note);
                }
                // Removes every copy, so one note-off clears a note that was started twice.
                heldNotes_.removeAll(e.note);
            }
        }
        arp_->clearEventQueues();
    }
    // External controllers.
    const float* bend = zeroBuffer_;
    if (extControl_) {
        extControl_->resetVoices(n);
        publishControllerSources();
        if (const float* row = extControl_->rowOutputs(ModuleExtControl::kRowPitchWheel)[0])
            bend = row;
    }
    // Glide, the MIDI voices, and their per-voice outputs.
    applyGlide(n);
    if (midi_) {
        midi_->renderVoices(n, bend);
        publishNoteSources();
    }
    // Which voices sound this block.
    if (envelopes_[0])
        envelopes_[0]->updateActive();
    // Step sequencers.
    const int32_t* restarts = arp_ ? arp_->restartBuffer() : noRestarts_.get();
    // Without an arpeggiator the sequencers read zeros from noRestarts_ and see a stopped clock.
    const int arpRunning = arp_ && arp_->clockRunning() ? 1 : 0;
    for (int k = 0; k < 2; ++k) {
        StepperModule* s = steppers_[static_cast<size_t>(k)];
        if (!s)
            continue;
        // Must precede runSource, which renders the sequencer from these inputs.
        s->setClockInputs(restarts, arpOn() ? 1 : 0, arpRunning);
        runSource(s, kSrcStepper1 + k, usage(kSrcStepper1 + k), n);
    }
    // Envelopes: the amplitude envelope always, the others when routed.
    for (int k = 0; k < 4; ++k)
        runSource(envelopes_[static_cast<size_t>(k)], kSrcEnv1 + k, k == 0 ? 1 : usage(kSrcEnv1 + k), n);
    // LFOs when routed.
    for (int k = 0; k < 4; ++k)
        runSource(lfos_[static_cast<size_t>(k)], kSrcLfo1 + k, usage(kSrcLfo1 + k), n);
    // The step sequencers have read the restart flags of this block.
    if (arp_)
        arp_->clearRestartBuffer();
    // Macros when one of them is routed.
    if (perfomance_ && (usage(kSrcMod1) || usage(kSrcMod2) || usage(kSrcMod3) || usage(kSrcMod4))) {
        perfomance_->processVoices(n, 2);
        for (int a = 0; a < 4; ++a)
            m.setSource(kSrcMod1 + a, perfomance_->macroOutputs(a));
    }
    // Oscillators the mixer makes audible.
    for (int k = 0; k < 4; ++k) {
        ModulePoly* osc = oscillators_[static_cast<size_t>(k)];
        if (!osc)
            continue;
        // Unlike in runSource, usage 0 still renders here, because the mixer needs the audio even
        // when the matrix does not use the oscillator.
        if (mixer_ && mixer_->oscillatorGate(k) != 0)
            osc->processVoices(n, usage(kSrcOsc1 + k));
        m.setSource(kSrcOsc1 + k, asSource(osc->outputs(0)));
    }
    // Mixer, per sounding voice.
    if (mixer_) {
        mixer_->processParams(n);
        float** pairs[4];
        for (int k = 0; k < 4; ++k) {
            ModulePoly* osc = oscillators_[static_cast<size_t>(k)];
            pairs[k] = osc ? osc->outputs2(0) : nullptr;
        }
        auto mixVoice = [&](int v) {
            float* inputs[8];
            for (int k = 0; k < 4; ++k) {
                // The eight inputs are left and right for each oscillator in turn, so oscillator k
                // sits at 2k and 2k + 1. A missing buffer is replaced by zeros, so mixVoice gets
                // no null input.
                inputs[2 * k] = pairs[k] && pairs[k][2 * v] ? pairs[k][2 * v] : zeroBuffer_;
                inputs[2 * k + 1] = pairs[k] && pairs[k][2 * v + 1] ? pairs[k][2 * v + 1] : zeroBuffer_;
            }
            mixer_->mixVoice(v, n, inputs);
        };
        forEachSoundingVoice(mixVoice);
        // Filter.
        if (filter_) {
            float** in1 = mixer_->outputs2(0);
            float** in2 = mixer_->outputs2(1);
            filter_->processVoices(n, in1 ? in1 : zeroPairs_.data(), in2 ? in2 : zeroPairs_.data());
        }
    }
    // The voice sum.
    std::fill(left, left + n, 0.0f);
    std::fill(right, right + n, 0.0f);
    sumVoices(left, right, n);
    // The voice mode reaches the modules at the end of the block.
    if (pendingVoiceMode_ != context_.currentVoiceMode) {
        // Changed only after the voice sum, and stored before dispatch runs.
        context_.currentVoiceMode = pendingVoiceMode_;
        dispatch(0, static_cast<float>(pendingVoiceMode_) * kVoiceModeStep);
    }
    // Silence tail: the effects run one 4/4 bar (plus 256 samples) past silence.
    const bool sumSilent = isSilent(left, static_cast<uint64_t>(n)) && isSilent(right, static_cast<uint64_t>(n));
    if (sumSilent && outputSilent_) {
        if (tailCounter_ <= 0)
            return;
        // Reached only when both the voice sum and the previous output are silent; any other block
        // reloads the counter. Once it runs out, the effects are no longer called and
        // outputSilent_ stays true.
        tailCounter_ -= n;
        if (tailCounter_ <= 0) {
            tailCounter_ = 0;
            return;
        }
    } else {
        // At 48000 Hz and 120 bpm this is 96000 + 256 = 96256 samples. In blocks of 512 the
        // counter reaches 0 in the 188th silent block.
        tailCounter_ = static_cast<int>(context_.sampleRate * 240.0f / pool_.lastPositiveTempo + 256.0f);
    }
    // Effect chain.
    runEffects(left, right, n);
    // Whether the next block starts from silence; a pending all-sound-off counts down.
    outputSilent_ = isSilent(left, static_cast<uint64_t>(n)) && isSilent(right, static_cast<uint64_t>(n));
    // Counts rendered blocks, not samples: a value of 3 resets the sound in the third block that
    // gets here.
    if (allSoundOffCountdown_ != 0 && --allSoundOffCountdown_ == 0)
        resetSound();
    // Meters: every fourth sample, falling 0.5 per second.
    updateMeter(meterLeft_, left, n);
    updateMeter(meterRight_, right, n);
    // Cleared last, so everything rendered in this block still saw the earlier value.
    pool_.firstBlock = 0;
}

} // namespace orvik
