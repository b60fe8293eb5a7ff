#include "workspace/MetadataStorage.h"

#include "core/Constants.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "platform/kit/CkCrypt2.h"
#include "platform/kit/CkTar.h"
#include "platform/kit/FileSystem.h"
#include "presets/PresetFileCheck.h"
#include "workspace/FileStamps.h"
#include "workspace/NewFileIndexer.h"
#include "workspace/PresetFileReader.h"
#include "workspace/ReindexerFileListItemOp.h"
#include "workspace/SqliteConnection.h"
#include "workspace/WorkspaceSchema.h"
#include "workspace/WorkspaceSql.h"

#include <sqlite3.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvik {

using Lock = std::lock_guard<std::recursive_mutex>;

// A transaction begun by `beginTransaction`, with the connection it runs on. Lives
// until `commit` or `rollback`, which may come from another thread than the begin.
struct MetadataStorage::Transaction {
    SqliteConnection connection;
    std::unique_ptr<SqliteTransaction> transaction;
};

// Counts a read-write connection as open for `isOpen` while it lives.
class MetadataStorage::WriterMark {
public:
    explicit WriterMark(std::atomic<int>& counter) : counter_(counter) { ++counter_; }
    ~WriterMark() { --counter_; }
    WriterMark(const WriterMark&) = delete;
    WriterMark& operator=(const WriterMark&) = delete;

private:
    std::atomic<int>& counter_;
};

namespace {

// The file beside the database that asks the next instance for a full rescan.
std::string rescanMarkPath(const std::string& databasePath) {
    return databasePath.empty() ? std::string() : databasePath + ".rescan";
}

std::string readRescanMark(const std::string& databasePath) {
    const std::string path = rescanMarkPath(databasePath);
    return path.empty() ? std::string() : kit::readTextFile(path, 4096).value_or(std::string());
}

// The folder's level in the tree: 0 for a library root, else the number of "/" in
// its path plus one; -1 for an unnamed row that is no root.
int32_t folderDepth(int64_t parentId, const std::string& name, const std::string& path) {
    if (parentId == -1)
        return 0;
    if (name.empty())
        return -1;
    int32_t depth = 1;
    for (char c : path)
        depth += c == '/' ? 1 : 0;
    return depth;
}

// The six columns both single-folder queries begin with: name, type, path, preset
// count, parent id (for the depth) and library.
FolderRow folderColumns(const SqliteStatement& s) {
    FolderRow row;
    row.name = s.columnText(0);
    row.type = static_cast<int32_t>(s.columnInt(1));
    row.path = s.columnText(2);
    row.presetCount = static_cast<int32_t>(s.columnInt(3));
    row.depth = folderDepth(s.columnInt(4), row.name, row.path);
    row.isFactory = s.columnInt(5) > 0;
    return row;
}

int64_t wallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A library folder that could not be walked whole: the scan changes nothing.
StorageResult unreadableFolder(const std::string& folder) {
    StorageResult result;
    result.code = SQLITE_IOERR;
    result.message = "The preset folder " + folder + " could not be read completely. The workspace index was "
                     "left unchanged.";
    return result;
}

std::string factoryClause() {
    return " AND (d.`is_factory` = 0 OR d.`is_factory` = " + std::to_string(kFactoryRowsVisible) + ");";
}

} // namespace

MetadataStorage::MetadataStorage() : reader(&PresetFileReader::standard()) {}

int32_t MetadataStorage::openConnection(SqliteConnection& db, SqliteConnection::Mode mode) const {
    if (databasePath.empty())
        return kCannotOpen;
    const int32_t code = db.open(databasePath, mode);
    if (code != SQLITE_OK)
        return code;
    // Instances wait for each other's transactions instead of failing at once.
    db.setBusyTimeout(busyTimeoutMs.load());
    // A write-ahead log beside the database: an instance killed while it writes (a host
    // crashing) leaves the index as it was before that write, and readers of the other
    // instances (queries, the workspace identity) go on during a scan. Commits need no
    // flush of their own; a power loss can only take back the last few.
    if (mode != SqliteConnection::Mode::ReadOnly) {
        db.exec("PRAGMA journal_mode = WAL;");
        db.exec("PRAGMA synchronous = NORMAL;");
    }
    return code;
}

