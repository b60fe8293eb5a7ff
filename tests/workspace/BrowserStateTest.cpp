/*
 * Saves the preset browser's state to JSON and loads it back, first on a model directly and then
 * through the chunk a host keeps. The fixture lays down preset files and opens a workspace; fill()
 * sets a known state, saved() turns it into JSON and restore() feeds text back. Between those last
 * two steps the tests replace the model, edit the JSON or change the database. Presets and folders
 * are saved by database id, so a state only has meaning in the workspace it came from, which the
 * last test checks with a second workspace.
 */
#include "BrowserFixture.h"

#include "core/PluginBase.h"
#include "core/events/PresetEvents.h"
#include "platform/kit/CkJsonObject.h"
#include "presets/PresetReference.h"
#include "workspace/SqliteConnection.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

void writePreset(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
}

// Builds a selection whose value and folder share one id, while the folder's dirId is id + 100, so
// 9 gives 109 and a mix-up of the two shows in the JSON. Count and depth are filled in although
// the saved state carries neither, which lets the tests see what becomes of such fields.
MetadataSelection selection(int32_t id, int32_t type, const std::string& text, int32_t count, bool factory) {
    MetadataSelection s;
    s.value.id = id;
    s.value.type = type;
    s.value.value = text;
    s.value.count = count;
    s.folder.metadataId = id;
    s.folder.dirId = id + 100;
    s.folder.type = type;
    s.folder.isFactory = factory;
    s.depth = 3;
    return s;
}

// The names of the browsed list each announcement carried.
class ListRecorder : public IEventProcessor {
public:
    int process(IEvent* event) override {
        if (auto* changed = dynamic_cast<PresetsToBrowseListChangedEvent*>(event)) {
            // The names are copied while the event is handled, so the record stays as announced
            // even if the list changes later.
            std::vector<std::string> names;
            for (const TableItem& item : *changed->param())
                names.push_back(item.name);
            seen.push_back(names);
        }
        return 0;
    }
    std::vector<std::vector<std::string>> seen;
};

class BrowserState : public BrowserFixture {
protected:
    void SetUp() override {
        // The files are in place before openWorkspace(), because the tests look up the ids of
        // these presets and folders right after it.
        for (const char* name : {"A", "B", "C", "D"})
            writePreset(library() / "Pads" / (std::string(name) + ".opf2"));
        writeOlderBank(library() / "Banks" / "Set.obf", {"First"});
        openWorkspace();
    }
    // The ordered JSON type keeps the members as they stand in the text; with the sorting one the
    // order of writing could not be checked.
    Json saved() {
        kit::CkJsonObject state;
        model->saveBrowserState(state);
        return Json::parse(state.Emit());
    }
    void restore(const std::string& text) {
        kit::CkJsonObject state;
        // A fatal assertion in a helper leaves only the helper: if the text does not load, the
        // model stays untouched and the calling test goes on to its own checks.
        ASSERT_TRUE(state.Load(text));
        model->loadBrowserState(state);
    }
    // A browse state with every member set.
    void fill() {
        model->filterText = "pad";
        model->favOnly = true;
        FolderRow row;
        ASSERT_TRUE(storage.getFolder(folderId("Pads"), row).isOk());
        model->selectedFolder = FolderItem::fromRow(row, false);
        // The tab has no member of its own in the saved state; it appears as "index" inside
        // sel_folder.
        model->currentTab = 2;
        model->fromHistory = true;
        model->showHistory = true;
        // C, A, B is deliberately not alphabetical, so a list that came back sorted would be
        // noticed. Position 1 is therefore A, the preset set as loaded below.
        model->browseList = listOf({"C", "A", "B"});
        model->loadedIndex = 1;
        model->loadedPreset = model->browseList[1];
        model->loadedPreset.dirId = folderId("Pads");
        model->metadataSelections[0] = selection(7, 1, "Ines", 4, false);
        model->metadataSelections[1] = selection(9, 0, "Warm", 2, true);
    }
};

