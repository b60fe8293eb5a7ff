#pragma once

// One instance of a module's audio class, set up the way a host sets it up:
// created through the factory, initialised with the host context, its edit
// controller found (in the component itself or as a class of its own) and given
// the host's component handler.

#include "platform/vst3/HostObjects.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/HostModule.h"

#include <string>
#include <vector>

namespace vst3 {

struct ClassRecord {
    PClassInfo2 info{};
    bool hasInfo2 = false;
};

// Every class the factory lists, with the version-2 record where it offers one.
std::vector<ClassRecord> listClasses(IPluginFactory* factory);

class HostInstance {
public:
    HostInstance(HostModule& module, HostApplication* host);
    ~HostInstance();
    HostInstance(const HostInstance&) = delete;
    HostInstance& operator=(const HostInstance&) = delete;

    IComponent* component() const { return component_.get(); }
    IAudioProcessor* processor() const { return processor_.get(); }
    IEditController* controller() const { return controller_.get(); }
    const PClassInfo2& classInfo() const { return classInfo_; }

    // Activation through the host's usual sequence; deactivated again on destruction.
    void activate(double sampleRate, int32 maxBlock, int32 processMode);
    void deactivate();

private:
    PClassInfo2 classInfo_{};
    IPtr<IComponent> component_;
    IPtr<IAudioProcessor> processor_;
    IPtr<IEditController> controller_;
    bool separateController_ = false;
    bool active_ = false;
    bool processing_ = false;
};

} // namespace vst3
