/*
 * Supplies the default behaviour of a plug-in whose processor and controller are one object. The
 * add methods fill four bus lists, one for each pairing of audio or event with input or output,
 * and getBusList picks the list that the host's count, info, activation and arrangement calls work
 * on. setupProcessing keeps the accepted setup for later use by a subclass. Processing and
 * component state only answer kNotImplemented until a subclass overrides them.
 */
#include "platform/vst3/SingleComponentEffect.h"

#include <cstring>

namespace vst3 {

SingleComponentEffect::SingleComponentEffect() = default;

tresult SingleComponentEffect::initialize(FUnknown* context) { return EditControllerEx1::initialize(context); }

tresult SingleComponentEffect::terminate()
{
    // Treat the bus pointers returned by the add methods as dead from here on.
    removeAllBusses();
    return EditControllerEx1::terminate();
}

// There is no second class to name: the controller is this same object and is reached through
// queryObject.
tresult SingleComponentEffect::getControllerClassId(TUID) { return kNotImplemented; }
tresult SingleComponentEffect::setIoMode(IoMode) { return kResultOk; }

BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
    // An unknown media type or direction ends in null, which callers report as zero busses or as
    // kInvalidArgument.
    if (type == kAudio)
        return dir == kInput ? &audioInputs : dir == kOutput ? &audioOutputs : nullptr;
    if (type == kEvent)
        return dir == kInput ? &eventInputs : dir == kOutput ? &eventOutputs : nullptr;
    return nullptr;
}

int32 SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = getBusList(type, dir);
    return list ? list->count() : 0;
}

tresult SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
    const BusList* list = getBusList(type, dir);
    return list && list->getInfo(index, bus) ? kResultTrue : kInvalidArgument;
}

tresult SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

tresult SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
    const BusList* list = getBusList(type, dir);
    Bus* bus = list ? list->at(index) : nullptr;
    // Covers both an unknown list and an index for which the list has no bus.
    if (!bus)
        return kInvalidArgument;
    bus->setActive(state != 0);
    return kResultTrue;
}

tresult SingleComponentEffect::setActive(TBool) { return kResultOk; }
tresult SingleComponentEffect::loadComponentState(IBStream*) { return kNotImplemented; }
tresult SingleComponentEffect::saveComponentState(IBStream*) { return kNotImplemented; }

tresult SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                  SpeakerArrangement* outputs, int32 numOuts)
{
    // A null array is accepted only together with a count of 0.
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    // The counts are compared before a bus is touched, so a refused request leaves the
    // arrangements as they were. With one audio input registered, a request for two returns
    // kResultFalse.
    if (numIns != audioInputs.count() || numOuts != audioOutputs.count())
        return kResultFalse;
    // The cast is unchecked and relies on the audio lists holding nothing but AudioBus objects, as
    // addAudioInput and addAudioOutput ensure. A subclass that fills the lists directly must keep
    // to this.
    for (int32 i = 0; i < numIns; ++i)
        static_cast<AudioBus*>(audioInputs.at(i))->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        static_cast<AudioBus*>(audioOutputs.at(i))->setArrangement(outputs[i]);
    return kResultTrue;
}

tresult SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    const BusList* list = getBusList(kAudio, dir);
    const auto* bus = list ? static_cast<const AudioBus*>(list->at(index)) : nullptr;
    if (!bus)
        return kInvalidArgument;
    arr = bus->arrangement();
    return kResultTrue;
}

tresult SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    // A subclass that can process 64-bit samples overrides this; setupProcessing then accepts them
    // too, since it asks through this virtual call.
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 SingleComponentEffect::getLatencySamples() { return 0; }

tresult SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    // Stored only once the sample size is accepted, so a refused setup leaves the previous one in
    // force.
    processSetup_ = setup;
    return kResultOk;
}

tresult SingleComponentEffect::setProcessing(TBool) { return kNotImplemented; }
// The default leaves the buffers untouched; a subclass has to override it to produce output.
tresult SingleComponentEffect::process(ProcessData&) { return kNotImplemented; }
uint32 SingleComponentEffect::getTailSamples() { return 0; }

AudioBus* SingleComponentEffect::addAudioInput(std::string name, SpeakerArrangement arrangement, BusType busType,
                                               uint32 flags)
{
    auto bus = std::make_unique<AudioBus>(std::move(name), busType, flags, arrangement);
    // The pointer is taken before the move, because the unique_ptr is null afterwards. The list
    // becomes the owner and the caller only borrows the bus. The other three add methods follow
    // the same order.
    AudioBus* raw = bus.get();
    audioInputs.add(std::move(bus));
    return raw;
}

AudioBus* SingleComponentEffect::addAudioOutput(std::string name, SpeakerArrangement arrangement,
                                                BusType busType, uint32 flags)
{
    auto bus = std::make_unique<AudioBus>(std::move(name), busType, flags, arrangement);
    AudioBus* raw = bus.get();
    audioOutputs.add(std::move(bus));
    return raw;
}

EventBus* SingleComponentEffect::addEventInput(std::string name, int32 channels, BusType busType, uint32 flags)
{
    auto bus = std::make_unique<EventBus>(std::move(name), busType, flags, channels);
    EventBus* raw = bus.get();
    eventInputs.add(std::move(bus));
    return raw;
}

EventBus* SingleComponentEffect::addEventOutput(std::string name, int32 channels, BusType busType, uint32 flags)
{
    auto bus = std::make_unique<EventBus>(std::move(name), busType, flags, channels);
    EventBus* raw = bus.get();
    eventOutputs.add(std::move(bus));
    return raw;
}

void SingleComponentEffect::removeAllBusses()
{
    audioInputs.clear();
    audioOutputs.clear();
    eventInputs.clear();
    eventOutputs.clear();
}

bool SingleComponentEffect::isTypeOf(const char* name) const
{
    // The null test protects strcmp; the base class is still asked when the name is null or
    // doesn't match.
    return (name && std::strcmp(name, "SingleComponentEffect") == 0) || EditControllerEx1::isTypeOf(name);
}

bool SingleComponentEffect::queryObject(const TUID iid, void** obj)
{
    // The first interface that matches the id wins, and what is not offered here is left to the
    // base class. An interface added to the class must be added to this chain as well, or a host
    // can't obtain it.
    return offerInterface<IComponent>(iid, this, obj) || offerInterface<IAudioProcessor>(iid, this, obj) ||
           offerInterface<IProcessContextRequirements>(iid, this, obj) ||
           EditControllerEx1::queryObject(iid, obj);
}

} // namespace vst3
