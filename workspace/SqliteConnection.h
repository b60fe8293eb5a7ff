#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orvik {

class SqliteConnection;

// One prepared statement, finalised by its destructor. Values are always bound, never
// written into the SQL text. Columns and parameters count as SQLite counts them
// (parameters from 1, columns from 0).
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(SqliteConnection& connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // The code of the prepare: 0 when the statement is ready.
    int32_t prepareCode() const { return prepareCode_; }
    bool isReady() const { return statement_ != nullptr; }

    int32_t bind(int index, int64_t value);
    int32_t bind(int index, std::string_view text);
    // 100 (a row), 101 (done) or an error code.
    int32_t step();
    int32_t reset();
    void finalize();

    int64_t columnInt(int column) const;
    std::string columnText(int column) const;
    bool columnIsNull(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int32_t prepareCode_ = 0;
};

// One SQLite connection, closed by its destructor. Opened without SQLite's
// per-connection mutex: whoever holds a connection uses it from one thread at a time
// (the workspace storage serialises its operations with its own lock).
class SqliteConnection {
public:
    enum class Mode { ReadOnly, ReadWrite, ReadWriteCreate };

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // The open's code (0 on success). A failed open leaves the connection closed.
    int32_t open(const std::string& path, Mode mode);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // How long a statement waits for another connection's lock before it fails busy.
    void setBusyTimeout(int milliseconds);
    // Runs SQL text without parameters (fixed statements only); the code of the run.
    int32_t exec(const char* sql);
    int64_t lastInsertRowId() const;
    // Rows the last INSERT, UPDATE or DELETE changed (0 for an insert that was ignored).
    int changes() const;
    // True while no transaction is open on this connection.
    bool inAutocommit() const;
    // Whether the database's triggers run for this connection's statements.
    void setTriggersEnabled(bool enabled);
    // Whether the file this connection reads is no longer the one at its path (renamed,
    // deleted or replaced since the open); true when it cannot tell.
    bool fileMoved() const;

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// An exclusive transaction on one connection. Rolled back by the destructor unless
// committed; a failed BEGIN leaves nothing to end.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // The code of "BEGIN EXCLUSIVE": 0 when the transaction is open.
    int32_t beginCode() const { return beginCode_; }
    bool isActive() const { return active_; }
    int32_t commit();
    int32_t rollback();

private:
    SqliteConnection& connection_;
    int32_t beginCode_ = 0;
    bool active_ = false;
};

// A savepoint inside whatever transaction is open on the connection, or an exclusive
// transaction of its own when none is: work that must be all-or-nothing without ending
// a caller's transaction early. Rolled back by the destructor unless released.
class SqliteSavepoint {
public:
    SqliteSavepoint(SqliteConnection& connection, const char* name);
    ~SqliteSavepoint();
    SqliteSavepoint(const SqliteSavepoint&) = delete;
    SqliteSavepoint& operator=(const SqliteSavepoint&) = delete;

    int32_t beginCode() const { return beginCode_; }
    bool isActive() const { return active_; }
    int32_t release();
    void rollback();

private:
    SqliteConnection& connection_;
    std::string name_;
    bool ownTransaction_ = false;
    int32_t beginCode_ = 0;
    bool active_ = false;
};

} // namespace orvik
