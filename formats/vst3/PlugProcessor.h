#pragma once

// One instance of the instrument as a VST 3 host sees it: audio component and
// edit controller in one object, with MIDI mapping and live MIDI learn.

#include "formats/vst3/SpecialParameters.h"
#include "platform/vst3/SingleComponentEffect.h"

#include <array>

namespace orvik {

class PlugProcessor : public vst3::SingleComponentEffect, public vst3::IMidiMapping, public vst3::IMidiLearn {
public:
    PlugProcessor();
    ~PlugProcessor() override;

    VST3_FUNKNOWN_METHODS

    // Host's controller thread.
    vst3::tresult initialize(vst3::FUnknown* context) override;
    vst3::tresult terminate() override;
    vst3::tresult getUnitByBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 busIndex,
                               vst3::int32 channel, vst3::UnitID& unitId) override;

    vst3::tresult getMidiControllerAssignment(vst3::int32 busIndex, vst3::int16 channel,
                                              vst3::CtrlNumber midiControllerNumber, vst3::ParamID& id) override;
    vst3::tresult onLiveMIDIControllerInput(vst3::int32 busIndex, vst3::int16 channel,
                                            vst3::CtrlNumber midiCC) override;

    const char* className() const override { return "PlugProcessor"; }
    bool isTypeOf(const char* name) const override;
    bool queryObject(const vst3::TUID iid, void** obj) override;

private:
    // Written by the controller thread, read by processing and the state operations.
    std::array<float, kSpecialParameterCount> specialValues_{};
    vst3::ProgramList* programList_ = nullptr;
};

} // namespace orvik
