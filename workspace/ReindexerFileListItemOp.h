#pragma once

#include "workspace/MetadataStorage.h"
#include "workspace/SqliteConnection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace orvik {

class Bank;
class Preset;
class PresetFileReader;

// Indexes the entries of one library into the workspace database: a row per folder,
// bank file, bank entry and preset file, with the authors and tags of each preset.
// Serves the full and partial scans and the incremental indexer. Rows that already
// match are found, not duplicated, so their ids (and favourites and history) stay.
class ReindexerFileListItemOp : public MetadataStorage::FileItemOp {
public:
    // seenIds, when given, collects the ids of every row met (the full scan deletes
    // the others afterwards); it must outlive the operation.
    ReindexerFileListItemOp(SqliteConnection& connection, Bank* bank, std::string libraryRoot, int32_t isFactory,
                            MetadataStorage::IdSets* seenIds, PresetFileReader& reader);
    ~ReindexerFileListItemOp() override;

    // The folder id for a directory, the preset id for a preset file, -1 for a bank
    // file or anything not indexed.
    int32_t process(const std::string& path, bool isDirectory) override;
    void finish() override {}
    void cancel() override {}
    void abort() override {}

    // Recomputes the preset and favourite counts of every folder (and, with metadata,
    // of every tag and author and per folder) in one go. False when the database could
    // not be locked for it or a write failed (nothing is then changed).
    bool updateCounts(bool withMetadata);
    std::string guessTag(const std::string& name) const;

    int32_t getOrInsertMetadata(const std::string& value, int32_t type);
    void linkMetadata(int32_t presetId, int32_t metadataId);
    int32_t folderId(const std::string& path, int32_t type);

private:
    enum Query {
        kFindPreset,
        kInsertPreset,
        kFindFolder,
        kInsertFolder,
        kFindMetadata,
        kInsertMetadata,
        kFindLink,
        kInsertLink,
        kQueryCount
    };
    // The statement of one query, prepared on first use and reset for the next.
    SqliteStatement& statement(Query query);
    using Binder = std::function<void(SqliteStatement&)>;
    // The id of the row the find query matches, else of the row the insert query adds;
    // -1 when both fail.
    int32_t findOrInsert(Query find, const Binder& bindFind, Query insert, const Binder& bindInsert);
    int32_t indexPreset(Preset& preset, const std::string& path, bool legacy, int32_t type, int32_t index);
    int32_t presetId(const Preset& preset, const std::string& path, int32_t type, int32_t index);
    int32_t findFolderId(const std::string& path);
    void markSeen(const char* table, int32_t id);

    SqliteConnection& connection;
    std::string libraryRoot;
    int32_t isFactory;
    Bank* bank;
    PresetFileReader& reader;
    std::map<std::string, int32_t> folderIds;
    std::map<std::string, int32_t> metadataIds;
    MetadataStorage::IdSets* seenIds;
    std::array<SqliteStatement, kQueryCount> statements;
};

} // namespace orvik
