/*
 * Follows controller values from onMidiController to their effects. The learn table either
 * captures the controller for a pending target or looks up its assignment, and the result leaves
 * as a FromUI message with a parameter value, a ToUI message for the editor, or a preset switch
 * event on the bus. Assignments are kept in a table file under the app data folder, which some
 * tests write by hand to check loading. Once a thread has drained messages it counts as the
 * processing thread, and file writes and preset switches requested there wait for runDeferredWork.
 */
#include "core/MidiLearnTable.h"
#include "core/PluginBase.h"
#include "core/events/PresetEvents.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <climits>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace orvik {
namespace {

// Keeps the mode and index of preset switch events in arrival order and ignores other events
// through the failed cast. Tests compare the whole list, so a repeated or swapped switch shows up.
class SwitchRecorder : public IEventProcessor {
public:
    int process(IEvent* event) override {
        if (auto* s = dynamic_cast<SwitchPresetEvent*>(event))
            seen.push_back({s->mode, s->index});
        return event->getType();
    }
    std::vector<std::pair<int, int>> seen;
};

class MidiLearnTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = std::make_unique<PluginBase>();
        core->init();
        table = core->getMidiLearnTable();
        core->getEventBus()->subscribe(23, &recorder);
    }
    // The bus was given the address of recorder, which is declared after core and so destroyed
    // before it. Unsubscribing here keeps the bus from holding a dead pointer.
    void TearDown() override { core->getEventBus()->unsubscribeAll(&recorder); }
    // Empties the queue without applying anything, so a test can inspect messages that
    // drainUIMessages would consume. Some tests also call it to throw away earlier messages.
    std::vector<PluginBase::FromUI> takeFromUI() {
        std::vector<PluginBase::FromUI> out;
        PluginBase::FromUI m;
        while (core->getFromUIQueue().tryTake(m))
            out.push_back(m);
        return out;
    }
    std::vector<PluginBase::ToUI> takeToUI() {
        std::vector<PluginBase::ToUI> out;
        PluginBase::ToUI m;
        while (core->getToUIQueue().tryTake(m))
            out.push_back(m);
        return out;
    }
    std::filesystem::path file() const { return folders.appData() / "Tolvar" / "midi_learn.tbl"; }

    test::ScopedKnownFolders folders;
    std::unique_ptr<PluginBase> core;
    MidiLearnTable* table = nullptr;
    SwitchRecorder recorder;
};

TEST_F(MidiLearnTest, CaptureAssignsSavesAndRoutes) {
    table->startLearn();
    table->setLearnTarget(300);
    // One controller value does two things here: it completes the capture and then travels through
    // the new assignment, which gives the single message for 300 with 127 / 127 = 1.0.
    core->onMidiController(20, 127);
    EXPECT_EQ(table->getAssignment(20), 300);
    EXPECT_FALSE(table->isLearning());
    EXPECT_EQ(table->getLearnTarget(), -1);
    // Nothing has been drained in this test, so this is not the processing thread and the file is
    // written at once.
    ASSERT_TRUE(std::filesystem::exists(file()));
    // 132 slots of four bytes each.
    EXPECT_EQ(std::filesystem::file_size(file()), 528u);
    const auto toUI = takeToUI();
    ASSERT_EQ(toUI.size(), 1u);
    EXPECT_EQ(toUI[0].kind, PluginBase::ToUI::MidiLearnChanged);
    const auto fromUI = takeFromUI();
    ASSERT_EQ(fromUI.size(), 1u);
    EXPECT_EQ(fromUI[0].index, 300);
    EXPECT_FLOAT_EQ(static_cast<float>(fromUI[0].value), 1.0f);

    // A capture with nothing pending unlearns the controller.
    table->startLearn();
    core->onMidiController(20, 64);
    EXPECT_EQ(table->getAssignment(20), -1);
}

