/*
 * Drives the stored generation jobs of MetadataStorage against a workspace's database file, from
 * insert through lookup and claim to delete. The numbers compared are SQLite's result codes: 0
 * done, 5 busy, 14 cannot open, 19 constraint, 100 a row, 101 no more rows; isOk() accepts 0 as
 * well as 100. Answers come back through reference parameters, so the tests preset these with
 * wrong values to see whether a call wrote them.
 */
#include "WorkspaceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// The two jobs differ in each field, so a swapped column or row cannot pass sameRow. The last
// field is the owner that claimAiTask and countForeignAiTasks compare with "mine".
const AITaskStateRow kMine{"11111111-1111-1111-1111-111111111111", "cGF5bG9hZA==", "mine"};
const AITaskStateRow kOther{"22222222-2222-2222-2222-222222222222", "b3RoZXI=", "other"};

bool sameRow(const AITaskStateRow& a, const AITaskStateRow& b) {
    return a.taskUuid == b.taskUuid && a.payload == b.payload && a.plugUuid == b.plugUuid;
}

TEST(GenerationTaskTable, JobsAreStoredReadBackClaimedAndDeleted) {
    TestWorkspace ws;
    auto storage = ws.open();

    int32_t count = -1;
    bool foreign = true;
    EXPECT_EQ(storage->countAiTasks(count).code, 100);
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(storage->countForeignAiTasks("mine", foreign).isOk());
    EXPECT_FALSE(foreign);
    // Claiming in an empty table succeeds: having no row to change is no error.
    EXPECT_TRUE(storage->claimAiTask("mine").isOk());

    ASSERT_EQ(storage->insertAiTask(kMine).code, 0);
    ASSERT_TRUE(storage->countForeignAiTasks("mine", foreign).isOk());
    EXPECT_FALSE(foreign);
    ASSERT_EQ(storage->insertAiTask(kOther).code, 0);
    ASSERT_TRUE(storage->countForeignAiTasks("mine", foreign).isOk());
    EXPECT_TRUE(foreign);

    // Three old rows go in and two come out, so getAiTasks replaces the list; appending would give
    // five.
    std::vector<AITaskStateRow> rows{kOther, kOther, kOther};
    ASSERT_TRUE(storage->getAiTasks(rows).isOk());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(sameRow(rows[0], kMine) || sameRow(rows[1], kMine));

    AITaskStateRow row;
    bool found = false;
    EXPECT_EQ(storage->getAiTask(kOther.taskUuid, row, found).code, 100);
    EXPECT_TRUE(found);
    EXPECT_TRUE(sameRow(row, kOther));

    // The claim gives kOther's job a new owner and removes nothing: one deletion later, one of the
    // two jobs is still counted.
    ASSERT_TRUE(storage->claimAiTask("mine").isOk());
    ASSERT_TRUE(storage->countForeignAiTasks("mine", foreign).isOk());
    EXPECT_FALSE(foreign);

    ASSERT_TRUE(storage->deleteAiTask(kOther.taskUuid).isOk());
    AITaskStateRow untouched{"keep", "keep", "keep"};
    // A miss resets found, which was true, but leaves the caller's row alone.
    EXPECT_EQ(storage->getAiTask(kOther.taskUuid, untouched, found).code, 101);
    EXPECT_FALSE(found);
    EXPECT_EQ(untouched.taskUuid, "keep");
    ASSERT_TRUE(storage->countAiTasks(count).isOk());
    EXPECT_EQ(count, 1);
}

TEST(GenerationTaskTable, SecondInsertOfAJobFailsAndKeepsTheFirst) {
    TestWorkspace ws;
    auto storage = ws.open();
    ASSERT_TRUE(storage->insertAiTask(kMine).isOk());
    // Same job id with another payload: an insert that overwrote the row would show in the payload
    // read back.
    AITaskStateRow again = kMine;
    again.payload = "changed";
    const StorageResult result = storage->insertAiTask(again);
    EXPECT_EQ(result.code, 19);
    EXPECT_EQ(result.message, "Workspace index file error (19). Please rescan workspace.");
    AITaskStateRow row;
    bool found = false;
    ASSERT_TRUE(storage->getAiTask(kMine.taskUuid, row, found).isOk());
    EXPECT_EQ(row.payload, kMine.payload);
}

TEST(GenerationTaskTable, MissingDatabaseFailsEveryCallWithoutCreatingIt) {
    TestWorkspace ws;
    auto storage = ws.open();
    // Each call has to open the file anew, and an open that may create files would bring back an
    // empty database here.
    fs::remove(ws.databasePath());
    int32_t count = 7;
    bool flag = true;
    std::vector<AITaskStateRow> rows;
    AITaskStateRow row;
    const StorageResult results[] = {storage->insertAiTask(kMine),          storage->getAiTasks(rows),
                                     storage->countAiTasks(count),          storage->getAiTask("x", row, flag),
                                     storage->deleteAiTask("x"),            storage->claimAiTask("x"),
                                     storage->countForeignAiTasks("x", flag)};
    for (const StorageResult& result : results)
        EXPECT_EQ(result.code, 14);
    EXPECT_FALSE(flag);
    EXPECT_FALSE(fs::exists(ws.databasePath()));
}

TEST(GenerationTaskTable, AnotherInstancesTransactionLocksTheTable) {
    TestWorkspace ws;
    auto storage = ws.open();
    auto other = ws.open();
    ASSERT_TRUE(other->beginTransaction(false).isOk());
    const StorageResult result = storage->insertAiTask(kMine);
    EXPECT_EQ(result.code, 5);
    EXPECT_EQ(result.message, "Workspace is locked by another Orvik. Please try later.");
    other->rollback();
    // Succeeds only if the refused insert stored nothing; otherwise this one would fail with 19,
    // as a second insert does.
    EXPECT_TRUE(storage->insertAiTask(kMine).isOk());
}

} // namespace
} // namespace orvik::test
