/*
 * Exercises the file object and the directory iterator on real temporary folders. A CkFileAccess
 * holds one open file between an Open call and FileClose, while its whole-file and path calls work
 * by path, even during a pending write. Written pieces reach the target name only when the file is
 * closed. CkDirTree is set up first, started with BeginIterate, then read and advanced until
 * get_DoneIterating is true.
 */
#include "platform/kit/CkDirTree.h"
#include "platform/kit/CkFileAccess.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvik::kit {
namespace {

TEST(KitFileAccess, WriteInPiecesReplacesTheFileOnlyAtClose) {
    test::TempFolder root;
    const std::string path = root.path().string() + "\\sub\\state.bin";
    CkFileAccess file;
    // This first write also creates the missing folder "sub" and gives the later replacement some
    // old content to preserve.
    ASSERT_TRUE(file.WriteEntireTextFile(path, "old", "utf-8", false));
    ASSERT_TRUE(file.OpenForWrite(path));
    ASSERT_TRUE(file.FileWrite2("new ", 4));
    std::string during;
    ASSERT_TRUE(file.ReadEntireTextFile(path, during));
    EXPECT_EQ(during, "old"); // readers never see a half-written file
    ASSERT_TRUE(file.FileWrite(Bytes {'d', 'a', 't', 'a'}));
    ASSERT_TRUE(file.FileClose());
    std::string after;
    ASSERT_TRUE(file.ReadEntireTextFile(path, after));
    EXPECT_EQ(after, "new data");

    ASSERT_TRUE(file.OpenForRead(path));
    Bytes part;
    ASSERT_TRUE(file.FileRead(3, part));
    EXPECT_EQ(asText(part), "new");
    // Asking for more than is left is no failure: 3 of the 8 bytes are consumed, so 5 come back,
    // and they replace the earlier content of the buffer.
    ASSERT_TRUE(file.FileRead(100, part));
    EXPECT_EQ(asText(part), " data");
    file.FileClose();
    EXPECT_EQ(file.FileSize(path), 8);

    ASSERT_TRUE(file.WriteEntireTextFile(path, "x", "utf-8", true));
    ASSERT_TRUE(file.ReadEntireTextFile(path, after));
    // The last argument puts the three-byte UTF-8 mark in front, and reading hands it back as part
    // of the text.
    EXPECT_EQ(after, "\xEF\xBB\xBFx");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path() / "sub"),
                            std::filesystem::directory_iterator()),
              1); // no temporary files left
}

TEST(KitFileAccess, DatabaseStyleOpenCreatesFoldersAndFile) {
    test::TempFolder root;
    const std::string db = root.path().string() + "/lib/.index/workspace.db";
    CkFileAccess file;
    EXPECT_EQ(file.FileExists3(db), 0);
    ASSERT_TRUE(file.DirAutoCreate(file.GetDirectoryName(db)));
    ASSERT_TRUE(file.OpenForReadWrite(db));
    EXPECT_TRUE(file.FileClose());
    EXPECT_EQ(file.FileExists3(db), 1);
    // Opening for read and write created the file without putting anything in it.
    EXPECT_EQ(file.FileSize(db), 0);
    EXPECT_EQ(file.GetExtension(db), ".db");
    EXPECT_EQ(file.GetFileNameWithoutExtension(db), "workspace");
    EXPECT_EQ(file.GetFileName(db), "workspace.db");
    EXPECT_FALSE(file.FileClose()); // nothing open
}

TEST(KitDirTree, IteratesRelativePathsInOrder) {
    test::TempFolder root;
    CkFileAccess file;
    ASSERT_TRUE(file.WriteEntireTextFile(root.path().string() + "/B/x.opf2", "1", "utf-8", false));
    ASSERT_TRUE(file.WriteEntireTextFile(root.path().string() + "/a.obf", "22", "utf-8", false));
    CkDirTree tree;
    tree.put_BaseDir(root.path().string());
    tree.put_Recurse(true);
    ASSERT_TRUE(tree.BeginIterate());
    std::vector<std::string> seen;
    while (!tree.get_DoneIterating()) {
        seen.push_back(tree.get_RelativePath() + (tree.get_IsDirectory() ? "/" : ""));
        if (tree.get_RelativePath() == "a.obf") {
            EXPECT_EQ(tree.get_FileSize(), 2);
            EXPECT_EQ(tree.get_FullPath(), root.path().string() + "/a.obf");
        }
        tree.AdvancePosition();
    }
    // A folder comes before its content, and names sort by byte value, so the capital "B" precedes
    // "a".
    EXPECT_EQ(seen, (std::vector<std::string> {"B/", "B/x.opf2", "a.obf"}));
    EXPECT_FALSE(tree.AdvancePosition());

    CkDirTree missing;
    missing.put_BaseDir(root.path().string() + "/none");
    EXPECT_FALSE(missing.BeginIterate());
    // A failed start counts as finished, so a loop like the one above would not run at all.
    EXPECT_TRUE(missing.get_DoneIterating());
}

} // namespace
} // namespace orvik::kit
