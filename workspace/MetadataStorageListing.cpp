/*
 * Lists, searches and looks up presets together with data from their folder's row. The folder
 * listings first turn a folder into a set of ids with folderSet, then run one prepared statement
 * per id through listPerFolder, and sort the collected rows at the end. The lookups fill a
 * PresetReference instead, by id or, in the other direction, find an id from a location. Columns
 * are read by position, so each select list has to agree with presetColumns or referenceColumns.
 */
#include "workspace/MetadataStorage.h"

#include "presets/PresetReference.h"
#include "workspace/SqliteConnection.h"
#include "workspace/WorkspaceSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

namespace orvik {

namespace {

// The folder, then its children, then theirs, level by level. Each folder is taken
// once, so a damaged parent chain that loops still ends.
std::vector<int32_t> folderSet(SqliteConnection& db, int32_t folderId, bool withSubfolders) {
    // The starting folder is included without checking that it has a row.
    std::vector<int32_t> set{folderId};
    if (!withSubfolders)
        return set;
    // The whole tree is read once and grouped by parent, so the walk below needs no query per
    // level.
    std::map<int32_t, std::vector<int32_t>> children;
    {
        // A failure here lists the folder alone, as if it had no children.
        SqliteStatement s(db, workspaceSql("SELECT `id`, `parent_id` FROM  `{p}dir_tree`;"));
        while (s.step() == SQLITE_ROW)
            children[static_cast<int32_t>(s.columnInt(1))].push_back(static_cast<int32_t>(s.columnInt(0)));
    }
    // Seeding this with the start keeps it from being added again: if 1 holds 2 and 2 is recorded
    // as the parent of 1, the result is 1, 2.
    std::set<int32_t> taken{folderId};
    std::vector<int32_t> level{folderId};
    // If 1 holds 2 and 3, and 2 holds 4, the levels are {1}, {2, 3}, {4} and the set becomes 1, 2,
    // 3, 4. The loop ends at the first level that adds no new folder.
    while (!level.empty()) {
        std::vector<int32_t> next;
        for (int32_t parent : level) {
            const auto found = children.find(parent);
            if (found == children.end())
                continue;
            for (int32_t child : found->second) {
                if (!taken.insert(child).second)
                    continue;
                set.push_back(child);
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return set;
}

// The listing columns id, name, is_favorite, type, then index when withIndex, then
// is_factory.
PresetRow presetColumns(const SqliteStatement& s, bool withIndex) {
    PresetRow row;
    row.id = static_cast<int32_t>(s.columnInt(0));
    row.name = s.columnText(1);
    row.favourite = s.columnInt(2) != 0;
    row.type = static_cast<int32_t>(s.columnInt(3));
    // The factory flag sits in column 5 when the index is selected and in column 4 otherwise, so a
    // wrong withIndex would read the flag from the wrong place. Without the index, row.index keeps
    // its initial value.
    int column = 4;
    if (withIndex)
        row.index = static_cast<int32_t>(s.columnInt(column++));
    row.factory = s.columnInt(column) != 0;
    return row;
}

// The reference columns name, filename, is_favorite, type, index, path, is_factory, dir_id.
void referenceColumns(const SqliteStatement& s, PresetReference& out) {
    // The id is not among these columns; the callers set it from the id they searched for.
    out.name = s.columnText(0);
    out.filename = s.columnText(1);
    out.favourite = s.columnInt(2) != 0;
    out.type = static_cast<int32_t>(s.columnInt(3));
    out.index = static_cast<int32_t>(s.columnInt(4));
    out.relPath = s.columnText(5);
    out.factory = s.columnInt(6) > 0;
    out.dirId = static_cast<int32_t>(s.columnInt(7));
}

// Appends every row of a stepped statement; the code of the last step.
template <typename Container>
int32_t appendRows(SqliteStatement& s, Container& out, bool withIndex) {
    // SQLITE_DONE means that all rows were read. With any other code, the rows appended before the
    // failure stay in the container.
    int32_t code;
    while ((code = s.step()) == SQLITE_ROW)
        out.push_back(presetColumns(s, withIndex));
    return code;
}

// Appends the rows of a statement bound to one folder, each marked with that folder (a
// listing with sub-folders mixes folders), and resets the statement for the next one.
int32_t appendFolderRows(SqliteStatement& s, std::list<PresetRow>& out, bool withIndex, int32_t folder) {
    int32_t code;
    while ((code = s.step()) == SQLITE_ROW) {
        out.push_back(presetColumns(s, withIndex));
        // presetColumns does not fill dirId, because the listing queries do not select it.
        out.back().dirId = folder;
    }
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so this must
    // happen before the next folder is bound. The step's code is already held in a variable, so
    // the reset cannot hide a failure.
    s.reset();
    return code;
}

void sortListing(std::list<PresetRow>& rows) { sortPresetRows(rows); } // merge sort: stable

// Steps a listing statement once per folder, bound as its first parameter.
// bindRest(folder) binds the others and answers SQLITE_OK, or SQLITE_DONE to pass the
// folder over; any other code, and the first failing step, ends the listing with it.
template <typename BindRest>
int32_t listPerFolder(SqliteStatement& s, const std::vector<int32_t>& folders, std::list<PresetRow>& out,
                      bool withIndex, BindRest bindRest) {
    // Starting with SQLITE_DONE makes a listing in which each folder is passed over end as a
    // completed one with no rows.
    int32_t code = SQLITE_DONE;
    for (int32_t folder : folders) {
        int32_t bound = bindRest(folder);
        // Skipping leaves code at SQLITE_DONE, since any other value from an earlier folder would
        // have ended the loop.
        if (bound == SQLITE_DONE)
            continue;
        if (bound == SQLITE_OK)
            bound = s.bind(1, folder);
        if (bound != SQLITE_OK)
            return bound;
        code = appendFolderRows(s, out, withIndex, folder);
        if (code != SQLITE_DONE)
            break;
    }
    return code;
}

} // namespace

// Builds a "contains" pattern in which the typed text matches literally: 50%_a becomes %50\%\_a%.
// The escapes work only in a query that declares ESCAPE '\'. Empty text gives %%, which matches
// any name that is not NULL.
std::string MetadataStorage::likePattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern.push_back('\\');
        pattern.push_back(c);
    }
    pattern.push_back('%');
    return pattern;
}

// Rows are added to whatever the list already holds, and the whole list is then sorted, even after
// a failure that left part of a listing.
StorageResult MetadataStorage::getFolderPresets(std::list<PresetRow>& out, int32_t folderId, bool favouritesOnly,
                                                bool withSubfolders, std::string filter) {
    StorageResult result = withReadConnection([&](SqliteConnection& db) {
        const std::vector<int32_t> folders = folderSet(db, folderId, withSubfolders);
        // A folder's library is read once and handed to each of its rows, rather than
        // joined to every row: a filter typed into a big folder lists it at each keystroke.
        // A folder without its row lists nothing, as the join did.
        SqliteStatement library(db, workspaceSql("SELECT `is_factory` FROM `{p}dir_tree` WHERE `id`=?;"));
        // Numbered parameters let the factory flag, ?3, stand in the select list ahead of the
        // folder, ?1. They also keep ?3 at position 3 when the filter clause with ?2 is left out.
        std::string sql = "SELECT `id`, `name`, `is_favorite`, `type`, `index`, ?3 FROM `{p}preset` WHERE "
                          "`dir_id`=?1 ";
        if (!filter.empty())
            sql += " AND `name` LIKE ?2 ESCAPE '\\' ";
        sql += favouritesOnly ? " AND `is_favorite`=1;" : ";";
        SqliteStatement s(db, workspaceSql(sql));
        if (!library.isReady())
            return StorageResult::fromCode(library.prepareCode());
        if (!s.isReady())
            return StorageResult::fromCode(s.prepareCode());
        const std::string pattern = likePattern(filter);
        // For each folder the lambda steps the library statement, then binds its flag and the
        // pattern to the preset statement; listPerFolder binds the folder itself and reads the
        // rows.
        return StorageResult::fromCode(listPerFolder(s, folders, out, true, [&](int32_t folder) {
            int32_t code = library.bind(1, folder);
            if (code != SQLITE_OK)
                return code;
            code = library.step();
            // The flag is copied out before the reset, because column values are available only
            // while the statement stands on a row.
            const int64_t factory = code == SQLITE_ROW ? library.columnInt(0) : 0;
            library.reset();
            // A missing row gives SQLITE_DONE, which listPerFolder takes as a skip; an error code
            // goes the same way but ends the listing.
            if (code != SQLITE_ROW)
                return code; // no row: the folder is passed over
            // Rebound for each folder, since a listing with sub-folders can mix factory and user
            // folders.
            code = s.bind(3, factory);
            if (code == SQLITE_OK && !filter.empty())
                code = s.bind(2, pattern);
            return code;
        }));
    });
    sortListing(out);
    return result;
}

// Like getFolderPresets, this adds to the list and sorts all of it, but here the join supplies the
// factory flag.
StorageResult MetadataStorage::getPresetsByMetadata(std::list<PresetRow>& out, int32_t folderId, int32_t metadataId,
                                                    bool favouritesOnly, bool withSubfolders) {
    StorageResult result = withReadConnection([&](SqliteConnection& db) {
        const std::vector<int32_t> folders = folderSet(db, folderId, withSubfolders);
        // The index is not selected, which is why false is passed to listPerFolder for withIndex.
        std::string sql = "SELECT p.`id`, p.`name`, p.`is_favorite`, p.`type`, d.`is_factory` FROM `{p}preset` p "
                          " INNER JOIN `{p}dir_tree` d ON d.`id`=p.`dir_id`  INNER JOIN `{p}preset_metadata` pm "
                          "ON p.`id`= pm.`preset_id` WHERE p.`dir_id`= ? AND pm.`metadata_id`=?";
        sql += favouritesOnly ? " AND `p`.is_favorite = 1; " : "; ";
        SqliteStatement s(db, workspaceSql(sql));
        if (!s.isReady())
            return StorageResult::fromCode(s.prepareCode());
        // The metadata id is the same for each folder, so the lambda ignores its argument and
        // never asks for a skip.
        return StorageResult::fromCode(
            listPerFolder(s, folders, out, false, [&](int32_t) { return s.bind(2, metadataId); }));
    });
    sortListing(out);
    return result;
}

// Searches names across all folders, factory ones included, and adds the hits to out without
// clearing it. Empty text matches every preset that has a name and a folder row.
StorageResult MetadataStorage::searchPresets(std::vector<PresetRow>& out, const std::string& text) {
    StorageResult result = withReadConnection([&](SqliteConnection& db) {
        SqliteStatement s(db, workspaceSql("SELECT p.`id`, p.`name`, p.`is_favorite`, p.`type`, p.`index`, "
                                           "d.`is_factory` FROM `{p}preset` p INNER JOIN `{p}dir_tree` d "
                                           "ON d.`id`=p.`dir_id` WHERE p.`name` LIKE ? ESCAPE '\\' "));
        if (!s.isReady())
            return StorageResult::fromCode(s.prepareCode());
        s.bind(1, likePattern(text)); // a failure shows in the step
        return StorageResult::fromCode(appendRows(s, out, true));
    });
    // Rows that compare equal keep their order, with those already in the vector ahead of the new
    // hits.
    std::stable_sort(out.begin(), out.end());
    return result;
}

// References come out in the order of ids, and an id given twice is returned twice. An id with no
// visible row is skipped, so out can be shorter than ids and must not be matched to it by
// position.
StorageResult MetadataStorage::getPresetsByIds(const std::vector<int32_t>& ids, std::list<PresetReference>& out,
                                               bool favouritesOnly) {
    out.clear();
    return withReadConnection([&](SqliteConnection& db) {
        // User folders pass the condition outright; a factory folder passes only if its is_factory
        // value equals kFactoryRowsVisible. The inner join also drops presets whose folder row is
        // missing.
        std::string sql = "SELECT p.`name`, p.`filename`, p.`is_favorite`, p.`type`, p.`index`, d.`path`, "
                          "d.`is_factory`, p.`dir_id` FROM `{p}preset` p INNER JOIN `{p}dir_tree` d "
                          "ON d.`id` = p.`dir_id` WHERE p.`id`=? AND (d.`is_factory` = 0 OR d.`is_factory` = " +
                          std::to_string(kFactoryRowsVisible) + ")";
        sql += favouritesOnly ? " AND p.`is_favorite`=1;" : ";";
        SqliteStatement s(db, workspaceSql(sql));
        if (!s.isReady())
            return StorageResult::fromCode(s.prepareCode());
        // This value is returned when ids is empty, as no step is then made.
        int32_t code = SQLITE_OK;
        for (int32_t id : ids) {
            if (const int32_t bound = s.bind(1, id); bound != SQLITE_OK)
                return StorageResult::fromCode(bound);
            code = s.step();
            if (code == SQLITE_ROW) {
                PresetReference ref;
                ref.id = id;
                referenceColumns(s, ref);
                out.push_back(std::move(ref));
            } else if (code != SQLITE_DONE) {
                return StorageResult::fromCode(code);
            }
            // Needed before the next id can be bound, whether the step found a row or not.
            s.reset();
        }
        return StorageResult::fromCode(code);
    });
}

StorageResult MetadataStorage::getPreset(int32_t id, PresetReference& out) {
    // The -1 remains when no visible row matches, which is how a caller recognises a missing
    // preset. The other fields then still hold what the caller passed in.
    out.id = -1;
    return readRows(workspaceSql("SELECT p.`name`, p.`filename`, p.`is_favorite`, p.`type`, p.`index`, d.`path`, "
                                 "d.`is_factory`, p.`dir_id` FROM `{p}preset` p INNER JOIN `{p}dir_tree` d "
                                 "ON d.`id` = p.`dir_id` WHERE p.`id`=? AND (d.`is_factory` = 0 OR "
                                 "d.`is_factory` = ") +
                        std::to_string(kFactoryRowsVisible) + ");",
                    {id}, [&](SqliteStatement& s) {
                        out.id = id;
                        referenceColumns(s, out);
                        return false;
                    });
}

// Matches on path, factory flag, name, filename, type and index together; location.id plays no
// part. The id stays -1 if nothing matches. Should several rows match, the first one stepped wins,
// and without an ORDER BY SQLite chooses which that is.
StorageResult MetadataStorage::findPresetId(const PresetReference& location, int32_t& id) {
    id = -1;
    return withReadConnection([&](SqliteConnection& db) {
        SqliteStatement s(db, workspaceSql("SELECT p.`id` FROM  `{p}preset` p JOIN `{p}dir_tree` d ON d.`id` = "
                                           "p.`dir_id` WHERE d.`path`=? AND d.`is_factory`=? AND p.`name`=? AND "
                                           "p.`filename`=? AND p.`type`=? AND p.`index`=?"));
        if (!s.isReady())
            return StorageResult::fromCode(s.prepareCode());
        // Elements of a braced list are evaluated from left to right, so the parameters are bound
        // in order and the loop below reports the earliest failure.
        const int32_t codes[] = {s.bind(1, location.relPath), s.bind(2, location.factory ? 1 : 0),
                                 s.bind(3, location.name),    s.bind(4, location.filename),
                                 s.bind(5, location.type),    s.bind(6, location.index)};
        for (int32_t code : codes)
            if (code != SQLITE_OK)
                return StorageResult::fromCode(code);
        const int32_t code = s.step();
        if (code == SQLITE_ROW)
            id = static_cast<int32_t>(s.columnInt(0));
        return StorageResult::fromCode(code);
    });
}

} // namespace orvik
