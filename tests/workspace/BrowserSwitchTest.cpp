/*
 * Checks how switch requests for next, previous or a chosen position move through the browsed list
 * and which presets get announced. The fixture tests post a SwitchPresetEvent on the bus and
 * compare the model's loadedIndex and loadedPreset with what the recorder heard. The last test
 * uses a whole PluginBase instead and posts from a second thread, where the request has to wait
 * for runDeferredWork().
 */
#include "BrowserFixture.h"

#include "core/PluginBase.h"
#include "core/events/PresetEvents.h"
#include "presets/Preset.h"
#include "workspace/SqliteConnection.h"

#include <fstream>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kPrevious = SwitchPresetEvent::Previous;
constexpr int32_t kNext = SwitchPresetEvent::Next;
constexpr int32_t kSelect = SwitchPresetEvent::SelectIndex;

void writeSwitchPreset(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
}

class BrowserSwitch : public BrowserFixture {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C"})
            writeSwitchPreset(library() / (std::string(name) + ".opf2"));
        openWorkspace();
    }
    // The event lives on the stack and the tests look at the results as soon as this returns, so
    // the switch has to be finished within post().
    void post(int32_t mode, int32_t index, bool history = false, bool editorAttached = false) {
        SwitchPresetEvent event(mode, index, true, history, editorAttached);
        bus.post(&event);
    }
};

// Every switch is checked against the browsed list: no wrap-around, nothing for an
// empty list, a position outside the list or a position the list no longer has.
TEST_F(BrowserSwitch, SwitchingStaysInsideTheList) {
    // One row of the table: the list length and position before the request, the request itself,
    // and the position after it. Next and previous pass -1 as index because they start from
    // loadedIndex, where -1 means nothing is loaded.
    struct Case {
        const char* what;
        std::size_t listSize;
        int32_t loadedIndex;
        int32_t mode;
        int32_t index;
        int32_t expected; // new position, or -99 for no switch
    };
    // The current position is checked as well as the target. With two entries and position 2,
    // previous would land on 1, which exists, yet it is refused because 2 itself is no longer in
    // the list.
    const Case cases[] = {
        {"next from nothing loaded starts at the first", 3, -1, kNext, -1, 0},
        {"next steps on", 3, 0, kNext, -1, 1},
        {"next on the last stops", 3, 2, kNext, -1, -99},
        {"previous steps back", 3, 2, kPrevious, -1, 1},
        {"previous on the first stops", 3, 0, kPrevious, -1, -99},
        {"previous with nothing loaded stops", 3, -1, kPrevious, -1, -99},
        {"select a position", 3, -1, kSelect, 2, 2},
        {"select -1", 3, 1, kSelect, -1, -99},
        {"select the list length", 3, 1, kSelect, 3, -99},
        {"empty list: next", 0, -1, kNext, -1, -99},
        {"empty list: select 0", 0, -1, kSelect, 0, -99},
        {"stale position: next", 2, 2, kNext, -1, -99},
        {"stale position: previous", 2, 2, kPrevious, -1, -99},
        {"stale position far beyond: previous", 2, 50, kPrevious, -1, -99},
        {"position below -1: next", 3, -5, kNext, -1, -99},
        {"unknown mode", 3, 0, 1, 1, -99},
    };
    // Looked up once; each case takes the first listSize entries, so expected positions can be
    // compared against this full list.
    const std::vector<TableItem> all = listOf({"A", "B", "C"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.seen.clear();
        model->browseList.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.listSize));
        model->loadedIndex = c.loadedIndex;
        // A default item has id -1, which is how a refused switch is recognised below.
        model->loadedPreset = TableItem{};
        post(c.mode, c.index, true);
        // A refused switch must leave the position as it was, even a stale one such as 50 or -5;
        // it is not corrected.
        if (c.expected == -99) {
            EXPECT_TRUE(recorder.seen.empty());
            EXPECT_EQ(model->loadedIndex, c.loadedIndex);
            EXPECT_EQ(model->loadedPreset.id, -1);
            continue;
        }
        EXPECT_EQ(model->loadedIndex, c.expected);
        EXPECT_EQ(model->loadedPreset.id, all[static_cast<std::size_t>(c.expected)].id);
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(recorder.seen[0].name, all[static_cast<std::size_t>(c.expected)].name);
        EXPECT_EQ(recorder.seen[0].databaseId, all[static_cast<std::size_t>(c.expected)].id);
        EXPECT_EQ(recorder.seen[0].listIndex, c.expected);
        EXPECT_EQ(recorder.seen[0].listCount, static_cast<int32_t>(c.listSize));
        // The flag posted with the request has to arrive unchanged in the announcement.
        EXPECT_TRUE(recorder.seen[0].historyFlag);
    }
}

