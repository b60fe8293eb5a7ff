#include "WorkspaceFixture.h"

#include "platform/kit/FileSystem.h"
#include "presets/PresetReference.h"
#include "workspace/NewFileIndexer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <list>
#include <random>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWorkers = 4;
constexpr int kUntouchedFolders = 8;
constexpr int kPresetsPerFolder = 30;

std::string presetText(const std::string& author, bool favourite) {
    return R"({"author": ")" + author + R"(", "favorite": ")" + (favourite ? "yes" : "no") +
           R"(", "tags": ["Kill"], "parameters": {"mode": 0.25}})";
}

// Presets are written whole or not at all, as the instrument writes them: a worker
// killed while writing leaves no half file behind.
void writeKillPreset(const fs::path& file, const std::string& author) {
    kit::writeFileAtomic(file.string(), std::string_view(presetText(author, false)));
}

// One instance of the instrument in a process of its own: it scans, saves, indexes,
// deletes, marks favourites and plays presets of its own folder, and makes folders
// appear and vanish at the library root, until it is killed.
[[noreturn]] void runWorker(TestWorkspace& ws, int worker, unsigned seed) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    MetadataStorage storage;
    storage.setPresetFileReader(&ws.reader);
    storage.setWorkspace(nullptr, ws.user().string(), ws.factory().string());
    const std::string own = "W" + std::to_string(worker);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (int n = 0; Clock::now() < deadline; ++n) {
        const std::string name = "s" + std::to_string(seed) + "_" + std::to_string(n);
        switch (pick(9)) {
        case 0:
        case 1:
            storage.reindex(true, true, "");
            break;
        case 2: {
            const std::string rel = own + "/Sub" + std::to_string(pick(3)) + "/" + name + ".opf2";
            writeKillPreset(ws.user() / rel, own);
            NewFileIndexer* indexer = storage.createFileIndexer(ws.user().string(), 0);
            indexer->indexFile(rel, false);
            indexer->updateAllCounts();
            indexer->forget();
            break;
        }
        case 3:
        case 4: {
            // A folder that comes and goes while the others scan.
            const fs::path churn = ws.user() / ("Churn " + name);
            writeKillPreset(churn / "a" / "p.opf2", own);
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(5)));
            std::error_code ec;
            fs::remove_all(churn, ec);
            break;
        }
        case 5: {
            std::list<PresetRow> rows;
            std::list<FolderRow> roots;
            if (storage.getChildFolders(roots, false, -1).isError() || roots.empty())
                break;
            std::list<FolderRow> children;
            storage.getChildFolders(children, false, roots.front().id);
            for (const FolderRow& child : children)
                if (child.name == own)
                    storage.getFolderPresets(rows, child.id, false, true, "");
            if (rows.empty())
                break;
            auto row = rows.begin();
            std::advance(row, pick(static_cast<int>(rows.size())));
            const int action = pick(3);
            if (action == 0) {
                storage.setFavorite({row->id}, !row->favourite);
            } else if (action == 1) {
                storage.addHistory(row->id);
            } else {
                PresetReference reference;
                if (storage.getPreset(row->id, reference).isOk() && reference.id == row->id) {
                    std::error_code ec;
                    fs::remove(ws.user() / reference.relPath / reference.filename, ec);
                    storage.deletePreset({row->id});
                }
            }
            break;
        }
        case 6:
            storage.reindex(true, true, own);
            break;
        default: {
            std::vector<PresetRow> found;
            storage.searchPresets(found, "p");
            break;
        }
        }
    }
    _exit(0);
}

pid_t startWorker(TestWorkspace& ws, int worker, unsigned seed) {
    const pid_t pid = fork();
    if (pid == 0)
        runWorker(ws, worker, seed);
    return pid;
}

std::size_t presetFilesOnDisk(const fs::path& folder) {
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files += entry.is_regular_file() && entry.path().extension() == ".opf2" ? 1 : 0;
    return files;
}

