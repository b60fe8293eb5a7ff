#include "WorkspaceFixture.h"

#include "presets/Preset.h"
#include "workspace/NewFileIndexer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <list>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// Two instances on one workspace, each on its own thread, writing presets, indexing
// them and rescanning. Busy answers are retried, as a user would retry: every file
// must end up indexed exactly once, and nothing may crash.
TEST(WorkspaceConcurrency, TwoStoragesScanAndIndexWithoutLosingRows) {
    TestWorkspace ws;
    auto first = ws.open();
    auto second = ws.open();
    constexpr int kFiles = 12;

    const auto work = [&](MetadataStorage& storage, const std::string& folder) {
        for (int i = 0; i < kFiles; ++i) {
            const std::string rel = folder + "/p" + std::to_string(i) + ".opf2";
            writeJsonPreset(ws.user() / rel, folder, {"T" + std::to_string(i % 3)});
            NewFileIndexer* indexer = nullptr;
            for (int attempt = 0; attempt < 2000; ++attempt) {
                if (indexer == nullptr)
                    indexer = storage.createFileIndexer(ws.user().string(), 0);
                if (indexer->indexFile(rel, false) > 0)
                    break;
                // Opening may have failed under the other's lock: start over.
                indexer->forget();
                indexer = nullptr;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            ASSERT_NE(indexer, nullptr) << rel;
            indexer->updateAllCounts();
            indexer->forget();
            if (i % 4 == 3) {
                for (int attempt = 0; attempt < 2000; ++attempt) {
                    if (storage.reindex(true, true, "").isOk())
                        break;
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
        }
    };
    std::thread a([&] { work(*first, "A"); });
    std::thread b([&] { work(*second, "B"); });
    a.join();
    b.join();

    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), 2 * kFiles);
    EXPECT_EQ(ws.number("SELECT count(DISTINCT name || dir_id) FROM vst_preset;"), 2 * kFiles);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_metadata WHERE type=1;"), 2);
    ASSERT_TRUE(first->reindex(true, true, "").isOk());
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), 2 * kFiles);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='A';"), kFiles);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='B';"), kFiles);
    EXPECT_EQ(ws.text("PRAGMA integrity_check;"), "ok");
}

// Holds the workspace in an exclusive transaction of another instance, as a scan does.
class OtherInstance {
public:
    explicit OtherInstance(TestWorkspace& ws) : storage(ws.open()) {}
    ~OtherInstance() {
        if (releaser.joinable())
            releaser.join();
    }
    bool hold() { return storage->beginTransaction(false).isOk(); }
    void release() { storage->rollback(); }
    // Releases the hold from another thread after a while.
    void releaseAfter(std::chrono::milliseconds delay) {
        if (releaser.joinable())
            releaser.join();
        releaser = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            release();
        });
    }
    std::unique_ptr<MetadataStorage> storage;

private:
    std::thread releaser;
};

TEST(WorkspaceConcurrency, OperationsWaitForAnotherInstancesTransaction) {
    TestWorkspace ws;
    writeJsonPreset(ws.user() / "Old.opf2");
    OtherInstance other(ws);
    auto storage = ws.open();
    storage->setBusyTimeout(MetadataStorage::kDefaultBusyTimeoutMs);
    const int32_t old = ws.presetId("Old");
    const int32_t root = ws.folderId("");
    writeJsonPreset(ws.user() / "New.opf2");

    ASSERT_TRUE(other.hold());
    other.releaseAfter(std::chrono::milliseconds(200));
    EXPECT_TRUE(storage->setFavorite({old}, true).isOk());

    ASSERT_TRUE(other.hold());
    other.releaseAfter(std::chrono::milliseconds(200));
    std::list<PresetRow> rows;
    EXPECT_TRUE(storage->getFolderPresets(rows, root, true, false, "").isOk());
    EXPECT_EQ(rows.size(), 1u);

    ASSERT_TRUE(other.hold());
    other.releaseAfter(std::chrono::milliseconds(200));
    NewFileIndexer* indexer = storage->createFileIndexer(ws.user().string(), 0);
    EXPECT_GT(indexer->indexFile("New.opf2", false), 0);
    indexer->forget();
    EXPECT_NE(ws.presetId("New"), -1);
}

// Four instances started together on a library that needs its first index: each
// waits for the others' work and ends with the workspace's identity.
TEST(WorkspaceConcurrency, InstancesStartingTogetherAllGetTheWorkspaceId) {
    TestWorkspace ws;
    for (int i = 0; i < 400; ++i)
        writeJsonPreset(ws.user() / ("F" + std::to_string(i % 8)) / ("p" + std::to_string(i) + ".opf2"), "A");
    constexpr int kInstances = 4;
    std::vector<std::unique_ptr<MetadataStorage>> storages;
    for (int i = 0; i < kInstances; ++i) {
        storages.push_back(std::make_unique<MetadataStorage>());
        storages.back()->setPresetFileReader(&ws.reader);
    }
    std::atomic<int> ready{0};
    std::vector<std::thread> starts;
    for (auto& storage : storages)
        starts.emplace_back([&, s = storage.get()] {
            ++ready;
            while (ready < kInstances)
                std::this_thread::yield();
            s->setWorkspace(nullptr, ws.user().string(), ws.factory().string());
        });
    for (auto& start : starts)
        start.join();
    const std::string uuid = ws.text("SELECT uuid FROM workspace_uuid ORDER BY id LIMIT 1;");
    EXPECT_EQ(uuid.size(), 36u);
    for (const auto& storage : storages)
        EXPECT_EQ(storage->getWorkspaceUuid(), uuid);
    EXPECT_EQ(ws.number("SELECT count(1) FROM workspace_uuid;"), 1);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset;"), 400);
}

