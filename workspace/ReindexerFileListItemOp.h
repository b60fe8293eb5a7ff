#pragma once

#include "workspace/FileStamps.h"
#include "workspace/MetadataStorage.h"
#include "workspace/SqliteConnection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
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

    // Whether a statement failed since the last call (the database was busy beyond its
    // wait, or damaged): what was asked of the operation may then be missing.
    bool takeDatabaseFailure();
    // Lets a full scan pass over files that have not changed since the last one (the
    // stamps must outlive the operation).
    void useStamps(FileStamps* fileStamps) { stamps = fileStamps; }
    // Forgets the folder and value ids found so far: after the caller rolled back the
    // statements that made some of them, they must be looked up again.
    void forgetKnownIds();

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
    static constexpr int32_t kIgnored = -2;
    // The id of the row the find query matches, else of the row the insert query adds;
    // -1 when both fail, kIgnored when the insert was ignored (a row stands at its
    // unique place). A find query of kQueryCount only inserts.
    int32_t findOrInsert(Query find, const Binder& bindFind, Query insert, const Binder& bindInsert);
    // What the preset file at absolute gives the index, read through the reader.
    FileStamps::Entries readEntries(const std::string& absolute, const std::string& extension);
    // Indexes what a file gave: the preset id of a preset file, -1 for a bank file.
    int32_t indexEntries(const std::string& path, const std::string& extension, const FileStamps::Entries& entries);
    int32_t indexEntry(const IndexedEntry& entry, const std::string& path, bool legacy, int32_t type, int32_t index);
    int32_t presetId(const IndexedEntry& entry, const std::string& path, int32_t type, int32_t index);
    int32_t findFolderId(const std::string& path);
    void markSeen(std::set<int32_t>* seen, int32_t id);
    int32_t step(SqliteStatement& s);
    static std::string presetKey(int32_t dirId, int32_t type, int32_t index, const std::string& filename,
                                 const std::string& name);
    static uint64_t linkKey(int32_t presetId, int32_t metadataId) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(presetId)) << 32) | static_cast<uint32_t>(metadataId);
    }
    // A scan holds the database exclusively: the library's preset rows and links are read
    // once, instead of being looked up file by file.
    void loadLibraryRows();
    // The file's absolute path when it lies inside the library; checked against links
    // once per folder, and through the whole path only for a file that is itself a link.
    std::optional<std::string> insideLibrary(const std::string& path);

    SqliteConnection& connection;
    std::string libraryRoot;
    int32_t isFactory;
    Bank* bank;
    PresetFileReader& reader;
    std::map<std::string, int32_t> folderIds;
    std::map<std::string, int32_t> metadataIds;
    // Library-relative folder -> its absolute path, or none when it leads out of the library.
    std::map<std::string, std::optional<std::string>> checkedFolders;
    MetadataStorage::IdSets* seenIds;
    std::set<int32_t>* seenFolders = nullptr;
    std::set<int32_t>* seenValues = nullptr;
    std::set<int32_t>* seenPresets = nullptr;
    std::set<int32_t>* seenLinks = nullptr;
    bool rowsLoaded = false;
    std::unordered_map<std::string, int32_t> presetRows;
    std::unordered_map<uint64_t, int32_t> linkRows;
    bool databaseFailed = false;
    FileStamps* stamps = nullptr;
    std::array<SqliteStatement, kQueryCount> statements;
};

} // namespace orvik
