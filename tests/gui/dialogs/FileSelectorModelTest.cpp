/*
 * Checks, without any window, what the file selector's model lists, how it resolves typed names
 * and what it decides when the user accepts or double-clicks. The fixture fills a temporary folder
 * on disk before each of its tests, and make() points a model at it with a mode and a set of
 * types. Later tests name entries by row number, so they rest on the order that the listing test
 * pins down.
 */
#include "platform/gui/dialogs/FileSelectorModel.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vstgui;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;
using Mode = FileSelectorModel::Mode;
using Outcome = FileSelectorModel::Outcome;

class SelectorModel : public ::testing::Test {
protected:
    orvik::test::TempFolder temp;
    // Has to stay below temp: members are initialised in the order of their declaration.
    std::string dir = temp.path().string();

    void SetUp() override {
        // Each name has a purpose: mixed case for the order, another type, an extension in
        // capitals, and a hidden file and folder. Sub and .git come into being as parents of the
        // files in them.
        for (const char* f : {"b.opf2", "A.opf2", "c.txt", ".hidden.opf2", "z.OPF2", "Sub/inner.opf2", ".git/x"}) {
            fs::create_directories((temp.path() / f).parent_path());
            std::ofstream(temp.path() / f) << "x";
        }
        fs::create_directories(temp.path() / "sub2");
    }
    // Folders get a trailing slash, so one comparison covers order and kind together.
    static Names names(const FileSelectorModel& m) {
        Names out;
        for (const auto& e : m.entries())
            out.push_back(e.name + (e.isFolder ? "/" : ""));
        return out;
    }
    FileSelectorModel make(Mode mode, bool multiple = false,
                           std::vector<CFileExtension> types = {{"Orvik Preset", "opf2"}, {"All files", "*"}}) {
        FileSelectorModel m(mode, multiple);
        m.setTypes(std::move(types), 0);
        // A fatal ASSERT returns without a value and would not compile in a function that returns
        // a model.
        EXPECT_TRUE(m.setFolder(dir));
        return m;
    }
};

TEST_F(SelectorModel, ListsFoldersFirstThenFilesOfTheTypeWithoutHiddenOnes) {
    auto m = make(Mode::kOpen);
    // Case counts neither for the order nor for the type: A comes before b, and z.OPF2 passes as
    // opf2. The rows are therefore 0 Sub, 1 sub2, 2 A, 3 b and 4 z.
    EXPECT_EQ(names(m), (Names{"Sub/", "sub2/", "A.opf2", "b.opf2", "z.OPF2"}));
    m.selectType(1);
    EXPECT_EQ(names(m), (Names{"Sub/", "sub2/", "A.opf2", "b.opf2", "c.txt", "z.OPF2"}));
    EXPECT_EQ(names(make(Mode::kFolder)), (Names{"Sub/", "sub2/"}));
    EXPECT_EQ(names(make(Mode::kOpen, false, {})).size(), 6u); // no types: every file
    // A type whose extension would lead out of the folder is not offered.
    auto odd = make(Mode::kSave, false, {{"Odd", "x/../../y"}, {"Orvik Preset", "opf2"}});
    ASSERT_EQ(odd.types().size(), 1u);
    // The dropped type stood at index 0, the one selected, so the type that is left has to supply
    // the extension.
    EXPECT_EQ(odd.withTypeExtension("n"), "n.opf2");

    // A failed change must leave the model in the folder it showed before.
    EXPECT_FALSE(m.setFolder(dir + "/missing"));
    EXPECT_EQ(m.folder(), dir);
    // The path is stored in normal form, with the ".." folded away and the last slash gone, so it
    // compares equal to a plain one.
    ASSERT_TRUE(m.setFolder(dir + "/Sub/../Sub/"));
    EXPECT_EQ(m.folder(), dir + "/Sub");
    EXPECT_TRUE(m.goUp());
    EXPECT_EQ(m.folder(), dir);
    ASSERT_TRUE(m.setFolder("/"));
    EXPECT_FALSE(m.goUp());
}

TEST(SelectorModelOrder, NumbersSortByValue) {
    orvik::test::TempFolder temp;
    for (const char* f : {"Preset 10.opf2", "preset 2.opf2", "Preset 1.opf2", "Preset 02b.opf2", "Pad.opf2"})
        std::ofstream(temp.path() / f) << "x";
    FileSelectorModel m(Mode::kOpen, false);
    ASSERT_TRUE(m.setFolder(temp.path().string()));
    Names listed;
    for (const auto& e : m.entries())
        listed.push_back(e.name);
    // Digits compare as numbers, so 2 comes before 10. "2.opf2" and "02b.opf2" tie on the value 2,
    // and the next character decides: a dot sorts before b.
    EXPECT_EQ(listed, (Names{"Pad.opf2", "Preset 1.opf2", "preset 2.opf2", "Preset 02b.opf2", "Preset 10.opf2"}));
}

