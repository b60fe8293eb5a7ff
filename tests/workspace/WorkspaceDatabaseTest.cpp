/*
 * Checks what happens to the index database when a workspace is opened: creating the schema,
 * scanning, upgrading older layouts, repairing damage and answering while another connection holds
 * the lock. Most tests follow one pattern: write preset files, open the workspace once, alter the
 * database with raw SQL, open it again and query the result. A storage returned by ws.open() and
 * not kept is destroyed at the end of its statement, so the next open has only the files to go by.
 * That makes the order of writing files and opening decisive for what a scan can find.
 */
#include "WorkspaceFixture.h"

#include "workspace/SqliteConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// The text that goes with SQLite's busy code 5; other codes give the general index file error with
// the number in it.
const char* const kLocked = "Workspace is locked by another Orvik. Please try later.";

TEST(WorkspaceDatabase, FreshWorkspaceCreatesTheSchemaAndIndexesBothLibraries) {
    TestWorkspace ws;
    // Both library folders are gone before the first open, so the setup cannot count on finding
    // them.
    fs::remove_all(ws.user());
    fs::remove_all(ws.factory());
    auto storage = ws.open();

    ASSERT_TRUE(fs::exists(ws.databasePath()));
    // The nine tables and 13 indexes of the index, the scan's file stamps and change
    // count, and the index that keeps one preset row per file.
    EXPECT_EQ(ws.number("SELECT count(1) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%';"), 11);
    EXPECT_EQ(ws.number("SELECT count(1) FROM sqlite_master WHERE type='table' AND name IN ('vst_file_stamp', "
                        "'vst_change_count');"),
              2);
    // Indexes that SQLite makes by itself for keys are named sqlite_autoindex_ and so stay out of
    // this count.
    EXPECT_EQ(ws.number("SELECT count(1) FROM sqlite_master WHERE type='index' AND name LIKE 'vst_%';"), 14);
    EXPECT_EQ(ws.number("SELECT count(1) FROM sqlite_master WHERE type='index' AND name='vst_preset_location_idx' "
                        "AND sql LIKE 'CREATE UNIQUE INDEX%';"),
              1);
    // Empty user library, missing factory folder: two root rows, nothing expandable.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_dir_tree;"), 2);
    // A parent_id of -1 marks a root. Both roots have the empty path, so only is_factory tells the
    // two libraries apart.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_dir_tree WHERE path='' AND parent_id=-1;"), 2);
    // Neither column goes below zero, so a sum of 0 means that both are 0 in both rows.
    EXPECT_EQ(ws.number("SELECT sum(is_expandable) + sum(preset_count) FROM vst_dir_tree;"), 0);
    EXPECT_EQ(ws.text("SELECT plug_version FROM reindex_state WHERE platform='vst';"), "1.5.21");
    EXPECT_EQ(ws.number("SELECT need_reindex FROM reindex_state WHERE platform='vst';"), 0);
    EXPECT_EQ(storage->getWorkspaceUuid().size(), 36u);
    EXPECT_FALSE(storage->isIndexOutdated());
    // Outside a transaction the storage keeps no connection open, so an idle instance holds no
    // lock on the file.
    EXPECT_FALSE(storage->isOpen());
    // The rollback journal lives in memory: nothing beside the database.
    EXPECT_FALSE(fs::exists(ws.databasePath() + "-journal"));
}

TEST(WorkspaceDatabase, ReopeningKeepsTheUuidAndNeedsNoScan) {
    TestWorkspace ws;
    const std::string uuid = ws.open()->getWorkspaceUuid();
    writeJsonPreset(ws.user() / "late.opf2");

    auto again = ws.open();
    EXPECT_EQ(again->getWorkspaceUuid(), uuid);
    EXPECT_FALSE(again->needsReindex());
    // No scan ran, so the file written in between is not indexed yet.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), 0);
    // The second open read the stored id instead of adding another.
    EXPECT_EQ(ws.number("SELECT count(1) FROM workspace_uuid;"), 1);
}

