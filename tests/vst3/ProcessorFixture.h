#pragma once

// A processor created and initialised in this process, as a host does it, with
// its settings folders pointed at temporary ones.

#include "formats/vst3/PlugProcessor.h"
#include "platform/vst3/HostObjects.h"
#include "platform/vst3/OfflineRender.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvik::test {

// An instance owned as a host owns it: initialised on creation, terminated and
// released on destruction.
class ProcessorHandle {
public:
    explicit ProcessorHandle(vst3::HostApplication* host)
    {
        processor = new PlugProcessor();
        EXPECT_EQ(processor->initialize(static_cast<vst3::IHostApplication*>(host)), vst3::kResultOk);
        processor->setComponentHandler(host);
    }
    ~ProcessorHandle()
    {
        processor->setActive(0);
        processor->setComponentHandler(nullptr);
        processor->terminate();
        static_cast<vst3::IAudioProcessor*>(processor)->release();
    }
    ProcessorHandle(const ProcessorHandle&) = delete;
    ProcessorHandle& operator=(const ProcessorHandle&) = delete;

    PlugProcessor* operator->() const { return processor; }
    PlugProcessor* get() const { return processor; }
    vst3::IComponent* component() const { return processor; }
    vst3::IEditController* controller() const { return processor; }
    vst3::IAudioProcessor* audio() const { return processor; }

    // The host's activation sequence for offline processing.
    void activate(vst3::int32 maxBlock = 256, double rate = 44100.0)
    {
        vst3::SpeakerArrangement stereo = vst3::kStereo;
        ASSERT_EQ(audio()->setBusArrangements(nullptr, 0, &stereo, 1), vst3::kResultOk);
        vst3::ProcessSetup setup{vst3::kOffline, vst3::kSample32, maxBlock, rate};
        ASSERT_EQ(audio()->setupProcessing(setup), vst3::kResultOk);
        ASSERT_EQ(component()->setActive(1), vst3::kResultOk);
        audio()->setProcessing(1);
    }

    bool hasEngine() const { return processor->getCore().getEngine() != nullptr; }

    PlugProcessor* processor;
};

// Tests of rendering need the engine the core creates on activation.
#define ORVIK_REQUIRE_ENGINE(handle)                                                        \
    if (!(handle).hasEngine())                                                              \
    GTEST_SKIP() << "the core creates no engine in this build"

class ProcessorTest : public ::testing::Test {
protected:
    ScopedKnownFolders folders;
    vst3::IPtr<vst3::HostApplication> host = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
};

} // namespace orvik::test
