/*
 * Moves a file, a folder with contents and a symbolic link to a private trash, then checks both
 * ends: the source is gone and the trash holds the item. Failures come back as false, with a text
 * when the caller passes a string for it.
 */
#include "platform/os/Trash.h"
#include "support/PrivateTrash.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvik::os {
namespace {

namespace fs = std::filesystem;

// Deleted library items go to the desktop's trash, whole and restorable; a link goes
// itself, never what it points to.
TEST(OsTrash, MovesFilesFoldersAndLinksThemselves) {
    const fs::path trash = test::privateTrashFiles();
    test::TempFolder root;
    const fs::path file = root.path() / "Warm Pad.opf2";
    std::ofstream(file) << "pad";
    const fs::path folder = root.path() / "Bass";
    fs::create_directories(folder / "Sub");
    std::ofstream(folder / "Sub" / "Low.opf2") << "low";
    const fs::path outside = root.path() / "outside.txt";
    std::ofstream(outside) << "keep";
    const fs::path link = root.path() / "link";
    fs::create_symlink(outside, link);

    for (const fs::path& item : {file, folder, link}) {
        std::string error;
        EXPECT_TRUE(moveToTrash(item.string(), &error)) << item << ": " << error;
        // Asking for the link's own status matters: a plain exists() follows the link, so one left
        // dangling would look as if it had been moved.
        EXPECT_FALSE(fs::exists(fs::symlink_status(item))) << item;
        EXPECT_TRUE(test::trashHolds(item)) << item;
    }
    EXPECT_TRUE(fs::exists(trash / "Bass" / "Sub" / "Low.opf2"));
    EXPECT_TRUE(fs::exists(outside)) << "the link's target stays";

    std::string error;
    EXPECT_FALSE(moveToTrash((root.path() / "missing").string(), &error));
    EXPECT_FALSE(error.empty());
    // The error pointer is left out here, so the failure path must cope without one.
    EXPECT_FALSE(moveToTrash(""));
}

} // namespace
} // namespace orvik::os
