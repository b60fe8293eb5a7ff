#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace orvik {

class MetadataStorage;
class ReindexerFileListItemOp;
class SqliteConnection;

// Indexes newly written preset files and folders into the workspace database without
// a full scan. Reference counted: it starts with one reference; `remember` adds one,
// `forget` drops one and deletes the indexer with the last.
class NewFileIndexer {
public:
    NewFileIndexer() = default;
    NewFileIndexer(const NewFileIndexer&) = delete;
    NewFileIndexer& operator=(const NewFileIndexer&) = delete;

    void remember() { ++references_; }
    void forget() {
        if (--references_ == 0)
            delete this;
    }
    int32_t getNbReference() const { return references_.load(); }

    // path is relative to the indexer's library ("/"-separated; a leading "/" is
    // accepted). The preset id of a preset file, the folder id of a folder, -1 for a
    // bank file, anything not indexed or when the database could not be opened.
    virtual int32_t indexFile(const std::string& path, bool isDirectory) = 0;
    // The tag an older preset of this name would get; "" when none.
    virtual std::string guessTag(const std::string& name) = 0;
    // Recomputes the counters once the files are indexed.
    virtual void updateCounts(bool withMetadata) = 0;
    virtual void updateAllCounts() = 0;

protected:
    virtual ~NewFileIndexer() = default;

private:
    std::atomic<int32_t> references_{1};
};

// The indexer of a `MetadataStorage`: it owns a read-write connection of its own for
// its whole life, so the storage may run transactions meanwhile. Each insert runs in
// autocommit mode; the recount holds the database for its duration.
class NewFileIndexerImpl : public NewFileIndexer {
public:
    NewFileIndexerImpl(MetadataStorage& storage, const std::string& libraryFolder, int32_t isFactory);

    int32_t indexFile(const std::string& path, bool isDirectory) override;
    std::string guessTag(const std::string& name) override;
    void updateCounts(bool withMetadata) override;
    void updateAllCounts() override;

protected:
    ~NewFileIndexerImpl() override;

private:
    MetadataStorage& storage;
    std::unique_ptr<SqliteConnection> connection;
    std::unique_ptr<ReindexerFileListItemOp> op;
};

} // namespace orvik
