/*
 * Checks the filling of a file menu, the directory walk and the folder menu opened by right
 * clicks. The first two run on real files in a temporary folder: the menus are turned into text
 * and the walk's calls into a list, so that a result is compared as a whole. The right-click tests
 * need the full offscreen browser, whose library must be written and indexed before the window
 * opens. They read the outcome from the model's context folder path, which is emptied before the
 * first two clicks.
 */
#include "BrowserTestSupport.h"

#include "core/Mutex.h"
#include "core/PathUtils.h"
#include "platform/gui/menus/COptionMenu.h"
#include "presets/FileOps.h"
#include "support/TestFolders.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// A menu as text: each entry's title, "*" when checked, "~" in front when disabled,
// "-" for a separator.
std::vector<std::string> entries(const vstgui::COptionMenu& menu) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < menu.getNbEntries(); ++i) {
        const vstgui::CMenuItem* item = menu.getEntry(i);
        if (item->isSeparator()) {
            out.push_back("-");
            continue;
        }
        // The marks go around the title, so a disabled and checked entry "x" reads "~x*".
        out.push_back((item->isEnabled() ? "" : "~") + item->getTitle() + (item->isChecked() ? "*" : ""));
    }
    return out;
}

class FileMenuTest : public ::testing::Test {
protected:
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the next scan. The folder must exist already, or no file is made and the stream reports
    // nothing.
    void touch(const fs::path& path) { std::ofstream(path) << "x"; }

    // The order of these members matters: root is taken from folder, and the two library paths are
    // built from root.
    TempFolder folder;
    fs::path root = folder.path();
    fs::path factory = root / "f";
    fs::path user = root / "u";
};

// Every combination the scale menu meets: with and without the default entry, files in
// one folder, both or none, the current file listed, unlisted or empty.
TEST_F(FileMenuTest, TheMenuListsTheDefaultFactoryAndUserFilesAndMarksTheCurrentOne) {
    // The closing slash belongs to the paths handed to the fill, because the expected map values
    // are made by plain joining, folder text plus file name.
    const std::string f = factory.string() + "/";
    const std::string u = user.string() + "/";
    // The two maps go from an entry's index to its file. In the "both" case Equal is 0, a is 1,
    // the separator takes 2 and c is 3, while the second menu counts c from 0. The default entry
    // maps to its bare file name, d.txt is dropped for its extension, and an unlisted current file
    // such as "~x*" gets no map entry.
    const struct Case {
        const char* what;
        std::vector<std::string> factoryFiles, userFiles;
        std::string defaultName, current;
        std::vector<std::string> menu, second;
        std::map<int32_t, std::string> all, users;
    } cases[] = {
        {"default only, current empty", {}, {}, "Equal", "", {"Equal*"}, {"~No item"}, {{0, "Equal.scl"}}, {}},
        {"default only, current is it", {}, {}, "Equal", "Equal.scl", {"Equal*"}, {"~No item"}, {{0, "Equal.scl"}}, {}},
        {"factory only: no separator", {"b.scl", "a.scl"}, {}, "", f + "b.scl", {"a", "b*"}, {"~No item"},
         {{0, f + "a.scl"}, {1, f + "b.scl"}}, {}},
        {"both: the separator takes an index", {"a.scl"}, {"c.scl", "d.txt"}, "Equal", u + "c.scl",
         {"Equal", "a", "-", "c*"}, {"c"}, {{0, "Equal.scl"}, {1, f + "a.scl"}, {3, u + "c.scl"}}, {{0, u + "c.scl"}}},
        {"current elsewhere: listed last, disabled", {}, {"c.scl"}, "Equal", "/elsewhere/x.scl",
         {"Equal", "c", "~x*"}, {"c"}, {{0, "Equal.scl"}, {1, u + "c.scl"}}, {{0, u + "c.scl"}}},
        {"current elsewhere, no user files", {}, {}, "Equal", "/elsewhere/x.scl", {"Equal", "~x*"}, {"~No item"},
         {{0, "Equal.scl"}}, {}},
        {"nothing at all", {}, {}, "", "", {"~No item"}, {"~No item"}, {}, {}},
        {"letter case counts", {}, {"c.scl"}, "", u + "C.scl", {"c", "~C*"}, {"c"}, {{0, u + "c.scl"}},
         {{0, u + "c.scl"}}},
    };
    Mutex lock;
    for (const Case& c : cases) {
        // Without this, files of the case before would show up in the next one's menus.
        fs::remove_all(factory);
        fs::remove_all(user);
        fs::create_directories(factory);
        fs::create_directories(user);
        for (const std::string& name : c.factoryFiles)
            touch(factory / name);
        for (const std::string& name : c.userFiles)
            touch(user / name);
        auto menu = vstgui::makeOwned<vstgui::COptionMenu>();
        auto second = vstgui::makeOwned<vstgui::COptionMenu>();
        // The menu and both maps start with leftovers, so the comparisons fail if the fill adds to
        // what is there instead of replacing it.
        menu->addEntry("stale");
        std::map<int32_t, std::string> all{{7, "stale"}}, users{{7, "stale"}};
        FileOps::fillFileMenu(all, users, c.current, f, u, "No item", menu, second, lock, ".scl", c.defaultName);
        EXPECT_EQ(entries(*menu), c.menu) << c.what;
        EXPECT_EQ(entries(*second), c.second) << c.what;
        EXPECT_EQ(all, c.all) << c.what;
        EXPECT_EQ(users, c.users) << c.what;
    }
}

