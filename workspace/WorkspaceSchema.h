#pragma once

#include "workspace/MetadataStorage.h"
#include "workspace/StorageResult.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvik {

class SqliteConnection;

// The schema of the workspace database and the statements that keep it: creation,
// repair, migration of older files and the bookkeeping of a full scan. Each function
// runs on the connection it is given, inside whatever transaction is open there.
namespace WorkspaceSchema {

// "PRAGMA integrity_check" answers "ok".
bool passesIntegrityCheck(SqliteConnection& db);
// Drops the five library tables of a damaged index (and the scan's file stamps) and
// empties the history (new preset ids restart, so kept history rows would name
// unrelated presets).
StorageResult dropLibraryTables(SqliteConnection& db);
// Every table and index, where missing.
StorageResult createTables(SqliteConnection& db);
// The library tables and the scan's file stamps count their changes (triggers, so every
// writer counts). Whether nothing changed in them since the last full scan ended, or
// since the last recount; false when the count cannot be trusted.
bool unchangedSinceScan(SqliteConnection& db);
bool unchangedSinceRecount(SqliteConnection& db);
// A full scan ended (its recount included) / a recount ended: nothing has changed since.
void markScanned(SqliteConnection& db);
void markCounted(SqliteConnection& db);
// Counts one change by hand, for writes made while the triggers were off.
void countChange(SqliteConnection& db);
// Columns added since the first release (`reindex_state`.`plug_version`).
StorageResult addMissingColumns(SqliteConnection& db);
// One preset row per location (folder, file name and bank entry), kept so by a unique
// index. A database written before the index may hold several rows for one file (two
// instances that indexed it at the same moment): each such group is folded into its
// oldest row, which takes over the favourite mark and the history of the others.
// removed counts the rows folded away (their tag links and counts are then the next
// full scan's to redo).
StorageResult ensureUniquePresetLocations(SqliteConnection& db, int64_t& removed);
// After an insert of a preset row was ignored because a row already stands at its
// location: that row's id when it holds the same preset (name and type), else nullopt
// once the row has been deleted with its tag links (the file now holds another preset),
// so the insert may run again.
std::optional<int32_t> takeOverPresetLocation(SqliteConnection& db, int32_t dirId, const std::string& filename,
                                              int32_t index, const std::string& name, int32_t type);
// Fewer than two folder rows, or this platform's row asks for a rescan.
bool indexNeedsRebuild(SqliteConnection& db);
// Carries favourites and history over from the older "vst3_" tables and drops them,
// once some older preset matches an indexed one (or the older index holds none);
// otherwise the older tables stay for the next try. True when they were dropped.
bool migrateOlderTables(SqliteConnection& db);
// This platform's index was written by a release older than the minimum version.
bool indexIsOutdated(SqliteConnection& db);
// Adds this platform's row with the program version when missing.
void registerPlatform(SqliteConnection& db);
// The workspace's identity, created on first use.
std::string readOrCreateUuid(SqliteConnection& db);

// Every row id of the five library tables the scan keeps.
MetadataStorage::IdSets libraryRowIds(SqliteConnection& db);
// Deletes every id of `all` that is not in `seen`, table by table.
void deleteUnseenRows(SqliteConnection& db, const MetadataStorage::IdSets& all, const MetadataStorage::IdSets& seen);
void updateExpandableFlags(SqliteConnection& db);
StorageResult deleteOrphanHistory(SqliteConnection& db);
// This platform's index is current: no rescan needed, written by this release.
void markIndexCurrent(SqliteConnection& db);
void markOtherPlatformsForReindex(SqliteConnection& db);

} // namespace WorkspaceSchema

} // namespace orvik