TEST_F(MidiLearnTest, PresetStepTargetsLearnedFromContinuousControllers) {
    // A value between the ends, such as 64, marks a continuous controller, so the step target -11
    // is stored as -13, which picks a preset by the controller's value. 0 and 127 are what a
    // button sends, and they keep -11.
    const struct {
        int value;
        int32_t stored;
    } cases[] = {{64, -13}, {127, -11}, {0, -11}};
    for (const auto& c : cases) {
        table->startLearn();
        table->setLearnTarget(-11);
        core->onMidiController(30, c.value);
        EXPECT_EQ(table->getAssignment(30), c.stored) << c.value;
    }
}

TEST_F(MidiLearnTest, ControllersScaleListParametersAndDriveMacros) {
    table->setAssignment(40, 32);  // osc1_wave
    table->setAssignment(41, 279); // rev_mode
    table->setAssignment(15, 5);
    // Clears the queue so that the four messages below are the ones counted.
    takeFromUI();
    core->onMidiController(40, 127);
    core->onMidiController(41, 127);
    // Controller 14 has no assignment and still yields a message, for index 714. Controller 15 has
    // one and goes to index 5.
    core->onMidiController(14, 127);
    core->onMidiController(15, 127);
    const auto m = takeFromUI();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_NEAR(m[0].value, 0.049, 1e-6);
    EXPECT_NEAR(m[1].value, 0.002, 1e-6);
    EXPECT_EQ(m[2].index, 714);
    EXPECT_NEAR(m[2].value, 1.0, 1e-6);
    EXPECT_EQ(m[3].index, 5);

    // Applied on the processing thread they select the expected items.
    for (const auto& msg : m) {
        bool rebuild = false;
        core->applyUIMessage(msg, rebuild);
    }
    EXPECT_EQ(core->getBank()->parameterDescriptor(32)->item, 48);
    EXPECT_EQ(core->getBank()->parameterDescriptor(279)->item, 1);
}

// Every list parameter whose items a controller's travel is scaled to: the full
// travel reaches item (1000 x factor) - 1, half travel half as far, and any other
// parameter follows the controller unscaled.
TEST_F(MidiLearnTest, ControllerTravelIsScaledOntoListParameters) {
    // The factor is the item count divided by 1000: 0.049 stands for 49 items, 0 to 48. The last
    // group has factor 1 and lists parameters that must come through unscaled.
    const struct {
        std::vector<int> indexes;
        float factor;
    } groups[] = {
        {{25, 44, 63, 82}, 0.004f},
        {{32, 51, 70, 89}, 0.049f},
        {{36, 37, 55, 56, 74, 75, 93, 94}, 0.009f},
        {{101, 102, 105, 106}, 0.005f},
        {{178, 194, 210, 226, 269, 270, 282, 523, 627}, 0.021f},
        {{241}, 0.011f},
        {{250}, 0.009f},
        {{279}, 0.002f},
        {{9, 177, 300, 720}, 1.0f},
    };
    for (const auto& g : groups) {
        for (int index : g.indexes) {
            table->setAssignment(70, index);
            takeFromUI();
            core->onMidiController(70, 127);
            core->onMidiController(70, 64);
            const auto m = takeFromUI();
            ASSERT_EQ(m.size(), 2u) << index;
            EXPECT_EQ(m[0].index, index);
            EXPECT_FLOAT_EQ(static_cast<float>(m[0].value), g.factor) << index;
            // For factor 0.049 the middle value is 64 / 127 x 0.049, about 0.0247, which decodes
            // to item 24.
            EXPECT_FLOAT_EQ(static_cast<float>(m[1].value), 64.0f / 127.0f * g.factor) << index;
            if (g.factor < 1.0f) {
                // As the list decodes it: int(v x 999.99).
                EXPECT_EQ(static_cast<int>(static_cast<float>(m[0].value) * 999.99f),
                          static_cast<int>(std::lround(1000.0f * g.factor)) - 1)
                    << index;
            }
        }
    }
    // A synced LFO time at full travel is the shortest division.
    table->setAssignment(70, 178);
    takeFromUI();
    core->onMidiController(70, 127);
    bool rebuild = false;
    // at(0) throws if no message was queued, so a missing message fails the test instead of
    // reading past an empty vector.
    core->applyUIMessage(takeFromUI().at(0), rebuild);
    // 0.021 x 999.99 is 20.99979, which is cut to 20.
    EXPECT_EQ(core->getBank()->parameterDescriptor(178)->item, 20);
}

