/*
 * Builds a private preset library with its bank, settings and database, and gives tests the means
 * to fill and query it. The constructor prepares the bank and the library folder. A test then
 * writes its preset files and calls openWorkspace, which indexes them and creates the model. The
 * id lookups need that database, so they come after it. The older-format writers use a separate
 * bank, so the fixture's own sound stays untouched.
 */
#include "BrowserFixture.h"

#include "core/events/PresetEvents.h"
#include "core/params/ParameterRegistry.h"
#include "platform/kit/CkFileAccess.h"
#include "presets/Preset.h"
#include "workspace/SqliteConnection.h"

#include <fstream>

namespace orvik::test {

namespace fs = std::filesystem;

int LoadedRecorder::process(IEvent* event) {
    if (auto* loaded = dynamic_cast<OnPresetLoadedEvent*>(event)) {
        LoadedRecord r;
        r.name = loaded->preset() != nullptr ? loaded->preset()->name() : "<none>";
        r.databaseId = loaded->preset() != nullptr ? loaded->preset()->getDatabaseId() : 0;
        r.listIndex = loaded->listIndex();
        r.listCount = loaded->listCount();
        r.historyFlag = loaded->historyFlag();
        r.thread = std::this_thread::get_id();
        seen.push_back(r);
    }
    return 0;
}

BrowserFixture::BrowserFixture() : bank(std::make_unique<Bank>()) {
    buildParameterRegistry(*bank);
    bank->initPresets();
    // Comes before library(), whose path is taken from the loaded settings.
    config.load(true);
    fs::create_directories(library());
    bus.subscribe(OnPresetLoadedEvent::kId, &recorder);
}

BrowserFixture::~BrowserFixture() {
    // The model goes first, while the bus, bank, storage and chunk it points to still exist.
    model.reset();
    bus.unsubscribeAll(&recorder);
}

void BrowserFixture::openWorkspace() {
    const fs::path factory = folders.root() / "factory";
    fs::create_directories(factory);
    // A failure here leaves only this method, with the model still null.
    ASSERT_TRUE(storage.setWorkspace(bank.get(), config.workspaceDir, factory.string()));
    chunk.setBank(bank.get());
    chunk.setConfig(&config);
    chunk.setMetadataStorage(&storage);
    model = std::make_unique<CountingModel>(&bus, bank.get(), &config, &storage, &chunk);
    // The chunk and the model refer to each other, so the chunk gets its pointer once the model
    // exists.
    chunk.setPresetManagerModel(model.get());
}

namespace {

// Gives -1 both when the database does not open and when no row matches; 100 is SQLite's code for
// a row being ready.
int64_t firstNumber(const std::string& database, const std::string& sql) {
    SqliteConnection db;
    if (db.open(database, SqliteConnection::Mode::ReadOnly) != 0)
        return -1;
    SqliteStatement s(db, sql);
    return s.step() == 100 ? s.columnInt(0) : -1;
}

} // namespace

std::vector<std::pair<int32_t, std::string>> presetsOf(const std::string& database) {
    std::vector<std::pair<int32_t, std::string>> out;
    SqliteConnection db;
    if (db.open(database, SqliteConnection::Mode::ReadOnly) != 0)
        return out;
    SqliteStatement s(db, "SELECT id, name FROM vst_preset ORDER BY name;");
    while (s.step() == 100)
        out.emplace_back(static_cast<int32_t>(s.columnInt(0)), s.columnText(1));
    return out;
}

int32_t BrowserFixture::presetId(const std::string& name) const {
    return static_cast<int32_t>(
        firstNumber(storage.getDatabasePath(), "SELECT id FROM vst_preset WHERE name='" + name + "';"));
}

int32_t BrowserFixture::folderId(const std::string& path) const {
    return static_cast<int32_t>(
        firstNumber(storage.getDatabasePath(), "SELECT id FROM vst_dir_tree WHERE path='" + path + "';"));
}

std::vector<TableItem> BrowserFixture::listOf(const std::vector<std::string>& names) const {
    std::vector<TableItem> list;
    for (const std::string& name : names) {
        TableItem item;
        item.id = presetId(name);
        // A preset that was not indexed has id -1, and the failure names it.
        EXPECT_GE(item.id, 0) << name;
        item.name = name;
        list.push_back(item);
    }
    return list;
}

float BrowserFixture::writeOlderPreset(const fs::path& file, const std::string& name, int index, float value) {
    auto source = std::make_unique<Bank>();
    buildParameterRegistry(*source);
    source->initPresets();
    source->preset(-1)->setName(name);
    source->preset(-1)->setValue(index, value);
    source->recallCurrent();
    std::size_t size = 0;
    const uint8_t* blob = source->writePresetBlob(&size, false);
    EXPECT_NE(blob, nullptr);
    if (blob == nullptr)
        return -1.0f;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(blob), static_cast<std::streamsize>(size));
    // Returns the value as the bank holds it, which may differ from the one passed in, so tests
    // compare with this.
    return source->preset(-1)->values()[index];
}

void BrowserFixture::writeOlderBank(const fs::path& file, const std::vector<std::string>& names) {
    auto source = std::make_unique<Bank>();
    buildParameterRegistry(*source);
    source->initPresets();
    // A bank has 128 places: further names are ignored, and places without a name keep their
    // initial one.
    for (std::size_t i = 0; i < names.size() && i < 128; ++i)
        source->preset(static_cast<int>(i))->setName(names[i]);
    source->recallCurrent();
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(source->saveBankFile(file.string().c_str(), false));
}

} // namespace orvik::test
