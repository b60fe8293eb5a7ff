/*
 * Turns the files and folders of a preset library into workspace database rows, and recounts the
 * totals kept beside them. A path is normalised, checked against the library root, and then read,
 * or answered from the entries recorded for an unchanged file. Those entries become folder,
 * preset, author and tag rows, each looked up before it is inserted. With a set of seen ids, as in
 * a scan, preset and link rows are loaded into memory once and each id met is marked; without one,
 * the database is asked each time. The recount reads the finished rows, so it belongs after the
 * indexing.
 */
#include "workspace/ReindexerFileListItemOp.h"

#include "core/Constants.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "platform/kit/FileSystem.h"
#include "presets/Preset.h"
#include "presets/PresetFileCheck.h"
#include "workspace/PresetFileReader.h"
#include "workspace/TagGuesser.h"
#include "workspace/WorkspaceSchema.h"
#include "workspace/WorkspaceSql.h"

#include <sqlite3.h>

#include <cctype>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvik {

namespace {

// These numbers are stored in the database: the first two in the type column of metadata, the
// other three in that of preset, where the preset loader chooses a reader by them. Changing one
// changes what existing rows mean.
constexpr int32_t kReindexTagType = 0;
constexpr int32_t kReindexAuthorType = 1;
constexpr int32_t kJsonPreset = 0;
constexpr int32_t kLegacyPreset = 1;
constexpr int32_t kBankEntry = 2;

// The numbers must follow the order of the Query enumerators, because statement() passes its query
// straight in. Anything outside 0 to 6 gets the link insert.
const char* querySql(int query) {
    switch (query) {
    case 0:
        // The unary "+" keeps the planner on the folder index: the type and entry
        // columns match nearly every row, and without statistics SQLite may pick them.
        return "SELECT `id` FROM `{p}preset` WHERE +`name`=? AND +`filename`=? AND `dir_id`=? AND +`type`=? "
               "AND +`index`=?;";
    case 1:
        // A row already at the location is never doubled (the insert is then ignored).
        return "INSERT OR IGNORE INTO `{p}preset` (`name`, `filename`, `dir_id`, `is_favorite`, `type`, `index`) "
               "VALUES (?, ?, ?, ?, ?, ?);";
    case 2:
        // The factory and the user library can both hold the same relative path, so the path alone
        // does not identify a folder.
        return "SELECT `id` FROM `{p}dir_tree` WHERE `path`=? AND +`is_factory`=?;";
    case 3:
        return "INSERT INTO `{p}dir_tree` (`path`, `name`, `is_factory`, `type`, `parent_id`) VALUES (?, ?, ?, ?, ?);";
    case 4:
        // NOCASE folds ASCII letters only, so "Bass" and "bass" share one row. The lower-case key
        // in getOrInsertMetadata relies on the same rule.
        return "SELECT `id` FROM `{p}metadata` WHERE `value` = ? COLLATE NOCASE AND `type` = ?;";
    case 5:
        return "INSERT INTO `{p}metadata` (`value`, `type`) VALUES(?, ?);";
    case 6:
        return "SELECT `id` FROM `{p}preset_metadata` WHERE `preset_id`=? AND +`metadata_id`=?;";
    default:
        return "INSERT INTO `{p}preset_metadata` (`preset_id`, `metadata_id`) VALUES (?, ?);";
    }
}

// Removes one slash at most: "Pads/" becomes "Pads", and "/" becomes the empty path that stands
// for the library root.
std::string withoutTrailingSlash(std::string path) {
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

ReindexerFileListItemOp::ReindexerFileListItemOp(SqliteConnection& db, Bank* instanceBank, std::string root,
                                                 int32_t factory, MetadataStorage::IdSets* seen,
                                                 PresetFileReader& fileReader)
    : connection(db), libraryRoot(std::move(root)), isFactory(factory), bank(instanceBank), reader(fileReader),
      seenIds(seen) {
    // Each table gets a set even if nothing is ever added to it, so a reader of the result finds
    // all five names. No pointer is kept for metadata_dir, because indexing marks no rows there.
    if (seenIds != nullptr) {
        for (const char* table : {"dir_tree", "metadata", "metadata_dir", "preset", "preset_metadata"})
            (*seenIds)[table];
        seenFolders = &(*seenIds)["dir_tree"];
        seenValues = &(*seenIds)["metadata"];
        seenPresets = &(*seenIds)["preset"];
        seenLinks = &(*seenIds)["preset_metadata"];
    }
}

ReindexerFileListItemOp::~ReindexerFileListItemOp() = default;

// Prepares a query on first use and afterwards resets and reuses it. Asking for the same query
// again resets the statement an earlier caller may still be using, so fetch it only when ready to
// bind and step. kQueryCount has no SQL of its own and must not be passed.
SqliteStatement& ReindexerFileListItemOp::statement(Query query) {
    SqliteStatement& s = statements[query];
    if (!s.isReady())
        s = SqliteStatement(connection, workspaceSql(querySql(query)));
    else
        s.reset();
    return s;
}

// Callers may pass -1, the id for "no row", and a null set when nothing is being tracked.
void ReindexerFileListItemOp::markSeen(std::set<int32_t>* seen, int32_t id) {
    if (seen != nullptr && id != -1)
        seen->insert(id);
}

// Any code other than a row or a normal end sets a flag that stays set until takeDatabaseFailure()
// is called. An insert ignored because of a conflict ends normally and so is no failure.
int32_t ReindexerFileListItemOp::step(SqliteStatement& s) {
    const int32_t code = s.step();
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        databaseFailed = true;
    return code;
}

// Reading the flag clears it, so the next call reports only failures that came after this one.
bool ReindexerFileListItemOp::takeDatabaseFailure() { return std::exchange(databaseFailed, false); }

// Cached ids are handed out without asking the database again, so they have to go whenever their
// rows may have gone, for instance after a rollback.
void ReindexerFileListItemOp::forgetKnownIds() {
    folderIds.clear();
    metadataIds.clear();
}

// Entry 3 of bank file "Pads" in folder row 7, named "4. Soft", gives "7 2 3 Pads/4. Soft".
std::string ReindexerFileListItemOp::presetKey(int32_t dirId, int32_t type, int32_t index, const std::string& filename,
                                               const std::string& name) {
    // The separator cannot occur in the numbers; the file name is the only text that
    // is not last, and a folder entry's name never holds a "/".
    return std::to_string(dirId) + ' ' + std::to_string(type) + ' ' + std::to_string(index) + ' ' + filename + '/' +
           name;
}

void ReindexerFileListItemOp::loadLibraryRows() {
    if (rowsLoaded)
        return;
    // Set before the queries run, so a failed load is not repeated for each preset; step() has
    // recorded the failure by then.
    rowsLoaded = true;
    SqliteStatement presets(connection,
                            workspaceSql("SELECT p.`id`, p.`name`, p.`filename`, p.`dir_id`, p.`type`, p.`index` "
                                         "FROM `{p}preset` p JOIN `{p}dir_tree` d ON d.`id` = p.`dir_id` "
                                         "WHERE d.`is_factory` = ? ORDER BY p.`id`;"));
    presets.bind(1, isFactory);
    while (step(presets) == SQLITE_ROW)
        presetRows.emplace(presetKey(static_cast<int32_t>(presets.columnInt(3)),
                                     static_cast<int32_t>(presets.columnInt(4)),
                                     static_cast<int32_t>(presets.columnInt(5)), presets.columnText(2),
                                     presets.columnText(1)),
                           static_cast<int32_t>(presets.columnInt(0)));
    // Rows come in id order and emplace keeps the first, so if a link is stored twice, the lowest
    // id is the one found and marked as seen.
    SqliteStatement links(connection,
                          workspaceSql("SELECT pm.`id`, pm.`preset_id`, pm.`metadata_id` FROM `{p}preset_metadata` pm "
                                       "JOIN `{p}preset` p ON p.`id` = pm.`preset_id` "
                                       "JOIN `{p}dir_tree` d ON d.`id` = p.`dir_id` "
                                       "WHERE d.`is_factory` = ? ORDER BY pm.`id`;"));
    links.bind(1, isFactory);
    while (step(links) == SQLITE_ROW)
        linkRows.emplace(linkKey(static_cast<int32_t>(links.columnInt(1)), static_cast<int32_t>(links.columnInt(2))),
                         static_cast<int32_t>(links.columnInt(0)));
}

std::string ReindexerFileListItemOp::guessTag(const std::string& name) const { return TagGuesser::guessTag(name); }

// Returns the row id of a folder or a single preset. A bank gives -1 even when its entries were
// indexed, as it has no single preset id, so -1 alone does not mean failure; database errors are
// reported by takeDatabaseFailure().
int32_t ReindexerFileListItemOp::process(const std::string& rawPath, bool isDirectory) {
    const std::string path = normalizePath(rawPath);
    if (isDirectory)
        return folderId(path, 0);
    if (!isPresetFileName(path))
        return -1;
    const std::string extension = kit::extensionOf(path);
    // The path comes from a folder walk or a caller: it must stay inside the library.
    const auto absolute = insideLibrary(path);
    if (!absolute)
        return -1;
    // A file the last full scan read and that has not changed since gives what it gave.
    std::optional<FileStamps::Identity> identity;
    if (stamps != nullptr && (identity = FileStamps::identityOf(*absolute))) {
        // An unchanged file skips only the reading. Its entries still pass through indexEntries,
        // which finds or restores their rows and marks them as seen.
        if (const auto known = stamps->unchanged(path, *identity))
            return indexEntries(path, extension, *known);
    }
    const FileStamps::Entries entries = readEntries(*absolute, extension);
    // The identity was taken before the read. If the file changes meanwhile, the older identity is
    // recorded, and the next comparison sees a difference and reads the file again.
    if (identity)
        stamps->record(path, *identity, entries);
    return indexEntries(path, extension, entries);
}

// Touches no database rows. An empty optional means the file could not be read; an empty list
// means a bank that was read but gave no entries. A bank that fails part way loses the entries
// gathered so far.
FileStamps::Entries ReindexerFileListItemOp::readEntries(const std::string& absolute, const std::string& extension) {
    const auto entryOf = [](const Preset& preset) {
        return IndexedEntry{preset.name(), preset.isFavorite() != 0, preset.getAuthor(), preset.getTags()};
    };
    std::vector<IndexedEntry> entries;
    if (extension == bankFileExtension) {
        const bool loaded = reader.readBank(absolute, bank, [&](int i, Preset& entry) {
            // Numbered as the browser lists bank entries (the name keeps its 24 bytes).
            entry.setName(std::to_string(i + 1) + ". " + entry.name());
            // Copied after setName, so the stored name carries the number and any shortening: the
            // first entry, "Soft", is indexed as "1. Soft".
            entries.push_back(entryOf(entry));
        });
        return loaded ? FileStamps::Entries(std::move(entries)) : std::nullopt;
    }
    if (extension == legacyPresetFileExtension) {
        // The size is checked first so that an oversized file is never loaded; the same limit goes
        // to the read in case the file grows in between.
        const int64_t size = kit::fileSize(absolute);
        if (size < 0 || size > MetadataStorage::kMaxLegacyPresetBytes)
            return std::nullopt;
        const auto bytes = kit::readFile(absolute, static_cast<std::size_t>(MetadataStorage::kMaxLegacyPresetBytes));
        if (!bytes)
            return std::nullopt;
        const auto preset = reader.readLegacyPreset(bytes->data(), static_cast<int>(bytes->size()), bank);
        if (!preset)
            return std::nullopt;
        entries.push_back(entryOf(*preset));
        return entries;
    }
    const auto preset = reader.readJsonPreset(absolute, bank);
    if (!preset)
        return std::nullopt;
    entries.push_back(entryOf(*preset));
    return entries;
}

int32_t ReindexerFileListItemOp::indexEntries(const std::string& path, const std::string& extension,
                                              const FileStamps::Entries& entries) {
    if (!entries)
        return -1;
    if (extension == bankFileExtension) {
        // The stored index counts from 0 while the name counts from 1: "1. Soft" has index 0, the
        // number the bank loader uses to fetch the entry.
        for (std::size_t i = 0; i < entries->size(); ++i)
            indexEntry((*entries)[i], path, true, kBankEntry, static_cast<int32_t>(i));
        // A bank without entries reaches no presetId call, so this is what gives it a folder row.
        // For other banks it normally just finds the cached id.
        folderId(path, 1);
        return -1;
    }
    if (entries->empty())
        return -1;
    const bool legacy = extension == legacyPresetFileExtension;
    return indexEntry(entries->front(), path, legacy, legacy ? kLegacyPreset : kJsonPreset, 0);
}

// Resolves the folder through joinLibraryPath once and caches the answer, a refusal included, so a
// folder of many files costs one resolution. The file name is then appended as plain text, which
// is why "." and ".." are refused here. A NUL is refused because lstat would see the path cut off
// at it.
std::optional<std::string> ReindexerFileListItemOp::insideLibrary(const std::string& path) {
    const std::string folder = kit::directoryNameOf(path);
    const std::string name = kit::fileNameOf(path);
    if (name.empty() || name == "." || name == ".." || path.find('\0') != std::string::npos)
        return std::nullopt;
    auto checked = checkedFolders.find(folder);
    if (checked == checkedFolders.end())
        checked = checkedFolders.emplace(folder, joinLibraryPath(libraryRoot, folder)).first;
    if (!checked->second)
        return std::nullopt;
    std::string absolute = *checked->second;
    if (absolute.back() != '/')
        absolute += '/';
    absolute += name;
    // A link may lead out of a folder that has itself passed the check, so a linked file is
    // resolved as a whole. A path that lstat cannot examine is returned as it is, and a missing
    // file then shows up when it is read.
    struct stat info {};
    if (lstat(absolute.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return joinLibraryPath(libraryRoot, path);
    return absolute;
}

// Writes the preset row first, because the links need its id. JSON presets bring their own tags;
// legacy presets and bank entries get at most one, guessed from the name, and any tags in the
// entry are ignored.
int32_t ReindexerFileListItemOp::indexEntry(const IndexedEntry& entry, const std::string& path, bool legacy,
                                            int32_t type, int32_t index) {
    const std::string author = trim(entry.author);
    const int32_t id = presetId(entry, path, type, index);
    if (id == -1)
        return -1;
    if (!author.empty())
        linkMetadata(id, getOrInsertMetadata(author, kReindexAuthorType));
    if (legacy) {
        // For a bank entry the guess works on the numbered name, such as "3. Warm Pad".
        const std::string tag = guessTag(entry.name);
        if (!tag.empty())
            linkMetadata(id, getOrInsertMetadata(tag, kReindexTagType));
    } else {
        for (const std::string& raw : entry.tags) {
            const std::string tag = trim(raw);
            if (!tag.empty())
                linkMetadata(id, getOrInsertMetadata(tag, kReindexTagType));
        }
    }
    return id;
}

// Finds or creates the row of one preset and returns its id, or -1. During a scan the map of
// loaded rows answers first, and only a miss leads to an insert; otherwise a select comes first.
int32_t ReindexerFileListItemOp::presetId(const IndexedEntry& entry, const std::string& path, int32_t type,
                                          int32_t index) {
    int32_t dirId;
    if (type == kBankEntry) {
        // The result is not needed, but the call is: when the bank's own folder row already
        // exists, folderId returns it without visiting the parent, and the parent would not be
        // marked as seen.
        folderId(kit::directoryNameOf(path), 0);
        dirId = folderId(path, 1);
    } else {
        dirId = folderId(kit::directoryNameOf(path), 0);
    }
    if (dirId == -1)
        return -1;
    const std::string filename = kit::fileNameOf(path);
    const std::string& name = entry.name;
    // Only bank entries have a position; other presets store -1, so the zero passed in by
    // indexEntries never reaches the database.
    const int32_t storedIndex = type == kBankEntry ? index : -1;

    // A row that already matches keeps its id and its favourite flag.
    const std::string key = seenIds != nullptr ? presetKey(dirId, type, storedIndex, filename, name) : std::string();
    if (seenIds != nullptr) {
        loadLibraryRows();
        if (const auto known = presetRows.find(key); known != presetRows.end()) {
            markSeen(seenPresets, known->second);
            return known->second;
        }
    }
    const auto bindInsert = [&](SqliteStatement& s) {
        s.bind(1, name);
        s.bind(2, filename);
        s.bind(3, dirId);
        s.bind(4, entry.favourite ? 1 : 0);
        s.bind(5, type);
        s.bind(6, storedIndex);
    };
    // During a scan the lookup in presetRows has already missed, so kQueryCount leaves out the
    // select.
    int32_t id = findOrInsert(
        seenIds != nullptr ? kQueryCount : kFindPreset,
        [&](SqliteStatement& s) {
            s.bind(1, name);
            s.bind(2, filename);
            s.bind(3, dirId);
            s.bind(4, type);
            s.bind(5, storedIndex);
        },
        kInsertPreset, bindInsert);
    if (id == kIgnored) {
        // Another row holds the location: the same preset (indexed by another instance
        // a moment ago) is taken as it is; a stale one (the file now holds another
        // preset) makes way for the new row.
        const auto existing = WorkspaceSchema::takeOverPresetLocation(connection, dirId, filename, storedIndex, name,
                                                                      type);
        // This runs only when the old row did not hold the same preset. If the insert is ignored
        // again the result becomes -1, because the callers test for -1 and know nothing of
        // kIgnored.
        id = existing ? *existing : findOrInsert(kQueryCount, {}, kInsertPreset, bindInsert);
        if (id == kIgnored)
            id = -1;
    }
    // Makes the new row known, so the same preset met again in this scan gets this id instead of a
    // second insert.
    if (seenIds != nullptr && id != -1)
        presetRows.emplace(key, id);
    markSeen(seenPresets, id);
    return id;
}

int32_t ReindexerFileListItemOp::findFolderId(const std::string& path) {
    SqliteStatement& find = statement(kFindFolder);
    find.bind(1, path);
    find.bind(2, isFactory);
    if (step(find) != SQLITE_ROW)
        return -1;
    const auto id = static_cast<int32_t>(find.columnInt(0));
    // The select stopped on a row and would stay open until reset, so it is closed before other
    // statements write.
    find.reset();
    folderIds[path] = id;
    markSeen(seenFolders, id);
    return id;
}

// Creates missing ancestors from the top down. For a new "Pads/Warm" it calls itself for "Pads"
// and then for "", inserts the root with parent -1, then "Pads", then "Warm". The type is used
// only for a new row: an existing folder keeps its own, and ancestors get type 0.
int32_t ReindexerFileListItemOp::folderId(const std::string& rawPath, int32_t type) {
    const std::string path = withoutTrailingSlash(rawPath);
    if (const auto known = folderIds.find(path); known != folderIds.end())
        return known->second;
    if (const int32_t found = findFolderId(path); found != -1)
        return found;

    std::string name;
    int32_t parentId = -1;
    const std::size_t slash = path.rfind('/');
    if (path.empty()) {
        parentId = -1;
    } else if (slash == std::string::npos) {
        name = path;
        parentId = folderId("", 0);
    } else {
        name = path.substr(slash + 1);
        parentId = folderId(path.substr(0, slash), 0);
    }
    // Only the root may have no parent. Any other folder is given up here, so no row is left
    // hanging from a parent that could not be made.
    if (!path.empty() && parentId == -1)
        return -1;

    // Fetched only after the recursion, which uses this same cached statement for the parents and
    // would overwrite earlier bindings.
    SqliteStatement& insert = statement(kInsertFolder);
    insert.bind(1, path);
    insert.bind(2, name);
    insert.bind(3, isFactory);
    insert.bind(4, type);
    insert.bind(5, parentId);
    if (step(insert) != SQLITE_DONE)
        return -1;
    // Must directly follow the insert, as any later insert on this connection changes the value.
    const auto id = static_cast<int32_t>(connection.lastInsertRowId());
    insert.reset();
    folderIds[path] = id;
    markSeen(seenFolders, id);
    return id;
}

// The key holds the type, so "Anna" as an author ("1.anna") and as a tag ("0.anna") stay two rows.
// The row keeps the spelling first stored: after "Bass", a preset tagged "bass" is linked to the
// "Bass" row.
int32_t ReindexerFileListItemOp::getOrInsertMetadata(const std::string& value, int32_t type) {
    std::string key = std::to_string(type) + ".";
    // tolower is undefined for negative values, which the bytes of non-ASCII text can be as plain
    // char; hence the cast to unsigned char.
    for (char c : value)
        key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (const auto known = metadataIds.find(key); known != metadataIds.end())
        return known->second;

    const auto bindValue = [&](SqliteStatement& s) {
        s.bind(1, value);
        s.bind(2, type);
    };
    const int32_t id = findOrInsert(kFindMetadata, bindValue, kInsertMetadata, bindValue);
    if (id == -1)
        return -1;
    metadataIds[key] = id;
    markSeen(seenValues, id);
    return id;
}

// Accepts -1 for either id, so callers pass on the result of getOrInsertMetadata without testing
// it.
void ReindexerFileListItemOp::linkMetadata(int32_t presetIdValue, int32_t metadataId) {
    if (presetIdValue == -1 || metadataId == -1)
        return;
    const auto bindPair = [&](SqliteStatement& s) {
        s.bind(1, presetIdValue);
        s.bind(2, metadataId);
    };
    if (seenIds == nullptr) {
        markSeen(seenLinks, findOrInsert(kFindLink, bindPair, kInsertLink, bindPair));
        return;
    }
    loadLibraryRows();
    const uint64_t key = linkKey(presetIdValue, metadataId);
    // Tags "Bass" and "bass" in one preset resolve to the same metadata id; the second finds the
    // pair here and adds no duplicate link.
    auto known = linkRows.find(key);
    if (known == linkRows.end()) {
        const int32_t id = findOrInsert(kQueryCount, bindPair, kInsertLink, bindPair);
        if (id == -1)
            return;
        known = linkRows.emplace(key, id).first;
    }
    markSeen(seenLinks, known->second);
}

// Returns the found or the new id, -1 after a database error, or kIgnored when the insert ran but
// added no row. With kQueryCount as the find query the select is skipped and bindFind is never
// called, so it may be empty.
int32_t ReindexerFileListItemOp::findOrInsert(Query findQuery, const Binder& bindFind, Query insertQuery,
                                              const Binder& bindInsert) {
    int32_t id = -1;
    if (findQuery != kQueryCount) {
        SqliteStatement& find = statement(findQuery);
        bindFind(find);
        if (step(find) == SQLITE_ROW)
            id = static_cast<int32_t>(find.columnInt(0));
        find.reset();
        if (id != -1)
            return id;
    }
    SqliteStatement& insert = statement(insertQuery);
    bindInsert(insert);
    // After an ignored insert lastInsertRowId() still holds the id of some earlier row, so
    // changes() has to confirm that a row was really added.
    if (step(insert) == SQLITE_DONE)
        id = connection.changes() > 0 ? static_cast<int32_t>(connection.lastInsertRowId()) : kIgnored;
    insert.reset();
    return id;
}

// Counts include subfolders. Everything is first read and added up in memory, then compared with
// the stored numbers and written. Without withMetadata only the folder counts are refreshed.
// Returns false if the savepoint cannot start, a write fails or the release fails.
bool ReindexerFileListItemOp::updateCounts(bool withMetadata) {
    // A savepoint inside a scan's transaction, an exclusive transaction of its own
    // otherwise: never ends a caller's transaction early, never half-writes counts.
    SqliteSavepoint guard(connection, "update_counts");
    if (!guard.isActive())
        return false;

    // Every folder with its parent and the counts it holds now.
    std::unordered_map<int32_t, int32_t> parents;
    std::map<int32_t, std::pair<int64_t, int64_t>> storedFolderCounts;
    {
        SqliteStatement folders(connection, workspaceSql("SELECT `id`, `parent_id`, `preset_count`, "
                                                         "`fav_preset_count` FROM `{p}dir_tree`;"));
        while (folders.step() == SQLITE_ROW) {
            const auto id = static_cast<int32_t>(folders.columnInt(0));
            parents[id] = static_cast<int32_t>(folders.columnInt(1));
            storedFolderCounts[id] = {folders.columnInt(2), folders.columnInt(3)};
        }
    }
    // Calls add for the folder and each ancestor; a damaged parent chain that loops
    // ends after as many steps as there are folders.
    const auto forChain = [&](int32_t folder, const auto& add) {
        std::size_t steps = 0;
        for (auto at = parents.find(folder); at != parents.end() && steps <= parents.size(); ++steps) {
            add(at->first);
            at = parents.find(at->second);
        }
    };

    std::map<int32_t, int64_t> valueTotals;
    std::map<std::pair<int32_t, int32_t>, int64_t> valueFolderCounts;
    if (withMetadata) {
        SqliteStatement links(connection,
                              workspaceSql("SELECT m.`id`, p.`dir_id`, COUNT(*) FROM `{p}metadata` m "
                                           "JOIN `{p}preset_metadata` pm ON pm.`metadata_id` = m.`id` "
                                           "JOIN `{p}preset` p ON pm.`preset_id` = p.`id` "
                                           "GROUP BY m.`id`, m.`value`, p.`dir_id`;"));
        while (links.step() == SQLITE_ROW) {
            const auto metadataId = static_cast<int32_t>(links.columnInt(0));
            const auto dirId = static_cast<int32_t>(links.columnInt(1));
            const int64_t count = links.columnInt(2);
            // The total is added once per group, outside the walk up the folders. Summing
            // valueFolderCounts instead would count a preset in a subfolder again for each
            // ancestor.
            valueTotals[metadataId] += count;
            forChain(dirId, [&](int32_t folder) { valueFolderCounts[{metadataId, folder}] += count; });
        }
    }

    std::map<int32_t, std::pair<int64_t, int64_t>> folderCounts;
    {
        // Any flag other than 0, null included, counts as a favourite. Folders without presets of
        // their own give no row here and get their numbers only through forChain.
        SqliteStatement presets(connection,
                                workspaceSql("SELECT d.`id`, COUNT(*), "
                                             "SUM(CASE WHEN p.`is_favorite` = '0' THEN 0 ELSE 1 END), d.`parent_id` "
                                             "FROM `{p}dir_tree` d JOIN `{p}preset` p ON p.`dir_id` = d.`id` "
                                             "GROUP BY d.`id`, d.`parent_id`;"));
        while (presets.step() == SQLITE_ROW) {
            const auto dirId = static_cast<int32_t>(presets.columnInt(0));
            const int64_t count = presets.columnInt(1);
            const int64_t favourites = presets.columnInt(2);
            forChain(dirId, [&](int32_t folder) {
                folderCounts[folder].first += count;
                folderCounts[folder].second += favourites;
            });
        }
    }

    // Only what differs from the stored counts is written, so a recount of counts that
    // are right (a rescan of an unchanged library, an instance opening) writes nothing.
    bool ok = true;
    // A failed write does not stop the loops; it clears ok, which is tested once before the
    // release.
    const auto run = [&](SqliteStatement& s) {
        const int32_t code = s.step();
        if (code != SQLITE_DONE)
            ok = false;
        s.reset();
    };
    if (withMetadata) {
        std::map<std::pair<int32_t, int32_t>, int64_t> storedValueFolders;
        std::map<int32_t, int64_t> storedTotals;
        {
            SqliteStatement stored(connection, workspaceSql("SELECT `metadata_id`, `dir_id`, `preset_count` "
                                                            "FROM `{p}metadata_dir`;"));
            while (stored.step() == SQLITE_ROW)
                storedValueFolders[{static_cast<int32_t>(stored.columnInt(0)),
                                    static_cast<int32_t>(stored.columnInt(1))}] = stored.columnInt(2);
            SqliteStatement totals(connection, workspaceSql("SELECT `id`, `preset_count` FROM `{p}metadata`;"));
            while (totals.step() == SQLITE_ROW)
                storedTotals[static_cast<int32_t>(totals.columnInt(0))] = totals.columnInt(1);
        }
        SqliteStatement remove(connection, workspaceSql("DELETE FROM `{p}metadata_dir` WHERE `metadata_id` = ? "
                                                        "AND `dir_id` = ?;"));
        // A pair that is stored but no longer counted has lost its last link in that folder and
        // below, so its row is deleted rather than set to 0.
        for (const auto& [key, count] : storedValueFolders) {
            if (valueFolderCounts.count(key) != 0)
                continue;
            remove.bind(1, key.first);
            remove.bind(2, key.second);
            run(remove);
        }
        // A row of the same value and folder is replaced (the table's own conflict rule).
        SqliteStatement insert(connection, workspaceSql("INSERT INTO `{p}metadata_dir` (`metadata_id`, `dir_id`, "
                                                        "`preset_count`) VALUES (?, ?, ?);"));
        for (const auto& [key, count] : valueFolderCounts) {
            const auto stored = storedValueFolders.find(key);
            if (stored != storedValueFolders.end() && stored->second == count)
                continue;
            insert.bind(1, key.first);
            insert.bind(2, key.second);
            insert.bind(3, count);
            run(insert);
        }
        SqliteStatement set(connection, workspaceSql("UPDATE `{p}metadata` SET `preset_count` = ? WHERE `id` = ?;"));
        // Goes through the stored values, not the counted ones, so a value whose last link is gone
        // is still visited and set to 0.
        for (const auto& [metadataId, stored] : storedTotals) {
            const auto total = valueTotals.find(metadataId);
            const int64_t count = total != valueTotals.end() ? total->second : 0;
            if (count == stored)
                continue;
            set.bind(1, count);
            set.bind(2, metadataId);
            run(set);
        }
    }
    SqliteStatement set(connection, workspaceSql("UPDATE `{p}dir_tree` SET `preset_count` = ?, `fav_preset_count` = ? "
                                                 "WHERE `id` = ?;"));
    // Folders without any counted preset are visited too: a stored 12 with 3 favourites becomes 0
    // and 0 once the presets are gone, while a matching pair is skipped.
    for (const auto& [folder, stored] : storedFolderCounts) {
        const auto counted = folderCounts.find(folder);
        const std::pair<int64_t, int64_t> counts =
            counted != folderCounts.end() ? counted->second : std::pair<int64_t, int64_t>{0, 0};
        if (counts == stored)
            continue;
        set.bind(1, counts.first);
        set.bind(2, counts.second);
        set.bind(3, folder);
        run(set);
    }
    if (!ok)
        return false; // the guard rolls the half-written counts back
    // Marked before the release, so that the mark and the counts belong to the same savepoint.
    WorkspaceSchema::markCounted(connection);
    return guard.release() == SQLITE_OK;
}

} // namespace orvik
