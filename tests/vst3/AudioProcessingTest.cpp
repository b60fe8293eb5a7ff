// One processed block: set-up limits, silence without an engine, host parameter
// changes, bypass with its one-block fades, and the block of a preset reload.

#include "ProcessorFixture.h"

#include "support/AudioMeasure.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>
#include <span>

namespace orvik::test {
namespace {

constexpr vst3::ParamID kBypass = 0x62706173;

TEST_F(ProcessorTest, SetupRefusesBlocksAbove8192AndOtherThanOneStereoOutput)
{
    ProcessorHandle p(host.get());
    vst3::ProcessSetup tooLarge{vst3::kRealtime, vst3::kSample32, 16384, 44100.0};
    EXPECT_EQ(p.audio()->setupProcessing(tooLarge), vst3::kResultFalse);
    vst3::ProcessSetup doubles{vst3::kRealtime, vst3::kSample64, 512, 44100.0};
    EXPECT_EQ(p.audio()->setupProcessing(doubles), vst3::kResultFalse);
    vst3::ProcessSetup largest{vst3::kRealtime, vst3::kSample32, 8192, 48000.0};
    EXPECT_EQ(p.audio()->setupProcessing(largest), vst3::kResultOk);

    vst3::SpeakerArrangement stereo = vst3::kStereo, mono = vst3::kMono;
    EXPECT_EQ(p.audio()->setBusArrangements(nullptr, 0, &mono, 1), vst3::kResultFalse);
    EXPECT_EQ(p.audio()->setBusArrangements(&stereo, 1, &stereo, 1), vst3::kResultFalse);
    EXPECT_EQ(p.audio()->setBusArrangements(nullptr, 0, nullptr, 1), vst3::kResultFalse);
    EXPECT_EQ(p.audio()->setBusArrangements(nullptr, 0, &stereo, 1), vst3::kResultOk);
}

TEST_F(ProcessorTest, WithoutAnEngineTheOutputIsMarkedSilence)
{
    ProcessorHandle p(host.get());
    vst3::BlockProcessor block(p.audio(), 256, 44100);
    block.fillOutputs(0.5f);
    EXPECT_EQ(block.process(128), vst3::kResultOk);
    EXPECT_EQ(peak(std::span<const float>(block.left(), 128)), 0.0f);
    EXPECT_EQ(peak(std::span<const float>(block.right(), 128)), 0.0f);
    EXPECT_EQ(block.silenceFlags(), 3u);
}

TEST_F(ProcessorTest, BlockLargerThanPreparedIsSilenceNotGarbage)
{
    ProcessorHandle p(host.get());
    p.activate(64);
    vst3::BlockProcessor block(p.audio(), 512, 44100);
    block.fillOutputs(0.5f);
    EXPECT_EQ(block.process(512), vst3::kResultOk);
    EXPECT_EQ(peak(std::span<const float>(block.left(), 512)), 0.0f);
    EXPECT_EQ(block.silenceFlags(), 3u);
}

TEST_F(ProcessorTest, ProcessingWritesFiniteOutputAndHandlesOddEvents)
{
    ProcessorHandle p(host.get());
    p.activate(256);
    ORVIK_REQUIRE_ENGINE(p);
    vst3::BlockProcessor block(p.audio(), 256, 44100);
    // Offsets outside the block are clamped into it; velocity 0 releases.
    vst3::Event early = vst3::EventList::noteOn(-5, 60, 0.8f);
    vst3::Event late = vst3::EventList::noteOn(500, 64, 0.8f);
    vst3::Event release = vst3::EventList::noteOn(10, 60, 0.0f);
    vst3::Event wild = vst3::EventList::noteOn(0, 200, 2.0f);
    for (vst3::Event* e : {&early, &late, &release, &wild})
        block.events().addEvent(*e);
    block.changes().add(9, 0, 0.7);
    block.changes().add(0x12345678, 0, 0.5); // unknown ids are ignored
    block.fillOutputs(std::nanf(""));
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(block.process(256), vst3::kResultOk);
        EXPECT_TRUE(allFinite(std::span<const float>(block.left(), 256)));
        EXPECT_TRUE(allFinite(std::span<const float>(block.right(), 256)));
    }
    EXPECT_NEAR(p->getCore().getParameter(9), 0.7f, 1e-6);
    // Without a process context the block still runs.
    EXPECT_EQ(block.process(256, false), vst3::kResultOk);
    EXPECT_EQ(block.process(0), vst3::kResultOk);
}

TEST_F(ProcessorTest, OnlyTheLastPointOfAQueueCounts)
{
    ProcessorHandle p(host.get());
    p.activate(64);
    ORVIK_REQUIRE_ENGINE(p);
    vst3::BlockProcessor block(p.audio(), 64, 44100);
    block.changes().add(kBypass, 0, 0.9);
    block.changes().add(kBypass, 32, 0.2);
    block.process(64);
    EXPECT_NEAR(p.controller()->getParamNormalized(kBypass), 0.2, 1e-6);
    // Not bypassed: the next block is rendered normally, not silenced.
    block.fillOutputs(0.5f);
    block.process(64);
    EXPECT_EQ(block.silenceFlags(), 0u);
}

// Renders the same played note in two fresh instances, one of them bypassed at
// block `at`; the blocks before match, so the fade's gain is their ratio.
TEST_F(ProcessorTest, BypassFadesOutOverOneBlockThenIsSilentAndFadesBackIn)
{
    constexpr int n = 64;
    ProcessorHandle plain(host.get());
    ProcessorHandle bypassed(host.get());
    plain.activate(n);
    bypassed.activate(n);
    ORVIK_REQUIRE_ENGINE(bypassed);
    vst3::BlockProcessor a(plain.audio(), n, 44100);
    vst3::BlockProcessor b(bypassed.audio(), n, 44100);
    for (vst3::BlockProcessor* block : {&a, &b}) {
        vst3::Event on = vst3::EventList::noteOn(0, 69, 1.0f);
        block->events().addEvent(on);
    }
    for (int i = 0; i < 40; ++i) {
        a.process(n);
        b.process(n);
    }
    b.changes().add(kBypass, 10, 1.0);
    a.process(n);
    b.process(n);
    EXPECT_EQ(b.silenceFlags(), 0u);
    const bool sounding = peak(std::span<const float>(a.left(), n)) > 1e-4f;
    for (int i = 0; sounding && i < n; ++i) {
        if (std::fabs(a.left()[i]) > 1e-3f) {
            EXPECT_NEAR(b.left()[i] / a.left()[i], float(n - i) / n, 1e-3) << "sample " << i;
        }
    }
    // Bypassed: zeros on both channels, marked silent, engine not rendered.
    b.fillOutputs(0.5f);
    b.process(n);
    EXPECT_EQ(peak(std::span<const float>(b.left(), n)), 0.0f);
    EXPECT_EQ(peak(std::span<const float>(b.right(), n)), 0.0f);
    EXPECT_EQ(b.silenceFlags(), 3u);
    // Leaving bypass rises from 0 over one block.
    b.changes().add(kBypass, 0, 0.0);
    b.fillOutputs(0.5f);
    b.process(n);
    EXPECT_EQ(b.left()[0], 0.0f);
    EXPECT_EQ(b.right()[0], 0.0f);
    EXPECT_EQ(b.silenceFlags(), 0u);
    EXPECT_TRUE(allFinite(std::span<const float>(b.left(), n)));
    EXPECT_NE(b.left()[n / 2], 0.5f) << "the fade-in block was not written";
}

TEST_F(ProcessorTest, ReloadedPresetSilencesItsBlockAndAsksTheHostToReReadValues)
{
    ProcessorHandle p(host.get());
    p.activate(128);
    ORVIK_REQUIRE_ENGINE(p);
    vst3::BlockProcessor block(p.audio(), 128, 44100);
    vst3::Event on = vst3::EventList::noteOn(0, 60, 1.0f);
    block.events().addEvent(on);
    block.process(128);
    p->getCore().postFromUI(PluginBase::FromUI{PluginBase::FromUI::ReloadPreset, 0, 0.0});
    block.fillOutputs(0.5f);
    block.process(128);
    EXPECT_EQ(peak(std::span<const float>(block.left(), 128)), 0.0f);
    EXPECT_EQ(peak(std::span<const float>(block.right(), 128)), 0.0f);
    // Reported from the controller's next call, never from the processing thread.
    EXPECT_FALSE(host->restartFlags() & vst3::kParamValuesChanged);
    p.controller()->getParamNormalized(9);
    EXPECT_TRUE(host->restartFlags() & vst3::kParamValuesChanged);
}

// A reactivation at another rate or block size replaces the engine, which then plays
// in tune at the new rate.
TEST_F(ProcessorTest, ReactivationAtNewSettingsPlaysInTuneAtTheNewRate)
{
    ProcessorHandle p(host.get());
    p.activate(128, 44100.0);
    ORVIK_REQUIRE_ENGINE(p);
    struct Case {
        vst3::int32 block;
        double rate;
    };
    for (const Case c : {Case{128, 96000.0}, Case{512, 96000.0}, Case{512, 44100.0}}) {
        p.audio()->setProcessing(0);
        p.component()->setActive(0);
        p.activate(c.block, c.rate);
        vst3::BlockProcessor block(p.audio(), c.block, c.rate);
        vst3::Event on = vst3::EventList::noteOn(0, 69, 0.9f);
        block.events().addEvent(on);
        std::vector<float> out;
        while (out.size() < static_cast<std::size_t>(c.rate * 0.3)) {
            block.process(c.block);
            out.insert(out.end(), block.left(), block.left() + c.block);
        }
        const auto held = std::span<const float>(out).subspan(static_cast<std::size_t>(c.rate * 0.1));
        const double hz = estimatePitchHz(held, c.rate, 50.0, 2000.0);
        EXPECT_NEAR(centsBetween(hz, 440.0), 0.0, 15.0) << c.block << " samples at " << c.rate << " Hz";
    }
}

// Activation may come from a process thread: the core's deferred work (here the
// MIDI-learn file write) waits for the controller's next call.
TEST_F(ProcessorTest, ActivationLeavesDeferredWorkToTheControllerCalls)
{
    ProcessorHandle p(host.get());
    p.activate(64);
    ORVIK_REQUIRE_ENGINE(p);
    PluginBase& core = p->getCore();
    MidiLearnTable* table = core.getMidiLearnTable();
    const std::filesystem::path file = table->getPath();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    vst3::BlockProcessor block(p.audio(), 64, 44100);
    std::thread([&] {
        block.process(64); // this thread processes audio
        table->startLearn();
        table->setLearnTarget(300);
        core.onMidiController(20, 64);
        p.audio()->setProcessing(0);
        p.component()->setActive(0);
        p.component()->setActive(1);
        p.audio()->setProcessing(1);
    }).join();
    EXPECT_EQ(table->getAssignment(20), 300);
    EXPECT_FALSE(std::filesystem::exists(file)) << "written during activation";
    p.controller()->getParamNormalized(9);
    EXPECT_TRUE(std::filesystem::exists(file));
}

// The engine keeps time by the samples it renders: the same notes give the same
// sound, bit for bit, however long the host takes between blocks (the second note
// comes 0.2 s of audio after the first, but 1.6 s of wall time in the slow run).
TEST_F(ProcessorTest, RenderingIsRepeatableWhateverTheWallClock)
{
    const auto render = [&](bool slow) {
        ProcessorHandle p(host.get());
        p.activate(256);
        vst3::BlockProcessor block(p.audio(), 256, 44100);
        std::vector<float> out;
        for (int i = 0; i < 64; ++i) {
            if (i == 0 || i == 34) {
                vst3::Event on = vst3::EventList::noteOn(17, static_cast<vst3::int16>(i == 0 ? 60 : 64), 0.8f);
                block.events().addEvent(on);
            }
            if (i == 20) {
                vst3::Event off = vst3::EventList::noteOff(3, 60);
                block.events().addEvent(off);
            }
            if (slow && i == 30)
                std::this_thread::sleep_for(std::chrono::milliseconds(1600));
            block.process(256);
            out.insert(out.end(), block.left(), block.left() + 256);
            out.insert(out.end(), block.right(), block.right() + 256);
        }
        return out;
    };
    const std::vector<float> fast = render(false);
    const std::vector<float> slow = render(true);
    ASSERT_GT(peak(fast), 1e-2f);
    ASSERT_EQ(fast.size(), slow.size());
    EXPECT_EQ(std::memcmp(fast.data(), slow.data(), fast.size() * sizeof(float)), 0);
}

} // namespace
} // namespace orvik::test