std::size_t foldersOnDisk(const fs::path& folder) {
    std::size_t folders = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        folders += entry.is_directory() ? 1 : 0;
    return folders;
}

// Four instances in four processes scan and edit one library while they are killed at
// random moments, as hosts crash; the index stays whole, a rescan agrees with the files
// on disk, and no favourite of a folder nobody touched is lost.
TEST(WorkspaceKill, FourInstancesKilledAtRandomKeepTheIndexWhole) {
    TestWorkspace ws;
    for (int f = 0; f < kUntouchedFolders; ++f)
        for (int p = 0; p < kPresetsPerFolder; ++p)
            writeKillPreset(ws.user() / ("Keep " + std::to_string(f)) / ("k" + std::to_string(p) + ".opf2"), "Keeper");
    for (int w = 0; w < kWorkers; ++w)
        for (int p = 0; p < 5; ++p)
            writeKillPreset(ws.user() / ("W" + std::to_string(w)) / ("w" + std::to_string(p) + ".opf2"), "Worker");
    writeKillPreset(ws.factory() / "Factory.opf2", "Maker");

    std::set<int32_t> favourites;
    {
        auto storage = ws.open();
        std::list<PresetRow> rows;
        for (int f = 0; f < kUntouchedFolders; ++f)
            ASSERT_TRUE(storage->getFolderPresets(rows, ws.folderId("Keep " + std::to_string(f)), false, false, "")
                            .isOk());
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kUntouchedFolders * kPresetsPerFolder));
        int k = 0;
        for (const PresetRow& row : rows)
            if (k++ % 3 == 0)
                favourites.insert(row.id);
        ASSERT_TRUE(storage->setFavorite({favourites.begin(), favourites.end()}, true).isOk());
    }

    std::mt19937 random(7u);
    unsigned seed = 100;
    std::vector<pid_t> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.push_back(startWorker(ws, w, seed++));
    int kills = 0;
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 120));
        const int w = static_cast<int>(random() % kWorkers);
        kill(workers[w], SIGKILL);
        waitpid(workers[w], nullptr, 0);
        ++kills;
        workers[w] = startWorker(ws, w, seed++);
    }
    for (pid_t pid : workers) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_GT(kills, 10);

    // Whole as the last instance left it, before any instance opens it again.
    {
        SqliteConnection db;
        ASSERT_EQ(db.open(ws.databasePath(), SqliteConnection::Mode::ReadWrite), 0);
        SqliteStatement check(db, "PRAGMA integrity_check;");
        ASSERT_EQ(check.step(), 100);
        EXPECT_EQ(check.columnText(0), "ok");
    }
    const auto favouritesKept = [&] {
        std::size_t kept = 0;
        for (int32_t id : favourites)
            kept += ws.number("SELECT is_favorite FROM vst_preset WHERE id=" + std::to_string(id) + ";") == 1;
        return kept;
    };
    EXPECT_EQ(favouritesKept(), favourites.size());

    auto storage = ws.open();
    ASSERT_TRUE(storage->reindex(true, true, "").isOk());
    EXPECT_EQ(favouritesKept(), favourites.size());
    const auto files = static_cast<int64_t>(presetFilesOnDisk(ws.user()));
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset p JOIN vst_dir_tree d ON d.id = p.dir_id "
                        "WHERE d.is_factory = 0;"),
              files);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_dir_tree WHERE path='' AND is_factory=0;"), files);
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_dir_tree WHERE is_factory=0;"),
              static_cast<int64_t>(foldersOnDisk(ws.user()) + 1));
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset p JOIN vst_dir_tree d ON d.id = p.dir_id "
                        "WHERE d.is_factory = 1;"),
              1);
    EXPECT_EQ(ws.text("PRAGMA integrity_check;"), "ok");
}

} // namespace
} // namespace orvik::test
