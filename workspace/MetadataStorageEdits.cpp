/*
 * Applies edits to the workspace index: favourites, folders, presets, tags and authors, and the
 * play history. A method passes a lambda to one of the class's connection patterns, which settles
 * whether the work runs in an exclusive transaction of its own, in the one the caller began, or in
 * autocommit. Most SQL goes through two helpers that return raw SQLite codes, and a code other
 * than row or done ends the edit. After the main change come the follow-ups that edit needs:
 * recounting, dropping values without links, refreshing the expandable flags and marking other
 * platforms for a reindex. Links are removed before orphaned values are looked for.
 */
#include "workspace/MetadataStorage.h"

#include "core/StringUtils.h"
#include "presets/Preset.h"
#include "workspace/ReindexerFileListItemOp.h"
#include "workspace/SqliteConnection.h"
#include "workspace/WorkspaceSchema.h"
#include "workspace/WorkspaceSql.h"

#include <sqlite3.h>

#include <functional>
#include <utility>
#include <vector>

namespace orvik {

namespace {

// Values of the `type` column in the metadata table. Tags and authors share that table, so a text
// is compared together with its type: an author and a tag spelled alike are different values.
constexpr int32_t kTagType = 0;
constexpr int32_t kAuthorType = 1;

using Binder = std::function<int32_t(SqliteStatement&)>;

// Prepares, binds and steps one statement (a row or done both succeed); the code of
// the first call that failed, else that of the step.
int32_t runOnce(SqliteConnection& db, const std::string& sql, const Binder& bind = {}) {
    // The statement lives only as long as this call, so a row it yields cannot be read by the
    // caller. Queries whose columns matter build their own SqliteStatement instead.
    SqliteStatement s(db, sql);
    if (!s.isReady())
        return s.prepareCode();
    // A failed bind returns before the step, so a statement with a missing parameter never runs.
    if (bind)
        if (const int32_t code = bind(s); code != SQLITE_OK)
            return code;
    return s.step();
}

// Success after a step is SQLITE_ROW (100) or SQLITE_DONE (101), not SQLITE_OK (0). Results of the
// two helpers must be tested with this; comparing them with SQLITE_OK would take a finished
// statement for a failed one.
bool stepped(int32_t code) { return code == SQLITE_ROW || code == SQLITE_DONE; }

// Runs one prepared statement per id; the code of the first failure, else done.
int32_t runForEachId(SqliteConnection& db, const std::string& sql, const std::vector<int32_t>& ids,
                     const Binder& bindMore = {}) {
    SqliteStatement s(db, sql);
    if (!s.isReady())
        return s.prepareCode();
    // An empty list runs nothing and still ends as done. The loop stops at the first failure with
    // earlier ids already changed, so callers run it inside a transaction that can undo them.
    for (int32_t id : ids) {
        int32_t code = bindMore ? bindMore(s) : SQLITE_OK;
        // bindMore owns parameter 1 and the id then moves to parameter 2; without it the id is
        // parameter 1. The SQL passed in has to place its question marks in that order.
        if (code == SQLITE_OK)
            code = s.bind(bindMore ? 2 : 1, id);
        if (code != SQLITE_OK)
            return code;
        if (code = s.step(); !stepped(code))
            return code;
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next id could not be bound without this.
        s.reset();
    }
    return SQLITE_DONE;
}

// Values no preset carries any more leave the tags and authors lists.
int32_t deleteOrphanMetadata(SqliteConnection& db) {
    // Both deletes take preset_metadata as the truth, so this must run after links have been
    // removed and after new ones have been added. Run earlier, it would keep values about to lose
    // their last link, or drop one about to gain its first.
    int32_t code = runOnce(db, workspaceSql("DELETE FROM `{p}metadata` WHERE `id` NOT IN "
                                            "(SELECT DISTINCT(`metadata_id`) FROM `{p}preset_metadata`);"));
    if (stepped(code))
        code = runOnce(db, workspaceSql("DELETE FROM `{p}metadata_dir` WHERE `metadata_id` NOT IN "
                                        "(SELECT DISTINCT(`metadata_id`) FROM `{p}preset_metadata`);"));
    return code;
}

// The folder, preset and value counters the tree and the tags list show, recomputed
// inside the transaction on db; a failed recount leaves them as they were.
void recount(SqliteConnection& db, PresetFileReader& reader, bool withMetadata) {
    // The scan's item operation is borrowed for its counting alone: no folder is walked, hence the
    // null and empty arguments. It works on the caller's connection and so sees the rows the
    // transaction has changed but not yet committed.
    ReindexerFileListItemOp counter(db, nullptr, "", 0, nullptr, reader);
    counter.updateCounts(withMetadata);
}

} // namespace

StorageResult MetadataStorage::setFavorite(const std::vector<int32_t>& ids, bool favourite) {
    // All ids change together or not at all: a failure on one of them returns its code and the
    // transaction undoes those already updated.
    return withOwnTransaction(false, [&](SqliteConnection& db) {
        const int32_t code =
            runForEachId(db, workspaceSql("UPDATE `{p}preset` SET `is_favorite` = ? WHERE `id` = ?;"), ids,
                         [&](SqliteStatement& s) { return s.bind(1, favourite ? 1 : 0); });
        if (!stepped(code))
            return StorageResult::fromCode(code);
        // The tree's favourite counts follow at once, not only after the next rescan.
        if (!ids.empty())
            recount(db, *reader, false);
        return StorageResult{};
    });
}

// Adds a row for a user folder (`is_factory` 0) and makes its parent expandable. It expects a
// transaction begun by the caller, so the row can be committed along with whatever else the caller
// does.
StorageResult MetadataStorage::insertFolder(int32_t parentId, const std::string& path, const std::string& name) {
    return withCallerTransaction([&](SqliteConnection& db) {
        // A row already holding the path keeps its id, its children and its presets.
        int32_t code = runOnce(db,
                               workspaceSql("INSERT OR IGNORE INTO `{p}dir_tree` (`path`, `name`, `is_factory`, "
                                            "`type`, `parent_id`) VALUES (?, ?, 0, 0, ?);"),
                               [&](SqliteStatement& s) {
                                   int32_t c = s.bind(1, path);
                                   if (c == SQLITE_OK)
                                       c = s.bind(2, name);
                                   return c == SQLITE_OK ? s.bind(3, parentId) : c;
                               });
        if (!stepped(code))
            return StorageResult::fromCode(code);
        // A parentId that matches no row updates nothing and still ends as done, so it does not
        // fail the insert.
        code = runOnce(db, workspaceSql("UPDATE `{p}dir_tree` SET `is_expandable` = 1 WHERE `id` = ?;"),
                       [&](SqliteStatement& s) { return s.bind(1, parentId); });
        if (!stepped(code))
            return StorageResult::fromCode(code);
        WorkspaceSchema::updateExpandableFlags(db);
        WorkspaceSchema::markOtherPlatformsForReindex(db);
        return StorageResult{};
    });
}

// Works in three steps: read the old path and library, refuse a path another folder holds, then
// rewrite the folder's own row and those below it. The old path has to be read first, because the
// last update finds the descendants by it.
StorageResult MetadataStorage::renameFolder(int32_t id, const std::string& newPath, const std::string& newName) {
    return withCallerTransaction([&](SqliteConnection& db) {
        std::string oldPath;
        int64_t isFactory = 0;
        int32_t readCode;
        {
            // The inner block ends this query before the updates below change the table it reads.
            SqliteStatement s(db, workspaceSql("SELECT `path`, `is_factory` FROM `{p}dir_tree` WHERE `id` = ?;"));
            if (!s.isReady())
                return StorageResult::fromCode(s.prepareCode());
            if (const int32_t bound = s.bind(1, id); bound != SQLITE_OK)
                return StorageResult::fromCode(bound);
            readCode = s.step();
            if (!stepped(readCode))
                return StorageResult::fromCode(readCode);
            if (readCode == SQLITE_ROW) {
                oldPath = s.columnText(0);
                isFactory = s.columnInt(1);
            }
        }
        // SQLITE_DONE on the first step means the id matched no row. That code goes back to the
        // caller, whereas a completed rename returns SQLITE_ROW.
        if (readCode == SQLITE_DONE)
            return StorageResult::fromCode(readCode); // no such folder: nothing to rename

        // Paths are unique per library and a clash would replace the other folder's
        // row, orphaning what it holds: refused instead.
        bool taken = false;
        {
            // The folder's own row is left out of the test, so changing only the name while the
            // path stays the same is not a clash. The same path in the other library is no clash
            // either.
            SqliteStatement s(db, workspaceSql("SELECT EXISTS(SELECT 1 FROM `{p}dir_tree` WHERE `path` = ? AND "
                                               "`is_factory` = ? AND `id` != ?);"));
            int32_t code = s.isReady() ? s.bind(1, newPath) : s.prepareCode();
            if (code == SQLITE_OK)
                code = s.bind(2, isFactory);
            if (code == SQLITE_OK)
                code = s.bind(3, id);
            if (code == SQLITE_OK)
                code = s.step();
            if (!stepped(code))
                return StorageResult::fromCode(code);
            // EXISTS yields one row holding 0 or 1, so the column decides, not the presence of a
            // row.
            taken = code == SQLITE_ROW && s.columnInt(0) != 0;
        }
        if (taken)
            return StorageResult::fromCode(SQLITE_CONSTRAINT);

        int32_t code = runOnce(db, workspaceSql("UPDATE `{p}dir_tree` SET `path` = ?, `name` = ? WHERE `id` = ?;"),
                               [&](SqliteStatement& s) {
                                   int32_t c = s.bind(1, newPath);
                                   if (c == SQLITE_OK)
                                       c = s.bind(2, newName);
                                   return c == SQLITE_OK ? s.bind(3, id) : c;
                               });
        if (!stepped(code))
            return StorageResult::fromCode(code);
        // Descendants keep the "/" and the rest of their path; LENGTH counts characters,
        // as SUBSTR does, so names beyond ASCII move whole. Only this library's rows move.
        code = runOnce(db,
                       workspaceSql("UPDATE `{p}dir_tree` SET `path` = ?1 || SUBSTR(`path`, LENGTH(?2)) "
                                    "WHERE INSTR(`path`, ?2) = 1 AND `is_factory` = ?3;"),
                       [&](SqliteStatement& s) {
                           int32_t c = s.bind(1, newPath);
                           if (c == SQLITE_OK)
                               c = s.bind(2, oldPath + "/");
                           return c == SQLITE_OK ? s.bind(3, isFactory) : c;
                       });
        if (!stepped(code))
            return StorageResult::fromCode(code);
        WorkspaceSchema::markOtherPlatformsForReindex(db);
        // readCode is still SQLITE_ROW here, which tells the caller that the folder existed and
        // was renamed.
        return StorageResult::fromCode(readCode);
    });
}

StorageResult MetadataStorage::insertPreset(int32_t dirId, const std::string& name, const std::string& filename,
                                            bool favourite, int32_t& newId) {
    // Set before the transaction starts, so the caller reads -1 whenever no row could be assigned,
    // including when the work never runs.
    newId = -1;
    return withCallerTransaction([&](SqliteConnection& db) {
        // Kept as a lambda because it may run twice: once at first, and again after a stale row
        // has been cleared away. Type 0 is the type whose file name renamePreset ends in ".opf2".
        const auto insert = [&] {
            return runOnce(db,
                           workspaceSql("INSERT OR IGNORE INTO `{p}preset` (`name`, `filename`, `dir_id`, "
                                        "`is_favorite`, `type`, `index`) VALUES (?, ?, ?, ?, 0, -1);"),
                           [&](SqliteStatement& s) {
                               int32_t c = s.bind(1, name);
                               if (c == SQLITE_OK)
                                   c = s.bind(2, filename);
                               if (c == SQLITE_OK)
                                   c = s.bind(3, dirId);
                               return c == SQLITE_OK ? s.bind(4, favourite ? 1 : 0) : c;
                           });
        };
        int32_t code = insert();
        if (!stepped(code))
            return StorageResult::fromCode(code);
        // The change count has to be checked before the row id is used. An ignored insert changes
        // 0 rows and leaves SQLite's last insert id at some earlier row, which would then be
        // returned as this preset's.
        if (db.changes() > 0) {
            newId = static_cast<int32_t>(db.lastInsertRowId());
        } else if (const auto existing =
                       WorkspaceSchema::takeOverPresetLocation(db, dirId, filename, -1, name, 0)) {
            // Another instance indexed the file first: its row is this preset's.
            newId = *existing;
        } else {
            // A stale row stood at the file's place and is gone now.
            if (code = insert(); !stepped(code))
                return StorageResult::fromCode(code);
            // If this insert is ignored as well, newId stays -1 while the code is still done, so
            // the id and not the result tells whether a row was obtained.
            if (db.changes() > 0)
                newId = static_cast<int32_t>(db.lastInsertRowId());
        }
        // The folder counts include the new preset at once.
        recount(db, *reader, false);
        WorkspaceSchema::updateExpandableFlags(db);
        WorkspaceSchema::markOtherPlatformsForReindex(db);
        return StorageResult::fromCode(code);
    });
}

// Compares the links stored for the preset with its present author and tags, removes those no
// longer wanted and adds those missing. Links that still match are left untouched.
StorageResult MetadataStorage::setPresetMetadata(const Preset& preset) {
    const int32_t id = preset.getDatabaseId();
    // A preset that is not in the index has no row to describe; the next scan reads
    // its author and tags from the file.
    if (id < 0)
        return {};
    struct Value {
        int32_t type;
        std::string text;
    };
    // The author is added even when empty; empty texts are skipped later, when links are made.
    // Trimming comes first so that stray spaces do not make a separate value.
    std::vector<Value> wanted{{kAuthorType, trim(preset.getAuthor())}};
    for (const std::string& tag : preset.getTags())
        wanted.push_back({kTagType, trim(tag)});

    return withOwnTransaction(false, [&](SqliteConnection& db) {
        // linkId names the row tying this preset to a value, and valueId the value itself. Other
        // presets may use the same value, so only the link is deleted for this one.
        struct Link {
            int32_t linkId;
            int32_t valueId;
            int32_t type;
            std::string value;
        };
        std::vector<Link> links;
        {
            SqliteStatement s(db, workspaceSql("SELECT pm.`id`, m.`id`, m.`type`, m.`value` FROM "
                                               "`{p}preset_metadata` pm JOIN `{p}metadata` m ON m.`id` = "
                                               "pm.`metadata_id` WHERE `preset_id` = ?;"));
            if (!s.isReady())
                return StorageResult::fromCode(s.prepareCode());
            if (const int32_t bound = s.bind(1, id); bound != SQLITE_OK)
                return StorageResult::fromCode(bound);
            int32_t code;
            while ((code = s.step()) == SQLITE_ROW)
                links.push_back({static_cast<int32_t>(s.columnInt(0)), static_cast<int32_t>(s.columnInt(1)),
                                 static_cast<int32_t>(s.columnInt(2)), s.columnText(3)});
            // Anything but done means the list may be incomplete. Going on would treat links that
            // were not read as missing and add them again.
            if (code != SQLITE_DONE)
                return StorageResult::fromCode(code);
        }
        const auto matches = [](int32_t type, const std::string& text, int32_t otherType, const std::string& other) {
            return type == otherType && text == other;
        };

        std::vector<int32_t> stale;
        for (const Link& link : links) {
            // A link to an empty value is dropped outright. Without this test an empty author in
            // `wanted` would match it and keep it.
            bool keep = !link.value.empty();
            if (keep) {
                keep = false;
                for (const Value& v : wanted)
                    keep = keep || matches(link.type, link.value, v.type, v.text);
            }
            if (!keep)
                stale.push_back(link.linkId);
        }
        // The comparison above is exact, so a stored "Pad" retyped as "pad" loses its link here.
        // The loop below then finds the stored "Pad" ignoring case and links it again. This works
        // because the value row itself is not removed until the orphans are deleted at the end.
        if (const int32_t code =
                runForEachId(db, workspaceSql("DELETE FROM `{p}preset_metadata` WHERE `id` = ?;"), stale);
            !stepped(code))
            return StorageResult::fromCode(code);

        // Values are looked up ignoring case, so a tag retyped in other case links the
        // value already stored; a link that exists is not doubled.
        ReindexerFileListItemOp values(db, nullptr, "", 0, nullptr, *reader);
        for (const Value& v : wanted) {
            if (v.text.empty())
                continue;
            // `links` still holds the entries just deleted, but they cannot mislead this test:
            // they were deleted because they match no wanted value or are empty, and empty wanted
            // values are skipped.
            bool linked = false;
            for (const Link& link : links)
                linked = linked || matches(link.type, link.value, v.type, v.text);
            if (!linked)
                values.linkMetadata(id, values.getOrInsertMetadata(v.text, v.type));
        }
        values.updateCounts(true);

        // Comes after the new links, so a value that was unlinked and linked again above survives.
        if (const int32_t code = deleteOrphanMetadata(db); !stepped(code))
            return StorageResult::fromCode(code);
        WorkspaceSchema::markOtherPlatformsForReindex(db);
        return StorageResult{};
    });
}

StorageResult MetadataStorage::deletePreset(const std::vector<int32_t>& ids) {
    // One transaction covers the three tables, so a failure in a later one also brings back the
    // preset rows.
    return withOwnTransaction(false, [&](SqliteConnection& db) {
        // The presets' tag links and history go with them, and the counts follow, so
        // the lists show no trace of a deleted preset before the next rescan.
        for (const char* sql : {"DELETE FROM `{p}preset` WHERE `id` = ?;",
                                "DELETE FROM `{p}preset_metadata` WHERE `preset_id` = ?;",
                                "DELETE FROM `{p}preset_history` WHERE `preset_id` = ?;"})
            if (const int32_t code = runForEachId(db, workspaceSql(sql), ids); !stepped(code))
                return StorageResult::fromCode(code);
        // With no ids nothing was deleted, so the counters and value lists still hold.
        if (!ids.empty()) {
            recount(db, *reader, true);
            if (const int32_t code = deleteOrphanMetadata(db); !stepped(code))
                return StorageResult::fromCode(code);
        }
        WorkspaceSchema::updateExpandableFlags(db);
        WorkspaceSchema::markOtherPlatformsForReindex(db);
        return StorageResult{};
    });
}

StorageResult MetadataStorage::renamePreset(int32_t id, const std::string& newName) {
    return withWriteConnection([&](SqliteConnection& db) {
        // The one UPDATE sets both columns, so name and file name cannot drift apart. "Warm Pad"
        // gives "Warm Pad.opf2" for type 0 and "Warm Pad.opf" for type 1; other types keep their
        // file name. Only the row changes here, not a file on disk, and an unknown id changes
        // nothing and still ends as done.
        const int32_t code = runOnce(db,
                                     workspaceSql("UPDATE `{p}preset` SET `name` = ?1, `filename` = CASE "
                                                  "WHEN `type` = 0 THEN ?1 || '.opf2' WHEN `type` = 1 THEN "
                                                  "?1 || '.opf' ELSE `filename` END WHERE `id` = ?2;"),
                                     [&](SqliteStatement& s) {
                                         const int32_t c = s.bind(1, newName);
                                         return c == SQLITE_OK ? s.bind(2, id) : c;
                                     });
        if (!stepped(code))
            return StorageResult::fromCode(code);
        WorkspaceSchema::markOtherPlatformsForReindex(db);
        return StorageResult::fromCode(code);
    });
}

StorageResult MetadataStorage::deleteFolder(int32_t id) {
    // -1 stands for no folder, so there is nothing to delete and no transaction is opened.
    if (id == -1)
        return {};
    return withOwnTransaction(false, [&](SqliteConnection& db) {
        int32_t code = runOnce(db, workspaceSql("DELETE FROM `{p}dir_tree` WHERE `id` = ?;"),
                               [&](SqliteStatement& s) { return s.bind(1, id); });
        if (!stepped(code))
            return StorageResult::fromCode(code);
        // Each pass removes the next level of folders whose parent is gone; roots stay.
        for (;;) {
            // Suppose folder 5 is deleted, 8 lies in 5 and 9 in 8. The first pass removes 8, the
            // second 9, and the third changes no row and ends the loop. Roots have a negative
            // parent id, which no row matches; without the `parent_id` >= 0 condition they would
            // count as orphans and go too.
            code = runOnce(db, workspaceSql("DELETE FROM `{p}dir_tree` WHERE `parent_id` NOT IN (SELECT `id` "
                                            "FROM `{p}dir_tree`) AND `parent_id` >= 0;"));
            if (!stepped(code))
                return StorageResult::fromCode(code);
            if (sqlite3_changes(db.handle()) == 0)
                break;
        }
        // The presets of the removed folders, their links and history go too, and the
        // counts of the folders above follow.
        for (const char* sql :
             {"DELETE FROM `{p}preset` WHERE `dir_id` NOT IN (SELECT `id` FROM `{p}dir_tree`);",
              "DELETE FROM `{p}preset_metadata` WHERE `preset_id` NOT IN (SELECT `id` FROM `{p}preset`);",
              "DELETE FROM `{p}preset_history` WHERE `preset_id` NOT IN (SELECT `id` FROM `{p}preset`);"})
            if (code = runOnce(db, workspaceSql(sql)); !stepped(code))
                return StorageResult::fromCode(code);
        // Runs once the folders, presets and links are gone, so the counters are computed from
        // what remains.
        recount(db, *reader, true);
        if (code = deleteOrphanMetadata(db); !stepped(code))
            return StorageResult::fromCode(code);
        WorkspaceSchema::updateExpandableFlags(db);
        WorkspaceSchema::markOtherPlatformsForReindex(db);
        return StorageResult{};
    });
}

StorageResult MetadataStorage::addHistory(int32_t presetId) {
    // -1 is the id used for a preset that is not in the index, so playing one leaves no history
    // entry.
    if (presetId == -1)
        return {};
    return withWriteConnection([&](SqliteConnection& db) {
        // Only the preset id is supplied; the other columns of the row take the table's defaults.
        return StorageResult::fromCode(runOnce(db, workspaceSql("INSERT INTO `{p}preset_history` (`preset_id`) VALUES (?);"),
                                    [&](SqliteStatement& s) { return s.bind(1, presetId); }));
    });
}

StorageResult MetadataStorage::clearHistory() {
    // The delete has no condition, so it empties the history for every instance that shares this
    // database.
    return withWriteConnection(
        [&](SqliteConnection& db) { return StorageResult::fromCode(runOnce(db, workspaceSql("DELETE FROM `{p}preset_history`;"))); });
}

} // namespace orvik
