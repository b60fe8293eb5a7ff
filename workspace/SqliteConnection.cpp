/*
 * Wraps the SQLite C API in owning objects that hand back SQLite result codes. A statement is
 * prepared against an open connection, then bound, stepped, read by column and reset for its next
 * run. Transactions and savepoints send their SQL through the connection's exec and keep a flag
 * that tells the destructor whether work is still to be undone. Both hold a reference to the
 * connection, so it must outlive them.
 */
#include "workspace/SqliteConnection.h"

#include <sqlite3.h>

#include <utility>

namespace orvik {

// --- statement --------------------------------------------------------------------

SqliteStatement::SqliteStatement(SqliteConnection& connection, std::string_view sql) {
    // The code is kept rather than reported here: step() returns it later, so a caller that never
    // looked at prepareCode() still sees the failure.
    if (!connection.isOpen()) {
        prepareCode_ = SQLITE_MISUSE;
        return;
    }
    // The length is passed along, so the view needs no terminating zero.
    prepareCode_ = sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &statement_,
                                      nullptr);
    if (prepareCode_ != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    } else if (statement_ == nullptr) {
        // Only white space or a comment: nothing that could run.
        prepareCode_ = SQLITE_MISUSE;
    }
}

SqliteStatement::~SqliteStatement() { finalize(); }

// Emptying the source leaves one owner, so the handle is finalised once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), prepareCode_(other.prepareCode_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test a self-assignment would finalise the very statement it is meant to keep.
    if (this != &other) {
        finalize();
        statement_ = std::exchange(other.statement_, nullptr);
        prepareCode_ = other.prepareCode_;
    }
    return *this;
}

int32_t SqliteStatement::bind(int index, int64_t value) {
    if (statement_ == nullptr)
        return SQLITE_MISUSE;
    return sqlite3_bind_int64(statement_, index, value);
}