int32_t MetadataStorage::openWritable(SqliteConnection& db, bool create) const {
    return openConnection(db, create ? SqliteConnection::Mode::ReadWriteCreate : SqliteConnection::Mode::ReadWrite);
}

int32_t MetadataStorage::openReadable(SqliteConnection& db) const {
    return openConnection(db, SqliteConnection::Mode::ReadOnly);
}

void MetadataStorage::setBusyTimeout(int milliseconds) { busyTimeoutMs = std::max(milliseconds, 0); }

void MetadataStorage::setFileSettleTime(int milliseconds) { fileSettleMs = std::max(milliseconds, 0); }

void MetadataStorage::requestRescan() {
    std::string database;
    {
        std::lock_guard<std::mutex> lock(uuidMutex_);
        database = sharedDatabasePath_;
    }
    const std::string path = rescanMarkPath(database);
    // A fresh token each time: a scan that began before this request must not clear it.
    if (!path.empty() && kit::fileExists(database))
        kit::writeFileAtomic(path, std::string_view(kit::CkCrypt2().GenerateUuid()));
}

std::string MetadataStorage::readStoredUuid() const {
    std::string database;
    {
        std::lock_guard<std::mutex> lock(uuidMutex_);
        database = sharedDatabasePath_;
    }
    if (database.empty())
        return {};
    SqliteConnection db;
    if (db.open(database, SqliteConnection::Mode::ReadOnly) != SQLITE_OK)
        return {};
    db.setBusyTimeout(busyTimeoutMs.load());
    SqliteStatement s(db, "SELECT `uuid` FROM `workspace_uuid` ORDER BY id ASC LIMIT 1;");
    return s.step() == SQLITE_ROW ? s.columnText(0) : std::string();
}

MetadataStorage::~MetadataStorage() {
    Lock lock(mutex_);
    if (transaction_)
        rollback();
    close();
}

void MetadataStorage::setPresetFileReader(PresetFileReader* fileReader) {
    Lock lock(mutex_);
    reader = fileReader != nullptr ? fileReader : &PresetFileReader::standard();
}

// --- connections --------------------------------------------------------------------

StorageResult MetadataStorage::open(bool create) {
    Lock lock(mutex_);
    close();
    auto db = std::make_unique<SqliteConnection>();
    const int32_t code = openWritable(*db, create);
    if (code != SQLITE_OK)
        return StorageResult::fromCode(code);
    session_ = std::move(db);
    sessionWritable_ = true;
    ++openWriters_;
    return StorageResult::fromCode(code);
}

StorageResult MetadataStorage::openReadOnly() {
    Lock lock(mutex_);
    close();
    auto db = std::make_unique<SqliteConnection>();
    const int32_t code = openReadable(*db);
    if (code != SQLITE_OK)
        return StorageResult::fromCode(code);
    session_ = std::move(db);
    return {};
}

void MetadataStorage::close() {
    Lock lock(mutex_);
    if (!readerInUse_)
        reader_.reset();
    if (session_) {
        session_.reset();
        if (sessionWritable_)
            --openWriters_;
        sessionWritable_ = false;
    }
}

StorageResult MetadataStorage::probeOpen() {
    Lock lock(mutex_);
    SqliteConnection db;
    return StorageResult::fromCode(openWritable(db, false));
}

bool MetadataStorage::isOpen() const { return openWriters_.load() > 0; }

std::string MetadataStorage::getWorkspaceUuid() const {
    {
        std::lock_guard<std::mutex> lock(uuidMutex_);
        if (!workspaceUuid.empty())
            return workspaceUuid;
    }
    // Not read yet (the database was held by another instance when this one started):
    // tried again now rather than handing out an empty identity.
    const std::string stored = readStoredUuid();
    std::lock_guard<std::mutex> lock(uuidMutex_);
    if (workspaceUuid.empty())
        workspaceUuid = stored;
    return workspaceUuid;
}