// An instance that starts while another holds the database reads the workspace's
// identity all the same; when even reading is impossible then, it reads it later
// instead of keeping an empty one.
TEST(WorkspaceConcurrency, AnIdentityIsReadWhileAnotherInstanceWrites) {
    TestWorkspace ws;
    const std::string uuid = ws.open()->getWorkspaceUuid();
    ASSERT_EQ(uuid.size(), 36u);
    {
        OtherInstance other(ws);
        ASSERT_TRUE(other.hold());
        auto late = ws.open();
        EXPECT_EQ(late->getWorkspaceUuid(), uuid);
    }
    SqliteConnection blocker;
    ASSERT_EQ(blocker.open(ws.databasePath(), SqliteConnection::Mode::ReadWrite), 0);
    ASSERT_EQ(blocker.exec("PRAGMA locking_mode = EXCLUSIVE;"), 0);
    ASSERT_EQ(blocker.exec("BEGIN EXCLUSIVE;"), 0);
    auto blocked = ws.open();
    EXPECT_EQ(blocked->getWorkspaceUuid(), "");
    blocker.close();
    EXPECT_EQ(blocked->getWorkspaceUuid(), uuid);
}

// Asks for a rescan while a scan reads its first JSON preset.
class RequestingReader : public LegacyStandInReader {
public:
    std::unique_ptr<Preset> readJsonPreset(const std::string& path, Bank* bank) override {
        if (storage != nullptr)
            storage->requestRescan();
        storage = nullptr;
        return LegacyStandInReader::readJsonPreset(path, bank);
    }
    MetadataStorage* storage = nullptr;
};

// A preset written while another instance holds the database past the wait: the
// next instance that opens the workspace rescans it and finds the file.
TEST(WorkspaceConcurrency, AFileThatCouldNotBeIndexedIsFoundByTheNextInstance) {
    TestWorkspace ws;
    auto writer = ws.open();
    const fs::path mark = ws.databasePath() + ".rescan";
    writeJsonPreset(ws.user() / "Saved" / "Late.opf2");
    OtherInstance other(ws);
    ASSERT_TRUE(other.hold());
    NewFileIndexer* indexer = writer->createFileIndexer(ws.user().string(), 0);
    EXPECT_EQ(indexer->indexFile("Saved/Late.opf2", false), -1);
    indexer->forget();
    EXPECT_TRUE(fs::exists(mark));
    other.release();

    // A scan that began before a request does not answer it.
    RequestingReader requesting;
    requesting.storage = writer.get();
    writer->setPresetFileReader(&requesting);
    ASSERT_TRUE(writer->beginTransaction(false).isOk());
    ASSERT_TRUE(writer->reindex(true, false, "").isOk());
    ASSERT_TRUE(writer->commit().isOk());
    EXPECT_TRUE(fs::exists(mark));
    ws.exec("DELETE FROM vst_preset WHERE name='Late';");

    auto next = ws.open();
    EXPECT_NE(ws.presetId("Late"), -1);
    EXPECT_FALSE(fs::exists(mark));
}

// An instance killed in the middle of a write (a crashing host): the other instances
// read the index as it was before that write, and it stays whole.
TEST(WorkspaceConcurrency, AnInstanceKilledWhileWritingLeavesTheIndexWhole) {
    TestWorkspace ws;
    for (int i = 0; i < 20; ++i)
        writeJsonPreset(ws.user() / ("p" + std::to_string(i) + ".opf2"), "A", {"T"}, i % 2 == 0);
    auto storage = ws.open();
    const int64_t presets = ws.number("SELECT count(1) FROM vst_preset;");
    const int64_t favourites = ws.number("SELECT sum(is_favorite) FROM vst_preset;");
    const int32_t root = ws.folderId("");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The write of a scan whose changes no longer fit its cache: pages reach the
        // database file before the commit.
        SqliteConnection db;
        if (storage->openConnection(db, SqliteConnection::Mode::ReadWrite) == 0) {
            db.exec("PRAGMA cache_size = 1;");
            db.exec("BEGIN EXCLUSIVE;");
            db.exec("UPDATE vst_preset SET is_favorite = 1 - is_favorite;");
            for (int i = 0; i < 2000; ++i)
                db.exec("INSERT INTO vst_preset_history (preset_id) VALUES (1);");
        }
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(ws.databasePath() + "-wal")) << "the killed write left no log to test with";

    std::list<PresetRow> rows;
    ASSERT_TRUE(storage->getFolderPresets(rows, root, false, false, "").isOk());
    EXPECT_EQ(static_cast<int64_t>(rows.size()), presets);
    EXPECT_EQ(ws.text("PRAGMA integrity_check;"), "ok");
    EXPECT_EQ(ws.number("SELECT sum(is_favorite) FROM vst_preset;"), favourites);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset_history;"), 0);
}

} // namespace
} // namespace orvik::test