// The state is written member by member in its fixed order, with the ids of the
// browsed presets.
TEST_F(BrowserState, WritesEveryMemberInOrder) {
    fill();
    const Json state = saved();
    std::vector<std::string> names;
    for (const auto& [key, value] : state.items())
        names.push_back(key);
    EXPECT_EQ(names, (std::vector<std::string>{"filter", "fav_only", "sel_folder", "from_history", "show_history",
                                               "sel_preset", "metadata", "presets"}));
    // Comparing the dumped text checks the order of the inner members along with their values.
    EXPECT_EQ(state["sel_folder"].dump(),
              Json({{"id", folderId("Pads")}, {"label", "Pads"}, {"index", 2}}).dump());
    EXPECT_EQ(state["sel_preset"].dump(), Json({{"index", 1},
                                                {"id", presetId("A")},
                                                {"type", 0},
                                                {"name", "A"},
                                                {"dir_id", folderId("Pads")}})
                                              .dump());
    // This is selection(9, 0, "Warm", 2, true): md_dir_id is 9 + 100 = 109, and neither the count
    // 2 nor the depth 3 is written.
    EXPECT_EQ(state["metadata"][1].dump(), Json({{"m_id", 9},
                                                 {"m_type", 0},
                                                 {"m_name", "Warm"},
                                                 {"md_id", 9},
                                                 {"md_dir_id", 109},
                                                 {"md_type", 0},
                                                 {"md_is_factory", true}})
                                               .dump());
    // Only ids are written for the list, in browsing order.
    EXPECT_EQ(state["presets"], Json({presetId("C"), presetId("A"), presetId("B")}));
}

TEST_F(BrowserState, KeepsAtMost128BrowsedIds) {
    TableItem item;
    for (int i = 0; i < 200; ++i) {
        item.id = 1000 + i;
        model->browseList.push_back(item);
    }
    const Json state = saved();
    ASSERT_EQ(state["presets"].size(), 128u);
    // The front of the list is kept: the ids run from 1000 to 1199, the last one saved is 1000 +
    // 127 = 1127, and 1128 onwards are dropped.
    EXPECT_EQ(state["presets"][127], 1127);
}

