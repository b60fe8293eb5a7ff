/*
 * Checks the path-based file functions against a real file system, with plain stat and chmod calls
 * and std::filesystem as independent witnesses. Each test builds its own temporary tree, changes
 * it through the functions and then inspects names, contents and modes. Writes create missing
 * folders and replace a file as a whole, and listings return paths relative to the listed root.
 * One test lists a tree while a second thread alters it; the two share only an atomic stop flag
 * and the root path.
 */
#include "platform/kit/CkJsonObject.h"
#include "platform/kit/FileSystem.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <sys/stat.h>

namespace orvik::kit {
namespace {

TEST(KitFiles, WholeFileWriteReadAndFolderCreation) {
    test::TempFolder root;
    // Windows-style separators work unchanged.
    const std::string path = root.path().string() + "\\Tolvar\\Banks\\a.json";
    // Neither "Tolvar" nor "Banks" exists yet, so the write has to create both before the file.
    ASSERT_TRUE(writeFileAtomic(path, std::string_view("first")));
    EXPECT_TRUE(fileExists(path));
    EXPECT_TRUE(folderExists(root.path().string() + "/Tolvar/Banks"));
    // A folder does not count as a file, so callers must choose between fileExists, folderExists
    // and pathExists.
    EXPECT_FALSE(fileExists(root.path().string() + "/Tolvar"));
    struct stat info {};
    ASSERT_EQ(stat((root.path() / "Tolvar").c_str(), &info), 0);
    // Folders made along the way are open to their owner only.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    EXPECT_EQ(readTextFile(path).value_or(""), "first");
    EXPECT_EQ(fileSize(path), 5);
    EXPECT_GT(fileModifiedUnixTime(path), 0);
    // The system call knows nothing of backslashes, so the path is converted first. The mode is
    // set by hand because an atomic replacement puts a new file at the name, which would lose the
    // mode unless it were carried over.
    chmod(toSlashes(path).c_str(), 0640);
    ASSERT_TRUE(writeFileAtomic(path, std::string_view("second, longer")));
    EXPECT_EQ(readTextFile(path).value_or(""), "second, longer");
    ASSERT_EQ(stat(toSlashes(path).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // a replaced file keeps its mode
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path() / "Tolvar" / "Banks"),
                            std::filesystem::directory_iterator()),
              1);
    // The file now holds 14 bytes, and a limit of 3 makes the read fail instead of returning a
    // shortened text.
    EXPECT_FALSE(readFile(path, 3).has_value()); // above the caller's limit
    EXPECT_FALSE(readFile(root.path().string() + "/missing").has_value());
    EXPECT_FALSE(readFile(root.path().string()).has_value()); // a folder is not a file
    // A missing file gives -1, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(fileSize(root.path().string() + "/missing"), -1);

    // The last argument forbids overwriting: the first copy finds the name free, and the same call
    // right after it fails.
    ASSERT_TRUE(copyFile(path, root.path().string() + "/copy.json", false));
    EXPECT_FALSE(copyFile(path, root.path().string() + "/copy.json", false));
    EXPECT_TRUE(renamePath(root.path().string() + "/copy.json", root.path().string() + "/moved.json"));
    EXPECT_TRUE(removeFile(root.path().string() + "/moved.json"));
    EXPECT_FALSE(pathExists(root.path().string() + "/moved.json"));

    CkJsonObject json;
    ASSERT_TRUE(writeFileAtomic(path, std::string_view(R"({"a":[1,2]})")));
    ASSERT_TRUE(json.LoadFile(path));
    EXPECT_EQ(json.SizeOfArray("a"), 2);
}

TEST(KitFiles, DirectoryWalkGivesRelativeSlashPaths) {
    test::TempFolder root;
    ASSERT_TRUE(writeFileAtomic(root.path().string() + "/Bass/Sub.opf2", std::string_view("x")));
    ASSERT_TRUE(writeFileAtomic(root.path().string() + "/Bass/Deep/Low.opf2", std::string_view("x")));
    ASSERT_TRUE(writeFileAtomic(root.path().string() + "/top.obf", std::string_view("x")));
    // The link points at a folder of the same tree. Following it would list the content of "Bass"
    // a second time under "loop/", and a link to a parent would never end.
    std::filesystem::create_directory_symlink(root.path() / "Bass", root.path() / "loop");

    auto all = listDirectory(root.path().string(), true);
    ASSERT_TRUE(all.has_value());
    std::vector<std::pair<std::string, bool>> seen;
    for (const DirectoryEntry& e : *all)
        seen.emplace_back(e.relativePath, e.isFolder);
    // The result is sorted and puts each folder before its content. The link appears under its own
    // name with isFolder false, although its target is a folder.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Bass", true}, {"Bass/Deep", true}, {"Bass/Deep/Low.opf2", false},
        {"Bass/Sub.opf2", false}, {"loop", false}, {"top.obf", false}};
    EXPECT_EQ(seen, expected);

    auto top = listDirectory(root.path().string(), false);
    ASSERT_TRUE(top.has_value());
    // Without recursion only "Bass", "loop" and "top.obf" remain.
    EXPECT_EQ(top->size(), 3u);
    EXPECT_FALSE(listDirectory(root.path().string() + "/missing", true).has_value());
    EXPECT_FALSE(listDirectory(root.path().string() + "/top.obf", true).has_value()); // a file
}

