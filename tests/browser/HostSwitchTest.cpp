#include "BrowserTestSupport.h"

#include "core/MidiLearnTable.h"

#include <mutex>
#include <thread>

namespace orvik::test {
namespace {

// A user folder of six presets, the third loaded from the browser; the window is open.
class HostSwitchTest : public BrowserFixture {
protected:
    void SetUp() override {
        for (int32_t i = 0; i < 6; ++i)
            writeUserPreset("Set", "S" + std::to_string(i), 0.2f + 0.1f * static_cast<float>(i));
        rescan();
        openBrowser();
        tree()->addExpandedKey(":w:");
        tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
        selectFolder(":w:Set");
        clickPreset(2);
        ASSERT_EQ(model()->loadedIndex, 2);
    }
    // Runs f on a thread the core knows as its processing thread.
    void onProcessingThread(const std::function<void()>& f) {
        std::thread audio([&] {
            core->markProcessingThread();
            f();
        });
        audio.join();
    }
};

// Every way a host or a controller switches presets while the window is open reaches
// the browser on the editor's thread at its next tick, never on the calling thread.
TEST_F(HostSwitchTest, SwitchesWhileTheWindowIsOpenArriveOnTheEditorsThread) {
    const std::thread::id editorThread = std::this_thread::get_id();
    std::mutex seenLock;
    std::vector<std::thread::id> seen;
    EventRecorder watch(bus(), {SwitchPresetEvent::kId, OnPresetLoadedEvent::kId}, [&](IEvent*) {
        std::lock_guard<std::mutex> guard(seenLock);
        seen.push_back(std::this_thread::get_id());
    });
    core->getMidiLearnTable()->setAssignment(20, MidiLearnTable::kNextPreset);
    struct Case {
        const char* what;
        std::function<void()> request;
        int32_t to;
    };
    const Case cases[] = {
        {"the preset parameters' next", [&] { core->requestPresetSwitch(SwitchPresetEvent::Next, -1, true, true); }, 3},
        {"a MIDI controller's next", [&] { core->onMidiController(20, 127); }, 4},
        {"a program change", [&] { core->requestPresetSwitch(SwitchPresetEvent::SelectIndex, 1, false, true); }, 1},
        {"the preset parameters' previous",
         [&] { core->requestPresetSwitch(SwitchPresetEvent::Previous, -1, true, true); }, 0},
        {"a program beyond the bank", [&] { core->requestPresetSwitch(SwitchPresetEvent::SelectIndex, 128, false, true); }, 0},
        {"a negative program", [&] { core->requestPresetSwitch(SwitchPresetEvent::SelectIndex, -12, false, true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onProcessingThread(c.request);
        EXPECT_TRUE(seen.empty()) << "nothing ran on the processing thread";
        idle();
        EXPECT_EQ(model()->loadedIndex, c.to);
        EXPECT_EQ(model()->loadedPreset.name, "S" + std::to_string(c.to));
        EXPECT_NEAR(engineMark(), 0.2f + 0.1f * static_cast<float>(c.to), 1e-6f);
        EXPECT_TRUE(browser()->presetRows[static_cast<std::size_t>(c.to)].loaded) << "the list marks it";
        for (const std::thread::id& id : seen)
            EXPECT_EQ(id, editorThread);
        seen.clear();
    }
}

// The common bar's previous and next buttons step through the list like the keys.
TEST_F(HostSwitchTest, TheBarsRockerStepsThroughTheList) {
    idle();
    bar()->setPendingPresetAction(CmnGUI::kNext);
    idle();
    EXPECT_EQ(model()->loadedIndex, 3);
    idle(); // the bar shows the new name at its next run
    EXPECT_EQ(barName(), "S3");
}

// Without a window the model carries a switch out, away from the processing thread.
TEST_F(HostSwitchTest, WithoutAWindowTheModelSwitchesOffTheProcessingThread) {
    panels->postToCore(FromUIMessage{FromUIMessage::EditorAttached, 0, 0.0});
    applyToCore();
    ASSERT_FALSE(core->isEditorAttached());
    onProcessingThread([&] { core->requestPresetSwitch(SwitchPresetEvent::Next, -1, true, true); });
    EXPECT_EQ(model()->loadedIndex, 2) << "left for a thread that may read files";
    core->runDeferredWork();
    EXPECT_EQ(model()->loadedIndex, 3);
}

} // namespace
} // namespace orvik::test
