#pragma once

#include "workspace/AITaskStateRow.h"
#include "workspace/SqliteConnection.h"
#include "workspace/StorageResult.h"
#include "workspace/WorkspaceRecords.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvik {

class Bank;
class FileStamps;
class NewFileIndexer;
class Preset;
class PresetFileReader;
struct PresetReference;

// The workspace database of one plug-in instance: "workspace.db" in the user library
// folder, indexing the user library and the read-only factory library. Every instance
// of either deliverable that uses the same folder opens the same file; exclusive
// SQLite transactions are the only serialisation between them.
//
// No connection handle is shared between threads: each operation opens its own and
// closes it before it returns; a transaction keeps its own from `beginTransaction` to
// `commit` or `rollback` (which may run on another thread, as the browser's rescan
// does); the incremental indexer owns its own. The object's operations are
// serialised by its mutex; only `cancelReindex` and `isOpen` run without it.
class MetadataStorage {
public:
    // SQLite's "cannot open" code.
    static constexpr int32_t kCannotOpen = 14;
    static constexpr char kDatabaseFileName[] = "workspace.db";
    // Older preset files larger than this are not indexed.
    static constexpr int64_t kMaxLegacyPresetBytes = 4194304;
    // How long a statement waits for another instance's lock before it fails busy.
    static constexpr int kDefaultBusyTimeoutMs = 3000;

    // Table name (without prefix) -> row ids; what a full scan met, and what was there.
    using IdSets = std::map<std::string, std::set<int32_t>>;

    // One entry operation of a folder walk.
    class FileItemOp {
    public:
        virtual ~FileItemOp() = default;
        // path is relative to the walked library root; "" is the root itself.
        virtual int32_t process(const std::string& path, bool isDirectory) = 0;
        virtual void finish() = 0; // the walk ended normally
        virtual void cancel() = 0; // the walk stopped for a cancel request
        virtual void abort() = 0;  // the folder could not be walked
    };

    MetadataStorage();
    MetadataStorage(const MetadataStorage&) = delete;
    MetadataStorage& operator=(const MetadataStorage&) = delete;

    // Creates, repairs and migrates the schema, sets the reindex flags and reads or
    // creates the workspace uuid, in one exclusive transaction.
    virtual StorageResult initDatabase();
    // The object's session connection (for callers that run several statements of
    // their own between these and `close`).
    virtual StorageResult openReadOnly();
    virtual StorageResult open(bool create);
    virtual void close();
    virtual bool walkDirectory(const std::string& rootFolder, FileItemOp& op, bool recursive,
                               const std::string& subPath);
    virtual void markOtherPlatformsForReindex();
    virtual void updateExpandableFlags();
    // Opens without creating and closes again: whether the database can be opened.
    virtual StorageResult probeOpen();
    virtual std::string getWorkspaceUuid() const;
    // True while a read-write connection of this object is open (a transaction, a scan).
    virtual bool isOpen() const;
    // Binds the object to a workspace and prepares its database (scanning it when the
    // index is new or marked for a rescan); false when the database file cannot be
    // created or opened.
    virtual bool setWorkspace(Bank* bank, const std::string& userFolder, const std::string& factoryFolder);
    virtual ~MetadataStorage();
    // Scans the whole workspace (subPath "") or adds what is below one user folder.
    // Without ownTransaction it runs in the transaction the caller began. A full scan
    // reads only the preset files that changed since the last one (FileStamps), and one
    // that finds neither a file nor a row of the index changed since then does nothing
    // more than look.
    virtual StorageResult reindex(bool force, bool ownTransaction, const std::string& subPath);
    virtual void cancelReindex();
    virtual bool isIndexOutdated() const;
    virtual bool isReindexCancelled() const;

    // Folder tree queries. Each runs on a read-only connection of its own.
    virtual StorageResult getChildFolders(std::list<FolderRow>& out, bool isFactory, int32_t parentId);
    virtual StorageResult getFolder(int32_t id, FolderRow& out);
    virtual StorageResult getPresetFolder(int32_t presetId, FolderRow& out);

