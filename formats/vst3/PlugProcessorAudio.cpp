// Processing: set-up, activation and one block of the host's processing thread
// (editor messages, host parameter changes, tempo, notes, rendering and bypass).

#include "formats/vst3/PlugProcessor.h"

#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"

#include <algorithm>
#include <cmath>

namespace orvik {

namespace {

// Each processing call takes the host's block through a fixed order: queued editor messages,
// parameter changes, tempo, notes, then sound. The early steps only change core or engine state;
// the audio is written last, either by the bypass path or by the plain render path, and both share
// one routine that runs the engine. Bypass is a pair of atomics, a target state and a pending fade
// direction, set while parameters are read and consumed when the block is produced. Set-up must
// come first, because it gives the core the block size that later blocks are checked against.
constexpr vst3::int32 kMaxBlock = 8192;

// Null when the host supplied no output bus, so callers test the result before touching buffers.
vst3::AudioBusBuffers* mainOutput(vst3::ProcessData& data)
{
    return data.numOutputs > 0 && data.outputs ? &data.outputs[0] : nullptr;
}

// Zeros every channel of every output bus and marks it silent (in either sample
// size, so a host that ignored the refused 64-bit set-up still gets defined output).
void writeSilence(vst3::ProcessData& data, vst3::int32 samples)
{
    if (!data.outputs || samples <= 0)
        return;
    const bool doubles = data.symbolicSampleSize == vst3::kSample64;
    for (vst3::int32 b = 0; b < data.numOutputs; ++b) {
        vst3::AudioBusBuffers& bus = data.outputs[b];
        // VST 3 keeps the 32-bit and 64-bit channel pointers in one union, so this single test
        // covers both sample sizes.
        if (!bus.channelBuffers32)
            continue;
        for (vst3::int32 c = 0; c < bus.numChannels; ++c) {
            if (doubles && bus.channelBuffers64[c])
                std::fill_n(bus.channelBuffers64[c], samples, 0.0);
            else if (!doubles && bus.channelBuffers32[c])
                std::fill_n(bus.channelBuffers32[c], samples, 0.0f);
            // The flags hold one bit per channel in 64 bits. A shift by 64 or more would be
            // undefined, so further channels are zeroed but not flagged. Channels 0 and 1 together
            // set the value 3.
            if (c < 64)
                bus.silenceFlags |= vst3::uint64(1) << c;
        }
    }
}

} // namespace

vst3::tresult PlugProcessor::setupProcessing(vst3::ProcessSetup& setup)
{
    // Bad sizes and rates, NaN included, are refused before the core is touched, so a failed call
    // leaves the earlier set-up in force.
    if (setup.maxSamplesPerBlock > kMaxBlock || setup.maxSamplesPerBlock < 1 || !std::isfinite(setup.sampleRate) ||
        setup.sampleRate <= 0)
        return vst3::kResultFalse;
    core.setBlockSize(setup.maxSamplesPerBlock);
    core.setSampleRate(static_cast<float>(setup.sampleRate));
    return SingleComponentEffect::setupProcessing(setup);
}

vst3::tresult PlugProcessor::setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                                vst3::SpeakerArrangement* outputs, vst3::int32 numOuts)
{
    // Only one layout is accepted: no input bus and a single stereo output.
    if (numIns != 0 || numOuts != 1 || !outputs || outputs[0] != vst3::kStereo)
        return vst3::kResultFalse;
    return SingleComponentEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
}

vst3::tresult PlugProcessor::setActive(vst3::TBool state)
{
    core.setActive(state != 0);
    return vst3::kResultOk;
}

vst3::tresult PlugProcessor::setProcessing(vst3::TBool state)
{
    // Stopping resets the engine's sound before its matrix is rebuilt; starting needs no work. The
    // engine may be null here.
    if (!state) {
        if (APlugin* engine = core.getEngine()) {
            engine->resetSound();
            engine->matrix().rebuild();
        }
    }
    return vst3::kResultOk;
}

