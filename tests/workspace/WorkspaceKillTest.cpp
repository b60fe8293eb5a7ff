#include "WorkspaceFixture.h"

#include "platform/kit/FileSystem.h"
#include "presets/PresetReference.h"
#include "workspace/NewFileIndexer.h"
#include "workspace/SqliteConnection.h"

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
// deletes, marks favourites and plays presets of its own folder, saves presets of a
// folder every instance saves into, and makes folders appear and vanish at the library
// root, until it is killed or its time is up.
[[noreturn]] void runWorker(TestWorkspace& ws, int worker, unsigned seed, std::chrono::milliseconds time) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    MetadataStorage storage;
    storage.setPresetFileReader(&ws.reader);
    storage.setWorkspace(nullptr, ws.user().string(), ws.factory().string());
    const std::string own = "W" + std::to_string(worker);
    const auto deadline = Clock::now() + time;
    for (int n = 0; Clock::now() < deadline; ++n) {
        const std::string name = "s" + std::to_string(seed) + "_" + std::to_string(n);
        switch (pick(11)) {
        case 9:
        case 10: {
            // The same few files saved and indexed by every instance, as when two
            // instances save one preset; the others' scans meet them too.
            const std::string rel = "Shared/p" + std::to_string(pick(6)) + ".opf2";
            writeKillPreset(ws.user() / rel, "Shared");
            NewFileIndexer* indexer = storage.createFileIndexer(ws.user().string(), 0);
            indexer->indexFile(rel, false);
            indexer->updateAllCounts();
            indexer->forget();
            break;
        }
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

pid_t startWorker(TestWorkspace& ws, int worker, unsigned seed,
                  std::chrono::milliseconds time = std::chrono::seconds(30)) {
    const pid_t pid = fork();
    if (pid == 0)
        runWorker(ws, worker, seed, time);
    return pid;
}

std::size_t presetFilesOnDisk(const fs::path& folder) {
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files += entry.is_regular_file() && entry.path().extension() == ".opf2" ? 1 : 0;
    return files;
}

// The library as the tests start it: untouched folders, a folder per worker and one
// factory preset.
void writeLibrary(TestWorkspace& ws) {
    for (int f = 0; f < kUntouchedFolders; ++f)
        for (int p = 0; p < kPresetsPerFolder; ++p)
            writeKillPreset(ws.user() / ("Keep " + std::to_string(f)) / ("k" + std::to_string(p) + ".opf2"), "Keeper");
    for (int w = 0; w < kWorkers; ++w)
        for (int p = 0; p < 5; ++p)
            writeKillPreset(ws.user() / ("W" + std::to_string(w)) / ("w" + std::to_string(p) + ".opf2"), "Worker");
    writeKillPreset(ws.factory() / "Factory.opf2", "Maker");
}

// Groups of rows that stand for one thing: presets of one file (or bank entry), folders
// of one path, tag and author values spelled alike.
int64_t duplicateRows(const TestWorkspace& ws) {
    return ws.number("SELECT count(1) FROM (SELECT 1 FROM vst_preset GROUP BY dir_id, filename, `index` "
                     "HAVING count(1) > 1);") +
           ws.number("SELECT count(1) FROM (SELECT 1 FROM vst_dir_tree GROUP BY path, is_factory "
                     "HAVING count(1) > 1);") +
           ws.number("SELECT count(1) FROM (SELECT 1 FROM vst_metadata GROUP BY type, lower(value) "
                     "HAVING count(1) > 1);");
}

// Folders whose preset or favourite counts are not those of the preset rows below them.
int64_t foldersCountedWrong(const TestWorkspace& ws) {
    return ws.number("WITH RECURSIVE below(folder, ancestor) AS (SELECT id, id FROM vst_dir_tree UNION "
                     "SELECT b.folder, d.parent_id FROM below b JOIN vst_dir_tree d ON d.id = b.ancestor "
                     "WHERE d.parent_id != -1) "
                     "SELECT count(1) FROM vst_dir_tree t WHERE t.preset_count != (SELECT count(1) FROM vst_preset p "
                     "JOIN below b ON b.folder = p.dir_id WHERE b.ancestor = t.id) OR t.fav_preset_count != "
                     "(SELECT count(1) FROM vst_preset p JOIN below b ON b.folder = p.dir_id WHERE b.ancestor = t.id "
                     "AND p.is_favorite != 0);");
}

// User folders whose preset count is not the number of preset files below them on disk.
std::vector<std::string> foldersCountedAgainstFiles(const TestWorkspace& ws) {
    std::vector<std::string> wrong;
    SqliteConnection db;
    if (db.open(ws.databasePath(), SqliteConnection::Mode::ReadOnly) != 0)
        return {"(no database)"};
    SqliteStatement s(db, "SELECT path, preset_count FROM vst_dir_tree WHERE is_factory = 0;");
    while (s.step() == 100) {
        const fs::path folder = ws.user() / s.columnText(0);
        const std::size_t files = fs::is_directory(folder) ? presetFilesOnDisk(folder) : 0;
        if (static_cast<int64_t>(files) != s.columnInt(1))
            wrong.push_back(s.columnText(0) + ": " + std::to_string(s.columnInt(1)) + " for " +
                            std::to_string(files) + " files");
    }
    return wrong;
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
    writeLibrary(ws);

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

    // The next instance to open the library finds no duplicate and counts that agree
    // with the rows, whatever write a kill cut short.
    auto storage = ws.open();
    EXPECT_EQ(duplicateRows(ws), 0);
    EXPECT_EQ(foldersCountedWrong(ws), 0);

    ASSERT_TRUE(storage->reindex(true, true, "").isOk());
    EXPECT_EQ(favouritesKept(), favourites.size());
    EXPECT_EQ(foldersCountedAgainstFiles(ws), std::vector<std::string>{});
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

// Four instances saving, indexing, scanning and editing at once, none killed: no file
// gets two rows, and the counts agree with the rows and then with the files.
TEST(WorkspaceKill, FourInstancesWorkingAtOnceLeaveNoDuplicateRow) {
    for (unsigned run = 0; run < 2; ++run) {
        TestWorkspace ws;
        writeLibrary(ws);
        ws.open();
        std::vector<pid_t> workers;
        for (int w = 0; w < kWorkers; ++w)
            workers.push_back(startWorker(ws, w, 500 + 10 * run + static_cast<unsigned>(w),
                                          std::chrono::milliseconds(1500)));
        for (pid_t pid : workers) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run;
        }
        EXPECT_EQ(duplicateRows(ws), 0) << "run " << run;
        EXPECT_EQ(foldersCountedWrong(ws), 0) << "run " << run;
        EXPECT_GT(ws.number("SELECT count(1) FROM vst_preset p JOIN vst_dir_tree d ON d.id = p.dir_id "
                            "WHERE d.path = 'Shared';"),
                  0);
        auto storage = ws.open();
        ASSERT_TRUE(storage->reindex(true, true, "").isOk());
        EXPECT_EQ(foldersCountedAgainstFiles(ws), std::vector<std::string>{}) << "run " << run;
        EXPECT_EQ(ws.text("PRAGMA integrity_check;"), "ok");
    }
}

} // namespace
} // namespace orvik::test
