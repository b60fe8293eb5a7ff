/*
 * Runs the storage's name checks, folder naming and play history against a real database filled
 * from files on disk. The fixture writes its preset files first and then opens the workspace,
 * which indexes them, so the tests can look up row ids by path or name. Most checks call the
 * storage and compare its result code and output argument; some then read or alter the tables with
 * SQL through the workspace, to set up states the storage calls do not produce or to see rows the
 * listing hides. Each test gets its own workspace and database.
 */
#include "WorkspaceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// User folders Bass (with Soft) and Bäss, a factory folder Keys, presets in Bass.
class History : public ::testing::Test {
protected:
    void SetUp() override {
        writeJsonPreset(ws.user() / "Bass" / "Sub.opf2");
        writeJsonPreset(ws.user() / "Bass" / "Ärger.opf2");
        writeJsonPreset(ws.user() / "Bass" / "Soft" / "Low.opf2");
        writeJsonPreset(ws.user() / "Bäss" / "One.opf2");
        writeJsonPreset(ws.factory() / "Keys" / "Organ.opf2");
        writeJsonPreset(ws.factory() / "Top.opf2");
        // Opening comes last because it indexes what is on disk at that moment; a file written
        // later would have no row for folderId or presetId to find.
        storage = ws.open();
    }

    // Both libraries have a root row with an empty path, so the path alone does not identify a
    // folder; factory = 1 selects the factory one.
    int32_t folderId(const std::string& path, int factory = 0) { return ws.folderId(path, factory); }
    int32_t presetId(const std::string& name) { return ws.presetId(name); }

    TestWorkspace ws;
    std::unique_ptr<MetadataStorage> storage;
};

TEST_F(History, NameChecksIgnoreAsciiCaseOnlyAndStayInTheirFolder) {
    struct Case {
        bool folder; // folder name below parent, else preset name in folder
        int32_t key;
        const char* name;
        bool exists;
    };
    const int32_t userRoot = folderId("");
    const int32_t factoryRoot = folderId("", 1);
    const int32_t bass = folderId("Bass");
    // Letters outside ASCII must match exactly: "bäss" finds Bäss because just the B differs,
    // while "BÄSS" does not. Preset names are compared without their extension, so "Sub.opf2" is
    // free although "SUB" is taken. A parent's own name or a grandchild does not count, and "keys"
    // below the factory root is reported as free although the factory library has Keys.
    const Case cases[] = {
        {true, userRoot, "bass", true},     {true, userRoot, "BASS", true},   {true, userRoot, "Soft", false},
        {true, bass, "soft", true},         {true, bass, "bass", false},      {true, factoryRoot, "keys", false},
        {true, userRoot, "BÄSS", false},    {true, userRoot, "bäss", true},   {false, bass, "SUB", true},
        {false, bass, "Sub.opf2", false},   {false, bass, "ärger", false},    {false, bass, "Ärger", true},
        {false, folderId("Bass/Soft"), "sub", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.key));
        // Starts as the opposite of the expected answer, so a call that leaves the argument
        // untouched fails the test.
        bool exists = !c.exists;
        const StorageResult result = c.folder ? storage->folderNameExists(c.key, c.name, exists)
                                              : storage->presetNameExists(c.key, c.name, exists);
        // The code is the same whether or not the name exists; the answer is in the output
        // argument alone.
        EXPECT_EQ(result.code, 100);
        EXPECT_EQ(exists, c.exists);
    }
}

TEST_F(History, NewFolderNameIsTheFirstFreeOne) {
    const int32_t root = folderId("");
    std::string name = "stale";
    ASSERT_TRUE(storage->makeNewFolderName(root, name).isOk());
    EXPECT_EQ(name, "New Folder");

    // Taking a numbered name does not matter while the plain one is free, so the next call still
    // gives "New Folder".
    ws.exec("INSERT INTO vst_dir_tree (path, name, parent_id) VALUES ('New Folder (2)', 'New Folder (2)', " +
            std::to_string(root) + ");");
    ASSERT_TRUE(storage->makeNewFolderName(root, name).isOk());
    EXPECT_EQ(name, "New Folder");

    // The lower-case row blocks "New Folder" because the comparison ignores ASCII case. With (2)
    // taken as well, the first free name is (3).
    ws.exec("INSERT INTO vst_dir_tree (path, name, parent_id) VALUES ('new folder', 'new folder', " +
            std::to_string(root) + ");");
    ASSERT_TRUE(storage->makeNewFolderName(root, name).isOk());
    EXPECT_EQ(name, "New Folder (3)");
    // Another parent has its own numbering.
    ASSERT_TRUE(storage->makeNewFolderName(folderId("Bass"), name).isOk());
    EXPECT_EQ(name, "New Folder");
}

