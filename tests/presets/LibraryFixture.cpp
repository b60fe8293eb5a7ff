/*
 * Sets up libraries on disk for import and export tests and writes the preset and bank files they
 * index. A test writes files below a library's root and then calls open(), which scans them and
 * builds the model and transfer that the other calls rely on. Both libraries of a fixture share
 * one bank, event bus, scripted user interface and factory folder, but have their own root and
 * storage.
 */
#include "LibraryFixture.h"

#include "core/events/DialogEvents.h"
#include "presets/JsonPresetFile.h"
#include "presets/PresetReference.h"
#include "presets/ScratchBank.h"
#include "workspace/SqliteConnection.h"
#include "workspace/WorkspaceRecords.h"

#include "ConfiguredBank.h"
#include "PatchPresets.h"

#include <fstream>

namespace orvik::test {

namespace fs = std::filesystem;

int MessageRecorder::process(IEvent* event) {
    // Other kinds of event are ignored. The identifier and caption are checked here, so tests need
    // to compare only the texts.
    if (auto* shown = dynamic_cast<ShowMessageDialogEvent*>(event)) {
        EXPECT_EQ(shown->dialogId(), 0);
        EXPECT_EQ(shown->caption(), "");
        texts.emplace_back(shown->text());
    }
    return 0;
}

Library::Library(Bank& instanceBank, IEventBus& eventBus, FileOpsUi& fileUi, fs::path folder, fs::path factoryFolder)
    : root(std::move(folder)), bank(instanceBank), bus(eventBus), ui(fileUi), factory(std::move(factoryFolder)) {
    config.load(true);
    // Set after load(), so the test's own folder has the last word over whatever the settings
    // contained.
    config.workspaceDir = root.string();
    fs::create_directories(root);
    fs::create_directories(factory);
}

Library::~Library() {
    // The transfer was built on a reference to the model, so it has to go first.
    transfer.reset();
    model.reset();
}

void Library::open() {
    ASSERT_TRUE(storage.setWorkspace(&bank, root.string(), factory.string()));
    // The scan comes before the model is made, so the model starts on a filled index. A failed
    // ASSERT leaves only this function, with model and transfer still empty if this was the first
    // call.
    ASSERT_TRUE(storage.reindex(true, true, "").isOk());
    model = std::make_unique<PresetManagerModel>(&bus, &bank, &config, &storage, nullptr);
    transfer = std::make_unique<PresetTransfer>(bank, config, storage, *model, bus, ui);
}

int32_t Library::folderId(const std::string& relativePath) const {
    SqliteConnection db;
    // A read-only connection of its own keeps the lookup from changing the index. The result is -1
    // both when the database can't be opened and when no user folder has exactly this path.
    if (db.open(storage.getDatabasePath(), SqliteConnection::Mode::ReadOnly) != 0)
        return -1;
    SqliteStatement s(db, "SELECT id FROM vst_dir_tree WHERE path=?1 AND is_factory=0;");
    s.bind(1, relativePath);
    return s.step() == 100 ? static_cast<int32_t>(s.columnInt(0)) : -1;
}

void Library::select(const std::string& relativePath) {
    FolderRow row;
    const int32_t id = folderId(relativePath);
    ASSERT_GE(id, 0) << relativePath;
    ASSERT_TRUE(storage.getFolder(id, row).isOk());
    model->selectedFolder = FolderItem::fromRow(row, false);
}

int64_t Library::presetRows() const {
    SqliteConnection db;
    if (db.open(storage.getDatabasePath(), SqliteConnection::Mode::ReadOnly) != 0)
        return -1;
    SqliteStatement s(db, "SELECT count(1) FROM vst_preset;");
    // An empty index gives 0 and a failure -1, so the two can be told apart. Unlike folderId, the
    // query doesn't leave out factory entries.
    return s.step() == 100 ? s.columnInt(0) : -1;
}

std::map<std::string, std::unique_ptr<Preset>> Library::presets() {
    std::vector<int32_t> ids;
    {
        SqliteConnection db;
        EXPECT_EQ(db.open(storage.getDatabasePath(), SqliteConnection::Mode::ReadOnly), 0);
        SqliteStatement s(db, "SELECT id FROM vst_preset;");
        while (s.step() == 100)
            ids.push_back(static_cast<int32_t>(s.columnInt(0)));
    }
    std::map<std::string, std::unique_ptr<Preset>> out;
    for (int32_t id : ids) {
        PresetReference ref;
        EXPECT_TRUE(storage.getPreset(id, ref).isOk());
        std::string key = ref.relPath.empty() ? std::string() : ref.relPath + "/";
        // Type 2 entries are keyed by slot: relPath "Old/b.obf" with index 3 gives "Old/b.obf/#3".
        // Other entries use the file name, without a leading slash at the root.
        key += ref.type == 2 ? "#" + std::to_string(ref.index) : ref.filename;
        auto preset = model->loadPreset(id);
        EXPECT_NE(preset, nullptr) << key;
        out[key] = std::move(preset);
    }
    return out;
}

LibraryFixture::LibraryFixture()
    : bank(makeConfiguredBank()),
      exports(folders.root() / "exports"),
      user(*bank, bus, ui, folders.root() / "user", folders.root() / "factory"),
      fresh(*bank, bus, ui, folders.root() / "fresh", folders.root() / "factory") {
    fs::create_directories(exports);
    bus.subscribe(ShowMessageDialogEvent::kId, &messages);
}

// The recorder is destroyed before the bus, so it has to be unsubscribed while both still exist.
LibraryFixture::~LibraryFixture() { bus.unsubscribeAll(&messages); }

std::unique_ptr<Preset> LibraryFixture::writeJsonPreset(const fs::path& file, uint32_t seed) {
    auto preset = std::make_unique<Preset>();
    fillWithPortableSound(*preset, *bank, seed);
    fs::create_directories(file.parent_path());
    EXPECT_TRUE(writeJsonPresetFile(file.string(), *preset, *bank));
    return preset;
}

void LibraryFixture::writeOlderPreset(const fs::path& file, const std::string& name, uint32_t seed) {
    // The sound goes through a scratch bank, so writing the file leaves the presets of the shared
    // bank alone.
    const auto scratch = makeScratchBank(*bank);
    Preset preset;
    fillWithPortableSound(preset, *bank, seed);
    preset.setName(name);
    scratch->loadIntoCurrent(preset, false);
    std::size_t size = 0;
    const uint8_t* blob = scratch->writePresetBlob(&size, false);
    fs::create_directories(file.parent_path());
    // The string is built from pointer and size because the binary data may contain zero bytes.
    writeWholeFile(file, std::string(reinterpret_cast<const char*>(blob), size));
}

void LibraryFixture::writeOlderBank(const fs::path& file, const std::vector<std::string>& names, uint32_t seed) {
    const auto scratch = makeScratchBank(*bank);
    for (std::size_t i = 0; i < names.size(); ++i) {
        Preset preset;
        // Slot i uses seed + i, so each named slot gets a seed of its own.
        fillWithPortableSound(preset, *bank, seed + static_cast<uint32_t>(i));
        preset.setName(names[i]);
        // Selecting comes first because loadIntoCurrent writes to the selected slot; names must
        // not outnumber the bank's slots.
        scratch->selectPreset(static_cast<int>(i));
        scratch->loadIntoCurrent(preset, false);
    }
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(scratch->saveBankFile(file.string().c_str(), false));
}

} // namespace orvik::test