TEST_F(MidiLearnTest, PresetSwitchingWithAndWithoutEditor) {
    table->setAssignment(50, -13);
    table->setAssignment(51, -11);
    table->setAssignment(52, -12);
    core->onMidiController(50, 37);
    // The value 0 on a step target, as from a released button, must not switch; the next call with
    // 1 does.
    core->onMidiController(51, 0);
    core->onMidiController(51, 1);
    core->onMidiController(52, 90);
    // Three switches from four calls. Target -13 gives mode 3 with the controller value as index,
    // while -11 and -12 give modes 2 and 0 with index -1.
    const std::vector<std::pair<int, int>> expected = {{3, 37}, {2, -1}, {0, -1}};
    EXPECT_EQ(recorder.seen, expected);
    EXPECT_TRUE(takeFromUI().empty());

    // The attachment takes effect when the message is drained, not when it is posted.
    core->postFromUI({PluginBase::FromUI::EditorAttached, 0, 1.0});
    core->drainUIMessages();
    recorder.seen.clear();
    core->onMidiController(50, 37);
    core->onMidiController(51, 1);
    // With an editor attached the switch is handed to it as a message and the bus stays quiet. The
    // message carries the preset number 37 for -13, but the target code itself for -11.
    EXPECT_TRUE(recorder.seen.empty());
    const auto toUI = takeToUI();
    ASSERT_EQ(toUI.size(), 2u);
    EXPECT_EQ(toUI[0].kind, PluginBase::ToUI::MidiPresetSwitch);
    EXPECT_EQ(toUI[0].index, 37);
    EXPECT_EQ(toUI[1].index, -11);
}

TEST_F(MidiLearnTest, DefaultsAndReset) {
    // Slot 129 lies above the 0 to 127 controller range but within the 132 slots, so its default
    // applies. Slot 200 does not exist: the entry stays in the default map and reads as
    // unassigned.
    table->setDefaultAssignments({{1, 721}, {129, 720}, {7, 9}, {200, 5}});
    EXPECT_EQ(table->getAssignment(1), 721);
    EXPECT_EQ(table->getAssignment(129), 720);
    EXPECT_EQ(table->getDefaultAssignments().count(200), 1u);
    EXPECT_EQ(table->getAssignment(200), -1);
    table->setAssignment(1, 300);
    table->setAssignment(60, 12);
    table->startLearn();
    // Resetting also ends a running learn and saves. Slot 1 returns to its default, and slot 60,
    // which has none, becomes unassigned.
    table->resetAll();
    EXPECT_FALSE(table->isLearning());
    EXPECT_EQ(table->getAssignment(1), 721);
    EXPECT_EQ(table->getAssignment(60), -1);
    EXPECT_EQ(std::filesystem::file_size(file()), 528u);

    // A locked table ignores a new target unless the second argument is true.
    table->setLocked(true);
    table->setLearnTarget(10);
    EXPECT_EQ(table->getLearnTarget(), -1);
    table->setLearnTarget(10, true);
    EXPECT_EQ(table->getLearnTarget(), 10);

    table->setLearnCountdown(2);
    table->tickLearnCountdown();
    table->tickLearnCountdown();
    // One tick more than the countdown holds: it must stop at 0 and not go negative.
    table->tickLearnCountdown();
    EXPECT_EQ(table->getLearnCountdown(), 0);
}

