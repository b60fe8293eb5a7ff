/*
 * Joins the interfaces a host uses for processing with those it uses for editing, so both sides
 * work on the same members. Host calls arrive through the public overrides, and a subclass shapes
 * the answers by adding busses, setting the context requirement flags and overriding the defaults.
 * The bus lists and the stored ProcessSetup are the state these calls share. Component state
 * travels from the IComponent calls to loadComponentState and saveComponentState, apart from the
 * controller's own pair.
 */
#pragma once

// Component, audio processor and edit controller with units in one object: the
// host finds the controller by asking the component for IEditController.

#include "platform/vst3/Bus.h"
#include "platform/vst3/EditController.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"

namespace vst3 {

// IComponent and IEditController both declare getState and setState with one
// signature; in one object a single override would answer both. This layer gives
// the component's pair names of its own, so the two states stay apart.
class ComponentStateInterface : public IComponent {
public:
    // Being final, this makes a setState override in a class that also inherits the controller's
    // setState a compile error, instead of letting it quietly replace both.
    tresult setState(IBStream* state) final { return loadComponentState(state); }
    tresult getState(IBStream* state) final { return saveComponentState(state); }
    virtual tresult loadComponentState(IBStream* state) = 0;
    virtual tresult saveComponentState(IBStream* state) = 0;
};

// Each interface base has its own address within the object, so a host must get from one to
// another through queryObject and not by casting the pointer.
class SingleComponentEffect : public EditControllerEx1,
                              public ComponentStateInterface,
                              public IAudioProcessor,
                              public IProcessContextRequirements {
public:
    SingleComponentEffect();

    VST3_FUNKNOWN_METHODS

    tresult initialize(FUnknown* context) override;
    // An override has to call this one, which empties the bus lists before the base class shuts
    // down.
    tresult terminate() override;

    // IComponent
    tresult getControllerClassId(TUID classId) override;
    tresult setIoMode(IoMode mode) override;
    int32 getBusCount(MediaType type, BusDirection dir) override;
    tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
    tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult setActive(TBool state) override;
    tresult loadComponentState(IBStream* state) override;
    tresult saveComponentState(IBStream* state) override;

    // IAudioProcessor
    tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                               int32 numOuts) override;
    tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 getLatencySamples() override;
    tresult setupProcessing(ProcessSetup& setup) override;
    tresult setProcessing(TBool state) override;
    tresult process(ProcessData& data) override;
    uint32 getTailSamples() override;

    // IProcessContextRequirements
    uint32 getProcessContextRequirements() override { return processContextRequirements_; }

    const char* className() const override { return "SingleComponentEffect"; }
    bool isTypeOf(const char* name) const override;
    bool queryObject(const TUID iid, void** obj) override;

protected:
    AudioBus* addAudioInput(std::string name, SpeakerArrangement arrangement, BusType busType = kMain,
                            uint32 flags = kDefaultActive);
    AudioBus* addAudioOutput(std::string name, SpeakerArrangement arrangement, BusType busType = kMain,
                             uint32 flags = kDefaultActive);
    EventBus* addEventInput(std::string name, int32 channels = 16, BusType busType = kMain,
                            uint32 flags = kDefaultActive);
    EventBus* addEventOutput(std::string name, int32 channels = 16, BusType busType = kMain,
                             uint32 flags = kDefaultActive);
    void removeAllBusses();
    // Points at one of the four members below, so the caller must not delete it; null for an
    // unknown type or direction.
    BusList* getBusList(MediaType type, BusDirection dir);
    // Has to be set before the host asks, since getProcessContextRequirements returns whatever is
    // stored at that moment.
    void setProcessContextRequirements(uint32 flags) { processContextRequirements_ = flags; }
    const ProcessSetup& processSetup() const { return processSetup_; }

    // The type and direction given here must agree with the choices in getBusList, or the host
    // would be shown the wrong busses.
    BusList audioInputs{kAudio, kInput};
    BusList audioOutputs{kAudio, kOutput};
    BusList eventInputs{kEvent, kInput};
    BusList eventOutputs{kEvent, kOutput};

private:
    // Usable values until the host calls setupProcessing: realtime, 32-bit samples, blocks of up
    // to 1024 samples at 44100 Hz.
    ProcessSetup processSetup_{kRealtime, kSample32, 1024, 44100.0};
    uint32 processContextRequirements_ = 0;
};

} // namespace vst3
