/*
 * Lists a factory's classes and takes one audio class through its life in a host. The constructor
 * creates and initialises the component, then takes its processor and controller from it, or
 * creates the controller as a separate object and connects the two. activate() negotiates buses
 * and the processing set-up before switching the component on, and deactivate() switches it off in
 * reverse order. Flags record how far this went, so the destructor can match its calls to them.
 */
#include "platform/vst3/HostInstance.h"

#include "platform/vst3/IMessage.h"
#include "platform/vst3/Strings.h"

#include <cstring>

namespace vst3 {

// Tries the version-2 record for each index and falls back to the basic one, whose four fields are
// copied over while hasInfo2 stays false. An index that answers neither is skipped, so a position
// in the result need not equal the factory's index. The factory must not be null.
std::vector<ClassRecord> listClasses(IPluginFactory* factory)
{
    std::vector<ClassRecord> classes;
    const auto factory2 = queryInterface<IPluginFactory2>(factory);
    const int32 count = factory->countClasses();
    for (int32 i = 0; i < count; ++i) {
        ClassRecord record;
        if (factory2 && factory2->getClassInfo2(i, &record.info) == kResultOk) {
            record.hasInfo2 = true;
        } else {
            PClassInfo info{};
            if (factory->getClassInfo(i, &info) != kResultOk)
                continue;
            std::memcpy(record.info.cid, info.cid, sizeof info.cid);
            record.info.cardinality = info.cardinality;
            std::memcpy(record.info.category, info.category, sizeof info.category);
            std::memcpy(record.info.name, info.name, sizeof info.name);
        }
        classes.push_back(record);
    }
    return classes;
}

HostInstance::HostInstance(HostModule& module, HostApplication* host)
{
    IPluginFactory* factory = module.factory();
    bool found = false;
    for (const ClassRecord& record : listClasses(factory)) {
        if (fieldText(record.info.category, sizeof record.info.category) == kVstAudioEffectClass) {
            classInfo_ = record.info;
            found = true;
            break;
        }
    }
    if (!found)
        throw HostError(kErrorPlugin, "the module lists no audio class");

    void* obj = nullptr;
    if (factory->createInstance(classInfo_.cid, IComponent::iid.data, &obj) != kResultOk || !obj)
        throw HostError(kErrorPlugin, "the factory refused to create the audio class");
    // createInstance hands over a reference, so adopt() takes it without adding another.
    component_ = IPtr<IComponent>::adopt(static_cast<IComponent*>(obj));
    // HostApplication reaches FUnknown through two interfaces, so the conversion has to name one
    // of them or it would be ambiguous.
    FUnknown* context = host ? static_cast<IHostApplication*>(host) : nullptr;
    if (component_->initialize(context) != kResultOk)
        throw HostError(kErrorPlugin, "the component refused to initialise");
    processor_ = queryInterface<IAudioProcessor>(component_.get());
    if (!processor_)
        throw HostError(kErrorPlugin, "the component offers no audio processor");

    // A component that is its own controller answers here. separateController_ then stays false,
    // and the object is initialised and terminated just once, as the component.
    controller_ = queryInterface<IEditController>(component_.get());
    if (!controller_) {
        TUID controllerId{};
        if (component_->getControllerClassId(controllerId) == kResultOk) {
            obj = nullptr;
            if (factory->createInstance(controllerId, IEditController::iid.data, &obj) == kResultOk &&
                obj) {
                controller_ = IPtr<IEditController>::adopt(static_cast<IEditController*>(obj));
                // A controller that refuses to initialise is dropped and ends in the same error as
                // a missing one. The flag is set only after success, which keeps terminate()
                // paired with initialize().
                if (controller_->initialize(context) != kResultOk)
                    controller_.reset();
                else
                    separateController_ = true;
            }
        }
    }
    if (!controller_)
        throw HostError(kErrorPlugin, "the component has no edit controller");
    if (separateController_) {
        auto a = queryInterface<IConnectionPoint>(component_.get());
        auto b = queryInterface<IConnectionPoint>(controller_.get());
        // The link is made in both directions or not at all.
        if (a && b) {
            a->connect(b.get());
            b->connect(a.get());
        }
    }
    if (host)
        controller_->setComponentHandler(host);
}

void HostInstance::activate(double sampleRate, int32 maxBlock, int32 processMode)
{
    SpeakerArrangement stereo = kStereo;
    const int32 outputs = component_->getBusCount(kAudio, kOutput);
    if (outputs < 1)
        throw HostError(kErrorPlugin, "the plug-in has no audio output");
    if (processor_->setBusArrangements(nullptr, 0, &stereo, 1) != kResultOk)
        throw HostError(kErrorPlugin, "the plug-in refused one stereo output");
    component_->activateBus(kAudio, kOutput, 0, 1);
    if (component_->getBusCount(kEvent, kInput) > 0)
        component_->activateBus(kEvent, kInput, 0, 1);
    // VST 3 allows the set-up to change only while the component is inactive, so this must come
    // before setActive(1).
    ProcessSetup setup{processMode, kSample32, maxBlock, sampleRate};
    if (processor_->setupProcessing(setup) != kResultOk)
        throw HostError(kErrorPlugin, "the plug-in refused the processing set-up (block " +
                                         std::to_string(maxBlock) + ", rate " + std::to_string(sampleRate) + ")");
    if (component_->setActive(1) != kResultOk)
        throw HostError(kErrorPlugin, "the plug-in refused to activate");
    // Set only after setActive(1) succeeds: a refused activation leaves nothing for deactivate()
    // to undo.
    active_ = true;
    processor_->setProcessing(1);
    processing_ = true;
}

// Processing stops before the component goes inactive, the reverse of activate(). The flags make a
// second call, or one without activate(), do nothing.
void HostInstance::deactivate()
{
    if (processing_)
        processor_->setProcessing(0);
    processing_ = false;
    if (active_)
        component_->setActive(0);
    active_ = false;
}

HostInstance::~HostInstance()
{
    deactivate();
    // The handler is withdrawn before the teardown below, while the controller is still alive to
    // receive the call.
    if (controller_)
        controller_->setComponentHandler(nullptr);
    // A separate controller is disconnected while both ends still exist, and terminated here. A
    // combined one is terminated through the component below.
    if (separateController_) {
        auto a = queryInterface<IConnectionPoint>(component_.get());
        auto b = queryInterface<IConnectionPoint>(controller_.get());
        if (a && b) {
            a->disconnect(b.get());
            b->disconnect(a.get());
        }
        controller_->terminate();
    }
    controller_.reset();
    processor_.reset();
    if (component_)
        component_->terminate();
    component_.reset();
}

} // namespace vst3