TEST(WorkspaceDatabase, ReindexStateDecidesScanAndOutdatedFlag) {
    struct Case {
        const char* platform;
        int needReindex;
        const char* version;
        bool scans;
        bool outdated;
    };
    // Only a set need_reindex in the 'vst' row starts a scan; an old version merely raises the
    // outdated flag. Versions compare part by part as numbers: 1.5.5 is outdated and 1.5.11 is
    // not, though as plain text "1.5.11" would sort before "1.5.5".
    const Case cases[] = {
        {"vst", 1, "1.5.21", true, false}, {"vst3", 1, "1.5.21", false, false}, {"vst", 0, "", false, true},
        {"vst", 0, "1.5.5", false, true},  {"vst", 0, "1.5.11", false, false},  {"vst", 0, "1.5.21", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.version);
        TestWorkspace ws;
        // This open scans the still empty library. The preset is written afterwards, so it gets a
        // row only if the second open scans too.
        ws.open();
        writeJsonPreset(ws.user() / "new.opf2");
        ws.exec("DELETE FROM reindex_state;");
        ws.exec(std::string("INSERT INTO reindex_state VALUES ('") + c.platform + "', " +
                std::to_string(c.needReindex) + ", '" + c.version + "');");
        // With a current 'vst' row beside it, the flag of the other platform is the only thing
        // that could ask for a scan.
        if (std::string(c.platform) != "vst")
            ws.exec("INSERT INTO reindex_state VALUES ('vst', 0, '1.5.21');");

        auto storage = ws.open();
        EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), c.scans ? 1 : 0);
        EXPECT_EQ(storage->isIndexOutdated(), c.outdated);
        if (c.outdated) {
            // A full scan brings the index up to date.
            ASSERT_TRUE(storage->reindex(true, true, "").isOk());
            EXPECT_FALSE(storage->isIndexOutdated());
            EXPECT_EQ(ws.text("SELECT plug_version FROM reindex_state WHERE platform='vst';"), "1.5.21");
        }
    }
}

TEST(WorkspaceDatabase, OlderReindexStateGainsTheVersionColumn) {
    TestWorkspace ws;
    // The statement runs before the first open, so the storage meets a database that already has
    // this table in its two-column form.
    ws.exec("CREATE TABLE `reindex_state` (`platform` TEXT NOT NULL PRIMARY KEY, `need_reindex` INTEGER NOT NULL);"
            "INSERT INTO reindex_state VALUES ('vst', 0);");
    auto storage = ws.open();
    // SQLite keeps the text of a table's definition up to date when a column is added, so
    // searching that text shows whether the column exists.
    EXPECT_EQ(ws.number("SELECT count(1) FROM sqlite_master WHERE name='reindex_state' AND sql LIKE "
                        "'%plug_version%';"),
              1);
    // The existing row got the default '' and so counts as written by an old release.
    EXPECT_EQ(ws.text("SELECT plug_version FROM reindex_state WHERE platform='vst';"), "1.5.21");
    EXPECT_FALSE(storage->isIndexOutdated()) << "the first scan (the folder table was empty) updated it";
}

// An index written before one row per file was kept may hold duplicates (two instances
// indexed one file at once): each group folds into its oldest row, which keeps the
// favourite mark and the history of all, and the next scan brings the counts level.
TEST(WorkspaceDatabase, DuplicateRowsOfAnOlderIndexFoldIntoOne) {
    TestWorkspace ws;
    writeJsonPreset(ws.user() / "a.opf2", "Anna", {"Pad"});
    writeJsonPreset(ws.user() / "b.opf2");
    ws.open();
    const int32_t a = ws.presetId("a");
    // While the unique index stands, SQLite refuses the second row for the same file.
    ws.exec("DROP INDEX vst_preset_location_idx;");
    // The copy is marked as favourite and, further down, gets the only history entry, so both must
    // move to the older row to survive the folding.
    ws.exec("INSERT INTO vst_preset (name, filename, dir_id, is_favorite, type, `index`) "
            "SELECT name, filename, dir_id, 1, type, `index` FROM vst_preset WHERE name = 'a';");
    const int64_t duplicate = ws.number("SELECT max(id) FROM vst_preset;");
    // Both rows now carry the same two links, Pad and Anna. Folding must drop one pair: moving the
    // copy's links over unchecked would leave four instead of two.
    ws.exec("INSERT INTO vst_preset_metadata (preset_id, metadata_id) SELECT " + std::to_string(duplicate) +
            ", metadata_id FROM vst_preset_metadata WHERE preset_id = " + std::to_string(a) + ";");
    ws.exec("INSERT INTO vst_preset_history (preset_id) VALUES (" + std::to_string(duplicate) + ");");

    auto storage = ws.open();
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset WHERE name = 'a';"), 1);
    EXPECT_EQ(ws.presetId("a"), a);
    EXPECT_EQ(ws.number("SELECT is_favorite FROM vst_preset WHERE name = 'a';"), 1);
    EXPECT_EQ(ws.number("SELECT preset_id FROM vst_preset_history;"), a);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_metadata;"), 2);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path = '' AND is_factory = 0;"), 2);
    EXPECT_EQ(ws.number("SELECT fav_preset_count FROM vst_dir_tree WHERE path = '' AND is_factory = 0;"), 1);
    // The unique index can only be created again once the duplicates are gone, so its presence
    // also shows that the folding came first.
    EXPECT_EQ(ws.number("SELECT count(1) FROM sqlite_master WHERE name = 'vst_preset_location_idx';"), 1);
}