TEST_F(SelectorModel, AcceptDecidesBetweenEnteringChoosingAndNothing) {
    const struct {
        const char* name;
        Mode mode;
        bool multiple;
        // Rows index the listing under the first type, or just the two folders in folder mode.
        // With rows 2, 0 and 4 and multiple selection, the folder at row 0 is left out and the two
        // files are chosen.
        std::vector<int32_t> rows;
        std::string typed;
        Outcome::Kind kind;
        Names paths; // relative to the folder; for kEnterFolder the folder
        // Set just for saving as "b", which becomes the existing b.opf2. "Z.opf2" is not flagged
        // although z.OPF2 is there, because the file system tells the two apart by case.
        bool replaces = false;
    } cases[] = {
        {"open: a selected file", Mode::kOpen, false, {3}, "b.opf2", Outcome::kChoose, {"b.opf2"}},
        {"open: several files, single selection keeps the first", Mode::kOpen, false, {2, 4}, "", Outcome::kChoose,
         {"A.opf2"}},
        {"open: several files, multiple selection", Mode::kOpen, true, {2, 0, 4}, "", Outcome::kChoose,
         {"A.opf2", "z.OPF2"}},
        {"open: a selected folder opens", Mode::kOpen, false, {0}, "Sub", Outcome::kEnterFolder, {"Sub"}},
        {"open: a typed name wins over the selection", Mode::kOpen, false, {3}, "z.OPF2", Outcome::kChoose,
         {"z.OPF2"}},
        {"open: a typed path into a folder", Mode::kOpen, false, {}, "Sub/inner.opf2", Outcome::kChoose,
         {"Sub/inner.opf2"}},
        {"open: a typed folder opens", Mode::kOpen, false, {}, "sub2", Outcome::kEnterFolder, {"sub2"}},
        {"open: a missing file is nothing", Mode::kOpen, false, {}, "nope.opf2", Outcome::kNothing, {}},
        {"open: nothing selected or typed", Mode::kOpen, false, {}, "", Outcome::kNothing, {}},
        {"save: the type's extension is added", Mode::kSave, false, {}, "new", Outcome::kChoose, {"new.opf2"}},
        {"save: an existing file is flagged", Mode::kSave, false, {}, "b", Outcome::kChoose, {"b.opf2"}, true},
        {"save: the extension in any case is kept", Mode::kSave, false, {}, "Z.opf2", Outcome::kChoose,
         {"Z.opf2"}},
        {"save: a typed folder opens", Mode::kSave, false, {}, "Sub", Outcome::kEnterFolder, {"Sub"}},
        {"save: into a missing folder is nothing", Mode::kSave, false, {}, "none/x", Outcome::kNothing, {}},
        {"save: an empty name with a folder selected opens it", Mode::kSave, false, {1}, "", Outcome::kEnterFolder,
         {"sub2"}},
        {"folder: the selected folder", Mode::kFolder, false, {1}, "sub2", Outcome::kChoose, {"sub2"}},
        {"folder: nothing selected chooses the folder shown", Mode::kFolder, false, {}, "", Outcome::kChoose, {""}},
        {"folder: a typed folder", Mode::kFolder, false, {}, "Sub", Outcome::kChoose, {"Sub"}},
        {"folder: a typed file is nothing", Mode::kFolder, false, {}, "c.txt", Outcome::kNothing, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = make(c.mode, c.multiple);
        const Outcome o = m.accept(c.rows, c.typed);
        EXPECT_EQ(o.kind, c.kind);
        Names expected;
        // An empty entry stands for the folder shown, without a slash after it.
        for (const auto& p : c.paths)
            expected.push_back(p.empty() ? dir : dir + "/" + p);
        // The target of kEnterFolder comes in folder, while the other kinds are compared through
        // paths, which must be empty for kNothing.
        EXPECT_EQ(o.kind == Outcome::kEnterFolder ? Names{o.folder} : o.paths, expected);
        EXPECT_EQ(o.replacesExisting, c.replaces);
        // A problem text is due only when something was typed and led nowhere: "nope.opf2" gets
        // one, an empty field does not.
        EXPECT_EQ(o.problem.empty(), c.kind != Outcome::kNothing || c.typed.empty());
    }
}

TEST_F(SelectorModel, DoubleClicksOpenFoldersAndChooseFiles) {
    const auto open = make(Mode::kOpen);
    EXPECT_EQ(open.activate(0).folder, dir + "/Sub");
    EXPECT_EQ(open.activate(3).paths, Names{dir + "/b.opf2"});
    // Row 9 lies past the five entries and must be harmless.
    EXPECT_EQ(open.activate(9).kind, Outcome::kNothing);
    // Row 2 is A.opf2, which exists, so a double click while saving also has to raise the replace
    // flag.
    EXPECT_TRUE(make(Mode::kSave).activate(2).replacesExisting);
}

TEST_F(SelectorModel, TypedNamesResolveAgainstTheFolderOrHome) {
    // The names need not exist: "Sub/../y" becomes y in the folder, though there is no such file.
    const auto m = make(Mode::kOpen);
    const char* home = std::getenv("HOME");
    const struct {
        std::string typed;
        std::string expected;
    } cases[] = {
        {"x.opf2", dir + "/x.opf2"},
        {"Sub/../y", dir + "/y"},
        {"/etc/hosts", "/etc/hosts"},
        {"~/a", std::string(home ? home : "") + "/a"},
    };
    for (const auto& c : cases) {
        // Without HOME there is nothing to compare "~" with; the table uses an empty string then,
        // as a std::string cannot be built from null.
        if (c.typed[0] == '~' && !home)
            continue;
        EXPECT_EQ(m.resolve(c.typed), c.expected) << c.typed;
    }
}

} // namespace