vst3::tresult PlugProcessor::process(vst3::ProcessData& data)
{
    // A host may send a block of zero samples just to deliver parameter changes. Those and the
    // notes are still applied below, while rendering is skipped and a pending bypass fade waits
    // for a block with samples.
    const vst3::int32 samples = std::max<vst3::int32>(0, data.numSamples);
    APlugin* engine = core.getEngine();
    // Without an engine, or with a block larger than the one prepared, the host
    // still gets defined output: silence, marked as such.
    if (!engine || core.isBlockSizeTooLarge() || samples > core.getBlockSize() ||
        data.symbolicSampleSize != vst3::kSample32) {
        writeSilence(data, samples);
        return vst3::kResultOk;
    }

    const bool reload = core.drainUIMessages() > 0;
    // The flag is combined with those already noted, so none is lost before another thread reports
    // them. The same reload also mutes this block if it takes the plain render path.
    if (reload)
        pendingRestart.fetch_or(vst3::kParamValuesChanged);

    applyParameterChanges(data, engine);

    if (data.processContext && (data.processContext->state & vst3::ProcessContext::kTempoValid)) {
        const float tempo = static_cast<float>(data.processContext->tempo);
        // The engine hears of a tempo only when it changes, and before this block's notes are
        // handed over.
        if (std::isfinite(tempo) && tempo != core.getTempo()) {
            core.setTempo(tempo);
            engine->setTempo(tempo);
        }
    }

    applyNoteEvents(data, engine);

    if (samples > 0 && !applyBypass(data))
        render(data, reload);
    return vst3::kResultOk;
}

void PlugProcessor::applyParameterChanges(vst3::ProcessData& data, APlugin* engine)
{
    vst3::IParameterChanges* changes = data.inputParameterChanges;
    if (!changes)
        return;
    const vst3::int32 count = changes->getParameterCount();
    for (vst3::int32 i = 0; i < count; ++i) {
        vst3::IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue)
            continue;
        const vst3::int32 points = queue->getPointCount();
        if (points <= 0)
            continue;
        // Only the last point counts: parameters take effect at the block start.
        vst3::int32 offset = 0;
        vst3::ParamValue value = 0;
        if (queue->getPoint(points - 1, offset, value) != vst3::kResultOk)
            continue;
        // Finiteness is tested first because NaN would pass through the clamp unchanged.
        const float v = std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : 0.0f;
        const vst3::ParamID id = queue->getParameterId();
        const auto special = specialIndex(id);
        if (!special) {
            // Ids are capped at the largest positive int, so a huge id cannot turn into a negative
            // index in the cast.
            core.setParameter(static_cast<int>(std::min<vst3::ParamID>(id, 0x7FFFFFFF)), v, true, true);
            continue;
        }
        const SpecialParameter& p = kSpecialParameters[static_cast<std::size_t>(*special)];
        if (p.engineCode >= 0) {
            const vst3::int32 at = std::clamp<vst3::int32>(offset, 0, std::max<vst3::int32>(0, data.numSamples));
            // Controllers keep their sample offset, unlike core parameters. A bipolar one also
            // passes its value mapped to -1..1: 0.25 becomes -0.5, and 0.5 becomes 0.
            engine->midiController(p.engineCode, v, at, p.bipolar ? 2.0f * v - 1.0f : 0.0f);
        } else if (id == kBypassId) {
            const bool on = v > 0.5f;
            // Only a real change starts a fade; a host repeating the same value would otherwise
            // retrigger it in every block.
            if (on != bypassed.load()) {
                bypassed.store(on);
                bypassRamp.store(on ? 1 : -1);
            }
            specialValues[kSpecialBypass].store(v);
        }
        // Preset switching (next, prev, program change) acts on the controller side.
    }
}

