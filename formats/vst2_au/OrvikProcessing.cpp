// The host's processing thread: MIDI events before a block, then the block
// itself (editor messages, host time and transport, rendering in pieces the
// core's buffers hold).

#include "formats/vst2_au/Orvik.h"

#include "core/events/PresetEvents.h"
#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvik {

using namespace vst2;

namespace {

constexpr float kMidiScale = 0.007874016f; // 1 / 127
constexpr int kChannelPressureCode = 66;
constexpr int kPitchWheelCode = 65;
constexpr int kAllNotesOffCode = 123;
constexpr int kLastEngineController = 123;

} // namespace

VstInt32 Orvik::processEvents(VstEvents* events)
{
    markProcessingThread();
    if (isBlockSizeTooLarge())
        return 1;
    APlugin* engine = getEngine();
    if (engine)
        engine->setParameter(kModWheelIndex, getBank()->parameterDescriptor(kModWheelIndex)->currentValue());

    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        if (!event || event->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        const int status = static_cast<unsigned char>(midi->midiData[0]) & 0xF0;
        if (status < 0x80 || status >= 0xF0)
            continue;
        // Every channel acts alike.
        const int data1 = midi->midiData[1] & 0x7F;
        const int data2 = midi->midiData[2] & 0x7F;
        const VstInt32 offset = midi->deltaFrames;
        switch (status) {
        case 0x80:
            if (engine)
                engineEvents.noteOff(offset, data1);
            break;
        case 0x90:
            if (!engine)
                break;
            if (data2 == 0) {
                engineEvents.noteOff(offset, data1);
                break;
            }
            engineEvents.noteOn(offset, data1, data2);
            // The open editor records the loaded preset in the history on its first note.
            if (isEditorAttached())
                postToUI(ToUI{ToUI::NoteOn, data1, static_cast<float>(data2)});
            break;
        case 0xB0:
            onMidiController(data1, data2);
            if (engine && data1 >= 1 && data1 <= kLastEngineController)
                engineEvents.controller(data1, static_cast<float>(data2) * kMidiScale, offset, 0.0f);
            if (data1 == 1)
                setParameterAutomated(kModWheelIndex, static_cast<float>(data2) * kMidiScale);
            break;
        case 0xC0:
            // Loading a preset reads files and the database: the switch waits for
            // the host's next GUI-thread call.
            pendingProgram.store(data1);
            break;
        case 0xD0:
            if (engine)
                engineEvents.controller(kChannelPressureCode, static_cast<float>(data1) * kMidiScale, offset, 0.0f);
            break;
        case 0xE0: {
            // data1 holds the low 7 bits, data2 the high 7: -1 to 1, 0 at the centre.
            const float bend = (static_cast<float>(data1) * kMidiScale + static_cast<float>(data2)) / 64.0f - 1.0f;
            if (engine)
                engineEvents.controller(kPitchWheelCode, static_cast<float>(data2) * kMidiScale, offset, bend);
            setParameterAutomated(kBendWheelIndex, (bend + 1.0f) * 0.5f);
            break;
        }
        default: // polyphonic pressure
            break;
        }
    }
    return 1;
}

void Orvik::writeSilence(float** outputs, VstInt32 frames)
{
    for (VstInt32 c = 0; c < cEffect.numOutputs; ++c)
        if (outputs[c])
            std::fill_n(outputs[c], frames, 0.0f);
}

void Orvik::followHostTime(APlugin& engine, VstInt32 frames)
{
    // Without time information the tempo, the position and the transport watch
    // keep what they had.
    const VstTimeInfo* time = getTimeInfo(kVstPpqPosValid | kVstTempoValid);
    if (!time)
        return;
    const bool positionValid = (time->flags & kVstPpqPosValid) && std::isfinite(time->ppqPos);
    if (positionValid && transport.advance(time->ppqPos * 4.0) && notesOffOnStop) {
        for (int note = 0; note < 128; ++note)
            engineEvents.noteOff(frames - 1, note);
        engineEvents.controller(kAllNotesOffCode, 0.0f, frames - 1, 0.0f);
    }
    if ((time->flags & kVstTempoValid) && std::isfinite(time->tempo)) {
        const auto tempo = static_cast<float>(time->tempo);
        if (tempo != getTempo())
            setTempo(tempo);
        engine.setTempo(tempo);
    }
    if (positionValid)
        engine.setEventPosition(static_cast<float>(time->ppqPos));
}

void Orvik::processReplacing(float**, float** outputs, VstInt32 frames)
{
    markProcessingThread();
    if (!outputs || frames <= 0) {
        engineEvents.clear();
        return;
    }
    APlugin* engine = getEngine();
    // Replacing means every output sample is written: without an engine, or with a
    // block size the core refused, the host gets silence.
    if (!engine || isBlockSizeTooLarge() || !outputs[0] || !outputs[1]) {
        writeSilence(outputs, frames);
        engineEvents.clear();
        return;
    }

    drainUIMessages();
    followHostTime(*engine, frames);
    getMidiLearnTable()->tickLearnCountdown();

    // The engine and the core's buffers are prepared for the declared block size;
    // a longer host block is rendered in pieces of that size.
    const VstInt32 piece = std::clamp(PluginBase::getBlockSize(), 1, kMaxBlockSize);
    float* buffers[2] = {renderBuffers[0], renderBuffers[1]};
    for (VstInt32 done = 0; done < frames;) {
        const VstInt32 n = std::min(piece, frames - done);
        engineEvents.deliver(*engine, done, n, frames);
        engine->processBlock(buffers, n);
        std::memcpy(outputs[0] + done, renderBuffers[0], static_cast<std::size_t>(n) * sizeof(float));
        std::memcpy(outputs[1] + done, renderBuffers[1], static_cast<std::size_t>(n) * sizeof(float));
        done += n;
    }
    engineEvents.clear();
    captureEngineDisplayState(false);
}

} // namespace orvik