bool MetadataStorage::isIndexOutdated() const { return indexOutdated.load(); }

void MetadataStorage::cancelReindex() { cancelRequested = true; }

bool MetadataStorage::isReindexCancelled() const { return cancelRequested.load(); }

SqliteConnection* MetadataStorage::currentWriteConnection() {
    if (transaction_)
        return &transaction_->connection;
    if (session_ && sessionWritable_)
        return session_.get();
    return nullptr;
}

StorageResult MetadataStorage::withReadConnection(const Work& work) {
    Lock lock(mutex_);
    if (readerInUse_) {
        SqliteConnection db;
        const int32_t code = openReadable(db);
        if (code != SQLITE_OK)
            return StorageResult::fromCode(code);
        return work(db);
    }
    // Another workspace, or a database file moved aside or replaced (by this instance or
    // another): the open connection would read the old file.
    if (reader_ && (readerPath_ != databasePath || reader_->fileMoved()))
        reader_.reset();
    if (reader_) {
        reader_->setBusyTimeout(busyTimeoutMs.load());
    } else {
        auto db = std::make_unique<SqliteConnection>();
        const int32_t code = openReadable(*db);
        if (code != SQLITE_OK)
            return StorageResult::fromCode(code);
        reader_ = std::move(db);
        readerPath_ = databasePath;
    }
    struct InUse {
        bool& flag;
        explicit InUse(bool& flag) : flag(flag) { flag = true; }
        ~InUse() { flag = false; }
    } inUse(readerInUse_);
    StorageResult result = work(*reader_);
    // A failed read leaves nothing behind for the next: it starts on a new connection.
    if (result.isError())
        reader_.reset();
    return result;
}

StorageResult MetadataStorage::withWriteConnection(const Work& work) {
    Lock lock(mutex_);
    SqliteConnection db;
    const int32_t code = openWritable(db, false);
    if (code != SQLITE_OK)
        return StorageResult::fromCode(code);
    WriterMark mark(openWriters_);
    return work(db);
}

StorageResult MetadataStorage::withOwnTransaction(bool create, const Work& work) {
    Lock lock(mutex_);
    SqliteConnection db;
    const int32_t code = openWritable(db, create);
    if (code != SQLITE_OK)
        return StorageResult::fromCode(code);
    WriterMark mark(openWriters_);
    SqliteTransaction transaction(db);
    if (!transaction.isActive())
        return StorageResult::fromCode(transaction.beginCode());
    StorageResult result = work(db);
    if (result.isError())
        return result; // the guard rolls back
    const int32_t commitCode = transaction.commit();
    return commitCode == SQLITE_OK ? result : StorageResult::fromCode(commitCode);
}

StorageResult MetadataStorage::withCallerTransaction(const Work& work) {
    Lock lock(mutex_);
    if (!transaction_)
        return StorageResult::fromCode(SQLITE_MISUSE);
    StorageResult result = work(transaction_->connection);
    if (result.isError())
        rollback();
    return result;
}

// --- transactions -------------------------------------------------------------------

StorageResult MetadataStorage::beginTransaction(bool create) {
    Lock lock(mutex_);
    // A transaction still open here was abandoned by its owner: it is rolled back.
    if (transaction_)
        rollback();
    auto t = std::make_unique<Transaction>();
    const int32_t code = openWritable(t->connection, create);
    if (code != SQLITE_OK)
        return StorageResult::fromCode(code);
    t->transaction = std::make_unique<SqliteTransaction>(t->connection);
    if (!t->transaction->isActive())
        return StorageResult::fromCode(t->transaction->beginCode());
    transaction_ = std::move(t);
    ++openWriters_;
    return {};
}

void MetadataStorage::endTransaction(bool commitIt, StorageResult& result) {
    if (!transaction_)
        return;
    const int32_t code = commitIt ? transaction_->transaction->commit() : transaction_->transaction->rollback();
    result = StorageResult::fromCode(code);
    if (commitIt && code == SQLITE_OK)
        clearRescanMark(pendingRescanToken_);
    pendingRescanToken_.clear();
    // A failed commit leaves the transaction open; dropping it rolls it back.
    transaction_.reset();
    --openWriters_;
}

