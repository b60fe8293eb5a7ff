/*
 * Drives the file commands for opening, saving, importing and deleting without a real dialog.
 * ScriptedUi supplies the prepared file selections and answers and records requests, questions and
 * warnings, while RecordingHolder stands in for the owner of the data and records what it was
 * asked to load or save. Each selector call uses up the next scripted selection, so the order of
 * calls in a test has to match the order of its script. Results are checked on real files in a
 * temporary folder as well as in the two records.
 */
#include "presets/FileOps.h"

#include "core/DataHolder.h"
#include "support/ArchiveFixtures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ConfiguredBank.h"
#include "ScriptedUi.h"

namespace orvik {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders first, because a stream cannot open a file in a folder that does
// not exist. The stream is a temporary, so the file is closed and complete when the statement
// ends. An existing file is replaced.
void touch(const fs::path& path, const std::string& text = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An owner that records what it was given.
class RecordingHolder : public DataHolder {
public:
    // fileType comes from the base class, so it is assigned in the body and not in the initializer
    // list.
    RecordingHolder(int caps, std::string folder) : caps(caps), folder(std::move(folder)) {
        fileType = {"Scala File", "scl", "", "scl"};
    }
    // Each load is kept as "path|content|index/count", so one comparison covers path, bytes and
    // position. A file whose whole content is "bad" is the one that fails to parse.
    bool parse(const uint8_t* bytes, std::size_t length, int index, int count, const std::string& path) override {
        loads.push_back(path + "|" + std::string(reinterpret_cast<const char*>(bytes), length) + "|" +
                        std::to_string(index) + "/" + std::to_string(count));
        return std::string(reinterpret_cast<const char*>(bytes), length) != "bad";
    }
    // Records the path even when there is no data; an empty result is how the tests present an
    // owner with nothing to save.
    std::vector<uint8_t> serialize(const std::string& path) override {
        savedTo.push_back(path);
        return std::vector<uint8_t>(data.begin(), data.end());
    }
    std::string importFolder() const override { return folder; }
    std::string importTitle() const override { return "Import scales"; }
    int capabilities() const override { return caps; }
    void setType(const FileExtension& type) { fileType = type; }

    int caps;
    std::string folder;
    std::string data = "payload";
    std::vector<std::string> loads;
    std::vector<std::string> savedTo;
};

TEST(FileOps, UniqueFilePathsNumberTakenNamesAndNeverOverwrite) {
    test::TempFolder root;
    const std::string folder = root.path().string();
    touch(root.path() / "Pad.opf2");
    touch(root.path() / "Pad (1).opf2");
    fs::create_directories(root.path() / "Sounds");
    // Numbering starts at 1 and takes the first free number, so "Pad" becomes "Pad (2)" beside
    // "Pad" and "Pad (1)". A number already in the name is not counted up: "Pad (1)" becomes "Pad
    // (1) (1)". Folders count as taken names too, as "Sounds" shows.
    struct Case {
        std::string folder;
        const char* name;
        const char* extension;
        const char* fileName;
    } cases[] = {
        {folder, "Pad", ".opf2", "Pad (2).opf2"},
        {folder, "Lead", ".opf2", "Lead.opf2"},
        {folder, "Sounds", "", "Sounds (1)"},
        {folder, "Pad (1)", ".opf2", "Pad (1) (1).opf2"},
        {folder + "\\\\", "Pad", ".opf2", "Pad (2).opf2"},
    };
    for (const Case& c : cases) {
        std::string path;
        std::string fileName;
        ASSERT_TRUE(makeUniqueFilePath(c.folder, c.name, c.extension, path, fileName)) << c.name;
        EXPECT_EQ(fileName, c.fileName);
        // Compared with the plain folder and not with c.folder, so the two closing backslashes of
        // the last row must be gone from the result.
        EXPECT_EQ(path, folder + "/" + c.fileName) << "\"/\" only, never doubled";
        // The function only picks a name and creates nothing, which is why two rows can both
        // receive "Pad (2).opf2".
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST(FileOps, ListsFilesThatEndInTheSuffixOnly) {
    test::TempFolder root;
    // Only "a.scl" qualifies. The others are the suffix with no name, the suffix twice, capital
    // letters, another ending, and a file in a subfolder.
    for (const char* name : {"a.scl", ".scl", "x.scl.scl", "b.SCL", "c.scl.txt", "Sub/d.scl"})
        touch(root.path() / name);
    std::vector<std::string> listed;
    // The result is false here although a file was found, and also for a missing folder, so a
    // caller must look at the list and not at the return value.
    EXPECT_FALSE(listFilesWithSuffix(root.path().string(), listed, ".scl"));
    EXPECT_EQ(listed, std::vector<std::string>{"a.scl"});
    listed.clear();
    EXPECT_FALSE(listFilesWithSuffix((root.path() / "missing").string(), listed, ".scl"));
    EXPECT_TRUE(listed.empty());
}

TEST(FileOps, OpenHandsEveryChosenFileToTheOwner) {
    test::TempFolder root;
    touch(root.path() / "a.scl", "one");
    touch(root.path() / "b.scl", "two");
    touch(root.path() / "bad.scl", "bad");
    const std::string a = (root.path() / "a.scl").string();
    const std::string b = (root.path() / "b.scl").string();
    const std::string bad = (root.path() / "bad.scl").string();

    test::ScriptedUi ui;
    RecordingHolder holder(DataHolder::kCanOpen | DataHolder::kCanImport, "");
    // One entry for each openFiles call. There are four entries and five calls, so the last call
    // finds no selector.
    ui.selections = {{a, b}, {}, {b, bad}, {bad, a}};
    FileOps ops(ui);
    EXPECT_EQ(ops.openFiles(holder), FileOps::kOpened);
    // The index counts from 0, and the count is the number of files chosen together.
    EXPECT_EQ(holder.loads, (std::vector<std::string>{a + "|one|0/2", b + "|two|1/2"}));
    EXPECT_EQ(ops.openFiles(holder), FileOps::kNothingChosen);
    EXPECT_EQ(ops.openFiles(holder), FileOps::kFailed) << "the last load failed";
    // A file that fails does not stop the ones after it, and a later success hides the earlier
    // failure.
    EXPECT_EQ(ops.openFiles(holder), FileOps::kOpened) << "only the last load counts";
    EXPECT_EQ(ops.openFiles(holder), FileOps::kFailed) << "no selector";
    // The fifth request is recorded even though it had no answer.
    ASSERT_EQ(ui.requests.size(), 5u);
    EXPECT_EQ(ui.requests[0].types.size(), 1u);
    EXPECT_EQ(ui.requests[0].types[0].extension, "scl");
    EXPECT_EQ(ui.requests[0].defaultType, 0);
    EXPECT_TRUE(ui.requests[0].multiple);

    RecordingHolder saveOnly(DataHolder::kCanSave, "");
    EXPECT_EQ(FileOps(ui).openFiles(saveOnly), FileOps::kNotPermitted);
    EXPECT_EQ(ui.requests.size(), 5u) << "no selector when opening is not permitted";
}

TEST(FileOps, SaveAddsTheTypeExtensionOnce) {
    test::TempFolder root;
    const std::string params = (root.path() / "params").string();
    test::ScriptedUi ui;
    RecordingHolder holder(DataHolder::kCanSave, "");
    holder.setType({"Parameters", "json", "", "json"});
    // The first choice lacks the extension and the second already has it. Both therefore name
    // params.json, and the second save replaces the first.
    ui.selections = {{params}, {params + ".json"}, {}};
    FileOps ops(ui);
    EXPECT_TRUE(ops.saveFile(holder));
    EXPECT_TRUE(ops.saveFile(holder));
    // Choosing nothing counts as success, unlike having no selector at all.
    EXPECT_TRUE(ops.saveFile(holder)) << "nothing chosen";
    EXPECT_EQ(holder.savedTo, (std::vector<std::string>{params + ".json", params + ".json"}));
    // The listing gives name and size; 7 is the length of "payload".
    EXPECT_EQ(test::treeListing(root.path()), std::vector<std::string>{"params.json 7"});
    EXPECT_FALSE(ops.saveFile(holder)) << "no selector";

    holder.data.clear();
    ui.selections = {{params + "2"}};
    EXPECT_FALSE(ops.saveFile(holder)) << "nothing to save";
    // Empty data is noticed before the file is opened, so no empty file is left behind.
    EXPECT_FALSE(fs::exists(params + "2.json"));
    RecordingHolder openOnly(DataHolder::kCanOpen, "");
    EXPECT_FALSE(FileOps(ui).saveFile(openOnly));
}

TEST(FileOps, ImportStopsAtAFileThatIsAlreadyThere) {
    test::TempFolder root;
    const fs::path user = root.path() / "user" / "scales";
    touch(root.path() / "in" / "Just.scl", "new");
    touch(root.path() / "in" / "Pyth.scl", "p");
    touch(root.path() / "in" / "Later.scl", "l");
    touch(user / "Pyth.scl", "old");
    test::ScriptedUi ui;
    RecordingHolder holder(DataHolder::kCanOpen | DataHolder::kCanImport, user.string() + "/");
    // The order matters. The first file is copied, the second meets a file of the same name, and
    // the third is then not tried, although its name is free.
    ui.selections = {{(root.path() / "in" / "Just.scl").string(), (root.path() / "in" / "Pyth.scl").string(),
                      (root.path() / "in" / "Later.scl").string()}};
    EXPECT_EQ(FileOps(ui).importFilesIntoFolder(holder), 1);
    // The size shows which Pyth.scl is there: the old one has 3 bytes, the one to import has 1.
    EXPECT_EQ(test::treeListing(user), (std::vector<std::string>{"Just.scl 3", "Pyth.scl 3"}));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{
                               "Warning!|File with selected name is already imported. Please rename it and try again"});
    EXPECT_EQ(ui.requests.back().title, "Import scales");

    // A missing folder is created; a copy that fails is reported.
    const fs::path fresh = root.path() / "fresh";
    // Warnings pile up in the script object, so the earlier one is cleared before the next check.
    ui.warnings.clear();
    // gone.scl was never created, so copying it fails after Later.scl has gone through.
    ui.selections = {{(root.path() / "in" / "Later.scl").string(), (root.path() / "in" / "gone.scl").string()}};
    holder.folder = fresh.string() + "/";
    EXPECT_EQ(FileOps(ui).importFilesIntoFolder(holder), 1);
    EXPECT_EQ(test::treeListing(fresh), std::vector<std::string>{"Later.scl 1"});
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Warning!|Failed to copy file."});

    // Permission to open does not include permission to import.
    RecordingHolder openOnly(DataHolder::kCanOpen, user.string() + "/");
    EXPECT_EQ(FileOps(ui).importFilesIntoFolder(openOnly), 0);
}

TEST(FileOps, DeleteAsksFirstAndReportsAFailure) {
    test::TempFolder root;
    const fs::path just = root.path() / "Just.scl";
    touch(just);
    test::ScriptedUi ui;
    // One answer for each question. The tag missing from the menu asks nothing, so three answers
    // serve four calls.
    ui.answers = {false, true, true};
    FileOps ops(ui);
    const std::map<int32_t, std::string> menu = {{3, just.string()}};
    EXPECT_FALSE(ops.deleteSelectedEntry(menu, 3));
    EXPECT_TRUE(fs::exists(just));
    EXPECT_FALSE(ops.deleteSelectedEntry(menu, 4)) << "a tag the menu does not map";
    EXPECT_TRUE(ops.deleteSelectedEntry(menu, 3));
    EXPECT_FALSE(fs::exists(just));
    // The file is already gone, so the deletion fails after the user has agreed, and a warning
    // follows.
    EXPECT_FALSE(ops.deleteFile(just.string()));
    // The question shows the bare name, without folder and extension.
    EXPECT_EQ(ui.questions, std::vector<std::string>(3, "Warning!|Do you really want to delete bank: Just ? "));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Warning!|Failed to delete bank. Please remove it manually"});
}

} // namespace
} // namespace orvik