// Counts left behind the rows (an instance killed between indexing and recounting) are
// brought level by the next instance that opens the library.
TEST(WorkspaceDatabase, CountsBehindTheRowsAreRecountedOnOpening) {
    TestWorkspace ws;
    writeJsonPreset(ws.user() / "Pads" / "a.opf2", "Anna", {"Pad"}, true);
    ws.open();
    // Without a WHERE this spoils the folders of both libraries. The factory root holds no presets
    // and must still go from 7 back to 0, so a recount has to write zeros too.
    ws.exec("UPDATE vst_dir_tree SET preset_count = 7, fav_preset_count = 0;");
    ws.exec("UPDATE vst_metadata SET preset_count = 0;");
    ws.exec("DELETE FROM vst_metadata_dir;");

    ws.open();
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path = 'Pads';"), 1);
    // The favourite lies in Pads, yet the root counts it: a folder's counts include the folders
    // below it.
    EXPECT_EQ(ws.number("SELECT fav_preset_count FROM vst_dir_tree WHERE path = '' AND is_factory = 0;"), 1);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE is_factory = 1;"), 0);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_metadata WHERE value = 'Pad';"), 1);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_metadata_dir;"), 4) << "Pad and Anna, in Pads and the root";
}

TEST(WorkspaceDatabase, DamagedIndexIsRebuiltWithoutItsHistory) {
    TestWorkspace ws;
    writeJsonPreset(ws.user() / "a.opf2");
    writeJsonPreset(ws.user() / "b.opf2");
    const std::string uuid = ws.open()->getWorkspaceUuid();
    // One row goes into the history and one into the jobs, to tell what a rebuild throws away from
    // what it keeps.
    ws.exec("INSERT INTO vst_preset_history (preset_id) SELECT id FROM vst_preset;");
    ws.exec("INSERT INTO ai_task_state VALUES ('t', 'p', 'u');");
    // Damage: the name index now claims to index another column, so its entries no
    // longer match the table.
    ws.exec("PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql=replace(sql, '(`name`)', '(`filename`)') "
            "WHERE name='vst_preset_name_idx';");
    // Makes sure that the damage is one SQLite notices; otherwise the checks after the reopening
    // would prove nothing.
    ASSERT_NE(ws.text("PRAGMA integrity_check;"), "ok");

    auto storage = ws.open();
    EXPECT_EQ(ws.text("PRAGMA integrity_check;"), "ok");
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), 2) << "rescanned";
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history;"), 0);
    // The rebuild is limited to the preset index: the waiting job and the workspace id outlive it,
    // while the history is emptied.
    EXPECT_EQ(ws.number("SELECT count(1) FROM ai_task_state;"), 1);
    EXPECT_EQ(storage->getWorkspaceUuid(), uuid);
}

TEST(WorkspaceDatabase, AFileThatIsNoDatabaseIsSetAsideAndReplaced) {
    TestWorkspace ws;
    writeJsonPreset(ws.user() / "a.opf2");
    // The file lacks the header of an SQLite database, so there is nothing in it to repair or to
    // read an id from.
    writeText(ws.databasePath(), std::string(4096, 'x'));

    auto storage = ws.open();
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), 1);
    EXPECT_EQ(storage->getWorkspaceUuid().size(), 36u);
    // The size shows that the set-aside file is the one written above and not a copy of the new
    // database.
    EXPECT_EQ(fs::file_size(ws.databasePath() + ".damaged"), 4096u);
}