// Saved and restored into a fresh model of the same workspace, the state comes back.
TEST_F(BrowserState, RoundTripRestoresTheState) {
    fill();
    // The text has to be taken before the model that holds the state is replaced.
    const std::string text = saved().dump();
    model = std::make_unique<CountingModel>(&bus, bank.get(), &config, &storage, &chunk);
    // The assignment above destroyed the old model, so the chunk must be pointed at the new one
    // before anything goes through it.
    chunk.setPresetManagerModel(model.get());
    ListRecorder lists;
    bus.subscribe(PresetsToBrowseListChangedEvent::kId, &lists);
    restore(text);
    // The recorder is local to this test and the bus outlives it, so it has to be unsubscribed
    // before the test ends.
    bus.unsubscribeAll(&lists);
    ASSERT_EQ(lists.seen.size(), 1u) << "the restored list is announced to the host's program list";
    EXPECT_EQ(lists.seen[0], (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(model->filterText, "pad");
    EXPECT_TRUE(model->favOnly);
    EXPECT_EQ(model->selectedFolder.id, folderId("Pads"));
    EXPECT_EQ(model->selectedFolder.name, "Pads");
    EXPECT_EQ(model->currentTab, 2);
    EXPECT_TRUE(model->fromHistory);
    EXPECT_TRUE(model->showHistory);
    EXPECT_EQ(model->loadedIndex, 1);
    EXPECT_EQ(model->loadedPreset.id, presetId("A"));
    EXPECT_EQ(model->loadedPreset.name, "A");
    // The state held only ids for these entries; their names and folders had to be looked up in
    // the database again.
    ASSERT_EQ(model->browseList.size(), 3u);
    EXPECT_EQ(model->browseList[0].name, "C");
    EXPECT_EQ(model->browseList[1].name, "A");
    EXPECT_EQ(model->browseList[2].name, "B");
    EXPECT_EQ(model->browseList[0].dirId, folderId("Pads"));
    EXPECT_EQ(model->metadataSelections[0].value.value, "Ines");
    EXPECT_EQ(model->metadataSelections[0].value.type, 1);
    // The saved selection had a count of 4, but the state does not carry it, so the label shows
    // the 0 of the new model.
    EXPECT_EQ(model->metadataSelections[0].value.label, "Ines  (0)") << "the count is the model's own";
    EXPECT_FALSE(model->metadataSelections[0].folder.isFactory);
    EXPECT_EQ(model->metadataSelections[1].folder.dirId, 109);
    EXPECT_TRUE(model->metadataSelections[1].folder.isFactory);
}

// What changed in the database since is not restored; the rest still is.
TEST_F(BrowserState, ChangedDatabaseRowsAreNotRestored) {
    fill();
    model->browseList = listOf({"A", "B", "C", "D"});
    // D sits at position 3, the last of four. One deletion is enough to push that position past
    // the end of the restored list.
    model->loadedIndex = 3;
    model->loadedPreset = model->browseList[3];
    model->loadedPreset.dirId = folderId("Pads");
    // The id is read while the row still exists, as it is needed for the DELETE below.
    const int32_t deleted = presetId("B");
    Json state = saved();
    // A folder or preset is taken back only if the saved name still matches the row. Editing the
    // saved names has the same effect as renaming the rows.
    state["sel_folder"]["label"] = "Pads old name";
    state["sel_preset"]["name"] = "D before renaming";
    // No row has this id, so the entry must be skipped without disturbing the others.
    state["presets"].push_back(987654);
    TableItem before;
    // The id 5 marks the preset that was there before. Finding it afterwards shows that the
    // restore left loadedPreset alone instead of clearing it.
    before.id = 5;
    model->loadedPreset = before;
    model->selectedFolder = FolderItem{};

    {
        // The block ends this connection's life before the restore reads the database.
        SqliteConnection db;
        ASSERT_EQ(db.open(storage.getDatabasePath(), SqliteConnection::Mode::ReadWrite), 0);
        ASSERT_EQ(db.exec(("DELETE FROM vst_preset WHERE id=" + std::to_string(deleted) + ";").c_str()), 0);
    }
    restore(state.dump());
    EXPECT_EQ(model->selectedFolder.id, -1) << "renamed folder";
    EXPECT_EQ(model->loadedPreset.id, 5) << "renamed preset";
    EXPECT_EQ(model->loadedIndex, -1) << "position 3 is beyond the restored list of three";
    // Of the five saved ids, B's was deleted and 987654 never existed, which leaves A, C and D in
    // their old order.
    ASSERT_EQ(model->browseList.size(), 3u);
    EXPECT_EQ(model->browseList[0].name, "A");
    EXPECT_EQ(model->browseList[1].name, "C");
    EXPECT_EQ(model->browseList[2].name, "D");
    EXPECT_EQ(model->filterText, "pad");

    // Within the list, the saved position stays even when its preset is not restored.
    state["sel_preset"]["index"] = 2;
    restore(state.dump());
    EXPECT_EQ(model->loadedIndex, 2);
    EXPECT_EQ(model->loadedPreset.id, 5);
}

// A bank file folder is restored: the label is saved without the file's extension and
// compared so.
TEST_F(BrowserState, BankFolderSelectionIsRestored) {
    FolderRow row;
    ASSERT_TRUE(storage.getFolder(folderId("Banks/Set.obf"), row).isOk());
    ASSERT_EQ(row.name, "Set.obf");
    model->selectedFolder = FolderItem::fromRow(row, false);
    const Json state = saved();
    EXPECT_EQ(state["sel_folder"]["label"], "Set");
    // Cleared first, so that a match below can only come from the restore.
    model->selectedFolder = FolderItem{};
    restore(state.dump());
    EXPECT_EQ(model->selectedFolder.id, row.id);
    EXPECT_TRUE(model->selectedFolder.isBank);
}

TEST_F(BrowserState, MissingMembersTakeTheirDefaults) {
    fill();
    // A copy, since the restores below work on the model's own selection.
    const MetadataSelection tags = model->metadataSelections[1];
    // One element with gaps: a missing m_type becomes -1, and a null md_is_factory counts as false
    // although it is present.
    restore(R"({"metadata": [{"m_id": 4, "m_name": "Bo", "md_is_factory": null}]})");
    EXPECT_EQ(model->metadataSelections[0].value.id, 4);
    EXPECT_EQ(model->metadataSelections[0].value.type, -1);
    EXPECT_EQ(model->metadataSelections[0].value.value, "Bo");
    EXPECT_FALSE(model->metadataSelections[0].folder.isFactory);
    EXPECT_EQ(model->metadataSelections[0].depth, 3) << "fields the state does not carry stay";
    EXPECT_EQ(model->metadataSelections[1].value.value, tags.value.value) << "one element: tags unchanged";
    EXPECT_TRUE(model->metadataSelections[1].folder.isFactory);

    restore("{}");
    EXPECT_EQ(model->filterText, "");
    EXPECT_FALSE(model->favOnly);
    EXPECT_EQ(model->currentTab, 0);
    EXPECT_FALSE(model->fromHistory);
    EXPECT_FALSE(model->showHistory);
    EXPECT_EQ(model->loadedIndex, -1);
    EXPECT_TRUE(model->browseList.empty());
    // Unlike the plain members, the folder has no default to fall back to and stays at the one
    // fill() chose.
    EXPECT_EQ(model->selectedFolder.id, folderId("Pads")) << "kept: no folder named";
    EXPECT_EQ(model->metadataSelections[1].value.value, tags.value.value) << "no array: both unchanged";
}

// Through the host state: read back by an instance of the same workspace, ignored by
// one of another workspace.
TEST(BrowserStateHost, TravelsOnlyWithinItsWorkspace) {
    // The redirected folders must be in force before init(), which opens the workspace found
    // there.
    ScopedKnownFolders first;
    const fs::path library = first.appData() / "Tolvar" / "Banks";
    writePreset(library / "One.opf2");
    writePreset(library / "Two.opf2");
    auto source = std::make_unique<PluginBase>();
    source->init();
    PresetManagerModel* model = source->getPresetManagerModel();
    for (const auto& [id, name] : presetsOf(source->getMetadataStorage()->getDatabasePath())) {
        TableItem item;
        item.id = id;
        item.name = name;
        model->browseList.push_back(item);
    }
    ASSERT_EQ(model->browseList.size(), 2u);
    model->loadedIndex = 1;
    model->filterText = "o";
    const uint8_t* data = nullptr;
    const int length = source->getChunk()->getState(&data);
    ASSERT_GT(length, 0);
    // The bytes are copied into a string of the test's own, so the later instances do not depend
    // on the buffer getState() pointed to.
    const std::string blob(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));

    PluginBase same;
    same.init();
    ASSERT_TRUE(same.getChunk()->setState(reinterpret_cast<const uint8_t*>(blob.data()), length));
    PresetManagerModel* restored = same.getPresetManagerModel();
    ASSERT_EQ(restored->browseList.size(), 2u);
    EXPECT_EQ(restored->browseList[0].name, "One");
    EXPECT_EQ(restored->browseList[1].name, "Two");
    EXPECT_EQ(restored->loadedIndex, 1);
    EXPECT_EQ(restored->filterText, "o");

    // From here on new instances find another application folder; source and same already have
    // their workspace open.
    ScopedKnownFolders second;
    writePreset(second.appData() / "Tolvar" / "Banks" / "One.opf2");
    PluginBase other;
    other.init();
    // The test has meaning only if the two workspaces really differ.
    ASSERT_NE(other.getMetadataStorage()->getWorkspaceUuid(), source->getMetadataStorage()->getWorkspaceUuid());
    other.getPresetManagerModel()->filterText = "mine";
    // The call still succeeds: a state from elsewhere is accepted as a whole while its browser
    // part is passed over, so "mine" survives.
    ASSERT_TRUE(other.getChunk()->setState(reinterpret_cast<const uint8_t*>(blob.data()), length));
    EXPECT_TRUE(other.getPresetManagerModel()->browseList.empty());
    EXPECT_EQ(other.getPresetManagerModel()->filterText, "mine");
    EXPECT_EQ(other.getPresetManagerModel()->loadedIndex, -1);
}

} // namespace
} // namespace orvik::test
