#include "WorkspaceFixture.h"

#include "presets/Preset.h"
#include "workspace/SqliteConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// Notes every file the scan reads: JSON presets and banks by path relative to the user
// library, older presets (read from their bytes) by the name inside.
class NotingReader : public LegacyStandInReader {
public:
    explicit NotingReader(fs::path root) : root_(std::move(root)) {}
    std::unique_ptr<Preset> readJsonPreset(const std::string& path, Bank* bank) override {
        read.insert(fs::path(path).lexically_relative(root_).generic_string());
        return LegacyStandInReader::readJsonPreset(path, bank);
    }
    std::unique_ptr<Preset> readLegacyPreset(const unsigned char* data, int length, Bank* bank) override {
        auto preset = LegacyStandInReader::readLegacyPreset(data, length, bank);
        read.insert("older preset " + (preset ? preset->name() : std::string("?")));
        return preset;
    }
    bool readBank(const std::string& path, Bank* bank,
                  const std::function<void(int index, Preset& entry)>& visit) override {
        read.insert(fs::path(path).lexically_relative(root_).generic_string());
        return LegacyStandInReader::readBank(path, bank, visit);
    }
    std::set<std::string> read;

private:
    fs::path root_;
};

// Everything the index says about the libraries, row by row, in a fixed order and
// without ids: two scans that found the same agree on it line for line.
std::vector<std::string> indexContent(const TestWorkspace& ws) {
    std::vector<std::string> lines;
    SqliteConnection db;
    if (db.open(ws.databasePath(), SqliteConnection::Mode::ReadOnly) != 0)
        return lines;
    const char* const queries[] = {
        "SELECT 'folder', d.is_factory, d.path, d.name, d.type, d.preset_count, d.fav_preset_count, d.is_expandable, "
        "coalesce(p.path, '-') FROM vst_dir_tree d LEFT JOIN vst_dir_tree p ON p.id = d.parent_id "
        "ORDER BY d.is_factory, d.path;",
        "SELECT 'preset', d.is_factory, d.path, p.filename, p.name, p.type, p.`index`, p.is_favorite FROM vst_preset p "
        "LEFT JOIN vst_dir_tree d ON d.id = p.dir_id ORDER BY 2, 3, 4, 7;",
        "SELECT 'link', d.path, p.filename, p.`index`, m.type, m.value FROM vst_preset_metadata pm "
        "LEFT JOIN vst_preset p ON p.id = pm.preset_id LEFT JOIN vst_dir_tree d ON d.id = p.dir_id "
        "LEFT JOIN vst_metadata m ON m.id = pm.metadata_id ORDER BY 2, 3, 4, 5, 6;",
        "SELECT 'value', m.type, m.value, m.preset_count FROM vst_metadata m ORDER BY 2, 3;",
        "SELECT 'value folder', m.value, d.is_factory, d.path, md.preset_count FROM vst_metadata_dir md "
        "LEFT JOIN vst_metadata m ON m.id = md.metadata_id LEFT JOIN vst_dir_tree d ON d.id = md.dir_id "
        "ORDER BY 2, 3, 4;",
    };
    for (const char* sql : queries) {
        SqliteStatement s(db, sql);
        while (s.step() == 100) {
            std::string line;
            for (int c = 0; c < 9; ++c)
                line += s.columnText(c) + "|";
            lines.push_back(line);
        }
    }
    return lines;
}

// File times move in coarse steps: a change made right after a scan could share its
// times with the file the scan saw. Real edits come long after; tests wait a step.
void nextTimeStep() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

void setModifiedTime(const fs::path& file, const timespec& time) {
    const timespec times[2] = {time, time};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

timespec modifiedTime(const fs::path& file) {
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mtim;
}

class RescanShortcut : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path u = ws.user();
        writeJsonPreset(u / "A.opf2", "Anna", {"Pad"});
        writeJsonPreset(u / "Sub" / "B.opf2", "Bo", {"Bass", "Dark"}, true);
        writeJsonPreset(u / "Sub" / "C.opf2", "Xx", {"Keys"});
        writeLegacyPreset(u / "Old.opf", "Acid One");
        writeLegacyBank(u / "Banks" / "Set.obf", {"Soft Pad", "Lead Pad"});
        writeText(u / "broken.opf2", "{ not json");
        writeJsonPreset(ws.factory() / "Factory Lead.opf2", "", {"Lead"});
        storage = std::make_unique<MetadataStorage>();
        storage->setPresetFileReader(&reader);
        storage->setFileSettleTime(0);
        storage->setWorkspace(nullptr, ws.user().string(), ws.factory().string());
    }

    // A full scan as the browser's rescan runs it; the files it read.
    std::set<std::string> rescan() {
        reader.read.clear();
        EXPECT_TRUE(storage->reindex(true, true, "").isOk());
        return reader.read;
    }

    TestWorkspace ws;
    NotingReader reader{ws.user()};
    std::unique_ptr<MetadataStorage> storage;
};