StorageResult MetadataStorage::commit() {
    Lock lock(mutex_);
    StorageResult result;
    endTransaction(true, result);
    return result;
}

StorageResult MetadataStorage::rollback() {
    Lock lock(mutex_);
    StorageResult result;
    endTransaction(false, result);
    return result;
}

// --- binding to a workspace ---------------------------------------------------------

bool MetadataStorage::setWorkspace(Bank* workspaceBank, const std::string& user, const std::string& factory) {
    Lock lock(mutex_);
    bank = workspaceBank;
    // The settings keep the folder with a closing separator, and the factory folder
    // may be written Windows-style: both are kept in one form.
    userFolder = normalizePath(user);
    factoryFolder = normalizePath(factory);
    databasePath = normalizePath(userFolder + "/" + kDatabaseFileName);
    {
        std::lock_guard<std::mutex> lock(uuidMutex_);
        sharedDatabasePath_ = databasePath;
        workspaceUuid.clear();
    }

    if (userFolder.empty() || !kit::createFolders(userFolder))
        return false;
    // An existing database is only checked, never opened and closed here: closing any
    // descriptor of the file would drop the locks this process's connections (another
    // instance's, or this one's shared reader) hold on it.
    struct stat existing {};
    if (::stat(databasePath.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode) || ::access(databasePath.c_str(), R_OK | W_OK) != 0)
            return false;
    } else {
        const int fd = ::open(databasePath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return false;
        if (fd >= 0)
            ::close(fd);
    }

    initDatabase();
    if (needReindex)
        reindex(false, true, "");
    return true;
}

StorageResult MetadataStorage::initDatabase() {
    Lock lock(mutex_);
    needReindex = false;
    indexOutdated = false;
    SqliteConnection db;
    const int32_t code = openWritable(db, true);
    if (code != SQLITE_OK)
        return StorageResult::fromCode(code);
    WriterMark mark(openWriters_);
    StorageResult result = initDatabase(db);
    if (result.code == SQLITE_NOTADB) {
        // Not a database at all: no statement could ever repair it, and every later
        // rescan would fail the same way. It is kept beside the new one, not deleted.
        db.close();
        const std::string aside = databasePath + ".damaged";
        kit::removeFile(aside);
        if (!kit::renamePath(databasePath, aside))
            return result;
        if (const int32_t reopened = openWritable(db, true); reopened != SQLITE_OK)
            return StorageResult::fromCode(reopened);
        result = initDatabase(db);
    }
    // The schema work needs the exclusive lock; the identity only a read.
    if (result.isError())
        getWorkspaceUuid();
    return result;
}

StorageResult MetadataStorage::initDatabase(SqliteConnection& db) {
    SqliteTransaction transaction(db);
    if (!transaction.isActive())
        return StorageResult::fromCode(transaction.beginCode());

    if (!WorkspaceSchema::passesIntegrityCheck(db)) {
        const StorageResult repaired = WorkspaceSchema::dropLibraryTables(db);
        if (repaired.isError())
            return repaired;
        needReindex = true;
    }
    if (const StorageResult created = WorkspaceSchema::createTables(db); created.isError())
        return created;
    if (const StorageResult added = WorkspaceSchema::addMissingColumns(db); added.isError())
        return added;
    int64_t folded = 0;
    if (const StorageResult unique = WorkspaceSchema::ensureUniquePresetLocations(db, folded); unique.isError())
        return unique;

    if (!needReindex)
        needReindex = folded > 0 || WorkspaceSchema::indexNeedsRebuild(db) ||
                      kit::fileExists(rescanMarkPath(databasePath));
    // An instance killed between indexing files and recounting (a crashing host) left
    // the counts behind the rows; they are brought level here. A scan to come recounts
    // anyway, and when nothing changed since the last recount there is nothing to do.
    if (!needReindex && !WorkspaceSchema::unchangedSinceRecount(db)) {
        ReindexerFileListItemOp counter(db, bank, userFolder, 0, nullptr, *reader);
        counter.updateCounts(true);
    }
    WorkspaceSchema::migrateOlderTables(db);
    indexOutdated = WorkspaceSchema::indexIsOutdated(db);
    WorkspaceSchema::registerPlatform(db);
    const std::string uuid = WorkspaceSchema::readOrCreateUuid(db);
    {
        std::lock_guard<std::mutex> lock(uuidMutex_);
        workspaceUuid = uuid;
    }

    return StorageResult::fromCode(transaction.commit());
}

