// The module's entry points and factory, loaded in this process as a host loads them.

#include "platform/vst3/HostInstance.h"
#include "platform/vst3/HostModule.h"
#include "platform/vst3/IUnitInfo.h"
#include "platform/vst3/Strings.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace orvik::test {
namespace {

TEST(Module, FactoryIsBuiltOnceAndSharedWithAReference)
{
    // Declared first so that it is destroyed last, after the module that was loaded while the
    // folders were redirected.
    ScopedKnownFolders folders;
    vst3::HostModule module(ORVIK_VST3_BUNDLE);
    // RTLD_NOLOAD finds the library only if it is already in the process, so a handle shows that
    // HostModule loaded this very path. It still counts as one reference, which the dlclose at the
    // end gives back.
    void* handle = dlopen(module.libraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto getFactory = reinterpret_cast<vst3::GetFactoryProc>(dlsym(handle, "GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    vst3::IPluginFactory* again = getFactory();
    EXPECT_EQ(again, module.factory());
    // Our extra reference and the module's: releasing ours leaves the factory alive.
    EXPECT_GE(again->addRef(), 3u);
    // The first release undoes the addRef above, the second the reference that getFactory handed
    // out. countClasses then runs on the module's own.
    again->release();
    again->release();
    EXPECT_EQ(module.factory()->countClasses(), 1);
    for (const char* name : {"InitDll", "ExitDll", "ModuleEntry", "ModuleExit"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    dlclose(handle);
}

TEST(Module, FactoryDescribesOneInstrumentInEveryRecordVersion)
{
    ScopedKnownFolders folders;
    vst3::HostModule module(ORVIK_VST3_BUNDLE);
    auto factory3 = vst3::queryInterface<vst3::IPluginFactory3>(module.factory());
    ASSERT_TRUE(factory3);
    vst3::PClassInfo info{};
    ASSERT_EQ(factory3->getClassInfo(0, &info), vst3::kResultOk);
    EXPECT_EQ(vst3::fieldText(info.name, 64), "Orvik");
    vst3::PClassInfoW infoW{};
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &infoW), vst3::kResultOk);
    EXPECT_EQ(vst3::fieldText16(infoW.name, 64), "Orvik");
    EXPECT_EQ(vst3::fieldText16(infoW.version, 64), "1.5.21.5399");
    EXPECT_EQ(vst3::fieldText16(infoW.vendor, 64), "");
    EXPECT_EQ(vst3::fieldText(infoW.subCategories, 128), "Instrument");
    // With one class, index 0 alone is valid; 1 and -1 are its nearest neighbours on either side.
    EXPECT_NE(factory3->getClassInfo(1, &info), vst3::kResultOk);
    EXPECT_NE(factory3->getClassInfo(-1, &info), vst3::kResultOk);

    void* obj = nullptr;
    // An id that matches no class: obj starts null and must stay so, because a failed creation
    // hands out no object.
    const vst3::FUID unknownClass{1, 2, 3, 4};
    EXPECT_NE(factory3->createInstance(unknownClass.data, vst3::IComponent::iid.data, &obj), vst3::kResultOk);
    EXPECT_EQ(obj, nullptr);
}

// The HTTP and trash libraries (and the TLS, name and authentication libraries under
// them) are opened by the first request or deletion, not by loading, creating and
// running the plug-in.
TEST(Module, LoadingAndPlayingOpenNeitherTheHttpNorTheTrashLibrary)
{
    ScopedKnownFolders folders;
    vst3::HostModule module(ORVIK_VST3_BUNDLE);
    auto host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    vst3::HostInstance instance(module, host.get());
    instance.activate(48000.0, 256, vst3::kRealtime);
    for (const char* name : {"libcurl.so.4", "libgio-2.0.so.0", "libglib-2.0.so.0", "libgnutls.so.30"}) {
        // The probe must not load the library itself, hence RTLD_NOLOAD. It sees the whole
        // process, so a test program that linked one of these libraries would fail here too.
        void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(handle, nullptr) << name << " is loaded";
        if (handle != nullptr)
            dlclose(handle);
    }
}

TEST(Module, TwoInstancesAreIndependentObjects)
{
    ScopedKnownFolders folders;
    vst3::HostModule module(ORVIK_VST3_BUNDLE);
    // Declared before the instances, which are given a plain pointer to it, so that it outlives
    // them.
    auto host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    vst3::HostInstance a(module, host.get());
    vst3::HostInstance b(module, host.get());
    EXPECT_NE(static_cast<void*>(a.component()), static_cast<void*>(b.component()));
    // One object answers as component, processor and controller.
    auto aController = vst3::queryInterface<vst3::IEditController>(a.component());
    EXPECT_EQ(aController.get(), a.controller());
    // The interface bases of one object can have different addresses, so pointers of different
    // interface types are no test of identity. The component rules require a query for FUnknown to
    // give the same pointer from every interface, which makes it the one to compare.
    auto aUnknown = vst3::queryInterface<vst3::FUnknown>(a.component());
    auto aUnknownAgain = vst3::queryInterface<vst3::FUnknown>(a.processor());
    EXPECT_EQ(aUnknown.get(), aUnknownAgain.get());
    EXPECT_TRUE(vst3::queryInterface<vst3::IMidiMapping>(a.component()));
    EXPECT_TRUE(vst3::queryInterface<vst3::IUnitInfo>(a.component()));
    EXPECT_TRUE(vst3::queryInterface<vst3::IProcessContextRequirements>(a.component()));
    auto requirements = vst3::queryInterface<vst3::IProcessContextRequirements>(a.component());
    // Exact match: a requirement added or dropped in the processor shows up here.
    EXPECT_EQ(requirements->getProcessContextRequirements(), 0x40u | 0x400u);
}

} // namespace
} // namespace orvik::test