TEST_F(History, NewFolderNameStaysFreeWhenEveryNumberedNameIsTaken) {
    // The recursive query inserts 9999 rows in one statement: i = 1 gives the plain name and i = 2
    // to 9999 the numbered ones. The next free number therefore has five digits, and the search
    // must go on to it instead of returning a taken name.
    const int32_t root = folderId("");
    // "New Folder" and "New Folder (2)" to "(9999)" all taken.
    ws.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
            "INSERT INTO vst_dir_tree (path, name, parent_id) SELECT CASE WHEN i = 1 THEN 'New Folder' ELSE "
            "'New Folder (' || i || ')' END, CASE WHEN i = 1 THEN 'New Folder' ELSE 'New Folder (' || i || ')' END, " +
            std::to_string(root) + " FROM n;");
    std::string name;
    ASSERT_TRUE(storage->makeNewFolderName(root, name).isOk());
    EXPECT_EQ(name, "New Folder (10000)");
}

TEST_F(History, NameChecksReportAMissingDatabase) {
    // The file goes away after the workspace was opened, so the calls below must report the
    // failure and not carry on with an empty database.
    fs::remove(ws.databasePath());
    bool exists = true;
    EXPECT_EQ(storage->folderNameExists(1, "x", exists).code, 14);
    EXPECT_FALSE(exists);
    exists = true;
    EXPECT_EQ(storage->presetNameExists(1, "x", exists).code, 14);
    EXPECT_FALSE(exists);
    std::string name = "kept?";
    EXPECT_EQ(storage->makeNewFolderName(1, name).code, 14);
    EXPECT_TRUE(name.empty());
    // Unlike the flags and the name above, which are reset on failure, the history list keeps its
    // two old entries.
    std::vector<HistoryItem> items(2);
    EXPECT_EQ(storage->getHistory(items).code, 14);
    EXPECT_EQ(items.size(), 2u);
}

TEST_F(History, HistoryListsPlaysNewestFirstWithTheirTime) {
    // The list starts with stale entries, which a successful call has to replace even when there
    // is no history.
    std::vector<HistoryItem> items(3);
    EXPECT_EQ(storage->getHistory(items).code, 101);
    EXPECT_TRUE(items.empty());

    const int32_t sub = presetId("Sub");
    const int32_t organ = presetId("Organ");
    // A repeated play gets a row of its own, so Sub appears twice in the list.
    for (int32_t id : {sub, organ, sub})
        ASSERT_EQ(storage->addHistory(id).code, 101);
    // An id of -1 adds no row: the list below still has three entries.
    ASSERT_EQ(storage->addHistory(-1).code, 0);
    // The smallest hid is the oldest play, which comes last in the list as items[2]. Its fixed
    // timestamp makes the date fields predictable.
    ws.exec("UPDATE vst_preset_history SET timestamp='2024-03-07 09:05:00' WHERE hid=(SELECT min(hid) FROM "
            "vst_preset_history);");

    ASSERT_EQ(storage->getHistory(items).code, 101);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].row.id, sub);
    EXPECT_EQ(items[1].row.id, organ);
    EXPECT_EQ(items[2].row.id, sub);
    EXPECT_GT(items[0].hid, items[1].hid);
    EXPECT_EQ(items[1].name, "Organ");
    EXPECT_EQ(items[1].filename, "Organ.opf2");
    EXPECT_EQ(items[1].dirId, folderId("Keys", 1));
    EXPECT_EQ(items[1].type, 0);
    EXPECT_EQ(items[1].index, -1);
    EXPECT_EQ(items[1].row.name, ""); // only the id of the row is filled
    const HistoryItem& first = items[2];
    // The stored text is read as UTC: 1709769600 is midnight on 7 March 2024, and 9 h 5 min add
    // 32700 seconds. The clock text keeps the same 09:05 without a shift to local time.
    EXPECT_EQ(first.time, 1709802300);
    EXPECT_EQ(first.day, 7);
    EXPECT_EQ(first.month, 3);
    EXPECT_EQ(first.year, 2024);
    EXPECT_EQ(first.clock, "09:05");
}

TEST_F(History, RowsOfDeletedPresetsDisappearAndClearingEmptiesIt) {
    const int32_t sub = presetId("Sub");
    const int32_t low = presetId("Low");
    for (int32_t id : {sub, low, sub, low})
        ASSERT_TRUE(storage->addHistory(id).isOk());
    // Left behind by a preset deleted outside this program: not listed.
    ASSERT_TRUE(storage->addHistory(123456).isOk());
    ASSERT_TRUE(storage->deletePreset({low}).isOk());

    std::vector<HistoryItem> items;
    ASSERT_TRUE(storage->getHistory(items).isOk());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].row.id, sub);
    // Deleting a preset removes its history rows from the table; they are not just left out of the
    // listing.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history WHERE preset_id=" + std::to_string(low) + ";"), 0);

    // A full scan removes the orphan rows; clearing removes everything.
    ASSERT_TRUE(storage->reindex(true, true, "").isOk());
    // Three rows were left before the scan, two for Sub and the orphan 123456, and the scan keeps
    // Sub's two.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history;"), 2);
    EXPECT_EQ(storage->clearHistory().code, 101);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history;"), 0);
}

} // namespace
} // namespace orvik::test
