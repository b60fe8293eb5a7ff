/*
 * Reads the preset history and answers questions about names: whether a folder or preset name is
 * taken, and which name a new folder can get. The queries run inside withReadConnection, and the
 * last SQLite code is turned into a StorageResult. The two name checks share existsOn and let
 * SQLite compare with NOCASE, while makeNewFolderName compares in memory with asciiLower, so both
 * sides must fold case alike. Answers come back through reference parameters, so a caller has to
 * look at the StorageResult before trusting them.
 */
#include "workspace/MetadataStorage.h"

#include "workspace/SqliteConnection.h"
#include "workspace/WorkspaceSql.h"

#include <sqlite3.h>

#include <cstdlib>
#include <unordered_set>

namespace orvik {

namespace {

// Folds only A to Z and leaves other bytes alone, including those of multi-byte UTF-8 characters,
// which is how SQLite's NOCASE folds.
std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Base 10 is stated because strftime pads with zeros: "08" must give 8, whereas base detection
// would read a leading zero as octal. Text without digits gives 0.
int32_t numberText(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

// Runs a "SELECT EXISTS(...)" with an integer and a text parameter on the connection.
StorageResult existsOn(SqliteConnection& db, const std::string& sql, int32_t key, const std::string& name,
                       bool& exists) {
    exists = false;
    SqliteStatement s(db, sql);
    if (!s.isReady())
        return StorageResult::fromCode(s.prepareCode());
    // Both binds run before either code is examined, and the first failure in parameter order is
    // returned without stepping.
    for (int32_t code : {s.bind(1, key), s.bind(2, name)})
        if (code != SQLITE_OK)
            return StorageResult::fromCode(code);
    const int32_t code = s.step();
    if (code == SQLITE_ROW)
        exists = s.columnInt(0) > 0;
    return StorageResult::fromCode(code);
}

const char kFolderNameExists[] = "SELECT EXISTS(SELECT 1 FROM `{p}dir_tree` WHERE `parent_id` = ? AND "
                                 "`is_factory`= 0 AND `name`= ? COLLATE NOCASE LIMIT 1);";

} // namespace

StorageResult MetadataStorage::getHistory(std::vector<HistoryItem>& out) {
    return withReadConnection([&](SqliteConnection& db) {
        // The inner join leaves out history entries whose preset row is gone. The column reads
        // below go by position, so a change to this select list must be mirrored there.
        SqliteStatement s(db, workspaceSql("SELECT h.`hid`, strftime('%s', h.`timestamp`), strftime('%d', "
                                           "h.`timestamp`), strftime('%m', h.`timestamp`), strftime('%Y', "
                                           "h.`timestamp`), strftime('%H:%M', h.`timestamp`), p.`id`, p.`name`, "
                                           "p.`filename`, p.`dir_id`, p.`is_favorite`, p.`type`, p.`index` FROM "
                                           "`{p}preset_history` h JOIN `{p}preset` p ON h.`preset_id`=p.`id` "
                                           "ORDER BY h.`hid` DESC"));
        if (!s.isReady())
            return StorageResult::fromCode(s.prepareCode());
        // Cleared only once the statement is ready, so a failed prepare leaves the caller's list
        // as it was, while a failing step leaves the rows read up to then.
        out.clear();
        int32_t code;
        while ((code = s.step()) == SQLITE_ROW) {
            HistoryItem item;
            item.hid = static_cast<int32_t>(s.columnInt(0));
            item.time = numberText(s.columnText(1));
            item.day = numberText(s.columnText(2));
            item.month = numberText(s.columnText(3));
            item.year = numberText(s.columnText(4));
            item.clock = s.columnText(5);
            item.row.id = static_cast<int32_t>(s.columnInt(6));
            item.name = s.columnText(7);
            item.filename = s.columnText(8);
            item.dirId = static_cast<int32_t>(s.columnInt(9));
            item.favourite = s.columnInt(10) > 0;
            item.type = static_cast<int32_t>(s.columnInt(11));
            item.index = static_cast<int32_t>(s.columnInt(12));
            out.push_back(std::move(item));
        }
        return StorageResult::fromCode(code);
    });
}

StorageResult MetadataStorage::folderNameExists(int32_t parentId, std::string name, bool& exists) {
    exists = false;
    return withReadConnection([&](SqliteConnection& db) {
        return existsOn(db, workspaceSql(kFolderNameExists), parentId, name, exists);
    });
}

// Unlike the folder check, this query has no factory condition, so any preset row in the folder
// takes the name.
StorageResult MetadataStorage::presetNameExists(int32_t folderId, std::string name, bool& exists) {
    exists = false;
    return withReadConnection([&](SqliteConnection& db) {
        return existsOn(db,
                        workspaceSql("SELECT EXISTS(SELECT 1 FROM `{p}preset` WHERE `dir_id` = ? AND `name`= ? "
                                     "COLLATE NOCASE LIMIT 1);"),
                        folderId, name, exists);
    });
}

StorageResult MetadataStorage::makeNewFolderName(int32_t parentId, std::string& name) {
    // The name stays empty when the read fails.
    name.clear();
    // The names below the parent are read once and compared as the name check compares
    // them (ASCII case folded). The proposal is always free, however many are taken:
    // a new folder's row would otherwise replace the one already holding its path.
    std::unordered_set<std::string> taken;
    StorageResult result = withReadConnection([&](SqliteConnection& db) {
        SqliteStatement s(db, workspaceSql("SELECT `name` FROM `{p}dir_tree` WHERE `parent_id` = ? AND "
                                           "`is_factory`= 0;"));
        if (!s.isReady())
            return StorageResult::fromCode(s.prepareCode());
        if (const int32_t bound = s.bind(1, parentId); bound != SQLITE_OK)
            return StorageResult::fromCode(bound);
        int32_t code;
        while ((code = s.step()) == SQLITE_ROW)
            taken.insert(asciiLower(s.columnText(0)));
        return StorageResult::fromCode(code);
    });
    if (result.isError())
        return result;
    std::string candidate = "New Folder";
    // With "new folder" and "NEW FOLDER (2)" taken, the first two candidates are found in the set
    // and the result is "New Folder (3)". The loop ends because the set is finite and each number
    // gives a different candidate.
    for (int64_t number = 2; taken.count(asciiLower(candidate)) != 0; ++number)
        candidate = "New Folder (" + std::to_string(number) + ")";
    name = candidate;
    return result;
}

} // namespace orvik