// --- scanning -----------------------------------------------------------------------

StorageResult MetadataStorage::reindex(bool force, bool ownTransaction, const std::string& subPath) {
    Lock lock(mutex_);
    if (!needReindex && !force)
        return {};
    bool failed = false;
    // A request for a rescan that is already there when a full scan begins is answered
    // by it; one made meanwhile stays for the next.
    const std::string rescanToken = subPath.empty() ? readRescanMark(databasePath) : std::string();
    if (!ownTransaction) {
        if (!transaction_)
            return StorageResult::fromCode(SQLITE_MISUSE);
        StorageResult result = reindexOn(transaction_->connection, force, subPath, failed);
        if (failed)
            rollback();
        else if (!cancelRequested)
            pendingRescanToken_ = rescanToken; // answered once the caller commits
        return result;
    }
    SqliteConnection db;
    const int32_t code = openWritable(db, false);
    if (code != SQLITE_OK)
        return StorageResult::fromCode(code);
    WriterMark mark(openWriters_);
    SqliteTransaction transaction(db);
    if (!transaction.isActive())
        return StorageResult::fromCode(transaction.beginCode());
    StorageResult result = reindexOn(db, force, subPath, failed);
    // A cancelled full scan leaves the index as it was; a partial scan only adds, so
    // what it added before the cancel is kept.
    if (failed || (cancelRequested && subPath.empty()))
        transaction.rollback();
    else if (transaction.commit() == SQLITE_OK && subPath.empty())
        clearRescanMark(rescanToken);
    return result;
}

void MetadataStorage::clearRescanMark(const std::string& token) {
    if (!token.empty() && readRescanMark(databasePath) == token)
        kit::removeFile(rescanMarkPath(databasePath));
}

namespace {

// A full scan's own writes are not counted row by row (the count's triggers would cost
// a tenth of a first scan): it notes the count it leaves when it ends. Should it end
// otherwise, what it wrote counts as one change, in case that is kept.
class UncountedScan {
public:
    explicit UncountedScan(SqliteConnection& db) : db_(db) { db_.setTriggersEnabled(false); }
    ~UncountedScan() {
        db_.setTriggersEnabled(true);
        if (!ended_)
            WorkspaceSchema::countChange(db_);
    }
    UncountedScan(const UncountedScan&) = delete;
    UncountedScan& operator=(const UncountedScan&) = delete;
    void ended() { ended_ = true; }

private:
    SqliteConnection& db_;
    bool ended_ = false;
};

} // namespace

