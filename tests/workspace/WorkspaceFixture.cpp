/*
 * Builds small preset libraries on disk and looks into the index database that the storage under
 * test keeps for them. The write helpers and LegacyStandInReader share one made-up text format, so
 * a change to a header on one side needs the same change on the other. A test writes files, calls
 * open() to bind a storage to both folders, then checks rows through number() and text(), which
 * open their own read-only connection per call.
 */
#include "WorkspaceFixture.h"

#include "presets/Preset.h"
#include "workspace/SqliteConnection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace orvik::test {

namespace fs = std::filesystem;

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A failed fatal assertion in a void helper returns from that helper only, so the calling test
    // runs on unless it checks for the failure.
    ASSERT_TRUE(out.good()) << file;
}

void writeJsonPreset(const fs::path& file, const std::string& author, const std::vector<std::string>& tags,
                     bool favourite) {
    nlohmann::ordered_json doc;
    doc["author"] = author;
    doc["vendor"] = "";
    doc["bank"] = "";
    doc["notes"] = "";
    doc["icon"] = "";
    doc["favorite"] = favourite ? "yes" : "no";
    doc["tags"] = tags;
    // The nested braces make a JSON object, {"mode": 0.25}, not an array.
    doc["parameters"] = {{"mode", 0.25}};
    writeText(file, doc.dump(2));
}

void writeLegacyPreset(const fs::path& file, const std::string& name) { writeText(file, "OPF\n" + name); }

void writeLegacyBank(const fs::path& file, const std::vector<std::string>& names) {
    std::string text = "OBF";
    for (const std::string& name : names)
        text += "\n" + name;
    writeText(file, text);
}

std::unique_ptr<Preset> LegacyStandInReader::readLegacyPreset(const unsigned char* data, int length, Bank*) {
    const std::string text(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    if (text.rfind("OPF\n", 0) != 0)
        return nullptr;
    auto preset = std::make_unique<Preset>();
    // Skips the four header characters: "OPF\nLead" gives "Lead".
    preset->setName(text.substr(4));
    return preset;
}

bool LegacyStandInReader::readBank(const std::string& absolutePath, Bank*,
                                   const std::function<void(int index, Preset& entry)>& visit) {
    std::ifstream in(absolutePath, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != "OBF")
        return false;
    // Visits 128 slots whatever the file holds: with three names, entries 0 to 2 get them and 3 to
    // 127 become "init". Names past the 128th are ignored.
    for (int i = 0; i < 128; ++i) {
        Preset entry;
        entry.setName(std::getline(in, line) ? line : "init");
        visit(i, entry);
    }
    return true;
}

TestWorkspace::TestWorkspace() {
    fs::create_directories(user());
    fs::create_directories(factory());
}

std::unique_ptr<MetadataStorage> TestWorkspace::open() {
    auto storage = std::make_unique<MetadataStorage>();
    // Tests that hold the database from another storage expect the busy answer soon.
    storage->setBusyTimeout(kTestBusyTimeoutMs);
    // The storage gets a pointer to this fixture's reader, so the workspace must outlive it. It is
    // set before setWorkspace, which may already scan files.
    storage->setPresetFileReader(&reader);
    storage->setWorkspace(nullptr, user().string(), factory().string());
    return storage;
}

int64_t TestWorkspace::number(const std::string& sql, int64_t fallback) const {
    SqliteConnection db;
    if (db.open(databasePath(), SqliteConnection::Mode::ReadOnly) != 0)
        return fallback;
    SqliteStatement s(db, sql);
    // 100 is SQLITE_ROW; a finished query or an error gives the fallback instead.
    return s.step() == 100 ? s.columnInt(0) : fallback;
}

std::string TestWorkspace::text(const std::string& sql) const {
    SqliteConnection db;
    if (db.open(databasePath(), SqliteConnection::Mode::ReadOnly) != 0)
        return "<closed>";
    SqliteStatement s(db, sql);
    return s.step() == 100 ? s.columnText(0) : "<none>";
}

int32_t TestWorkspace::folderId(const std::string& path, int factory) const {
    return static_cast<int32_t>(number("SELECT id FROM vst_dir_tree WHERE path='" + path +
                                       "' AND is_factory=" + std::to_string(factory) + ";"));
}

int32_t TestWorkspace::presetId(const std::string& name) const {
    // If several presets share the name, the id is that of whichever row comes first.
    return static_cast<int32_t>(number("SELECT id FROM vst_preset WHERE name='" + name + "';"));
}

void TestWorkspace::exec(const std::string& sql) const {
    SqliteConnection db;
    ASSERT_EQ(db.open(databasePath(), SqliteConnection::Mode::ReadWriteCreate), 0);
    ASSERT_EQ(db.exec(sql.c_str()), 0) << sql;
}

} // namespace orvik::test
