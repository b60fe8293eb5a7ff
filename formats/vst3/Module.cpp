// The module's entry points: the class factory and the load and unload calls
// (ModuleEntry and ModuleExit on Linux, InitDll and ExitDll as on other systems).

#include "formats/vst3/PlugProcessor.h"
#include "formats/vst3/PluginIds.h"
#include "platform/vst3/CPluginFactory.h"
#include "platform/vst3/Strings.h"

#include <mutex>
#include <new>
#include <string>

#define ORVIK_EXPORT extern "C" __attribute__((visibility("default")))

namespace orvik {

namespace {

// Guards the factory pointer and the module counter; host threads may load,
// unload and ask for the factory at the same time.
std::mutex gModuleMutex;
vst3::CPluginFactory* gFactory = nullptr;
int gModuleCounter = 0;

vst3::FUnknown* createPlugProcessor(void*)
{
    PlugProcessor* processor = nullptr;
    try {
        processor = new (std::nothrow) PlugProcessor();
    } catch (...) {
        // The constructor threw: new has already freed the memory.
        return nullptr;
    }
    if (!processor)
        return nullptr;
    return static_cast<vst3::IAudioProcessor*>(processor);
}

vst3::CPluginFactory* buildFactory()
{
    vst3::PFactoryInfo factoryInfo{};
    vst3::copyField(factoryInfo.vendor, sizeof factoryInfo.vendor, kFactoryVendor);
    vst3::copyField(factoryInfo.url, sizeof factoryInfo.url, kFactoryUrl);
    vst3::copyField(factoryInfo.email, sizeof factoryInfo.email, kFactoryEmail);
    factoryInfo.flags = vst3::PFactoryInfo::kUnicode;
    auto* factory = new vst3::CPluginFactory(factoryInfo);

    vst3::PClassInfo2 classInfo{};
    kPlugProcessorUID.toTUID(classInfo.cid);
    classInfo.cardinality = vst3::PClassInfo::kManyInstances;
    vst3::copyField(classInfo.category, sizeof classInfo.category, vst3::kVstAudioEffectClass);
    vst3::copyField(classInfo.name, sizeof classInfo.name, kClassName);
    classInfo.classFlags = vst3::kDistributable;
    vst3::copyField(classInfo.subCategories, sizeof classInfo.subCategories, kClassSubCategories);
    const std::string version = std::string(pluginVersion) + "." + buildNumber;
    vst3::copyField(classInfo.version, sizeof classInfo.version, version);
    vst3::copyField(classInfo.sdkVersion, sizeof classInfo.sdkVersion, kSdkVersionText);
    factory->registerClass(classInfo, &createPlugProcessor);
    factory->setOwnerSlot(&gFactory);
    return factory;
}

bool enterModule()
{
    std::lock_guard lock(gModuleMutex);
    ++gModuleCounter;
    return true;
}

bool leaveModule()
{
    std::lock_guard lock(gModuleMutex);
    if (gModuleCounter <= 0)
        return false;
    --gModuleCounter;
    return true;
}

} // namespace

} // namespace orvik

ORVIK_EXPORT vst3::IPluginFactory* GetPluginFactory()
{
    std::lock_guard lock(orvik::gModuleMutex);
    if (!orvik::gFactory) {
        orvik::gFactory = orvik::buildFactory();
        return orvik::gFactory;
    }
    orvik::gFactory->addRef();
    return orvik::gFactory;
}

ORVIK_EXPORT bool ModuleEntry(void*) { return orvik::enterModule(); }
ORVIK_EXPORT bool ModuleExit() { return orvik::leaveModule(); }
ORVIK_EXPORT bool InitDll() { return orvik::enterModule(); }
ORVIK_EXPORT bool ExitDll() { return orvik::leaveModule(); }