StorageResult MetadataStorage::reindexOn(SqliteConnection& db, bool /*force*/, const std::string& subPath,
                                         bool& failed) {
    failed = false;
    std::optional<UncountedScan> uncounted;
    if (subPath.empty())
        uncounted.emplace(db);
    IdSets allIds;
    IdSets seenIds;
    cancelRequested = false;
    ReindexerFileListItemOp userOp(db, bank, userFolder, 0, &seenIds, *reader);
    // A full scan reads only the files that changed since the last one.
    const int64_t settledBefore = wallClockNs() - static_cast<int64_t>(fileSettleMs.load()) * 1000000;
    FileStamps userStamps(db, 0, settledBefore);
    FileStamps factoryStamps(db, 1, settledBefore);

    if (subPath.empty()) {
        // Nothing changed in the index since the last full scan, and no file or folder on
        // disk either: the scan would find every row as it is.
        if (WorkspaceSchema::unchangedSinceScan(db) && libraryUnchanged(db, userFolder, 0, userStamps) &&
            libraryUnchanged(db, factoryFolder, 1, factoryStamps)) {
            uncounted->ended();
            return finishUnchangedScan(db, failed);
        }
        allIds = WorkspaceSchema::libraryRowIds(db);
        userOp.useStamps(&userStamps);
    }
    if (!walkDirectory(userFolder, userOp, true, subPath)) {
        failed = true;
        return unreadableFolder(userFolder);
    }

    if (!subPath.empty()) {
        WorkspaceSchema::markOtherPlatformsForReindex(db);
        WorkspaceSchema::updateExpandableFlags(db);
        return {};
    }

    ReindexerFileListItemOp factoryOp(db, bank, factoryFolder, 1, &seenIds, *reader);
    factoryOp.useStamps(&factoryStamps);
    if (!walkDirectory(factoryFolder, factoryOp, true, "")) {
        failed = true;
        return unreadableFolder(factoryFolder);
    }

    if (!cancelRequested) {
        WorkspaceSchema::deleteUnseenRows(db, allIds, seenIds);
        userStamps.save();
        factoryStamps.save();
        // The older tables' favourites and history can be matched only now that the
        // presets are indexed; before the recount, so the favourites count.
        WorkspaceSchema::migrateOlderTables(db);
        factoryOp.updateCounts(true);
        WorkspaceSchema::updateExpandableFlags(db);
        if (const StorageResult cleaned = WorkspaceSchema::deleteOrphanHistory(db); cleaned.isError()) {
            failed = true;
            return cleaned;
        }
        WorkspaceSchema::markIndexCurrent(db);
        WorkspaceSchema::markScanned(db);
        uncounted->ended();
        indexOutdated = false;
    }
    return {};
}

bool MetadataStorage::libraryUnchanged(SqliteConnection& db, const std::string& root, int32_t isFactory,
                                       FileStamps& stamps) {
    const auto entries = kit::listDirectory(root, true, true);
    if (!entries && kit::folderExists(root))
        return false;
    std::set<std::string> folders{""};
    std::size_t files = 0;
    for (const kit::DirectoryEntry& entry : entries.value_or(std::vector<kit::DirectoryEntry>{})) {
        if (isFactory == 0 && entry.relativePath.rfind(kit::kStagingFolderPrefix, 0) == 0)
            continue;
        if (entry.isFolder) {
            folders.insert(entry.relativePath);
            continue;
        }
        if (!isPresetFileName(entry.relativePath))
            continue;
        ++files;
        if (!entry.stat || !stamps.matches(entry.relativePath, *entry.stat))
            return false;
    }
    if (files != stamps.size())
        return false;
    SqliteStatement rows(db, workspaceSql("SELECT `path` FROM `{p}dir_tree` WHERE `is_factory` = ? AND `type` = 0;"));
    rows.bind(1, isFactory);
    std::size_t known = 0;
    while (rows.step() == SQLITE_ROW) {
        if (folders.count(rows.columnText(0)) == 0)
            return false;
        ++known;
    }
    return known == folders.size();
}

StorageResult MetadataStorage::finishUnchangedScan(SqliteConnection& db, bool& failed) {
    // Rows of the history may name presets that were never indexed.
    if (const StorageResult cleaned = WorkspaceSchema::deleteOrphanHistory(db); cleaned.isError()) {
        failed = true;
        return cleaned;
    }
    WorkspaceSchema::markIndexCurrent(db);
    indexOutdated = false;
    return {};
}