void PlugProcessor::applyNoteEvents(vst3::ProcessData& data, APlugin* engine)
{
    vst3::IEventList* events = data.inputEvents;
    if (!events)
        return;
    const vst3::int32 count = events->getEventCount();
    if (count <= 0)
        return;
    // Both resets run once, ahead of the first event, so they cannot discard notes from this
    // block. A block without events returns earlier and leaves both untouched.
    engine->clearArpBuffer();
    engine->resetVoiceEventQueues();
    const vst3::int32 samples = std::max<vst3::int32>(0, data.numSamples);
    for (vst3::int32 i = 0; i < count; ++i) {
        vst3::Event e{};
        if (events->getEvent(i, e) != vst3::kResultOk)
            continue;
        engine->setEventPosition(static_cast<float>(e.ppqPosition));
        const int offset = std::clamp<vst3::int32>(e.sampleOffset, 0, samples);
        if (e.type == vst3::Event::kNoteOnEvent) {
            const int note = e.noteOn.pitch & 127;
            // By MIDI convention a note-on with zero velocity is a note-off.
            if (e.noteOn.velocity == 0.0f) {
                engine->noteOff(offset, note);
                continue;
            }
            const float velocity = std::clamp(e.noteOn.velocity, 0.0f, 1.0f);
            // The engine takes a whole number, cut rather than rounded, while the editor gets the
            // fraction: velocity 0.5 is 63 here and 63.5 there.
            engine->noteOn(offset, note, static_cast<int>(velocity * 127.0f));
            if (core.isEditorAttached())
                core.postToUI(PluginBase::ToUI{PluginBase::ToUI::NoteOn, note, velocity * 127.0f});
        } else if (e.type == vst3::Event::kNoteOffEvent) {
            engine->noteOff(offset, e.noteOff.pitch & 127);
        }
    }
}

// True means the block needs no further rendering. Steady bypass writes silence without running
// the engine; a pending fade renders first and then scales the result.
bool PlugProcessor::applyBypass(vst3::ProcessData& data)
{
    vst3::AudioBusBuffers* out = mainOutput(data);
    if (data.numSamples <= 0 || !out)
        return true;
    const vst3::int32 ramp = bypassRamp.load();
    if (!bypassed.load() && ramp == 0)
        return false;
    if (ramp != 0) {
        render(data, false);
        const vst3::int32 n = data.numSamples;
        const float step = 1.0f / static_cast<float>(n);
        if (out->channelBuffers32 && out->numChannels >= 2 && out->channelBuffers32[0] && out->channelBuffers32[1]) {
            float* left = out->channelBuffers32[0];
            float* right = out->channelBuffers32[1];
            for (vst3::int32 i = 0; i < n; ++i) {
                // The fade spans exactly one block, whatever its length. With n = 4, entering
                // bypass gives gains 1, 0.75, 0.5, 0.25 and leaving gives 0, 0.25, 0.5, 0.75, so
                // each joins the silent or full-level block beside it.
                const float gain = ramp > 0 ? static_cast<float>(n - i) * step : static_cast<float>(i) * step;
                left[i] *= gain;
                right[i] *= gain;
            }
        }
        out->silenceFlags = 0;
        // Cleared once the fade is done, so the next block is either fully silent or rendered
        // normally.
        bypassRamp.store(0);
        return true;
    }
    writeSilence(data, data.numSamples);
    return true;
}

void PlugProcessor::render(vst3::ProcessData& data, bool silence)
{
    vst3::AudioBusBuffers* out = mainOutput(data);
    if (!out)
        return;
    // Cleared first because the silence routine only adds bits; flags left in the buffer would
    // otherwise mark audible output as silent.
    out->silenceFlags = 0;
    APlugin* engine = core.getEngine();
    const bool usable = engine && out->channelBuffers32 && out->numChannels >= 2 && out->channelBuffers32[0] &&
                        out->channelBuffers32[1];
    // The engine writes two channels, so a mono bus or a missing buffer gets silence and the
    // engine does not run.
    if (!usable) {
        writeSilence(data, data.numSamples);
        return;
    }
    float* channels[2] = {out->channelBuffers32[0], out->channelBuffers32[1]};
    engine->processBlock(channels, data.numSamples);
    if (silence) {
        // The engine still ran, so voices and envelopes advance through the block.
        std::fill_n(channels[0], data.numSamples, 0.0f);
        std::fill_n(channels[1], data.numSamples, 0.0f);
    }
    core.captureEngineDisplayState(false);
}

} // namespace orvik