// Folders created and removed at the root while the walk runs (another instance saving
// and deleting): every listing still holds every folder and file that stayed. A walk
// that stopped at the first vanished folder returned the rest of the tree as missing.
TEST(KitFiles, DirectoryWalkSkipsFoldersRemovedWhileItRuns) {
    test::TempFolder root;
    // The fixed part is 20 folders with 5 files each, so a complete listing holds 20 folders and
    // 100 files whose paths start with "Stable ".
    constexpr int kFolders = 20;
    constexpr int kFiles = 5;
    for (int f = 0; f < kFolders; ++f)
        for (int p = 0; p < kFiles; ++p)
            ASSERT_TRUE(writeFileAtomic(root.path().string() + "/Stable " + std::to_string(f) + "/p" +
                                            std::to_string(p) + ".opf2",
                                        std::string_view("x")));
    // Both threads use this flag without a lock, so it has to be atomic.
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        for (int n = 0; !stop; ++n) {
            // Three names are reused in turn, so the walk can meet a folder that is new, half
            // removed or already gone.
            const std::filesystem::path folder = root.path() / ("Churn " + std::to_string(n % 3));
            // The overloads with an error code do not report file system errors by throwing; an
            // exception leaving the thread function would end the whole test program.
            std::error_code ec;
            std::filesystem::create_directories(folder / "a" / "b", ec);
            std::filesystem::remove_all(folder, ec);
        }
    });
    // The loop ends after 200 listings or two seconds, whichever comes first, which keeps the test
    // short on a slow disk.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int listing = 0; listing < 200 && std::chrono::steady_clock::now() < deadline; ++listing) {
        const auto all = listDirectory(root.path().string(), true);
        ASSERT_TRUE(all.has_value()) << "listing " << listing;
        int folders = 0;
        int files = 0;
        for (const DirectoryEntry& e : *all) {
            // The churned folders may or may not be in a listing, so only paths with the fixed
            // prefix are counted.
            if (e.relativePath.rfind("Stable ", 0) != 0)
                continue;
            ++(e.isFolder ? folders : files);
        }
        ASSERT_EQ(folders, kFolders) << "listing " << listing;
        ASSERT_EQ(files, kFolders * kFiles) << "listing " << listing;
    }
    // The thread loops until it sees the flag, so setting it has to come before the join.
    stop = true;
    churn.join();
}

// A rename never replaces what is at the new name; a change of letter case moves the
// one file and leaves no second copy.
TEST(KitFiles, RenameWithoutReplacing) {
    test::TempFolder root;
    const std::string dir = root.path().string();
    ASSERT_TRUE(writeFileAtomic(dir + "/Bass.opf2", std::string_view("bass")));
    ASSERT_TRUE(writeFileAtomic(dir + "/Keys.opf2", std::string_view("keys")));
    // Both names exist, so the call must fail and leave source and target with their own content.
    EXPECT_FALSE(renamePathNoReplace(dir + "/Bass.opf2", dir + "/Keys.opf2"));
    EXPECT_EQ(readTextFile(dir + "/Keys.opf2").value_or(""), "keys");
    EXPECT_TRUE(fileExists(dir + "/Bass.opf2"));

    // On a file system that ignores case, the new name already seems to exist, being the same
    // file; this must not count as a clash.
    ASSERT_TRUE(renamePathNoReplace(dir + "/Bass.opf2", dir + "/bass.opf2"));
    EXPECT_EQ(readTextFile(dir + "/bass.opf2").value_or(""), "bass");
    EXPECT_FALSE(pathExists(dir + "/Bass.opf2"));

    ASSERT_TRUE(createFolders(dir + "/Pads/Soft"));
    // A folder moves together with what is in it.
    ASSERT_TRUE(renamePathNoReplace(dir + "/Pads", dir + "/Strings"));
    EXPECT_TRUE(folderExists(dir + "/Strings/Soft"));
    EXPECT_FALSE(renamePathNoReplace(dir + "/missing", dir + "/other"));
    // The kind of the target does not matter: a file at the new name also stops the move of a
    // folder.
    EXPECT_FALSE(renamePathNoReplace(dir + "/Strings", dir + "/bass.opf2"));
}

TEST(KitFiles, PathParts) {
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
        const char* stem;
        const char* directory;
    };
    // In each row the directory keeps its separator and the extension its dot, so directory plus
    // name gives the path again, and stem plus extension gives the name. Only the last dot of the
    // name counts: "name.tar.gz" splits into "name.tar" and ".gz", while the dot in
    // "dotted.dir/file" belongs to a folder and gives no extension.
    const Case cases[] = {
        {"a/b/name.tar.gz", "name.tar.gz", ".gz", "name.tar", "a/b/"},
        {"Bass\\Sub.opf2", "Sub.opf2", ".opf2", "Sub", "Bass\\"},
        {"plain", "plain", "", "plain", ""},
        {"dir/", "", "", "", "dir/"},
        {"/abs/x.voredav.zip", "x.voredav.zip", ".zip", "x.voredav", "/abs/"},
        {"dotted.dir/file", "file", "", "file", "dotted.dir/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(extensionOf(c.path), c.extension) << c.path;
        EXPECT_EQ(fileNameWithoutExtensionOf(c.path), c.stem) << c.path;
        EXPECT_EQ(directoryNameOf(c.path), c.directory) << c.path;
    }
}

} // namespace
} // namespace orvik::kit
