#include "WorkspaceFixture.h"

#include "workspace/NewFileIndexer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

} // namespace
} // namespace orvik::test
