// MIDI controller mapping and live MIDI learn: the host asks which parameter a
// controller drives, and a controller moved while learning is armed is assigned
// to the parameter the user chose.

#include "formats/vst3/PlugProcessor.h"

namespace orvik {

namespace {

// Controller slots the host can ask about: the 128 controllers, aftertouch and pitch bend.
constexpr int kMappedSlots = 130;

} // namespace

vst3::tresult PlugProcessor::getMidiControllerAssignment(vst3::int32 busIndex, vst3::int16,
                                                         vst3::CtrlNumber midiControllerNumber, vst3::ParamID& id)
{
    if (busIndex != 0 || midiControllerNumber < 0 || midiControllerNumber >= kMappedSlots)
        return vst3::kResultFalse;
    const int32_t target = core.getMidiLearnTable()->getAssignment(midiControllerNumber);
    switch (target) {
    case MidiLearnTable::kNone:
        return vst3::kResultFalse;
    case MidiLearnTable::kSelectPreset:
        id = kProgramChangeId;
        return vst3::kResultOk;
    case MidiLearnTable::kPreviousPreset:
        id = kPrevId;
        return vst3::kResultOk;
    case MidiLearnTable::kNextPreset:
        id = kNextId;
        return vst3::kResultOk;
    default:
        // Any other negative target is not a parameter a host could drive.
        if (target < 0)
            return vst3::kResultFalse;
        id = static_cast<vst3::ParamID>(target);
        return vst3::kResultOk;
    }
}

vst3::tresult PlugProcessor::onLiveMIDIControllerInput(vst3::int32 busIndex, vst3::int16, vst3::CtrlNumber midiCC)
{
    MidiLearnTable* table = core.getMidiLearnTable();
    if (!table->isLearning() || busIndex != 0 || midiCC < 0 || midiCC >= MidiLearnTable::kSlotCount)
        return vst3::kResultFalse;
    table->setAssignment(midiCC, table->getLearnTarget());
    if (vst3::IComponentHandler* handler = getComponentHandler())
        handler->restartComponent(vst3::kMidiCCAssignmentChanged);
    table->cancelLearn();
    table->save();
    if (core.isEditorAttached())
        core.postToUI(PluginBase::ToUI{PluginBase::ToUI::MidiLearnChanged, 0, 0.0f});
    return vst3::kResultOk;
}

} // namespace orvik