// The older schema: the same six tables with the prefix "vst3_".
void createOlderTables(TestWorkspace& ws, bool withHistoryTable) {
    // Warm and Gone are favourites and Cold is not; no test writes a file for Gone. The ids begin
    // at 10, unlike those a first scan hands out, so old rows have to be matched to new ones by
    // folder and file name rather than by id.
    ws.exec("CREATE TABLE vst3_dir_tree (id INTEGER PRIMARY KEY AUTOINCREMENT, parent_id INTEGER, name TEXT, "
            "path TEXT, is_factory INTEGER, type INTEGER, preset_count INTEGER, fav_preset_count INTEGER, "
            "is_expandable INTEGER);"
            "CREATE TABLE vst3_preset (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, filename TEXT, "
            "dir_id INTEGER, is_favorite INTEGER, type INTEGER, `index` INTEGER);"
            "CREATE TABLE vst3_metadata (id INTEGER PRIMARY KEY, type INTEGER, value TEXT, preset_count INTEGER);"
            "CREATE TABLE vst3_metadata_dir (id INTEGER PRIMARY KEY, metadata_id INTEGER, dir_id INTEGER, "
            "preset_count INTEGER);"
            "CREATE TABLE vst3_preset_metadata (id INTEGER PRIMARY KEY, preset_id INTEGER, metadata_id INTEGER);"
            "INSERT INTO vst3_dir_tree (id, parent_id, name, path, is_factory, type) VALUES (1, -1, '', '', 0, 0), "
            "(2, 1, 'Pads', 'Pads', 0, 0);"
            "INSERT INTO vst3_preset (id, name, filename, dir_id, is_favorite, type, `index`) VALUES "
            "(10, 'Warm', 'Warm.opf2', 2, 1, 0, -1), (11, 'Cold', 'Cold.opf2', 2, 0, 0, -1), "
            "(12, 'Gone', 'Gone.opf2', 2, 1, 0, -1);");
    // With this table there are six older ones, without it five. Its rows run Cold, Gone, Warm, so
    // a lost entry or a changed order can be seen.
    if (withHistoryTable)
        ws.exec("CREATE TABLE vst3_preset_history (hid INTEGER PRIMARY KEY AUTOINCREMENT, preset_id INTEGER, "
                "timestamp DATE);"
                "INSERT INTO vst3_preset_history (preset_id, timestamp) VALUES (11, '2024-01-02 03:04:05'), "
                "(12, '2024-01-03 03:04:05'), (10, '2024-01-04 03:04:05');");
}

TEST(WorkspaceDatabase, OlderTablesAreMigratedAfterTheFirstScan) {
    TestWorkspace ws;
    writeJsonPreset(ws.user() / "Pads" / "Warm.opf2");
    writeJsonPreset(ws.user() / "Pads" / "Cold.opf2");
    createOlderTables(ws, true);

    ws.open();
    EXPECT_EQ(ws.number("SELECT is_favorite FROM vst_preset WHERE name='Warm';"), 1);
    EXPECT_EQ(ws.number("SELECT is_favorite FROM vst_preset WHERE name='Cold';"), 0);
    // Of three history entries two remain, because Gone has no row in the new index to point to.
    // The two keep their order and their times: Cold first, Warm last.
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history;"), 2);
    EXPECT_EQ(ws.text("SELECT p.name FROM vst_preset_history h JOIN vst_preset p ON p.id=h.preset_id "
                      "ORDER BY h.hid LIMIT 1;"),
              "Cold");
    EXPECT_EQ(ws.text("SELECT timestamp FROM vst_preset_history ORDER BY hid DESC LIMIT 1;"), "2024-01-04 03:04:05");
    // The older tables are dropped once their content has moved, so a later open finds nothing to
    // migrate again.
    EXPECT_EQ(ws.number("SELECT count(1) FROM sqlite_master WHERE name LIKE 'vst3_%';"), 0);
    // The scan counted Pads before the favourite mark arrived, so the counts must be renewed after
    // the migration.
    EXPECT_EQ(ws.number("SELECT fav_preset_count FROM vst_dir_tree WHERE path='Pads';"), 1);
}