int32_t SqliteStatement::bind(int index, std::string_view text) {
    if (statement_ == nullptr)
        return SQLITE_MISUSE;
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // before the statement is stepped.
    return sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int32_t SqliteStatement::step() {
    // A statement that was finalised or moved from may still hold prepare code 0; it answers
    // SQLITE_MISUSE so that it cannot pass for a success.
    if (statement_ == nullptr)
        return prepareCode_ != SQLITE_OK ? prepareCode_ : SQLITE_MISUSE;
    return sqlite3_step(statement_);
}

int32_t SqliteStatement::reset() {
    if (statement_ == nullptr)
        return SQLITE_MISUSE;
    // SQLite repeats the error of a failed step here, so a non-zero code does not mean that the
    // reset failed. Bound values survive a reset until they are bound again.
    return sqlite3_reset(statement_);
}

void SqliteStatement::finalize() {
    if (statement_ != nullptr) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

int64_t SqliteStatement::columnInt(int column) const {
    // An SQL NULL also reads as 0; columnIsNull() tells the two apart.
    return statement_ != nullptr ? sqlite3_column_int64(statement_, column) : 0;
}

std::string SqliteStatement::columnText(int column) const {
    if (statement_ == nullptr)
        return {};
    // The text is fetched before its size because the fetch may convert the value, and the size
    // must be that of the converted text. The result is copied since SQLite's pointer lasts only
    // until the next step, reset or finalise.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool SqliteStatement::columnIsNull(int column) const {
    // Ask this before reading the column as text or integer: SQLite leaves the type undefined
    // after a conversion.
    return statement_ == nullptr || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

// --- connection -------------------------------------------------------------------

SqliteConnection::~SqliteConnection() { close(); }

int32_t SqliteConnection::open(const std::string& path, Mode mode) {
    close();
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    // SQLite usually hands out a handle even when the open fails, and it has to be closed too.
    if (code != SQLITE_OK)
        close();
    return code;
}

bool SqliteConnection::fileMoved() const {
    int moved = 1;
    if (db_ == nullptr || sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return true;
    return moved != 0;
}

void SqliteConnection::close() {
    if (db_ != nullptr) {
        // Statements are finalised by their owners before this; close_v2 defers the
        // close until the last one goes should one still be alive.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// The timeout belongs to the open handle: set before open() it has no effect, and it must be set
// again after a reopen.
void SqliteConnection::setBusyTimeout(int milliseconds) {
    if (db_ != nullptr)
        sqlite3_busy_timeout(db_, milliseconds);
}

int32_t SqliteConnection::exec(const char* sql) {
    if (db_ == nullptr)
        return SQLITE_MISUSE;
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

// An ignored insert leaves the previous id standing, so check changes() before taking this as the
// new row's id.
int64_t SqliteConnection::lastInsertRowId() const { return db_ != nullptr ? sqlite3_last_insert_rowid(db_) : 0; }

int SqliteConnection::changes() const { return db_ != nullptr ? sqlite3_changes(db_) : 0; }

void SqliteConnection::setTriggersEnabled(bool enabled) {
    if (db_ != nullptr)
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, enabled ? 1 : 0, nullptr);
}

// A closed connection counts as autocommit, so a savepoint on it tries a BEGIN, gets SQLITE_MISUSE
// and stays inactive.
bool SqliteConnection::inAutocommit() const { return db_ == nullptr || sqlite3_get_autocommit(db_) != 0; }

// --- transaction ------------------------------------------------------------------

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    // EXCLUSIVE takes the lock at once, so a busy database shows up here and not halfway through
    // the work. BEGIN fails when a transaction is already open; SqliteSavepoint covers that case.
    beginCode_ = connection_.exec("BEGIN EXCLUSIVE");
    active_ = beginCode_ == SQLITE_OK;
}

SqliteTransaction::~SqliteTransaction() {
    if (active_)
        rollback();
}

int32_t SqliteTransaction::commit() {
    // Also reached when BEGIN failed, so this OK alone does not prove that anything was written;
    // isActive() or beginCode() tells.
    if (!active_)
        return SQLITE_OK;
    const int32_t code = connection_.exec("COMMIT");
    // A failed COMMIT (say, busy) leaves the transaction open: the destructor or the
    // caller rolls it back.
    if (code == SQLITE_OK)
        active_ = false;
    return code;
}

int32_t SqliteTransaction::rollback() {
    if (!active_)
        return SQLITE_OK;
    // Cleared first, so that the destructor does not send a second ROLLBACK, whatever this one
    // returns.
    active_ = false;
    return connection_.exec("ROLLBACK");
}

// --- savepoint --------------------------------------------------------------------

SqliteSavepoint::SqliteSavepoint(SqliteConnection& connection, const char* name)
    : connection_(connection), name_(name) {
    // Decided once, because the end must match the start: COMMIT or ROLLBACK for an own
    // transaction, RELEASE for a savepoint. The name goes into the SQL text as it is, so it must
    // be a plain identifier.
    ownTransaction_ = connection_.inAutocommit();
    if (ownTransaction_)
        beginCode_ = connection_.exec("BEGIN EXCLUSIVE");
    else
        beginCode_ = connection_.exec(("SAVEPOINT " + name_).c_str());
    active_ = beginCode_ == SQLITE_OK;
}

SqliteSavepoint::~SqliteSavepoint() {
    if (active_)
        rollback();
}

int32_t SqliteSavepoint::release() {
    if (!active_)
        return SQLITE_OK;
    // RELEASE only merges the work into the surrounding transaction; a rollback there still undoes
    // it.
    const int32_t code = ownTransaction_ ? connection_.exec("COMMIT") : connection_.exec(("RELEASE " + name_).c_str());
    if (code == SQLITE_OK)
        active_ = false;
    return code;
}

void SqliteSavepoint::rollback() {
    if (!active_)
        return;
    active_ = false;
    if (ownTransaction_) {
        connection_.exec("ROLLBACK");
    } else {
        // Undo the work since the savepoint, then drop it; the caller's transaction stays.
        connection_.exec(("ROLLBACK TO " + name_).c_str());
        connection_.exec(("RELEASE " + name_).c_str());
    }
}

} // namespace orvik
