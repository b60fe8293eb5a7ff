#pragma once

// One instance of the instrument as a VST 3 host sees it: audio component and
// edit controller in one object, with MIDI mapping and live MIDI learn. It holds
// the plug-in core and presents the 725 synthesis parameters plus 13 special ones.

#include "core/PluginBase.h"
#include "core/events/IEventProcessor.h"
#include "formats/vst3/SpecialParameters.h"
#include "platform/vst3/SingleComponentEffect.h"

#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace orvik {

class PlugProcessor : public vst3::SingleComponentEffect,
                      public vst3::IMidiMapping,
                      public vst3::IMidiLearn,
                      public IEventProcessor {
public:
    PlugProcessor();
    ~PlugProcessor() override;

    VST3_FUNKNOWN_METHODS

    // --- host's controller thread ---
    vst3::tresult initialize(vst3::FUnknown* context) override;
    vst3::tresult terminate() override;

    vst3::int32 getParameterCount() override;
    vst3::tresult getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo& info) override;
    vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                        vst3::String128 string) override;
    vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
    vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult beginEdit(vst3::ParamID id) override;
    // The editor view for the name "editor"; null for any other name.
    vst3::IPlugView* createView(vst3::FIDString name) override;
    vst3::tresult getUnitByBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 busIndex,
                               vst3::int32 channel, vst3::UnitID& unitId) override;

    vst3::tresult getMidiControllerAssignment(vst3::int32 busIndex, vst3::int16 channel,
                                              vst3::CtrlNumber midiControllerNumber, vst3::ParamID& id) override;
    vst3::tresult onLiveMIDIControllerInput(vst3::int32 busIndex, vst3::int16 channel,
                                            vst3::CtrlNumber midiCC) override;

    // Subscribed events of the core's bus, on the posting thread.
    int process(IEvent* event) override;

    // Component state (the values) and controller state (the host state blob).
    vst3::tresult loadComponentState(vst3::IBStream* state) override;
    vst3::tresult saveComponentState(vst3::IBStream* state) override;
    vst3::tresult loadControllerState(vst3::IBStream* state) override;
    vst3::tresult saveControllerState(vst3::IBStream* state) override;

    // --- processing set-up (host's controller thread) and processing ---
    vst3::tresult setupProcessing(vst3::ProcessSetup& setup) override;
    vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                     vst3::SpeakerArrangement* outputs, vst3::int32 numOuts) override;
    vst3::tresult setActive(vst3::TBool state) override;
    vst3::tresult setProcessing(vst3::TBool state) override;
    vst3::tresult process(vst3::ProcessData& data) override;

    // Names the 127 programs of the list "Bank" after the browsed presets, the
    // rest "<empty>"; the host is not told.
    void setProgramNames(const std::vector<std::string>& names);

    // Carries out the core's deferred work and reports to the host what processing
    // noted for it (a parameter reload asks the host to re-read every value). Any
    // thread but the processing thread: the controller's own calls run it, and so
    // does the editor's idle tick; activation does not, as hosts may activate from a
    // process thread.
    void reportPendingRestart();

    PluginBase& getCore() { return core; }

    const char* className() const override { return "PlugProcessor"; }
    bool isTypeOf(const char* name) const override;
    bool queryObject(const vst3::TUID iid, void** obj) override;

protected:
    // Produces the block itself while bypassed or fading; false when the caller renders.
    virtual bool applyBypass(vst3::ProcessData& data);
    void render(vst3::ProcessData& data, bool silence);

private:
    void applyParameterChanges(vst3::ProcessData& data, APlugin* engine);
    void applyNoteEvents(vst3::ProcessData& data, APlugin* engine);
    void postSwitchPreset(int mode, int index);

    // Processing thread writes (bypass parameter), controller thread writes (state
    // load); both read as atomics.
    std::atomic<bool> bypassed{false};
    std::atomic<vst3::int32> bypassRamp{0};
    // Controller thread writes, processing thread and the state operations read;
    // each a single 32-bit store.
    std::array<std::atomic<float>, kSpecialParameterCount> specialValues;
    vst3::ProgramList* programList = nullptr;
    // Controller thread only.
    vst3::int32 previousLatched = 0;
    vst3::int32 nextLatched = 0;
    bool coreInitialised = false;
    // Restart flags noted by the processing thread, reported from another thread.
    std::atomic<vst3::int32> pendingRestart{0};
    // Constructed last, destroyed first: the core goes before the SDK bases.
    PluginBase core;
};

} // namespace orvik