bool MetadataStorage::walkDirectory(const std::string& rootFolder, FileItemOp& op, bool recursive,
                                    const std::string& subPath) {
    op.process("", true);
    std::string base = rootFolder;
    if (!subPath.empty()) {
        const auto joined = joinLibraryPath(rootFolder, subPath);
        if (!joined) {
            // No folder of the library: nothing to walk, as for a missing folder.
            op.finish();
            return true;
        }
        base = *joined;
    }
    const auto entries = kit::listDirectory(base, recursive);
    // A missing folder holds nothing; one that is there but could not be read whole
    // leaves part of the library unknown, which must not pass for an empty part.
    if (!entries && kit::folderExists(base)) {
        op.abort();
        return false;
    }
    if (entries) {
        const std::string prefix = subPath.empty() ? std::string() : normalizePath(subPath + "/");
        for (const kit::DirectoryEntry& entry : *entries) {
            if (cancelRequested)
                break;
            // Generated presets wait in a staging folder until all of them are there.
            if (subPath.empty() && entry.relativePath.rfind(kit::kStagingFolderPrefix, 0) == 0)
                continue;
            if (!entry.isFolder || recursive)
                op.process(prefix + entry.relativePath, entry.isFolder);
        }
    }
    if (cancelRequested)
        op.cancel();
    else
        op.finish();
    return true;
}

void MetadataStorage::markOtherPlatformsForReindex() {
    Lock lock(mutex_);
    if (SqliteConnection* db = currentWriteConnection()) {
        WorkspaceSchema::markOtherPlatformsForReindex(*db);
        return;
    }
    withWriteConnection([](SqliteConnection& db) {
        WorkspaceSchema::markOtherPlatformsForReindex(db);
        return StorageResult{};
    });
}

void MetadataStorage::updateExpandableFlags() {
    Lock lock(mutex_);
    if (SqliteConnection* db = currentWriteConnection()) {
        WorkspaceSchema::updateExpandableFlags(*db);
        return;
    }
    withWriteConnection([](SqliteConnection& db) {
        WorkspaceSchema::updateExpandableFlags(db);
        return StorageResult{};
    });
}

NewFileIndexer* MetadataStorage::createFileIndexer(const std::string& libraryFolder, int32_t isFactory) {
    Lock lock(mutex_);
    return new NewFileIndexerImpl(*this, libraryFolder, isFactory);
}

// --- folder tree queries ------------------------------------------------------------

StorageResult MetadataStorage::readRows(const std::string& sql, std::initializer_list<int64_t> keys,
                                        const std::function<bool(SqliteStatement&)>& onRow,
                                        const std::function<void()>& afterBind) {
    return withReadConnection([&](SqliteConnection& db) {
        SqliteStatement s(db, sql);
        if (!s.isReady())
            return StorageResult::fromCode(s.prepareCode());
        int index = 1;
        for (int64_t key : keys)
            if (const int32_t code = s.bind(index++, key); code != SQLITE_OK)
                return StorageResult::fromCode(code);
        if (afterBind)
            afterBind();
        int32_t code;
        while ((code = s.step()) == SQLITE_ROW)
            if (!onRow(s))
                break;
        return StorageResult::fromCode(code);
    });
}

StorageResult MetadataStorage::getChildFolders(std::list<FolderRow>& out, bool isFactory, int32_t parentId) {
    // Siblings share one depth: known for the roots, else taken from the first named row.
    int32_t depth = parentId == -1 ? 0 : -1;
    return readRows(workspaceSql("SELECT `id`, `name`, `type`, `path`, `preset_count`, `fav_preset_count`, "
                                 "`is_expandable` FROM `{p}dir_tree` WHERE `parent_id` = ? AND `is_factory`= ? "
                                 "ORDER BY `type` DESC, LOWER(`name`) ASC;"),
                    {parentId, isFactory ? 1 : 0}, [&](SqliteStatement& s) {
                        FolderRow row;
                        row.id = static_cast<int32_t>(s.columnInt(0));
                        row.name = s.columnText(1);
                        row.type = static_cast<int32_t>(s.columnInt(2));
                        row.path = s.columnText(3);
                        row.presetCount = static_cast<int32_t>(s.columnInt(4));
                        row.favPresetCount = static_cast<int32_t>(s.columnInt(5));
                        row.isExpandable = s.columnInt(6) != 0;
                        row.isFactory = isFactory;
                        if (depth == -1)
                            depth = folderDepth(parentId, row.name, row.path);
                        if (depth != -1) {
                            row.depth = depth;
                            out.push_back(std::move(row));
                        }
                        return true;
                    });
}

