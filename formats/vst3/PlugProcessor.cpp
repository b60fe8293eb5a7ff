#include "formats/vst3/PlugProcessor.h"

#include <cstring>
#include <memory>

namespace orvik {

PlugProcessor::PlugProcessor()
{
    for (int i = 0; i < kSpecialParameterCount; ++i)
        specialValues_[static_cast<std::size_t>(i)] = kSpecialParameters[static_cast<std::size_t>(i)].defaultValue;
    setProcessContextRequirements(vst3::IProcessContextRequirements::kNeedTempo |
                                  vst3::IProcessContextRequirements::kNeedTransportState);
    setHostKnobMode(vst3::kLinearMode);
}

PlugProcessor::~PlugProcessor() = default;

vst3::tresult PlugProcessor::initialize(vst3::FUnknown* context)
{
    addEventInput("MIDI in", 1);
    addAudioOutput("Stereo Out", vst3::kStereo);
    const vst3::tresult result = SingleComponentEffect::initialize(context);
    if (result != vst3::kResultOk)
        return result;
    addUnit(std::make_unique<vst3::Unit>("Root", vst3::kRootUnitId, vst3::kNoParentUnitId, kProgramChangeId));
    auto list = std::make_unique<vst3::ProgramList>("Bank", kProgramChangeId, vst3::kRootUnitId);
    for (int i = 0; i < 127; ++i)
        list->addProgram("<empty>");
    programList_ = addProgramList(std::move(list));
    return vst3::kResultOk;
}

vst3::tresult PlugProcessor::terminate()
{
    programList_ = nullptr;
    return SingleComponentEffect::terminate();
}

vst3::tresult PlugProcessor::getUnitByBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 busIndex,
                                          vst3::int32 channel, vst3::UnitID& unitId)
{
    if (type == vst3::kEvent && dir == vst3::kInput && busIndex == 0 && channel == 0) {
        unitId = vst3::kRootUnitId;
        return vst3::kResultOk;
    }
    return vst3::kResultFalse;
}

vst3::tresult PlugProcessor::getMidiControllerAssignment(vst3::int32, vst3::int16, vst3::CtrlNumber, vst3::ParamID&)
{
    return vst3::kResultFalse;
}

vst3::tresult PlugProcessor::onLiveMIDIControllerInput(vst3::int32, vst3::int16, vst3::CtrlNumber)
{
    return vst3::kResultFalse;
}

bool PlugProcessor::isTypeOf(const char* name) const
{
    return (name && std::strcmp(name, "PlugProcessor") == 0) || SingleComponentEffect::isTypeOf(name);
}

bool PlugProcessor::queryObject(const vst3::TUID iid, void** obj)
{
    return vst3::offerInterface<vst3::IMidiMapping>(iid, this, obj) ||
           vst3::offerInterface<vst3::IMidiLearn>(iid, this, obj) || SingleComponentEffect::queryObject(iid, obj);
}

} // namespace orvik
