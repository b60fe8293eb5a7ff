/*
 * Plays whole file selector sessions on an offscreen frame, from clicks and keys to the paths
 * handed back. The small helpers build steps, closures that look up the dialog's views only when
 * they run, and a ModalScript feeds them to the modal wait one per round. The fixture's run()
 * joins a selector to such a script and shortens the resulting paths for comparison. The folder
 * last chosen in is shared by the selectors and outlives them, so the fixture clears it after each
 * test.
 */
#include "DialogTestSupport.h"

#include "platform/gui/dialogs/CMessageBox.h"
#include "platform/gui/dialogs/CNewFileSelector.h"
#include "platform/gui/dialogs/FileSelectorDialog.h"
#include "platform/gui/dialogs/ToolkitFileOpsUi.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/text/CTextEdit.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vstgui;
using namespace guitest;
namespace fs = std::filesystem;

namespace {

using Step = ModalScript::Step;
using Names = std::vector<std::string>;

// Null when no view is modal, and also when the modal view is something other than a file
// selector.
FileSelectorDialog* dialogOf(CFrame* f) { return dynamic_cast<FileSelectorDialog*>(f->getModalView()); }

// The list of the folder shown (two columns: name and size).
CDataBrowser* fileList(CFrame* f) {
    return findView<CDataBrowser>(f, [](CDataBrowser* b) { return b->getNumColumns() == 2; });
}

// Takes an entry's index in the model as its row in the list, so both must keep the same order.
// The selector has to be the modal view, as the result of dialogOf is used unchecked. A name that
// is not listed fails the test but still yields row 0, so the steps after it run on.
int32_t rowOf(CFrame* f, const std::string& name) {
    const auto& entries = dialogOf(f)->getModel().entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return int32_t(i);
    ADD_FAILURE() << name << " is not listed";
    return 0;
}

CPoint rowPoint(CDataBrowser* b, int32_t row) {
    CPoint p = b->contentToParent(b->getCellBounds({row, 0}).getCenter());
    // The point is already in the parent's coordinates, so the parent, not the list, converts it
    // to the frame's.
    b->getParentView()->localToFrame(p);
    return p;
}

// Captures by value, because the step runs long after the arguments are gone. The list and the row
// are looked up at that time: after a double click on "Sub", the next step finds "inner.opf2" in
// the new listing.
Step clickRow(const std::string& name, int32_t buttons = kLButton) {
    return [=](CFrame* f) { clickAt(f, rowPoint(fileList(f), rowOf(f, name)), buttons); };
}
// A single press that carries the double-click flag, not two clicks; clickAt takes the flag off
// again for the release.
Step doubleClickRow(const std::string& name) { return clickRow(name, kLButton | kDoubleClick); }
Step key(unsigned char virt) {
    return [=](CFrame* f) { press(f, virt); };
}
// Searches the whole frame by title, so the same helper reaches "Open" in the selector and "Yes"
// in the question shown over it.
Step clickButton(const std::string& title) {
    return [=](CFrame* f) { clickView(f, findButton(f, title)); };
}
Step typeName(const std::string& text) {
    return [=](CFrame* f) {
        CTextEdit* name = findView<CTextEdit>(f);
        f->setFocusView(name);
        // Selecting everything makes the typed text replace a default name; otherwise "Bass" would
        // be added to "My Preset".
        name->selectAll();
        type(f, text);
    };
}

// Gives each test a fresh folder, an offscreen frame and the two functions that most cases need:
// make() for a configured selector and run() for a scripted session.
class FileSelector : public ::testing::Test {
protected:
    orvik::test::TempFolder temp;
    std::string dir = temp.path().string();
    OffscreenFrame f{900, 600};

    void SetUp() override {
        for (const char* name : {"A.opf2", "b.opf2", "c.txt", "z.OPF2", "Sub/inner.opf2"}) {
            fs::create_directories((temp.path() / name).parent_path());
            std::ofstream(temp.path() / name) << "x";
        }
        fs::create_directories(temp.path() / "sub2");
    }
    // lastFolder() hands out a reference to shared state. Left as it is, it would let the next
    // test's selectors start in this test's temporary folder.
    void TearDown() override { FileSelectorDialog::lastFolder().clear(); }