TEST_F(MidiLearnTest, FileEntriesThatAreNoTargetsReadAsUnassigned) {
    std::filesystem::create_directories(file().parent_path());
    // Accepted are the parameter indexes 0 to 724 and the preset codes -11, -12 and -13. Their
    // direct neighbours 725, -14 and -2 are there to catch a limit that is off by one.
    const std::vector<int32_t> entries = {0, 724, 725, -1, -11, -12, -13, -14, -2, 99999, INT32_MIN, 300};
    std::vector<char> bytes(reinterpret_cast<const char*>(entries.data()),
                            reinterpret_cast<const char*>(entries.data()) + entries.size() * 4);
    bytes.push_back(5); // a trailing partial entry
    bytes.push_back(0);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // load runs.
    std::ofstream(file(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    MidiLearnTable other;
    ASSERT_TRUE(other.load());
    // The extra last element is slot 12, where the two stray bytes begin: they must not turn into
    // a 5.
    const std::vector<int32_t> expected = {0, 724, -1, -1, -11, -12, -13, -1, -1, -1, -1, 300, -1};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(other.getAssignment(static_cast<int>(i)), expected[i]) << i;
}

TEST_F(MidiLearnTest, SaveReplacesTheFileWhole) {
    table->setAssignment(3, 42);
    table->save();
    table->setAssignment(3, 43);
    table->save();
    int files = 0;
    // Matches part of the name, so a temporary or backup copy left beside the table would raise
    // the count to 2.
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path()))
        files += entry.path().filename().string().find("midi_learn") != std::string::npos ? 1 : 0;
    EXPECT_EQ(files, 1);
    MidiLearnTable other;
    ASSERT_TRUE(other.load());
    EXPECT_EQ(other.getAssignment(3), 43);
}

// On the processing thread neither the file is written nor a preset loaded: both
// wait for the next non-audio call.
TEST_F(MidiLearnTest, ProcessingThreadLeavesFileAndPresetWorkForLater) {
    core->drainUIMessages(); // this thread is now the processing thread
    table->startLearn();
    table->setLearnTarget(-13);
    // Captures -13 and asks for preset 37 in the same call. The table changes at once, while the
    // save and the switch are held back.
    core->onMidiController(50, 37);
    EXPECT_EQ(table->getAssignment(50), -13);
    EXPECT_FALSE(table->isLearning());
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_TRUE(recorder.seen.empty());
    core->onMidiController(50, 12); // the later switch replaces the earlier one

    // Joined before the checks, so the file and the recorder are read after the deferred work has
    // finished.
    std::thread idle([&] { core->runDeferredWork(); });
    idle.join();
    EXPECT_EQ(std::filesystem::file_size(file()), 528u);
    const std::vector<std::pair<int, int>> expected = {{3, 12}};
    EXPECT_EQ(recorder.seen, expected);
    // Nothing is left over for the next call.
    core->runDeferredWork();
    EXPECT_EQ(recorder.seen.size(), 1u);

    // A step switch is held back in the same way and reaches the bus as mode 2 with index -1.
    table->setAssignment(51, -11);
    core->onMidiController(51, 127);
    core->runDeferredWork();
    EXPECT_EQ(recorder.seen.back(), std::make_pair(2, -1));
}

TEST_F(MidiLearnTest, LongerFilesGiveOnlyTheirFirstEntries) {
    std::filesystem::create_directories(file().parent_path());
    // Eight entries more than the 132 slots, 560 bytes in all. Loading still succeeds, and slot
    // 132 must read as unassigned instead of reaching past the table.
    std::vector<int32_t> entries(140, 7);
    std::ofstream(file(), std::ios::binary)
        .write(reinterpret_cast<const char*>(entries.data()), static_cast<std::streamsize>(entries.size() * 4));
    MidiLearnTable other;
    EXPECT_TRUE(other.load());
    EXPECT_EQ(other.getAssignment(131), 7);
    EXPECT_EQ(other.getAssignment(132), -1);
}

} // namespace
} // namespace orvik
