/*
 * Stores, reads, claims and deletes the rows of the ai_task_state table. Reads go through
 * withReadConnection and prepareBound, then step the statement themselves; writes go through
 * withWriteConnection and writeOnce, which prepares, binds and steps once. Claiming a set of tasks
 * and asking whether foreign ones exist both work on the plug_uuid column.
 */
#include "workspace/MetadataStorage.h"

#include "workspace/SqliteConnection.h"

#include <sqlite3.h>

#include <initializer_list>
#include <string_view>

namespace orvik {

namespace {

// Prepares a task-table statement and binds its text arguments in order; a failure
// comes back with the statement not ready to step.
StorageResult prepareBound(SqliteConnection& db, SqliteStatement& s, const char* sql,
                           std::initializer_list<std::string_view> texts) {
    // The statement is assigned into the caller's object because the caller still has to step it
    // after this helper returns.
    s = SqliteStatement(db, sql);
    if (!s.isReady())
        return StorageResult::fromCode(s.prepareCode());
    // SQLite numbers parameters from 1, so the order of texts must be that of the question marks
    // in the SQL.
    int index = 1;
    for (std::string_view text : texts)
        if (const int32_t code = s.bind(index++, text); code != SQLITE_OK) {
            s.finalize();
            return StorageResult::fromCode(code);
        }
    return {};
}

// The order must match the select list in kSelectTasks.
AITaskStateRow taskColumns(const SqliteStatement& s) {
    return {s.columnText(0), s.columnText(1), s.columnText(2)};
}

// One writing statement: success is the open's, a failing step its own code.
StorageResult writeOnce(SqliteConnection& db, const char* sql, std::initializer_list<std::string_view> texts) {
    SqliteStatement s;
    if (StorageResult prepared = prepareBound(db, s, sql, texts); prepared.isError())
        return prepared;
    const int32_t code = s.step();
    // Both normal endings become a default StorageResult, so the caller cannot tell from it
    // whether any row was changed.
    return code == SQLITE_ROW || code == SQLITE_DONE ? StorageResult{} : StorageResult::fromCode(code);
}

const char kSelectTasks[] = "SELECT `task_uuid`, `payload`, `plug_uuid` FROM `ai_task_state`";

} // namespace

StorageResult MetadataStorage::insertAiTask(const AITaskStateRow& row) {
    return withWriteConnection([&](SqliteConnection& db) {
        return writeOnce(db,
                         "INSERT INTO `ai_task_state` (`task_uuid`, `payload`, `plug_uuid`) VALUES(?,?,?);",
                         {row.taskUuid, row.payload, row.plugUuid});
    });
}

StorageResult MetadataStorage::getAiTasks(std::vector<AITaskStateRow>& out) {
    return withReadConnection([&](SqliteConnection& db) {
        SqliteStatement s;
        // The joined SQL string is a temporary that lasts until prepareBound has returned, which
        // is long enough because preparing happens inside it.
        if (StorageResult prepared = prepareBound(db, s, (std::string(kSelectTasks) + ";").c_str(), {});
            prepared.isError())
            return prepared;
        // A failed prepare leaves the caller's rows in place; from here on the list holds only
        // what this read returned.
        out.clear();
        int32_t code;
        while ((code = s.step()) == SQLITE_ROW)
            out.push_back(taskColumns(s));
        return StorageResult::fromCode(code);
    });
}

StorageResult MetadataStorage::countAiTasks(int32_t& count) {
    return withReadConnection([&](SqliteConnection& db) {
        SqliteStatement s;
        if (StorageResult prepared = prepareBound(db, s, "SELECT COUNT(1) FROM `ai_task_state`;", {});
            prepared.isError())
            return prepared;
        // Set only after a successful prepare, so an earlier failure leaves the caller's value
        // unchanged.
        count = 0;
        const int32_t code = s.step();
        if (code == SQLITE_ROW)
            count = static_cast<int32_t>(s.columnInt(0));
        return StorageResult::fromCode(code);
    });
}

// The row is written only when found becomes true; an unknown uuid leaves it as the caller passed
// it.
StorageResult MetadataStorage::getAiTask(const std::string& taskUuid, AITaskStateRow& row, bool& found) {
    found = false;
    return withReadConnection([&](SqliteConnection& db) {
        SqliteStatement s;
        if (StorageResult prepared =
                prepareBound(db, s, (std::string(kSelectTasks) + " WHERE `task_uuid`=?;").c_str(), {taskUuid});
            prepared.isError())
            return prepared;
        const int32_t code = s.step();
        if (code == SQLITE_ROW) {
            found = true;
            row = taskColumns(s);
        }
        return StorageResult::fromCode(code);
    });
}

// Deleting a uuid that has no row also ends in SQLITE_DONE and counts as success.
StorageResult MetadataStorage::deleteAiTask(const std::string& taskUuid) {
    return withWriteConnection([&](SqliteConnection& db) {
        return writeOnce(db, "DELETE FROM `ai_task_state` WHERE `task_uuid`=?;", {taskUuid});
    });
}

// There is no WHERE clause, so every task in the table gets this plug uuid. Right after it,
// countForeignAiTasks with the same uuid answers false.
StorageResult MetadataStorage::claimAiTask(const std::string& plugUuid) {
    return withWriteConnection([&](SqliteConnection& db) {
        return writeOnce(db, "UPDATE `ai_task_state` SET `plug_uuid`=?;", {plugUuid});
    });
}

StorageResult MetadataStorage::countForeignAiTasks(const std::string& plugUuid, bool& foreign) {
    foreign = false;
    return withReadConnection([&](SqliteConnection& db) {
        SqliteStatement s;
        // The product is non-zero only if some row carries another plug uuid: 3 tasks of which 2
        // differ give 6, so true; 3 tasks with none differing, or an empty table, give 0. A NULL
        // plug_uuid is not counted, as comparing NULL with != is never true in SQL.
        if (StorageResult prepared = prepareBound(db, s,
                                                  "SELECT (SELECT COUNT(1) FROM `ai_task_state`) * (SELECT COUNT(1) "
                                                  "FROM `ai_task_state` WHERE `plug_uuid`!=?);",
                                                  {plugUuid});
            prepared.isError())
            return prepared;
        const int32_t code = s.step();
        if (code == SQLITE_ROW)
            foreign = s.columnInt(0) != 0;
        return StorageResult::fromCode(code);
    });
}

} // namespace orvik