// While an editor is attached the browser panel resolves switches, not the model.
TEST_F(BrowserSwitch, AnAttachedEditorTakesTheSwitch) {
    model->browseList = listOf({"A", "B", "C"});
    // Both requests would succeed on this list without an editor, so the silence comes from the
    // editorAttached flag alone.
    post(kNext, -1, false, true);
    post(kSelect, 1, false, true);
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(model->loadedIndex, -1);
}

// An entry whose file is gone is passed over: the position moves on (so the next
// step leaves it) but nothing is announced and the sound stays.
TEST_F(BrowserSwitch, AnUnreadableEntryIsPassedOver) {
    model->browseList = listOf({"A", "B", "C"});
    // The file goes after the list was built, so B still has an entry with a valid id but nothing
    // to read.
    fs::remove(library() / "B.opf2");
    post(kSelect, 0);
    post(kNext, -1);
    EXPECT_EQ(model->loadedIndex, 1);
    EXPECT_TRUE(model->lastLoadFailed);
    post(kNext, -1);
    // Three requests give two announcements. C follows at position 2 because the second step
    // counted from B's position 1, not from A.
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].name, "A");
    EXPECT_EQ(recorder.seen[1].name, "C");
    EXPECT_EQ(recorder.seen[1].listIndex, 2);
}

// A program change the host sends on the processing thread is only noted there; the
// preset is read and loaded on the next non-audio call, and becomes the sound.
TEST(BrowserSwitchCore, ProcessingThreadSwitchIsCarriedOutOffIt) {
    ScopedKnownFolders folders;
    const fs::path library = folders.appData() / "Tolvar" / "Banks";
    writeSwitchPreset(library / "One.opf2");
    writeSwitchPreset(library / "Two.opf2");
    PluginBase core;
    core.init();
    PresetManagerModel* model = core.getPresetManagerModel();
    ASSERT_NE(model, nullptr);
    LoadedRecorder recorder;
    core.getEventBus()->subscribe(OnPresetLoadedEvent::kId, &recorder);

    // The list is filled by hand, because the switch below asks for position 1 of it.
    for (const auto& [id, name] : presetsOf(core.getMetadataStorage()->getDatabasePath())) {
        TableItem item;
        item.id = id;
        item.name = name;
        model->browseList.push_back(item);
    }
    ASSERT_EQ(model->browseList.size(), 2u);

    std::thread::id audio;
    std::thread processing([&] {
        core.drainUIMessages(); // this thread now processes audio
        audio = std::this_thread::get_id();
        // This event is gone when the thread ends, while the switch happens later, so what the
        // request needs must be kept apart from it.
        SwitchPresetEvent change(SwitchPresetEvent::SelectIndex, 1, false, false, false);
        core.getEventBus()->post(&change);
    });
    // After the join the recorder, the model and audio can be read here without racing the other
    // thread.
    processing.join();
    EXPECT_TRUE(recorder.seen.empty()) << "nothing is read on the processing thread";
    EXPECT_EQ(model->loadedIndex, -1);

    // Runs on the test's own thread, which is why the recorded thread id must differ from audio.
    core.runDeferredWork();
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].name, "Two");
    EXPECT_EQ(recorder.seen[0].listIndex, 1);
    EXPECT_NE(recorder.seen[0].thread, audio);
    EXPECT_EQ(model->loadedIndex, 1);
    EXPECT_STREQ(core.getBank()->currentPresetName(), "Two") << "the loaded preset became the sound";

    core.runDeferredWork();
    EXPECT_EQ(recorder.seen.size(), 1u) << "the request is carried out once";
    // The recorder is destroyed before core, so the bus must let go of it first.
    core.getEventBus()->unsubscribeAll(&recorder);
}

} // namespace
} // namespace orvik::test
