/*
 * Drives a core that owns a live engine through what a host does to it: activation, blocks
 * rendered one after another, and edits or restores that arrive from other threads. The tests
 * activate the core first, then renderBlock takes the part of the audio callback. It drains the
 * queued messages, lets the engine fill the block and captures the display state, in that order.
 * Draining also makes the calling thread the processing thread, and that decides whether a later
 * change reaches the engine directly or waits in the queue.
 */
#include "core/PluginBase.h"
#include "core/RelaxedAccess.h"
#include "engine/APlugin.h"

#include "support/AudioMeasure.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace orvik {
namespace {

class PluginBaseEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = std::make_unique<PluginBase>();
        core->init();
        // Both are set before a test activates the core. 256 is a multiple of 16, so it is kept
        // unrounded and equals the frame count renderBlock asks for.
        core->setSampleRate(48000.0f);
        core->setBlockSize(256);
    }
    // One processed block as a host adapter runs it.
    void renderBlock(std::vector<float>& left, std::vector<float>& right) {
        // Drained ahead of the engine call so that notes and edits posted since the last block are
        // heard in this one.
        core->drainUIMessages();
        const std::size_t at = left.size();
        // Both vectors grow before their pointers are taken, because resize may move the storage.
        // Blocks are appended, so three calls on empty vectors leave 768 consecutive samples in
        // each.
        left.resize(at + 256);
        right.resize(at + 256);
        float* outputs[2] = {left.data() + at, right.data() + at};
        core->getEngine()->processBlock(outputs, 256);
        core->captureEngineDisplayState(false);
    }

    // Declared before core, so it is still in place while the core is destroyed.
    test::ScopedKnownFolders folders;
    std::unique_ptr<PluginBase> core;
};

TEST_F(PluginBaseEngineTest, ActivationCreatesOneEngineAndDeactivationDeletesIt) {
    ASSERT_TRUE(core->setActive(true));
    APlugin* engine = core->getEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->isPrepared());
    // Activating twice succeeds and keeps the same engine, so the pointer taken above stays valid.
    EXPECT_TRUE(core->setActive(true));
    EXPECT_EQ(core->getEngine(), engine);
    EXPECT_TRUE(core->setActive(false));
    EXPECT_EQ(core->getEngine(), nullptr);
}

TEST_F(PluginBaseEngineTest, EditorNoteSoundsAndSilenceStaysSilent) {
    ASSERT_TRUE(core->setActive(true));
    std::vector<float> left, right;
    for (int b = 0; b < 8; ++b)
        renderBlock(left, right);
    // An exact compare with zero: the slightest noise in these 2048 samples fails it.
    EXPECT_EQ(test::peak(left), 0.0f);

    core->postFromUI({PluginBase::FromUI::NoteEvent, 69, 100.0});
    // Without clearing, the silent blocks would pull the RMS down.
    left.clear();
    right.clear();
    // 40 blocks are 10240 samples, about 0.21 s at 48 kHz, which gives the note time to build up.
    for (int b = 0; b < 40; ++b)
        renderBlock(left, right);
    EXPECT_TRUE(test::allFinite(left));
    EXPECT_TRUE(test::allFinite(right));
    EXPECT_GT(test::rms(left), 1e-3);
    EXPECT_GT(core->getDisplayBlock()->levelLeft, 0.0f);
    // Passing true zeroes the level even though the last block was loud.
    core->captureEngineDisplayState(true);
    EXPECT_EQ(core->getDisplayBlock()->levelLeft, 0.0f);
}

TEST_F(PluginBaseEngineTest, ChangesFromOtherThreadsTravelThroughTheQueue) {
    ASSERT_TRUE(core->setActive(true));
    std::vector<float> left, right;
    renderBlock(left, right); // this thread is now the processing thread

    // The edit comes from a thread that did not render, so the new value is readable at once while
    // the engine's copy of the change waits as a message.
    std::thread editThread([&] { core->setParameter(9, 0.25f, false, false); });
    editThread.join();
    EXPECT_FLOAT_EQ(core->getParameter(9), 0.25f);
    PluginBase::FromUI queued;
    // Taking the message by hand also empties the queue, so the last check can show that the
    // second edit added none.
    ASSERT_TRUE(core->getFromUIQueue().tryTake(queued));
    EXPECT_EQ(queued.kind, PluginBase::FromUI::SetParameter);
    EXPECT_EQ(queued.index, 9);
    EXPECT_FLOAT_EQ(static_cast<float>(queued.value), 0.25f);

    // On the processing thread itself the engine is told at once.
    core->setParameter(9, 0.5f, false, true);
    EXPECT_FALSE(core->getFromUIQueue().tryTake(queued));
}

