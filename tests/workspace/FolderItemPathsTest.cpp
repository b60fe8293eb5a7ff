/*
 * Checks how a folder row becomes a path on disk and a label, using items built in memory through
 * fromRow and a Config whose workspaceDir lies below the root of ScopedKnownFolders.
 */
#include "core/Config.h"
#include "support/TestFolders.h"
#include "workspace/WorkspaceRecords.h"

#include <gtest/gtest.h>

namespace orvik::test {
namespace {

// A path without a slash is its own name: find_last_of gives npos, and npos + 1 wraps to 0.
FolderItem folder(const std::string& path, bool factory, bool bank = false) {
    FolderRow row;
    row.name = path.substr(path.find_last_of('/') + 1);
    row.path = path;
    row.isFactory = factory;
    row.type = bank ? 1 : 0;
    row.presetCount = 12;
    return FolderItem::fromRow(row, false);
}

TEST(FolderItemPaths, WhereAPresetSavedInAFolderGoes) {
    ScopedKnownFolders folders;
    Config config;
    config.load(true);
    // This value ends in a slash and root does not, so the expected paths also show that joining
    // does not double the separator.
    config.workspaceDir = (folders.root() / "library").string() + "/";
    const std::string root = (folders.root() / "library").string();
    struct Case {
        FolderItem item;
        std::string expected;
    };
    // A bank is a file, so a preset saved there goes beside it: x/b.obf gives x. A factory folder
    // falls back to the user library's root.
    const Case cases[] = {
        {folder("Bass/Soft", false), root + "/Bass/Soft"},
        {folder("x/b.obf", false, true), root + "/x"},
        {folder("Bass", true), root + "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item.saveFolderPath(config), c.expected) << c.item.path;
    // The user library's root row is the library folder itself.
    EXPECT_EQ(folder("", false).absolutePath(config, false), root);
    EXPECT_EQ(folder("Bass/Soft", false).absolutePath(config, false), root + "/Bass/Soft");
}

TEST(FolderItemPaths, TrimmingTakesOneSeparatorFromEachEnd) {
    EXPECT_EQ(trimPathSeparators("/a/b/"), "a/b");
    EXPECT_EQ(trimPathSeparators("//a"), "/a");
    EXPECT_EQ(trimPathSeparators("\\a\\"), "a");
    EXPECT_EQ(trimPathSeparators(""), "");
    EXPECT_EQ(trimPathSeparators("/"), "");
}

TEST(FolderItemPaths, APendingFolderSaysSoInItsLabel) {
    FolderItem bass = folder("Bass", false);
    bass.setPending(true);
    EXPECT_EQ(bass.label, "Bass (in progress)");
    // Repeating the call must not append the suffix twice; clearing it brings back the count of 12
    // set by folder().
    bass.setPending(true);
    EXPECT_EQ(bass.label, "Bass (in progress)");
    bass.setPending(false);
    EXPECT_EQ(bass.label, "Bass (12)");
}

} // namespace
} // namespace orvik::test