StorageResult MetadataStorage::getFolder(int32_t id, FolderRow& out) {
    out.id = -1;
    return readRows(workspaceSql("SELECT `name`, `type`, `path`, `preset_count`, `parent_id`, `is_factory`, "
                                 "`fav_preset_count`, `is_expandable` FROM `{p}dir_tree` d WHERE d.`id` = ?") +
                        factoryClause(),
                    {id}, [&](SqliteStatement& s) {
                        FolderRow row = folderColumns(s);
                        row.id = id;
                        row.parentId = static_cast<int32_t>(s.columnInt(4));
                        row.favPresetCount = static_cast<int32_t>(s.columnInt(6));
                        row.isExpandable = s.columnInt(7) != 0;
                        out = std::move(row);
                        return false;
                    });
}

StorageResult MetadataStorage::getPresetFolder(int32_t presetId, FolderRow& out) {
    out.id = -1;
    return readRows(workspaceSql("SELECT d.`name`, d.`type`, d.`path`, d.`preset_count`, d.`parent_id`, "
                                 "d.`is_factory`, d.`id`, d.`fav_preset_count` FROM `{p}dir_tree` d "
                                 " INNER JOIN `{p}preset` p ON d.`id` = p.`dir_id` WHERE p.`id`=?") +
                        factoryClause(),
                    {presetId}, [&](SqliteStatement& s) {
                        FolderRow row = folderColumns(s);
                        row.id = static_cast<int32_t>(s.columnInt(6));
                        out = std::move(row);
                        return false;
                    });
}

StorageResult MetadataStorage::getMetadataValues(int32_t type, std::vector<MetadataValueItem>& out) {
    return readRows(
        workspaceSql("SELECT `id`, `value`, `preset_count` FROM `{p}metadata` WHERE `type` = ?;"), {type},
        [&](SqliteStatement& s) {
            MetadataValueItem item;
            item.value = s.columnText(1);
            item.id = static_cast<int32_t>(s.columnInt(0));
            item.type = type;
            item.count = static_cast<int32_t>(s.columnInt(2));
            item.label = item.value + MetadataValueItem::countText(item.count);
            out.push_back(std::move(item));
            return true;
        },
        [&] { out.clear(); });
}

StorageResult MetadataStorage::getMetadataFolders(std::list<MetadataFolderItem>& out, int32_t metadataId,
                                                  int32_t parentId, bool factoryOnly) {
    std::string sql = "SELECT d.`id`, d.`name`, d.`path`, d.`parent_id`, d.`is_factory`, d.`type`, m.`preset_count`, "
                      "d.`is_expandable` FROM `{p}dir_tree` d JOIN `{p}metadata_dir` m ON m.`dir_id`=d.`id` AND "
                      "m.`metadata_id`=? AND ";
    sql += parentId == -1 ? "d.`parent_id` IN (SELECT `id` FROM `{p}dir_tree` WHERE `parent_id`=-1) "
                          : "d.`parent_id`=? ";
    sql = workspaceSql(sql);
    sql += factoryOnly ? " AND `is_factory`= " + std::to_string(kFactoryRowsVisible) + ";" : factoryClause();
    const auto onRow = [&](SqliteStatement& s) {
        MetadataFolderItem item;
        item.dirId = static_cast<int32_t>(s.columnInt(0));
        item.path = s.columnText(2);
        item.parentId = static_cast<int32_t>(s.columnInt(3));
        item.isFactory = s.columnInt(4) > 0;
        item.type = static_cast<int32_t>(s.columnInt(5));
        item.count = static_cast<int32_t>(s.columnInt(6));
        item.isExpandable = s.columnInt(7) != 0;
        item.metadataId = metadataId;
        item.setName(s.columnText(1));
        out.push_back(std::move(item));
        return true;
    };
    if (parentId == -1)
        return readRows(sql, {metadataId}, onRow);
    return readRows(sql, {metadataId, parentId}, onRow);
}

} // namespace orvik
