#include "workspace/NewFileIndexer.h"

#include "workspace/MetadataStorage.h"
#include "workspace/ReindexerFileListItemOp.h"
#include "workspace/SqliteConnection.h"
#include "workspace/TagGuesser.h"

#include <sqlite3.h>

namespace orvik {

NewFileIndexerImpl::NewFileIndexerImpl(MetadataStorage& owner, const std::string& libraryFolder, int32_t isFactory)
    : storage(owner), connection(std::make_unique<SqliteConnection>()) {
    if (storage.getDatabasePath().empty())
        return;
    if (storage.openConnection(*connection, SqliteConnection::Mode::ReadWrite) != SQLITE_OK) {
        storage.requestRescan();
        return;
    }
    op = std::make_unique<ReindexerFileListItemOp>(*connection, storage.getBank(), libraryFolder, isFactory, nullptr,
                                                   storage.presetFileReader());
}

NewFileIndexerImpl::~NewFileIndexerImpl() {
    // The operation's statements go before the connection they run on.
    op.reset();
    connection.reset();
}

int32_t NewFileIndexerImpl::indexFile(const std::string& path, bool isDirectory) {
    if (!op)
        return -1;
    const std::size_t first = path.find_first_not_of('/');
    // One file is indexed in one transaction: what it finds and what it adds (its
    // folders, its row, its tags) cannot interleave with another instance indexing or
    // scanning the same file, so neither adds a row the other has just added.
    SqliteSavepoint guard(*connection, "index_file");
    if (guard.isActive()) {
        const int32_t id =
            op->process(first == std::string::npos ? std::string() : path.substr(first), isDirectory);
        if (!op->takeDatabaseFailure() && guard.release() == SQLITE_OK)
            return id;
        guard.rollback();
        // Ids found or made inside the rolled-back transaction may name nothing now.
        op->forgetKnownIds();
    }
    // Still busy after the wait (another instance's long scan): the file is on disk but
    // not in the index, so the next instance rescans.
    storage.requestRescan();
    return -1;
}

std::string NewFileIndexerImpl::guessTag(const std::string& name) { return op ? op->guessTag(name) : std::string(); }

void NewFileIndexerImpl::updateCounts(bool withMetadata) {
    if (op && !op->updateCounts(withMetadata))
        storage.requestRescan();
}

void NewFileIndexerImpl::updateAllCounts() { updateCounts(true); }

} // namespace orvik