TEST(WorkspaceDatabase, OlderTablesStayWhileNothingMatchesOrOneIsMissing) {
    {
        TestWorkspace ws; // the library no longer holds the older presets
        // The file name equals that of an older preset but the folder differs: a match on the name
        // alone would migrate wrongly here.
        writeJsonPreset(ws.user() / "Other" / "Warm.opf2");
        createOlderTables(ws, true);
        ws.open();
        EXPECT_EQ(ws.number("SELECT count(1) FROM sqlite_master WHERE name LIKE 'vst3_%';"), 6);
        EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history;"), 0);
    }
    {
        TestWorkspace ws; // no history table: not the older schema
        writeJsonPreset(ws.user() / "Pads" / "Warm.opf2");
        createOlderTables(ws, false);
        ws.open();
        EXPECT_EQ(ws.number("SELECT count(1) FROM sqlite_master WHERE name LIKE 'vst3_%';"), 5);
        // Warm lies exactly where the older row says, yet its mark is not taken over: with a table
        // missing, nothing is migrated at all, not even in part.
        EXPECT_EQ(ws.number("SELECT is_favorite FROM vst_preset WHERE name='Warm';"), 0);
    }
}

TEST(WorkspaceDatabase, AnotherInstancesExclusiveTransactionGivesTheLockedText) {
    TestWorkspace ws;
    auto storage = ws.open();

    SqliteConnection other;
    ASSERT_EQ(other.open(ws.databasePath(), SqliteConnection::Mode::ReadWrite), 0);
    // In a rollback journal mode such as this one, an exclusive transaction shuts out readers as
    // well. In write-ahead mode they could go on reading, and the folder query below would not be
    // refused.
    other.exec("PRAGMA journal_mode = MEMORY;");
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), 0);

    const StorageResult begun = storage->beginTransaction(false);
    EXPECT_EQ(begun.code, 5);
    EXPECT_EQ(begun.message, kLocked);
    // A transaction that could not begin also closes its connection, so the caller has nothing to
    // roll back.
    EXPECT_FALSE(storage->isOpen());

    std::list<FolderRow> rows;
    const StorageResult query = storage->getChildFolders(rows, false, -1);
    EXPECT_EQ(query.message, kLocked);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(storage->reindex(true, true, "").message, kLocked);
    EXPECT_EQ(storage->initDatabase().message, kLocked);

    other.exec("COMMIT");
    // The same storage works again as soon as the lock is gone. Its connection stays open from the
    // begin to the commit, which closes it.
    EXPECT_TRUE(storage->beginTransaction(false).isOk());
    EXPECT_TRUE(storage->isOpen());
    EXPECT_TRUE(storage->commit().isOk());
    EXPECT_FALSE(storage->isOpen());
}

TEST(WorkspaceDatabase, ConnectionEdgeCases) {
    // A storage without a workspace has no file to open, hence code 14. Commit and rollback still
    // succeed with no transaction running, so cleanup code may call them in any state.
    MetadataStorage unbound;
    const StorageResult opened = unbound.open(false);
    EXPECT_EQ(opened.code, 14);
    EXPECT_EQ(opened.message, "Workspace index file error (14). Please rescan workspace.");
    EXPECT_TRUE(unbound.commit().isOk());
    EXPECT_TRUE(unbound.rollback().isOk());
    EXPECT_FALSE(unbound.setWorkspace(nullptr, "", ""));

    TestWorkspace ws;
    auto storage = ws.open();
    EXPECT_TRUE(storage->probeOpen().isOk());
    // A transaction rolled back leaves nothing behind.
    ASSERT_TRUE(storage->beginTransaction(false).isOk());
    // The false stands for a scan inside the caller's transaction. SQLite does not nest
    // transactions, so a scan that began its own would fail here; calls outside a transaction pass
    // true.
    ASSERT_TRUE(storage->reindex(true, false, "").isOk());
    EXPECT_TRUE(storage->rollback().isOk());
    EXPECT_FALSE(storage->isOpen());
}

TEST(WorkspaceDatabase, UnwritableFolderMakesSetWorkspaceFail) {
    TestWorkspace ws;
    // A plain file takes the place of the user folder, so nothing can be created below it.
    writeText(ws.user() / "file", "x");
    MetadataStorage storage;
    EXPECT_FALSE(storage.setWorkspace(nullptr, (ws.user() / "file").string(), ws.factory().string()));
    EXPECT_EQ(storage.getWorkspaceUuid(), "");
    // The folder is remembered even though the setup failed, so the getter names the path that was
    // asked for and not an earlier or empty one.
    EXPECT_EQ(storage.getUserFolder(), (ws.user() / "file").string());
}

} // namespace
} // namespace orvik::test
