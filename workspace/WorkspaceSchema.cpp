/*
 * Builds, checks, repairs and migrates the SQLite tables of the preset library, and keeps the
 * marks that tell whether a scan or a recount is still up to date. The functions share no state in
 * memory: what one leaves for the next stands in the database. Triggers set up by createTables
 * raise one counter with every row written to the library tables; the mark functions copy that
 * counter, and the unchangedSince functions compare the copy with it. Most functions expect
 * createTables to have run, and marks hold only when set after the last library write. A separate
 * table, `reindex_state`, lets one platform ask the others for a rescan.
 */
#include "workspace/WorkspaceSchema.h"

#include "core/Constants.h"
#include "core/StringUtils.h"
#include "platform/kit/CkCrypt2.h"
#include "workspace/SqliteConnection.h"
#include "workspace/WorkspaceSql.h"

#include <sqlite3.h>

#include <cctype>
#include <utility>
#include <vector>

namespace orvik::WorkspaceSchema {

namespace {

// Run in order by createTables. Each statement does nothing when its object already exists, so the
// list can run again on a filled database; for the same reason a column added here never reaches
// an existing table, which needs a step in addMissingColumns. `preset_history` has no foreign key
// to `preset`, so deleting a preset leaves its history rows behind until deleteOrphanHistory runs.
// The `change_count` marks start at -1 against a count of 0, so a new database never passes as
// unchanged.
const char* const kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS `{p}dir_tree` ("
    "`id` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, `parent_id` INTEGER NOT NULL DEFAULT -1, "
    "`name` TEXT NOT NULL, `path` TEXT NOT NULL, `is_factory` INTEGER DEFAULT 0, `type` INTEGER DEFAULT 0, "
    "`preset_count` INTEGER NOT NULL DEFAULT 0, `fav_preset_count` INTEGER NOT NULL DEFAULT 0, "
    "`is_expandable` INTEGER NOT NULL DEFAULT 0, UNIQUE(`path`, `is_factory`) ON CONFLICT REPLACE);",
    "CREATE TABLE IF NOT EXISTS `{p}metadata` ("
    "`id` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, `type` INTEGER NOT NULL, `value` TEXT NOT NULL, "
    "`preset_count` INTEGER NOT NULL DEFAULT 0);",
    "CREATE TABLE IF NOT EXISTS `{p}metadata_dir` ("
    "`id` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, `metadata_id` INTEGER NOT NULL, `dir_id` INTEGER NOT NULL, "
    "`preset_count` INTEGER NOT NULL DEFAULT 0, "
    "FOREIGN KEY(`metadata_id`) REFERENCES `{p}metadata`(`id`) ON DELETE CASCADE, "
    "FOREIGN KEY(`dir_id`) REFERENCES `{p}dir_tree`(`id`) ON DELETE CASCADE, "
    "UNIQUE(`metadata_id`, `dir_id`) ON CONFLICT REPLACE);",
    "CREATE TABLE IF NOT EXISTS `{p}preset` ("
    "`id` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, `name` TEXT NOT NULL, `filename` TEXT NOT NULL, "
    "`dir_id` INTEGER NOT NULL, `is_favorite` INTEGER NOT NULL DEFAULT 0, `type` INTEGER NOT NULL, "
    "`index` INTEGER NOT NULL DEFAULT 0, "
    "FOREIGN KEY(`dir_id`) REFERENCES `{p}dir_tree`(`id`) ON DELETE CASCADE);",
    "CREATE TABLE IF NOT EXISTS `{p}preset_metadata` ("
    "`id` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, `preset_id` INTEGER NOT NULL, "
    "`metadata_id` INTEGER NOT NULL, "
    "FOREIGN KEY(`metadata_id`) REFERENCES `{p}metadata`(`id`) ON DELETE CASCADE, "
    "FOREIGN KEY(`preset_id`) REFERENCES `{p}preset`(`id`) ON DELETE CASCADE);",
    "CREATE TABLE IF NOT EXISTS `{p}preset_history` ("
    "`hid` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, `preset_id` INTEGER NOT NULL, "
    "`timestamp` DATE DEFAULT (datetime('now','localtime')));",
    "CREATE TABLE IF NOT EXISTS `reindex_state` ("
    "`platform` TEXT NOT NULL PRIMARY KEY, `need_reindex` INTEGER NOT NULL, "
    "`plug_version` char(32) NOT NULL DEFAULT '');",
    "CREATE TABLE IF NOT EXISTS `workspace_uuid` ("
    "`id` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, `uuid` char(36) NOT NULL);",
    "CREATE INDEX IF NOT EXISTS `{p}dir_tree_path_idx` ON `{p}dir_tree` (`path`);",
    "CREATE INDEX IF NOT EXISTS `{p}dir_tree_is_factory_idx` ON `{p}dir_tree` (`is_factory`);",
    "CREATE INDEX IF NOT EXISTS `{p}dir_tree_parent_id_idx` ON `{p}dir_tree` (`parent_id`);",
    "CREATE INDEX IF NOT EXISTS `{p}preset_name_idx` ON `{p}preset` (`name`);",
    "CREATE INDEX IF NOT EXISTS `{p}preset_filename_idx` ON `{p}preset` (`filename`);",
    "CREATE INDEX IF NOT EXISTS `{p}preset_dir_id_idx` ON `{p}preset` (`dir_id`);",
    "CREATE INDEX IF NOT EXISTS `{p}preset_type_idx` ON `{p}preset` (`type`);",
    "CREATE INDEX IF NOT EXISTS `{p}preset_index_idx` ON `{p}preset` (`index`);",
    "CREATE INDEX IF NOT EXISTS `{p}preset_is_favorite_idx` ON `{p}preset` (`is_favorite`);",
    "CREATE INDEX IF NOT EXISTS `{p}preset_metadata_preset_id_idx` ON `{p}preset_metadata` (`preset_id`);",
    "CREATE INDEX IF NOT EXISTS `{p}preset_metadata_metadata_id_idx` ON `{p}preset_metadata` (`metadata_id`);",
    "CREATE INDEX IF NOT EXISTS `{p}metadata_value_idx` ON `{p}metadata` (`value`);",
    "CREATE INDEX IF NOT EXISTS `{p}metadata_type_idx` ON `{p}metadata` (`type`);",
    "CREATE TABLE IF NOT EXISTS `ai_task_state` ("
    "`task_uuid` char(36) NOT NULL PRIMARY KEY, `payload` TEXT NOT NULL NULL, `plug_uuid` char(36) NOT NULL);",
    // What the last full scan read from each preset file (FileStamps).
    "CREATE TABLE IF NOT EXISTS `{p}file_stamp` ("
    "`is_factory` INTEGER NOT NULL, `path` TEXT NOT NULL, `size` INTEGER NOT NULL, `mtime_ns` INTEGER NOT NULL, "
    "`ctime_ns` INTEGER NOT NULL, `inode` INTEGER NOT NULL, `entries` BLOB NOT NULL, "
    "PRIMARY KEY(`is_factory`, `path`)) WITHOUT ROWID;",
    // How often the library tables changed, and where that count stood when the last
    // full scan and the last recount ended (see the triggers below).
    "CREATE TABLE IF NOT EXISTS `{p}change_count` ("
    "`id` INTEGER NOT NULL PRIMARY KEY, `count` INTEGER NOT NULL DEFAULT 0, `scanned` INTEGER NOT NULL DEFAULT -1, "
    "`counted` INTEGER NOT NULL DEFAULT -1);",
    "INSERT OR IGNORE INTO `{p}change_count` (`id`) VALUES (1);",
};

// The tables whose every change the triggers count: whatever writes them (this
// instance, another one, an older release, a hand at the database), the count moves.
const char* const kCountedTables[] = {"dir_tree", "metadata", "metadata_dir", "preset", "preset_metadata",
                                      "file_stamp"};
const char* const kCountedChanges[] = {"INSERT", "UPDATE", "DELETE"};
// Six counted tables times three kinds of change. It has to follow both arrays: with any other
// number countAndMark finds a mismatch, and both unchangedSince functions answer false from then
// on.
constexpr int kChangeTriggers = 18;

// For "dir_tree" and "INSERT" this gives "{p}dir_tree_insert_counted". The "_counted" ending is
// what countAndMark searches for, so the two must change together.
std::string triggerName(const std::string& table, const std::string& change) {
    std::string name = "{p}" + table + "_" + change + "_counted";
    // The {p} mark is still in the name here, so lower-casing does not touch the prefix put in
    // later. The cast to unsigned char is needed because tolower is undefined for negative char
    // values.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The library tables whose rows a full scan keeps only when it meets them, in the order
// its deletions run. `metadata_dir` is not among them: the recount that ends the scan
// makes it agree with the links.
const char* const kScannedTables[] = {"dir_tree", "metadata", "preset", "preset_metadata"};

// For statements without parameters whose table names carry the {p} mark; the mark has to pass
// through workspaceSql before SQLite sees the text.
int32_t execSql(SqliteConnection& db, std::string_view text) { return db.exec(workspaceSql(text).c_str()); }

// The first column of the first row as a number; fallback when there is no row.
int64_t queryNumber(SqliteConnection& db, const std::string& sql, int64_t fallback) {
    SqliteStatement s(db, sql);
    return s.step() == SQLITE_ROW ? s.columnInt(0) : fallback;
}

} // namespace

// A check that cannot even be prepared counts as failed, as does one that ends without an "ok"
// row.
bool passesIntegrityCheck(SqliteConnection& db) {
    SqliteStatement check(db, "PRAGMA integrity_check;");
    if (!check.isReady())
        return false;
    // SQLite answers an intact database with the single row "ok" and a damaged one with rows that
    // describe the problems.
    while (check.step() == SQLITE_ROW)
        if (check.columnText(0) == "ok")
            return true;
    return false;
}

StorageResult dropLibraryTables(SqliteConnection& db) {
    // Tables that refer to others go before the ones they refer to: with foreign keys on, SQLite
    // empties a table before dropping it, and dropping a parent first would cascade into its
    // children. `change_count` goes last because the triggers on the other tables write to it.
    // Dropping a table also drops its triggers and indexes, so createTables has to run afterwards.
    for (const char* table :
         {"preset_metadata", "preset", "metadata_dir", "metadata", "dir_tree", "file_stamp", "change_count"}) {
        const int32_t code = execSql(db, "DROP TABLE IF EXISTS `{p}" + std::string(table) + "`;");
        if (code != SQLITE_OK)
            return StorageResult::fromCode(code);
    }
    // The history may not exist yet in a file damaged before its first full open.
    SqliteStatement exists(db, "SELECT count(1) FROM sqlite_master WHERE type='table' AND name=?;");
    exists.bind(1, workspaceSql("{p}preset_history"));
    if (exists.step() == SQLITE_ROW && exists.columnInt(0) > 0) {
        // Ends the read of the schema table before the delete starts.
        exists.finalize();
        const int32_t code = execSql(db, "DELETE FROM `{p}preset_history`;");
        if (code != SQLITE_OK)
            return StorageResult::fromCode(code);
    }
    return {};
}

// Stops at the first statement that fails and returns its code; what ran before it stays unless
// the caller's transaction is rolled back.
StorageResult createTables(SqliteConnection& db) {
    for (const char* statement : kCreateStatements) {
        const int32_t code = execSql(db, statement);
        if (code != SQLITE_OK)
            return StorageResult::fromCode(code);
    }
    // Comes after the tables, since a trigger can only be created on a table that exists. SQLite
    // triggers fire once per row, so one statement that deletes 40 presets moves the count by 40,
    // while a statement that touches no row leaves it alone.
    for (const char* table : kCountedTables)
        for (const char* change : kCountedChanges) {
            const int32_t code = execSql(db, "CREATE TRIGGER IF NOT EXISTS `" + triggerName(table, change) + "` AFTER " +
                                                 change + " ON `{p}" + table + "` BEGIN UPDATE `{p}change_count` " +
                                                 "SET `count` = `count` + 1 WHERE `id` = 1; END;");
            if (code != SQLITE_OK)
                return StorageResult::fromCode(code);
        }
    return {};
}

namespace {

// The change count and one of the marks beside it; nullopt when the triggers that keep
// the count are not all there (then nothing can be told from it).
std::optional<std::pair<int64_t, int64_t>> countAndMark(SqliteConnection& db, const char* mark) {
    // The underscore before "counted" is escaped because a bare one matches any character in LIKE.
    // Counting the triggers first matters: if one were gone, writes to its table would leave the
    // count still, and an equal mark would prove nothing.
    SqliteStatement triggers(db, "SELECT count(1) FROM sqlite_master WHERE type = 'trigger' AND name LIKE ? ESCAPE '\\';");
    triggers.bind(1, workspaceSql("{p}%\\_counted"));
    if (triggers.step() != SQLITE_ROW || triggers.columnInt(0) != kChangeTriggers)
        return std::nullopt;
    // The mark is a column name and cannot be bound as a parameter, so it is joined into the text;
    // the callers pass only the literals "scanned" and "counted".
    SqliteStatement s(db, workspaceSql("SELECT `count`, `" + std::string(mark) + "` FROM `{p}change_count` "
                                       "WHERE `id` = 1;"));
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return std::make_pair(s.columnInt(0), s.columnInt(1));
}

// With a count of 57 and a mark of 57 the answer is true; one more inserted row makes it 58
// against 57, and the answer is false. Missing triggers or a missing counter row also give false,
// so doubt leads to more work rather than to stale data.
bool unchangedSince(SqliteConnection& db, const char* mark) {
    const auto counts = countAndMark(db, mark);
    return counts && counts->first == counts->second;
}

} // namespace

bool unchangedSinceScan(SqliteConnection& db) { return unchangedSince(db, "scanned"); }

bool unchangedSinceRecount(SqliteConnection& db) { return unchangedSince(db, "counted"); }

// Sets both marks in one statement, so they hold the same count. `change_count` has no trigger of
// its own, so setting a mark does not move the count. Any library write after this call makes the
// mark stale again.
void markScanned(SqliteConnection& db) {
    execSql(db, "UPDATE `{p}change_count` SET `scanned` = `count`, `counted` = `count` WHERE `id` = 1;");
}

// Leaves `scanned` alone: a recount brings the counts up to date but says nothing about the files
// on disk.
void markCounted(SqliteConnection& db) {
    execSql(db, "UPDATE `{p}change_count` SET `counted` = `count` WHERE `id` = 1;");
}

// One step is enough however many rows were written, because unchangedSince only tests for
// equality. The step puts the count past both marks if they were level with it.
void countChange(SqliteConnection& db) {
    execSql(db, "UPDATE `{p}change_count` SET `count` = `count` + 1 WHERE `id` = 1;");
}

// Looks for the column name in the CREATE text SQLite keeps for the table. A table made by
// createTables already contains it, so only an older table is altered. The table itself has to
// exist: without it the probe also finds nothing, and ALTER TABLE fails.
StorageResult addMissingColumns(SqliteConnection& db) {
    SqliteStatement probe(db, "SELECT EXISTS(SELECT * FROM sqlite_master WHERE tbl_name = 'reindex_state' AND sql "
                              "LIKE '%plug_version%');");
    if (!probe.isReady())
        return StorageResult::fromCode(probe.prepareCode());
    if (probe.step() == SQLITE_ROW && probe.columnInt(0) == 0) {
        // The probe is still standing on its row; it is closed so that no read is open while the
        // table is altered.
        probe.finalize();
        const int32_t code =
            db.exec("ALTER TABLE `reindex_state` ADD COLUMN `plug_version` char(32) NOT NULL DEFAULT '';");
        if (code != SQLITE_OK)
            return StorageResult::fromCode(code);
    }
    return {};
}

// Runs in three steps: collect the duplicates, fold them, create the index. The index doubles as
// the sign that the work is done, so later calls return at once with removed at 0. A failure part
// way returns the code and leaves undoing the finished folds to the caller's transaction.
StorageResult ensureUniquePresetLocations(SqliteConnection& db, int64_t& removed) {
    removed = 0;
    const std::string index = workspaceSql("{p}preset_location_idx");
    {
        SqliteStatement exists(db, "SELECT count(1) FROM sqlite_master WHERE type='index' AND name=?;");
        exists.bind(1, index);
        if (exists.step() == SQLITE_ROW && exists.columnInt(0) > 0)
            return {};
    }
    // Each duplicate with the oldest row of its location.
    std::vector<std::pair<int64_t, int64_t>> folds;
    {
        // If rows 4, 9 and 12 share one location, the group keeps 4 and the query yields (9, 4)
        // and (12, 4). The pairs are gathered in full first, so the query is not reading `preset`
        // while the folds change it.
        SqliteStatement duplicates(
            db, workspaceSql("SELECT p.`id`, k.`keep` FROM `{p}preset` p JOIN (SELECT `dir_id`, `filename`, `index`, "
                             "MIN(`id`) AS `keep` FROM `{p}preset` GROUP BY `dir_id`, `filename`, `index` "
                             "HAVING COUNT(*) > 1) k ON k.`dir_id` = p.`dir_id` AND k.`filename` = p.`filename` "
                             "AND k.`index` = p.`index` WHERE p.`id` != k.`keep`;"));
        if (!duplicates.isReady())
            return StorageResult::fromCode(duplicates.prepareCode());
        int32_t code;
        while ((code = duplicates.step()) == SQLITE_ROW)
            folds.emplace_back(duplicates.columnInt(0), duplicates.columnInt(1));
        // The loop ends on anything other than a row; only SQLITE_DONE means that the list of
        // duplicates is complete.
        if (code != SQLITE_DONE)
            return StorageResult::fromCode(code);
    }
    // ?1 is the duplicate and ?2 the row that stays. The order matters: the favourite mark is read
    // from the duplicate and the history is moved off its id before the last statement deletes it.
    // The first statement only ever sets the mark, so a favourite keeper stays one when its
    // duplicates are not.
    static const char* const kFold[] = {
        "UPDATE `{p}preset` SET `is_favorite` = 1 WHERE `id` = ?2 AND EXISTS (SELECT 1 FROM `{p}preset` "
        "WHERE `id` = ?1 AND `is_favorite` != 0);",
        "UPDATE `{p}preset_history` SET `preset_id` = ?2 WHERE `preset_id` = ?1;",
        "DELETE FROM `{p}preset_metadata` WHERE `preset_id` = ?1;",
        "DELETE FROM `{p}preset` WHERE `id` = ?1;",
    };
    // Each statement is prepared once and run for every pair before the next one starts. That
    // keeps the needed order, since all marks and history have moved by the time the first preset
    // is deleted.
    for (const char* sql : kFold) {
        SqliteStatement s(db, workspaceSql(sql));
        if (!s.isReady())
            return StorageResult::fromCode(s.prepareCode());
        for (const auto& [duplicate, keeper] : folds) {
            s.bind(1, duplicate);
            s.bind(2, keeper);
            if (const int32_t code = s.step(); code != SQLITE_DONE)
                return StorageResult::fromCode(code);
            // A stepped statement has to be reset before it can take new values and run again.
            s.reset();
        }
    }
    removed = static_cast<int64_t>(folds.size());
    // Comes last because SQLite refuses a unique index while two rows still share a location. Its
    // code is the result of the whole function.
    const int32_t code = execSql(db, "CREATE UNIQUE INDEX IF NOT EXISTS `{p}preset_location_idx` ON `{p}preset` "
                                     "(`dir_id`, `filename`, `index`);");
    return StorageResult::fromCode(code);
}

// A nullopt covers two cases, no row at the location and a row just deleted; in both the caller
// may insert. An id means the existing row can be used as it is, with its favourite mark and
// history intact.
std::optional<int32_t> takeOverPresetLocation(SqliteConnection& db, int32_t dirId, const std::string& filename,
                                              int32_t index, const std::string& name, int32_t type) {
    int64_t id = -1;
    {
        SqliteStatement find(db, workspaceSql("SELECT `id`, `name`, `type` FROM `{p}preset` WHERE `dir_id` = ? AND "
                                              "`filename` = ? AND `index` = ?;"));
        find.bind(1, dirId);
        find.bind(2, filename);
        find.bind(3, index);
        if (find.step() != SQLITE_ROW)
            return std::nullopt;
        // Both must match. A file that now holds a preset "Pad" where the row says "Bass" is a
        // different preset, even though folder, file name and entry number are the same.
        if (find.columnText(1) == name && find.columnInt(2) == type)
            return static_cast<int32_t>(find.columnInt(0));
        id = find.columnInt(0);
    }
    // The tag links are deleted by their own statement, so their removal does not depend on
    // foreign keys being switched on for the connection. History rows of the old id are left for
    // deleteOrphanHistory.
    for (const char* sql : {"DELETE FROM `{p}preset_metadata` WHERE `preset_id` = ?;",
                            "DELETE FROM `{p}preset` WHERE `id` = ?;"}) {
        SqliteStatement remove(db, workspaceSql(sql));
        remove.bind(1, id);
        remove.step();
    }
    return std::nullopt;
}

bool indexNeedsRebuild(SqliteConnection& db) {
    // The fallback of 0 makes a count that returns no row ask for a rebuild too.
    if (queryNumber(db, workspaceSql("SELECT COUNT(*) FROM `{p}dir_tree`;"), 0) < 2)
        return true;
    SqliteStatement s(db, "SELECT COUNT(1) FROM `reindex_state` WHERE `need_reindex`=1 AND `platform`=?;");
    s.bind(1, workspacePlatformName);
    return s.step() == SQLITE_ROW && s.columnInt(0) > 0;
}

// Ids differ between the older and the current tables, so presets are matched by folder path and
// preset name. The current index has to be filled first, as there is otherwise nothing to match.
// False means only that the older tables were not dropped, whether there was nothing to do, no
// match yet or a failed step.
bool migrateOlderTables(SqliteConnection& db) {
    // Both programs once wrote the older tables; only this platform's name carries them.
    if (std::string_view(workspacePlatformName) != "vst")
        return false;
    // Only the three tables the copy reads are required; the older metadata tables may be absent.
    if (queryNumber(db,
                    "SELECT count(1) FROM sqlite_master WHERE type='table' AND name in ('vst3_dir_tree', "
                    "'vst3_preset', 'vst3_preset_history');",
                    0) != 3)
        return false;

    // The fallback of -1 keeps a failed count apart from an empty table. With 0 older presets
    // there is nothing to carry and the tables can go; with 200 and no match they stay; with 200
    // and at least one match the copy goes ahead. A failed count of -1 is not 0, so it still needs
    // a match.
    const int64_t olderPresets = queryNumber(db, "SELECT COUNT(1) FROM `vst3_preset`;", -1);
    const int64_t matched = queryNumber(
        db,
        workspaceSql("SELECT COUNT(1) FROM `vst3_preset` op JOIN `vst3_dir_tree` od ON od.`id` = op.`dir_id` "
                     "WHERE EXISTS (SELECT 1 FROM `{p}preset` p JOIN `{p}dir_tree` d ON d.`id` = p.`dir_id` "
                     "WHERE d.`path` = od.`path` AND p.`name` = op.`name`);"),
        -1);
    // Nothing to match against yet (the index is still empty, or another library):
    // keep the older tables so a later full scan can carry them over.
    if (olderPresets != 0 && matched <= 0)
        return false;

    // Favourites and history are written under one savepoint, so that they can stand or fall
    // together. Every early return below leaves it unreleased to the guard.
    SqliteSavepoint guard(db, "migrate_older");
    if (!guard.isActive())
        return false;
    const int32_t favourites = execSql(
        db, "UPDATE `{p}preset` SET `is_favorite`=1 WHERE `id` IN (SELECT p.`id` FROM `{p}preset` p "
            "JOIN `{p}dir_tree` d ON d.`id` = p.`dir_id` JOIN `vst3_dir_tree` od ON od.`path` = d.`path` "
            "JOIN `vst3_preset` op ON op.`dir_id` = od.`id` AND op.`name` = p.`name` WHERE op.`is_favorite`=1);");
    if (favourites != SQLITE_OK)
        return false;
    // Presets that already have history here are skipped, so their entries are not mixed with
    // older ones or added twice. Ordering by the older `hid` hands out the new ones in the same
    // sequence, which keeps the order of the history.
    const int32_t history = execSql(
        db, "INSERT INTO `{p}preset_history` (`preset_id`, `timestamp`) SELECT p.`id`, oh.`timestamp` "
            "FROM `vst3_preset_history` oh JOIN `vst3_preset` op ON op.`id` = oh.`preset_id` "
            "JOIN `vst3_dir_tree` od ON od.`id` = op.`dir_id` JOIN `{p}dir_tree` d ON d.`path` = od.`path` "
            "JOIN `{p}preset` p ON p.`dir_id` = d.`id` AND p.`name` = op.`name` "
            "WHERE p.`id` NOT IN (SELECT `preset_id` FROM `{p}preset_history`) ORDER BY oh.`hid`;");
    if (history != SQLITE_OK)
        return false;
    if (guard.release() != SQLITE_OK)
        return false;
    // Reached only after the release succeeded: until then the older tables are the sole source
    // for another try.
    for (const char* table : {"vst3_dir_tree", "vst3_metadata", "vst3_metadata_dir", "vst3_preset",
                              "vst3_preset_history", "vst3_preset_metadata"})
        db.exec(("DROP TABLE IF EXISTS `" + std::string(table) + "`;").c_str());
    return true;
}

// A platform without a row is not outdated. An empty version is, because that is the default an
// older row receives when addMissingColumns adds the column.
bool indexIsOutdated(SqliteConnection& db) {
    SqliteStatement s(db, "SELECT `plug_version` FROM `reindex_state` WHERE `platform`=? LIMIT 1;");
    s.bind(1, workspacePlatformName);
    if (s.step() != SQLITE_ROW)
        return false;
    const std::string version = s.columnText(0);
    return version.empty() || isVersionLower(version, workspaceIndexMinVersion);
}

// `platform` is the primary key, so for a known platform the insert is ignored and the stored
// version stays. That matters to indexIsOutdated, which could not recognise an old index if this
// call overwrote the version.
void registerPlatform(SqliteConnection& db) {
    SqliteStatement s(db, "INSERT OR IGNORE INTO `reindex_state`(`platform`, `need_reindex`, `plug_version`) "
                          "VALUES (?,'0',?);");
    s.bind(1, workspacePlatformName);
    s.bind(2, pluginVersion);
    s.step();
}

// When the table holds several rows, the one with the lowest id counts, so repeated calls agree on
// the same value.
std::string readOrCreateUuid(SqliteConnection& db) {
    {
        SqliteStatement s(db, "SELECT `uuid` FROM `workspace_uuid` ORDER BY id ASC;");
        if (s.step() == SQLITE_ROW)
            return s.columnText(0);
    }
    const std::string uuid = kit::CkCrypt2().GenerateUuid();
    SqliteStatement insert(db, "INSERT INTO `workspace_uuid`(`uuid`) VALUES (?);");
    insert.bind(1, uuid);
    insert.step();
    return uuid;
}

// The sets are keyed by the table name without prefix, and deleteUnseenRows looks up the scan's
// own sets by that same key. A table with no rows still gets an entry with an empty set.
MetadataStorage::IdSets libraryRowIds(SqliteConnection& db) {
    MetadataStorage::IdSets ids;
    for (const char* table : kScannedTables) {
        auto& set = ids[table];
        SqliteStatement s(db, workspaceSql("SELECT `id` FROM `{p}" + std::string(table) + "`;"));
        while (s.step() == SQLITE_ROW)
            set.insert(static_cast<int32_t>(s.columnInt(0)));
    }
    return ids;
}

// With ids 1, 2 and 3 in `all` and 1 and 3 in `seen`, only row 2 is deleted. Rows inserted after
// `all` was read are not in it and so are never touched. A table that has no entry in `seen`
// counts as not met at all and loses every row listed in `all`.
void deleteUnseenRows(SqliteConnection& db, const MetadataStorage::IdSets& all, const MetadataStorage::IdSets& seen) {
    static const std::set<int32_t> none;
    for (const auto& [table, ids] : all) {
        const auto seenAt = seen.find(table);
        const std::set<int32_t>& met = seenAt != seen.end() ? seenAt->second : none;
        SqliteStatement remove(db, workspaceSql("DELETE FROM `{p}" + table + "` WHERE `id`=?;"));
        for (int32_t id : ids) {
            if (met.count(id) != 0)
                continue;
            // The row may already be gone through a cascade from a parent deleted earlier; the
            // delete then matches nothing and does no harm.
            remove.bind(1, id);
            remove.step();
            remove.reset();
        }
    }
}

// A folder is expandable when at least one other row names it as parent. Each row written here
// also moves the change count through the trigger on `dir_tree`, so a call after markScanned would
// spoil the mark whenever a flag changes.
void updateExpandableFlags(SqliteConnection& db) {
    // Only the flags that are wrong are written: an unchanged tree costs no write.
    const std::string hasChild = "EXISTS (SELECT 1 FROM `{p}dir_tree` d WHERE d.`parent_id` = `{p}dir_tree`.`id` "
                                 "LIMIT 1)";
    // IS NOT, unlike !=, also treats NULL as different. Inside the subquery the table is renamed
    // to d, so the full table name there refers to the row being updated.
    execSql(db, "UPDATE `{p}dir_tree` SET `is_expandable` = " + hasChild + " WHERE `is_expandable` IS NOT " +
                    hasChild + ";");
}

// Needed because history rows have no foreign key that would remove them along with their preset.
// With an empty `preset` table every history row counts as an orphan, so this belongs after the
// presets have been indexed.
StorageResult deleteOrphanHistory(SqliteConnection& db) {
    SqliteStatement s(db, workspaceSql("DELETE FROM `{p}preset_history` WHERE `preset_id` NOT IN "
                                       "(SELECT `id` FROM `{p}preset`);"));
    if (!s.isReady())
        return StorageResult::fromCode(s.prepareCode());
    const int32_t code = s.step();
    return code == SQLITE_DONE ? StorageResult{} : StorageResult::fromCode(code);
}

// Updates only an existing row, so registerPlatform has to have run before. The second condition
// skips the write when flag and version are already right.
void markIndexCurrent(SqliteConnection& db) {
    SqliteStatement s(db, "UPDATE `reindex_state` SET `need_reindex`=0, `plug_version`=?1 WHERE `platform`=?2 "
                          "AND (`need_reindex`!=0 OR `plug_version`!=?1);");
    s.bind(1, pluginVersion);
    s.bind(2, workspacePlatformName);
    s.step();
}

// The other platforms find the flag through indexNeedsRebuild, and each clears its own with
// markIndexCurrent.
void markOtherPlatformsForReindex(SqliteConnection& db) {
    SqliteStatement s(db, "UPDATE `reindex_state` SET `need_reindex`=1 WHERE `platform`!=?;");
    s.bind(1, workspacePlatformName);
    s.step();
}

} // namespace orvik::WorkspaceSchema