    // Preset listing and search. Each runs on a read-only connection of its own; the
    // lists of rows end in the listing order (PresetRow::operator<), sorted stably.
    //
    // References for the ids found, in the order of the ids (the list is replaced).
    virtual StorageResult getPresetsByIds(const std::vector<int32_t>& ids, std::list<PresetReference>& out,
                                          bool favouritesOnly);
    // Presets of a folder (and, withSubfolders, of every folder below it), appended
    // to out; a non-empty filter keeps names containing it.
    virtual StorageResult getFolderPresets(std::list<PresetRow>& out, int32_t folderId, bool favouritesOnly,
                                           bool withSubfolders, std::string filter);
    // Presets of both libraries whose names contain text, appended to out.
    virtual StorageResult searchPresets(std::vector<PresetRow>& out, const std::string& text);
    // Presets of a folder (and below) carrying one tag or author, appended to out.
    virtual StorageResult getPresetsByMetadata(std::list<PresetRow>& out, int32_t folderId, int32_t metadataId,
                                               bool favouritesOnly, bool withSubfolders);
    // One preset by id, as a reference; the output id stays -1 when there is none.
    virtual StorageResult getPreset(int32_t id, PresetReference& out);
    // The id of the preset at a location (library, folder path, name, file name, type,
    // entry), compared exactly; -1 when there is none.
    virtual StorageResult findPresetId(const PresetReference& location, int32_t& id);
    // The LIKE pattern matching names that contain text: "%", "_" and "\" in it match
    // only themselves (the statements name "\" as the escape character).
    static std::string likePattern(const std::string& text);

    // Name checks and history. Each runs on a read-only connection of its own.
    //
    // Whether a user folder below parentId has this name, ignoring ASCII case.
    virtual StorageResult folderNameExists(int32_t parentId, std::string name, bool& exists);
    // Whether a preset of the folder has this name, ignoring ASCII case.
    virtual StorageResult presetNameExists(int32_t folderId, std::string name, bool& exists);
    // A free name for a new folder below parentId: "New Folder", "New Folder (2)", ...
    virtual StorageResult makeNewFolderName(int32_t parentId, std::string& name);
    // Every played preset that still exists, newest first (the sequence is replaced).
    virtual StorageResult getHistory(std::vector<HistoryItem>& out);

    // Edits. setFavorite, setPresetMetadata, deletePreset and deleteFolder run in an
    // exclusive transaction of their own; insertFolder, renameFolder and insertPreset
    // in the transaction the caller began (a failure rolls it back and ends it);
    // renamePreset, addHistory and clearHistory commit their one statement at once.
    virtual StorageResult setFavorite(const std::vector<int32_t>& ids, bool favourite);
    virtual StorageResult insertFolder(int32_t parentId, const std::string& path, const std::string& name);
    // Renames a user folder and moves the paths of every folder below it.
    virtual StorageResult renameFolder(int32_t id, const std::string& newPath, const std::string& newName);
    // A JSON preset file of a folder; newId is the new row's id, or -1.
    virtual StorageResult insertPreset(int32_t dirId, const std::string& name, const std::string& filename,
                                       bool favourite, int32_t& newId);
    // Replaces the author and tags of the preset's row with the preset's own.
    virtual StorageResult setPresetMetadata(const Preset& preset);
    virtual StorageResult deletePreset(const std::vector<int32_t>& ids);
    // Renames a preset; a preset file's name follows with its type's extension.
    virtual StorageResult renamePreset(int32_t id, const std::string& newName);
    // Deletes a folder with every folder and preset below it.
    virtual StorageResult deleteFolder(int32_t id);
    virtual StorageResult addHistory(int32_t presetId);
    virtual StorageResult clearHistory();

    // The preset-generation jobs of every instance sharing the workspace. Each call
    // opens a connection of its own and commits its one statement at once.
    virtual StorageResult insertAiTask(const AITaskStateRow& row);
    virtual StorageResult getAiTasks(std::vector<AITaskStateRow>& out);
    virtual StorageResult countAiTasks(int32_t& count);
    virtual StorageResult getAiTask(const std::string& taskUuid, AITaskStateRow& row, bool& found);
    virtual StorageResult deleteAiTask(const std::string& taskUuid);
    // Makes plugUuid the owner of every job.
    virtual StorageResult claimAiTask(const std::string& plugUuid);
    // Whether some job belongs to an instance other than plugUuid.
    virtual StorageResult countForeignAiTasks(const std::string& plugUuid, bool& foreign);

    virtual StorageResult beginTransaction(bool create);
    virtual StorageResult commit();
    virtual StorageResult rollback();

    // A new incremental indexer for the library rooted at libraryFolder, holding one
    // reference (release it with `forget`).
    virtual NewFileIndexer* createFileIndexer(const std::string& libraryFolder, int32_t isFactory);

    virtual StorageResult getMetadataValues(int32_t type, std::vector<MetadataValueItem>& out);
    virtual StorageResult getMetadataFolders(std::list<MetadataFolderItem>& out, int32_t metadataId,
                                             int32_t parentId, bool factoryOnly);

    const std::string& getUserFolder() const { return userFolder; }
    const std::string& getFactoryFolder() const { return factoryFolder; }
    const std::string& getDatabasePath() const { return databasePath; }
    Bank* getBank() const { return bank; }
    bool needsReindex() const { return needReindex; }

