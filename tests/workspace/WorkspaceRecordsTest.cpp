/*
 * Checks the value types that carry workspace data, with no database and no files behind them.
 * Result codes are turned into messages, paths into prefixed text and back, and folder rows into
 * list items with their labels and command masks. The last test sorts the same preset rows in two
 * ways and compares the outcome.
 */
#include "workspace/StorageResult.h"
#include "workspace/WorkspacePath.h"
#include "workspace/WorkspaceRecords.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace orvik {
namespace {

TEST(StorageResult, SuccessCodesAndMessages) {
    for (int code : {0, 100, 101}) {
        EXPECT_TRUE(StorageResult::fromCode(code).isOk());
        EXPECT_EQ(StorageResult::fromCode(code).message, "");
    }
    for (int code : {5, 6})
        EXPECT_EQ(StorageResult::fromCode(code).message, "Workspace is locked by another Orvik. Please try later.");
    EXPECT_TRUE(StorageResult::fromCode(14).isError());
    EXPECT_EQ(StorageResult::fromCode(14).message, "Workspace index file error (14). Please rescan workspace.");
}

TEST(WorkspacePath, DropsLeadingSlashesAndWritesItsPrefix) {
    EXPECT_EQ(WorkspacePath("//a/b", 0).getPath(), "a/b");
    EXPECT_EQ(WorkspacePath("/", 0).getPath(), "");
    EXPECT_EQ(WorkspacePath("a/b/", 0).getPath(), "a/b/");
    EXPECT_EQ(WorkspacePath("Bass/Soft", 0).toText(), ":w:Bass/Soft");
    EXPECT_EQ(WorkspacePath("Bass", 1).toText(), ":f:Bass");

    WorkspacePath read;
    EXPECT_TRUE(read.fromText(":f:Pads/Warm"));
    EXPECT_TRUE(read.isFactory());
    EXPECT_EQ(read.getPath(), "Pads/Warm");
    // A text without a prefix is refused, and the object keeps the path of the last good read.
    EXPECT_FALSE(read.fromText("Pads"));
    EXPECT_EQ(read.getPath(), "Pads/Warm");
}

TEST(WorkspaceRecords, CountTexts) {
    struct Case {
        int count;
        const char* number;
    };
    // 9999 is the first count shown with a plus, so 9998 is the largest exact number here, and a
    // negative count reads as 0.
    for (const Case& c : {Case{9998, "9998"}, Case{9999, "9999+"}, Case{12000, "9999+"}, Case{-3, "0"}, Case{0, "0"}}) {
        EXPECT_EQ(countNumberText(c.count), c.number);
        EXPECT_EQ(MetadataValueItem::countText(c.count), std::string("  (") + c.number + ")");
    }
    MetadataFolderItem folder;
    // The count has to be in place first, because setName builds the label from it.
    folder.count = 12;
    folder.setName("Anna");
    EXPECT_EQ(folder.label, "Anna  (12)");
}

TEST(WorkspaceRecords, FolderItemFromRow) {
    FolderRow bank;
    bank.id = 7;
    bank.type = 1;
    bank.depth = 2;
    bank.name = "Pads.obf";
    bank.path = "x/Pads.obf";
    bank.presetCount = 128;
    bank.favPresetCount = 3;

    FolderItem item = FolderItem::fromRow(bank, false);
    EXPECT_EQ(item.name, "Pads");
    EXPECT_EQ(item.label, "Pads (128)");
    EXPECT_TRUE(item.isBank);
    // 54 is 2 + 4 + 16 + 32. The same bank in the factory library loses 2 and 16, which leaves the
    // 36 below.
    EXPECT_EQ(item.commandMask, 54);
    EXPECT_EQ(FolderItem::fromRow(bank, true).label, "Pads (3)");

    bank.isFactory = true;
    EXPECT_EQ(FolderItem::fromRow(bank, false).commandMask, 36);

    FolderRow root;
    root.type = 0;
    root.depth = 0;
    // The root's 101 is 1 + 4 + 32 + 64. One level down 2 and 16 come on top, which makes 119.
    EXPECT_EQ(FolderItem::fromRow(root, false).commandMask, 101);
    root.depth = 1;
    root.name = "Bass.OBF"; // the extension is cut only as written
    EXPECT_EQ(FolderItem::fromRow(root, false).commandMask, 119);
    EXPECT_EQ(FolderItem::fromRow(root, false).name, "Bass.OBF");
}

} // namespace
} // namespace orvik

namespace orvik::test {
namespace {

// The listing sort with its keys read once orders exactly as the row order does under
// std::list::sort, mixed kinds (whose order is not a strict one) included.
TEST(WorkspaceRecords, KeyedSortMatchesTheRowOrder) {
    struct Row {
        const char* name;
        int32_t type;
        int32_t index;
    };
    const std::vector<std::vector<Row>> lists{
        {{"b", 0, -1}, {"A", 0, -1}, {"2. two", 0, -1}, {"10. ten", 1, -1}, {"a", 0, -1}, {"1.x", 0, -1}},
        {{"3. c", 2, 2}, {"1. a", 2, 0}, {"zed", 0, -1}, {"2. b", 2, 1}, {"Apple", 0, -1}, {"\xC3\xA9", 0, -1}},
        {{"Pad", 0, -1}, {"pad", 0, -1}, {"PAD 2", 0, -1}, {"-4. minus", 0, -1}, {" 7. blank", 0, -1}},
        {},
    };
    for (const auto& list : lists) {
        std::list<PresetRow> expected, sorted;
        int32_t id = 0;
        for (const Row& r : list) {
            PresetRow row;
            // The id records the starting position, so two rows that sort alike can still be told
            // apart in the result.
            row.id = id++;
            row.name = r.name;
            row.type = r.type;
            row.index = r.index;
            expected.push_back(row);
        }
        // Both sorts must start from the same order: std::list::sort leaves equal rows in their
        // input order, so a different start could give a different result.
        sorted = expected;
        expected.sort();
        sortPresetRows(sorted);
        std::vector<int32_t> want, got;
        for (const PresetRow& row : expected)
            want.push_back(row.id);
        for (const PresetRow& row : sorted)
            got.push_back(row.id);
        EXPECT_EQ(got, want);
    }
}

} // namespace
} // namespace orvik::test