    SharedPointer<CNewFileSelector> make(CNewFileSelector::Style style, bool multiple = false,
                                         const std::string& defaultName = {}) {
        // owned() takes over the reference that create() returns, so the selector is released with
        // the pointer.
        auto s = owned(CNewFileSelector::create(f.frame, style));
        s->setInitialDirectory(dir);
        s->setTitle("Choose");
        s->setAllowMultiFileSelection(multiple);
        s->setDefaultSaveName(defaultName);
        s->addFileExtension(CFileExtension("Orvik Preset", "opf2"));
        s->addFileExtension(CFileExtension("All files", "*"));
        return s;
    }
    // Runs the selector to its end and returns the chosen paths relative to the test folder, or an
    // empty list after a cancel. The script has to exist before the modal wait begins, and its
    // last step must close the dialog: once the steps are used up it does nothing more.
    Names run(CNewFileSelector* s, std::vector<Step> steps) {
        ModalScript script(std::move(steps));
        const bool chosen = s->runModal();
        // The return value and the list of files have to tell the same story, for a choice as for
        // a cancel.
        EXPECT_EQ(chosen, !s->getSelectedFiles().empty());
        EXPECT_EQ(f.frame->getModalView(), nullptr);
        Names out;
        for (const auto& p : s->getSelectedFiles())
            out.push_back(p.rfind(dir, 0) == 0 ? p.substr(dir.size()) : p);
        return out;
    }
};

TEST_F(FileSelector, ChoosesByMouseKeysAndTypedNames) {
    using S = CNewFileSelector;
    // Every case gets its own selector and starts in the test folder with the "opf2" type. An
    // empty expected list means that the dialog was cancelled.
    const struct {
        const char* name;
        S::Style style;
        bool multiple;
        std::string defaultName;
        std::vector<Step> steps;
        Names expected;
    } cases[] = {
        {"open: double click a file", S::kSelectFile, false, "", {doubleClickRow("b.opf2")}, {"/b.opf2"}},
        {"open: click then Return", S::kSelectFile, false, "", {clickRow("A.opf2"), key(VKEY_RETURN)}, {"/A.opf2"}},
        {"open: click then the Open button", S::kSelectFile, false, "", {clickRow("z.OPF2"), clickButton("Open")},
         {"/z.OPF2"}},
        {"open: a typed path", S::kSelectFile, false, "", {typeName("Sub/inner.opf2"), key(VKEY_RETURN)},
         {"/Sub/inner.opf2"}},
        {"open: into a folder and choose there", S::kSelectFile, false, "",
         {doubleClickRow("Sub"), doubleClickRow("inner.opf2")}, {"/Sub/inner.opf2"}},
        {"open: Backspace in the list goes up", S::kSelectFile, false, "",
         {doubleClickRow("Sub"), key(VKEY_BACK), doubleClickRow("b.opf2")}, {"/b.opf2"}},
        {"open: the up button", S::kSelectFile, false, "",
         {doubleClickRow("sub2"), [](CFrame* fr) { clickView(fr, findButton(fr, FileSelectorDialog::kTagUp)); },
          doubleClickRow("A.opf2")},
         {"/A.opf2"}},
        {"open: a letter jumps to a row", S::kSelectFile, false, "",
         {clickRow("A.opf2"), [](CFrame* fr) { press(fr, 0, 'z'); }, key(VKEY_RETURN)}, {"/z.OPF2"}},
        {"open: several rows with Ctrl", S::kSelectFile, true, "",
         {clickRow("A.opf2"), clickRow("z.OPF2", kLButton | kControl), key(VKEY_RETURN)}, {"/A.opf2", "/z.OPF2"}},
        {"open: a range with Shift", S::kSelectFile, true, "",
         {clickRow("A.opf2"), clickRow("z.OPF2", kLButton | kShift), key(VKEY_RETURN)},
         {"/A.opf2", "/b.opf2", "/z.OPF2"}},
        {"open: single selection keeps one row", S::kSelectFile, false, "",
         {clickRow("A.opf2"), clickRow("z.OPF2", kLButton | kControl), key(VKEY_RETURN)}, {"/z.OPF2"}},
        {"open: other files after choosing the type", S::kSelectFile, false, "",
         {[](CFrame* fr) { clickView(fr, findButton(fr, FileSelectorDialog::kTagType)); },
          [](CFrame* fr) { dialogOf(fr)->chooseType(1); }, doubleClickRow("c.txt")},
         {"/c.txt"}},
        {"open: Cancel", S::kSelectFile, false, "", {clickRow("A.opf2"), clickButton("Cancel")}, {}},
        {"open: Escape", S::kSelectFile, false, "", {key(VKEY_ESCAPE)}, {}},
        {"open: a missing name keeps the dialog", S::kSelectFile, false, "",
         {typeName("nope.opf2"), key(VKEY_RETURN),
          [](CFrame* fr) {
              // Inside a step this ends only the step, so the Escape that follows still closes the
              // dialog.
              ASSERT_NE(dialogOf(fr), nullptr);
              EXPECT_NE(dialogOf(fr)->getStatusText().find("nope.opf2"), std::string::npos);
          },
          key(VKEY_ESCAPE)},
         {}},
        {"save: the default name gets the type's extension", S::kSelectSaveFile, false, "My Preset",
         {key(VKEY_RETURN)}, {"/My Preset.opf2"}},
        {"save: a typed name over the default", S::kSelectSaveFile, false, "My Preset",
         {typeName("Bass"), clickButton("Save")}, {"/Bass.opf2"}},
        {"save: a hostile default name stays a name in the folder", S::kSelectSaveFile, false, "../../etc/evil",
         {key(VKEY_RETURN)}, {"/_.._etc_evil.opf2"}},
        {"save: replacing is asked, Yes replaces", S::kSelectSaveFile, false, "b",
         {key(VKEY_RETURN), clickButton("Yes")}, {"/b.opf2"}},
        {"save: No keeps the dialog open", S::kSelectSaveFile, false, "b",
         {key(VKEY_RETURN), clickButton("No"),
          [](CFrame* fr) { EXPECT_NE(dialogOf(fr), nullptr); }, typeName("c"), key(VKEY_RETURN)},
         {"/c.opf2"}},
        {"folder: into one and Choose", S::kSelectDirectory, false, "",
         {doubleClickRow("Sub"), clickButton("Choose")}, {"/Sub"}},
        {"folder: a selected folder", S::kSelectDirectory, false, "", {clickRow("sub2"), key(VKEY_RETURN)},
         {"/sub2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = make(c.style, c.multiple, c.defaultName);
        EXPECT_EQ(run(s.get(), c.steps), c.expected);
    }
}

TEST_F(FileSelector, ListsTheFolderWithTitleTypesAndPlaces) {
    auto s = make(CNewFileSelector::kSelectFile);
    s->setTitle("Select files to import");
    // "scl" is not among the two types added by make(), so it goes in front, making three types
    // with index 0 selected.
    s->setDefaultExtension(CFileExtension("Scale", "scl"));
    int32_t selected = -1;
    const auto types = s->getOfferedTypes(&selected);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].getExtension(), "scl"); // a default not among the types comes first
    EXPECT_EQ(selected, 0);
    // This one is already offered, so nothing is added and its own index, 1, is selected. It also
    // decides what the dialog below lists: c.txt appears because "All files" is in force.
    s->setDefaultExtension(CFileExtension("All files", "*"));
    s->getOfferedTypes(&selected);
    EXPECT_EQ(selected, 1);

    run(s.get(), {[&](CFrame* fr) {
        FileSelectorDialog* d = dialogOf(fr);
        ASSERT_NE(d, nullptr);
        EXPECT_NE(findView<CTextLabel>(fr, [](CTextLabel* l) { return l->getText() == "Select files to import"; }),
                  nullptr);
        Names listed;
        for (const auto& e : d->getModel().entries())
            listed.push_back(e.name);
        // Every file under "All files", folders first.
        EXPECT_EQ(listed, (Names{"Sub", "sub2", "A.opf2", "b.opf2", "c.txt", "z.OPF2"}));
        EXPECT_EQ(d->getModel().folder(), dir);
        // A folder that cannot be opened leaves the dialog where it was.
        EXPECT_FALSE(d->openFolder(dir + "/missing"));
        EXPECT_EQ(d->getModel().folder(), dir);
        // Draws the open dialog once; the picture itself is not compared.
        f.render();
        press(fr, VKEY_ESCAPE);
    }});
    // The next selector without a start folder opens where the last one chose.
    auto next = owned(CNewFileSelector::create(f.frame, CNewFileSelector::kSelectFile));
    // The second selector was created before this choice is made, so it can open in Sub only if
    // the start folder is read when it runs, not when it is created.
    run(s.get(), {doubleClickRow("Sub"), doubleClickRow("inner.opf2")});
    run(next.get(), {[&](CFrame* fr) {
        EXPECT_EQ(dialogOf(fr)->getModel().folder(), dir + "/Sub");
        press(fr, VKEY_ESCAPE);
    }});
}

TEST_F(FileSelector, RunWithoutWaitingCallsBack) {
    auto s = make(CNewFileSelector::kSelectFile);
    Names got;
    int calls = 0;
    // Here run() returns with the dialog still up, and the result arrives through the callback.
    ASSERT_TRUE(s->run([&](CNewFileSelector* sel) {
        ++calls;
        got = sel->getSelectedFiles();
    }));
    EXPECT_FALSE(s->run([](CNewFileSelector*) {})); // one at a time
    // With no modal wait there is no script either, so the step is called directly. The callback
    // has to come from within the click, as the count is checked right after it.
    doubleClickRow("b.opf2")(f.frame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, Names{dir + "/b.opf2"});

    // The same selector can run again once its first dialog has ended.
    ASSERT_TRUE(s->run([&](CNewFileSelector*) { ++calls; }));
    // Cancelling reports back too, which makes the second call, and it also drops the file kept
    // from the first run.
    s->cancel();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s->getNumSelectedFiles(), 0u);
    // An index past the end gives null, here because the list is empty.
    EXPECT_EQ(s->getSelectedFile(0), nullptr);
    EXPECT_EQ(CNewFileSelector::create(nullptr), nullptr);
}