// What a walk reports, in order of the calls.
class RecordingWalk : public FileItemOp {
public:
    int32_t process(const std::string& relativePath, bool isDirectory) override {
        calls.push_back(relativePath + (isDirectory ? "/" : ""));
        return 0;
    }
    void finish() override { calls.push_back("finish"); }
    void cancel() override { calls.push_back("cancel"); }
    void abort() override { calls.push_back("abort"); }
    std::vector<std::string> calls;
};

// A folder that does not exist counts as an empty one: the walk returns true and reports only the
// finish.
TEST_F(FileMenuTest, AWalkHandsOnEveryEntryThenFinishesOnce) {
    RecordingWalk missing;
    EXPECT_TRUE(walkDirectory((root / "missing").string(), missing, true));
    EXPECT_EQ(missing.calls, (std::vector<std::string>{"finish"}));

    fs::create_directories(user / "Sub");
    touch(user / "a.opf2");
    touch(user / "Sub" / "b.opf2");
    for (const bool recursive : {true, false}) {
        RecordingWalk walk;
        EXPECT_TRUE(walkDirectory(user.string(), walk, recursive));
        // The next lines take the last element and the range before it, which an empty vector does
        // not have.
        ASSERT_FALSE(walk.calls.empty());
        EXPECT_EQ(walk.calls.back(), "finish");
        // A directory is read in no fixed order, so the entries are sorted before they are
        // compared. The capital S sorts before the small a, which puts "Sub/" first.
        std::vector<std::string> seen(walk.calls.begin(), walk.calls.end() - 1);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, recursive ? (std::vector<std::string>{"Sub/", "Sub/b.opf2", "a.opf2"})
                                  : (std::vector<std::string>{"Sub/", "a.opf2"}));
    }
}

// The preset is written and indexed before the browser opens, and the user root is shown, so the
// row ":w:Pads" exists for the clicks.
class FolderMenuPlaceTest : public BrowserFixture {
protected:
    // The folder menu opened at the click; closed again without a choice.
    void expectMenuOpenedAndClose() {
        vstgui::COptionMenu* menu = browser()->getFolderMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isPopupOpen());
        // Left open, the popup would still be there at the next click.
        menu->closePopup();
    }
    void SetUp() override {
        writeUserPreset("Pads", "Warm", 0.3f);
        rescan();
        openBrowser();
        showUserFolder(":w:");
    }
};

// A right click names the folder the menu's entry opens: the tree's row itself, the
// folder holding a listed preset. Neither selects nor loads anything.
TEST_F(FolderMenuPlaceTest, RightClicksInTheTreeAndTheListSetTheFolderTheMenuOpens) {
    const std::string loadedBefore = model()->loadedPreset.name;
    model()->contextFolderPath.clear();
    clickTreeRow(treeRow(":w:Pads"), false, vstgui::kRButton);
    expectMenuOpenedAndClose();
    EXPECT_EQ(fs::path(model()->contextFolderPath), userLibrary() / "Pads");
    EXPECT_NE(model()->selectedFolder.path, "Pads") << "a right click selects nothing";

    selectFolder(":w:Pads");
    // The click below goes to position 0 of the shown list, so the right folder and its one preset
    // must be in view first.
    ASSERT_EQ(CFolderDataBrowserDelegate::keyOf(model()->selectedFolder), ":w:Pads");
    ASSERT_EQ(shownNames(), (std::vector<std::string>{"Warm"}));
    model()->contextFolderPath.clear();
    clickPreset(0, vstgui::kRButton);
    expectMenuOpenedAndClose();
    EXPECT_EQ(fs::path(model()->contextFolderPath), userLibrary() / "Pads");
    EXPECT_EQ(model()->loadedPreset.name, loadedBefore) << "a right click loads nothing";

    // The factory root's menu opens the factory folder.
    auto folderText = [](std::string path) {
        // Both sides may differ in separators and closing slashes. The size test keeps a bare "/"
        // from being cut down to nothing.
        path = normalizePath(path);
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    };
    clickTreeRow(treeRow(":f:"), false, vstgui::kRButton);
    expectMenuOpenedAndClose();
    EXPECT_EQ(folderText(model()->contextFolderPath), folderText(core->getConfig()->factoryPresetsFolder()));
}

} // namespace
} // namespace orvik::test