    // How long this object's connections wait for other instances' locks.
    void setBusyTimeout(int milliseconds);
    // How long a preset file must have been left alone before a full scan trusts its
    // size and times to tell whether it changed; files changed more recently are read
    // at every scan.
    static constexpr int kDefaultFileSettleMs = 3000;
    void setFileSettleTime(int milliseconds);
    // Opens a connection on this workspace's database as every instance does (the
    // lock wait, the journal); the code of the open. For the indexers of this object.
    int32_t openConnection(SqliteConnection& db, SqliteConnection::Mode mode) const;
    // Asks for a full rescan by the next instance that opens the workspace (or the
    // next full scan): files were written that could not be indexed. Any thread.
    void requestRescan();

    // How preset files are read by the scans and indexers of this object.
    void setPresetFileReader(PresetFileReader* reader);
    PresetFileReader& presetFileReader() const { return *reader; }

protected:
    using Work = std::function<StorageResult(SqliteConnection&)>;
    // The connection patterns of the storage's operations. Each takes the mutex.
    // The shared read-only connection (a new one when the database file was replaced
    // or moved, or after a failed read).
    StorageResult withReadConnection(const Work& work);
    // A read-write connection of its own in autocommit mode.
    StorageResult withWriteConnection(const Work& work);
    // An exclusive transaction of its own: committed when work succeeds, else rolled back.
    StorageResult withOwnTransaction(bool create, const Work& work);
    // The transaction the caller began; a failing work rolls it back (and ends it).
    StorageResult withCallerTransaction(const Work& work);
    // A query on a read-only connection of its own: binds the integer keys in order,
    // runs afterBind once they are bound, and hands rows to onRow until it answers
    // false. The result is that of the last step (100 when onRow stopped at a row).
    StorageResult readRows(const std::string& sql, std::initializer_list<int64_t> keys,
                           const std::function<bool(SqliteStatement&)>& onRow,
                           const std::function<void()>& afterBind = {});

private:
    struct Transaction;
    class WriterMark;

    StorageResult initDatabase(SqliteConnection& db);
    int32_t openWritable(SqliteConnection& db, bool create) const;
    int32_t openReadable(SqliteConnection& db) const;
    // The workspace uuid as stored, read without a transaction; empty when it cannot be.
    std::string readStoredUuid() const;
    // Removes the rescan request when it still holds the token a finished scan answered.
    void clearRescanMark(const std::string& token);
    StorageResult reindexOn(SqliteConnection& db, bool force, const std::string& subPath, bool& failed);
    // Whether the library on disk is as the last full scan left it: the same folders and
    // preset files, each with the identity its stamp recorded.
    bool libraryUnchanged(SqliteConnection& db, const std::string& root, int32_t isFactory, FileStamps& stamps);
    // The end of a full scan that found the index as it was.
    StorageResult finishUnchangedScan(SqliteConnection& db, bool& failed);
    // The connection of the running transaction, else of the session, else none.
    SqliteConnection* currentWriteConnection();
    void endTransaction(bool commitIt, StorageResult& result);

    mutable std::recursive_mutex mutex_;
    // Written under mutex_ by beginTransaction/commit/rollback (GUI or rescan thread).
    std::unique_ptr<Transaction> transaction_;
    // The rescan request a full scan in the caller's transaction answers (under mutex_).
    std::string pendingRescanToken_;
    std::unique_ptr<SqliteConnection> session_;
    bool sessionWritable_ = false;
    // The read-only connection the reads share, kept open between them so that each read
    // does not parse the schema again: every statement still reads what was last
    // committed by any connection. Used, opened and dropped under mutex_; a read nested
    // in another opens a connection of its own.
    std::unique_ptr<SqliteConnection> reader_;
    std::string readerPath_; // the database path reader_ was opened on (under mutex_)
    bool readerInUse_ = false; // under mutex_
    std::string userFolder;
    std::string factoryFolder;
    // Read-write connections open now; written by whichever thread opens one, read
    // by any thread (atomic).
    std::atomic<int> openWriters_{0};
    // Written by initDatabase, read by the host state on any thread: under uuidMutex_
    // (the scan may hold mutex_ for seconds).
    mutable std::mutex uuidMutex_;
    mutable std::string workspaceUuid;
    // The database path for the readers that run without mutex_ (under uuidMutex_).
    std::string sharedDatabasePath_;
    // Set by tests and the owner, read by every connection opened (atomic).
    std::atomic<int> busyTimeoutMs{kDefaultBusyTimeoutMs};
    // Set by tests and the owner, read by full scans on any thread (atomic).
    std::atomic<int> fileSettleMs{kDefaultFileSettleMs};
    // Raised by cancelReindex from any thread, read by the scanning thread (atomic).
    std::atomic<bool> cancelRequested{false};
    std::string databasePath;
    bool needReindex = false;
    // Written by initDatabase and full scans, read by the browser on the GUI thread (atomic).
    std::atomic<bool> indexOutdated{false};
    Bank* bank = nullptr;
    PresetFileReader* reader;
};

} // namespace orvik