// Goes through the interface that file operations use to ask the user. Its selector has three
// outcomes to tell apart: paths for a choice, an empty list for a cancel, and no value when nobody
// could be asked.
TEST_F(FileSelector, FileOpsDialogsRunInTheFrame) {
    ToolkitFileOpsUi ui(f.frame);
    orvik::FileOpsUi::SelectorRequest request;
    request.style = orvik::FileOpsUi::SelectorStyle::Save;
    request.title = "Select output file name";
    request.types = {{"Orvik Preset", "opf2", "", ""}};
    request.defaultType = 0;
    request.defaultName = "Lead";
    {
        // The save selector starts where the last one ended; here, in the folder.
        FileSelectorDialog::lastFolder() = dir;
        // Return alone accepts the proposed name "Lead", and the type adds its extension.
        ModalScript script({key(VKEY_RETURN)});
        EXPECT_EQ(ui.chooseFiles(request), std::optional<Names>(Names{dir + "/Lead.opf2"}));
    }
    {
        ModalScript script({key(VKEY_ESCAPE)});
        EXPECT_EQ(ui.chooseFiles(request), std::optional<Names>(Names{}));
    }
    {
        ModalScript script({clickButton("Yes")});
        EXPECT_TRUE(ui.askYesNo("Do you really want to delete bank: x ? ", "Warning!"));
    }
    {
        ModalScript script({clickButton("OK")});
        ui.showWarning("Failed to copy file.", "Warning!");
        // The warning returns nothing, so the count of steps is the proof that it was shown and
        // waited for OK.
        EXPECT_EQ(script.stepsRun(), 1u);
    }
    // Nobody to ask: no selector at all, and questions get their default, No.
    EXPECT_EQ(ui.chooseFiles(request), std::nullopt);
    EXPECT_FALSE(ui.askYesNo("Really?", "Warning!"));
    // Without a frame the answers are the same as with a frame and no script.
    ToolkitFileOpsUi closed(nullptr);
    EXPECT_EQ(closed.chooseFiles(request), std::nullopt);
    EXPECT_FALSE(closed.askYesNo("Really?", "Warning!"));
}

TEST(FileSelectorNames, ProposedNamesStayPlainNames) {
    // Separators and control characters become underscores first, then dots and blanks are trimmed
    // from the front. So "../../etc/passwd" turns into ".._.._etc_passwd" and then
    // "_.._etc_passwd". In " x \n" the newline is already an underscore when blanks are trimmed,
    // which keeps the space before it. Nothing is left of "..", so callers can get an empty name.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Lead", "Lead"},       {"../../etc/passwd", "_.._etc_passwd"}, {"a\\b", "a_b"},
        {".hidden", "hidden"},  {"..", ""},                             {" x \n", "x _"},
        {"/abs/name", "_abs_name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSelectorDialog::safeFileName(c.in), c.out) << c.in;
}

} // namespace