// Each change is followed by a rescan that reads only the files it touched, and that
// leaves the index exactly as a scan reading every file leaves it.
TEST_F(RescanShortcut, ReadsOnlyWhatChangedAndFindsWhatAFullScanFinds) {
    const fs::path u = ws.user();
    const struct {
        const char* change;
        std::function<void()> make;
        std::set<std::string> read;
    } cases[] = {
        {"nothing", [] {}, {}},
        {"a file added", [&] { writeJsonPreset(u / "Sub" / "New.opf2", "Nu", {"FX"}); }, {"Sub/New.opf2"}},
        {"a file removed", [&] { fs::remove(u / "Sub" / "New.opf2"); }, {}},
        {"a file renamed", [&] { fs::rename(u / "A.opf2", u / "A2.opf2"); }, {"A2.opf2"}},
        {"a file edited", [&] { writeJsonPreset(u / "Sub" / "B.opf2", "Someone else", {"Bass"}); }, {"Sub/B.opf2"}},
        {"a file edited to the same size, its time set back",
         [&] {
             const timespec before = modifiedTime(u / "Sub" / "C.opf2");
             writeJsonPreset(u / "Sub" / "C.opf2", "Yy", {"Lead"});
             setModifiedTime(u / "Sub" / "C.opf2", before);
         },
         {"Sub/C.opf2"}},
        {"a file replaced by one of the same size and time",
         [&] {
             const timespec before = modifiedTime(u / "Sub" / "C.opf2");
             writeJsonPreset(u / "Sub" / "C.tmp", "Zz", {"Pluck"});
             setModifiedTime(u / "Sub" / "C.tmp", before);
             fs::rename(u / "Sub" / "C.tmp", u / "Sub" / "C.opf2");
         },
         {"Sub/C.opf2"}},
        {"a file touched with an older time", [&] { setModifiedTime(u / "A2.opf2", {1000000000, 0}); }, {"A2.opf2"}},
        {"an older preset renamed inside", [&] { writeLegacyPreset(u / "Old.opf", "Acid Two"); },
         {"older preset Acid Two"}},
        {"a bank's entry renamed", [&] { writeLegacyBank(u / "Banks" / "Set.obf", {"Soft Pad", "Lead Pod"}); },
         {"Banks/Set.obf"}},
        {"a folder renamed", [&] { fs::rename(u / "Sub", u / "Moved"); },
         {"Moved/B.opf2", "Moved/C.opf2"}},
        {"a row deleted while its file stays",
         [&] { ASSERT_TRUE(storage->deletePreset({ws.presetId("A2")}).isOk()); }, {}},
        {"a row changed in the index by another program", [&] { ws.exec("UPDATE vst_preset SET name = 'x';"); }, {}},
        {"an empty folder added", [&] { fs::create_directories(u / "Empty" / "Deeper"); }, {}},
        {"an empty folder removed", [&] { fs::remove(u / "Empty" / "Deeper"); }, {}},
        {"a broken file mended", [&] { writeJsonPreset(u / "broken.opf2", "Mended"); }, {"broken.opf2"}},
        {"a factory file edited", [&] { writeJsonPreset(ws.factory() / "Factory Lead.opf2", "Maker"); },
         {"../factory/Factory Lead.opf2"}},
    };
    rescan();
    for (const auto& c : cases) {
        nextTimeStep();
        c.make();
        EXPECT_EQ(rescan(), c.read) << c.change;
        const auto shortcut = indexContent(ws);

        // The same library read file by file, with nothing remembered.
        ws.exec("DELETE FROM vst_file_stamp;");
        rescan();
        EXPECT_EQ(shortcut, indexContent(ws)) << c.change;
    }
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset WHERE name='Acid Two';"), 1);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset WHERE name='Acid One';"), 0);
    EXPECT_EQ(ws.text("SELECT m.value FROM vst_metadata m JOIN vst_preset_metadata pm ON pm.metadata_id = m.id "
                      "JOIN vst_preset p ON p.id = pm.preset_id WHERE p.name = 'Factory Lead' AND m.type = 1;"),
              "Maker");
}

// A file changed moments before a scan is read again by the next one: its times may not
// have moved on yet when it changes again.
TEST_F(RescanShortcut, FilesThatHaveNotSettledAreReadAtEveryScan) {
    storage->setFileSettleTime(MetadataStorage::kDefaultFileSettleMs);
    rescan();
    ws.exec("DELETE FROM vst_file_stamp;");
    rescan();
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_file_stamp;"), 0);
    EXPECT_EQ(rescan().size(), 7u);
}

// A record the scan cannot read back (damaged, or of a later layout) means reading the file.
TEST_F(RescanShortcut, ARecordThatCannotBeReadMeansReadingTheFile) {
    rescan();
    ws.exec("UPDATE vst_file_stamp SET entries = 'x' WHERE path = 'A.opf2';");
    ws.exec("UPDATE vst_file_stamp SET entries = '1P99999999;' WHERE path = 'Sub/B.opf2';");
    const auto before = indexContent(ws);
    EXPECT_EQ(rescan(), (std::set<std::string>{"A.opf2", "Sub/B.opf2"}));
    EXPECT_EQ(indexContent(ws), before);
}

} // namespace
} // namespace orvik::test