TEST_F(PluginBaseEngineTest, PresetReloadReachesTheEngineAtTheNextBlock) {
    ASSERT_TRUE(core->setActive(true));
    // Writes the bank's record past setParameter and queues nothing, so the drain below counts
    // just the reload message.
    core->getBank()->parameterDescriptor(721)->setNormalized(0.5f);
    core->postFromUI({PluginBase::FromUI::ReloadPreset, 0, 0.0});
    EXPECT_EQ(core->drainUIMessages(), 1);
    EXPECT_FLOAT_EQ(core->getParameter(721), 0.5f);
}

TEST_F(PluginBaseEngineTest, HostStateRestoreOffTheProcessingThreadQueuesTheReload) {
    ASSERT_TRUE(core->setActive(true));
    std::vector<float> left, right;
    renderBlock(left, right);
    std::thread hostThread([&] {
        core->getBank()->parameterDescriptor(9)->setNormalized(0.125f);
        core->reloadCurrentPreset(false);
    });
    hostThread.join();
    EXPECT_FLOAT_EQ(core->getParameter(9), 0.125f);
    // The reload asked for on the host thread was left as one message instead of touching the
    // engine from there.
    EXPECT_EQ(core->drainUIMessages(), 1);
}

TEST_F(PluginBaseEngineTest, TuningIsHandedOverOnTheProcessingThread) {
    ASSERT_TRUE(core->setActive(true));
    MicrotuningState* tuning = core->getMicrotuning();
    tuning->setSteps({{0, 0, 0, 50.0}, {1, 2, 1, 0.0}});
    tuning->selectedFile = "quarter.scl";
    core->applyMicrotuning();
    std::vector<float> left, right;
    // The block between the two scales lets the engine run with the first table before it is
    // replaced.
    renderBlock(left, right);
    // A second scale while the engine lives: the first table must stay readable.
    tuning->setSteps({{1, 2, 1, 0.0}});
    core->applyMicrotuning();
    renderBlock(left, right);
    core->clearMicrotuning();
    renderBlock(left, right);
    EXPECT_TRUE(test::allFinite(left));
    EXPECT_TRUE(core->setActive(false));
}

// The editor reads the current values and the display block while the processing
// thread writes them, with no lock between. Each value must arrive whole: one of the
// values the edits set, never a mix (the thread sanitizer leg checks the accesses too).
TEST_F(PluginBaseEngineTest, EditorReadsValuesAndDisplayWhileBlocksRun) {
    ASSERT_TRUE(core->setActive(true));
    constexpr int kIndex = 9; // a continuous parameter: stored as given
    constexpr float kSet[2] = {0.25f, 0.75f};
    // Applied by the first block, before the editor thread starts. Otherwise that thread could
    // read the parameter's default of 0.5 and count it as odd.
    core->postFromUI({PluginBase::FromUI::SetParameter, kIndex, kSet[0]});
    core->postFromUI({PluginBase::FromUI::NoteEvent, 69, 100.0});
    std::vector<float> left, right;
    renderBlock(left, right);

    std::atomic<bool> done{false};
    // Plain ints are enough: the editor thread alone writes them, and they are read after the
    // join.
    int oddValues = 0;
    int oddLevels = 0;
    std::thread editor([&] {
        const float* values = core->getParameterValues();
        const DisplayBlock* display = core->getDisplayBlock();
        for (int tick = 0; !done.load(); ++tick) {
            core->postFromUI({PluginBase::FromUI::SetParameter, kIndex, kSet[tick % 2]});
            for (const float v : {loadRelaxed(values[kIndex]), core->getParameter(kIndex)})
                oddValues += v != kSet[0] && v != kSet[1];
            const float level = display->levelLeft.load(std::memory_order_relaxed);
            // Written as a negated range so that a NaN counts as odd too; comparing with < and >
            // would let it pass.
            oddLevels += !(level >= 0.0f && level <= 4.0f);
            int32_t routed[5];
            // The result is not checked; the call is there to read the routing while blocks write
            // the display.
            display->routing(routed);
            std::this_thread::yield();
        }
    });
    // 200 blocks are 51200 samples, just over a second at 48 kHz. No note end is ever posted, so
    // the level must still be above zero afterwards.
    for (int b = 0; b < 200; ++b) {
        left.clear();
        right.clear();
        renderBlock(left, right);
    }
    // Must come before the join, since the editor loop ends on this flag alone.
    done = true;
    editor.join();
    EXPECT_EQ(oddValues, 0);
    EXPECT_EQ(oddLevels, 0);
    EXPECT_GT(core->getDisplayBlock()->levelLeft.load(), 0.0f);
    EXPECT_TRUE(test::allFinite(left));
}

} // namespace
} // namespace orvik
