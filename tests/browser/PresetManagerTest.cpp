/*
 * Checks the preset browser as a whole: opening and closing it from the common bar, its layout at
 * three scales, which commands are enabled or shown, and what becomes of queued idle workers when
 * the editor goes away. Tests that need their own presets write the files and rescan before the
 * browser opens, so that the index already holds them. A user folder is looked up or selected
 * after its library key has been expanded and the tree rebuilt. The layout test repeats the same
 * steps per scale and derives the expected rectangles from the zoom.
 */
#include "BrowserTestSupport.h"

#include "browser/IdleWorkerBase.h"
#include "editor/CKickButtonExt.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/text/CTextLabel.h"

#include <cmath>
#include <regex>

namespace orvik::test {
namespace {

class PresetManagerTest : public BrowserFixture {};

TEST_F(PresetManagerTest, TheCommonBarOpensAndClosesTheBrowser) {
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        writeUserPreset("Leads", name, 0.3f);
    rescan();
    openBrowser();
    EXPECT_EQ(frame->getFocusView(), browser()->getPresetList()) << "the arrow keys step through the list";
    EXPECT_TRUE(bar()->isBrowserShown());

    // Both libraries with their counts; a folder row with its own.
    const auto& rows = tree()->getRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(std::regex_match(rows.front().label, std::regex(R"(Factory Sounds \(\d+\))"))) << rows.front().label;
    const int32_t user = treeRow(":w:");
    ASSERT_GE(user, 0);
    // All three files went into Leads, so the library and the folder both count 3.
    EXPECT_EQ(rows[static_cast<std::size_t>(user)].label, "User Library (3)");
    tree()->addExpandedKey(":w:");
    tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
    // Looked up after the rebuild, because treeRow gives an index into the rows as they are at
    // that moment; a negative index means the key has no row.
    const int32_t leads = treeRow(":w:Leads");
    ASSERT_GE(leads, 0);
    EXPECT_EQ(tree()->getRows()[static_cast<std::size_t>(leads)].label, "Leads (3)");

    // The click hides the browser and must also clear the focus, or the arrow keys would go on to
    // a hidden list.
    clickView(bar()->getOnOffButton(CmnGUI::kBrowserButton));
    EXPECT_FALSE(browser()->isVisible());
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

// Where every view lies and how the list is laid out, at each scale.
TEST_F(PresetManagerTest, LayoutFollowsTheZoom) {
    // Counting from 100 keeps the short names equally long and in number order. With the long
    // name, which sorts before them, the folder holds 41 presets.
    for (int i = 0; i < 40; ++i)
        writeUserPreset("Many", "P" + std::to_string(100 + i), 0.5f);
    writeUserPreset("Many", "A rather long preset name", 0.5f);
    rescan();
    struct Case {
        int32_t scale;
        double zoom;
        double fontSize;
        double rowHeight;
        int32_t rowsPerColumn;
        double narrowColumn; // a column of short names: the least width, plus the margin
    };
    // The narrow width comes to 96 times the zoom plus 10, so 144 + 10 = 154 at 150 %. Row heights
    // are given outright because they do not follow the zoom exactly: 18 * 1.5 would be 27, not
    // 25.
    for (const Case& c : {Case{1, 1.0, 12, 18, 17, 106}, Case{2, 1.5, 18, 25, 19, 154}, Case{3, 2.0, 24, 32, 20, 202}}) {
        SCOPED_TRACE(c.scale);
        openBrowser(0, c.scale);
        // The window places its sections on whole pixels.
        const double left = std::trunc(6 * c.zoom), top = std::trunc(45 * c.zoom);
        // Position and size are cut separately: at 150 % the top is 67.5 cut to 67, and the bottom
        // is 67 + 726 = 793.
        EXPECT_EQ(browser()->getViewSize(),
                  vstgui::CRect(left, top, left + std::trunc(900 * c.zoom), top + std::trunc(484 * c.zoom)));
        // Views inside the browser keep their fractions, unlike its own frame: at 150 % this
        // bottom edge is 643.5.
        EXPECT_EQ(browser()->getLeftBrowser()->getViewSize(), vstgui::CRect(8 * c.zoom, 30 * c.zoom, 262 * c.zoom, 429 * c.zoom));
        EXPECT_EQ(browser()->getFont()->getSize(), c.fontSize);
        EXPECT_EQ(browser()->getFont()->getName(), "Arial");
        EXPECT_EQ(browser()->getNameButton()->getViewSize(),
                  vstgui::CRect(386 * c.zoom, 378 * c.zoom, 557 * c.zoom, 399 * c.zoom));

        tree()->addExpandedKey(":w:");
        tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
        selectFolder(":w:Many");
        vstgui::CDataBrowser* presets = browser()->getPresetList();
        EXPECT_EQ(presets->getRowHeight(), c.rowHeight);
        EXPECT_EQ(browser()->getLeftBrowser()->getRowHeight(), c.rowHeight);
        EXPECT_EQ(list()->rowsPerColumn(presets), c.rowsPerColumn);
        EXPECT_EQ(presets->getNumRows(), c.rowsPerColumn);
        // Rounds up: 41 presets at 17 rows give (41 + 16) / 17 = 3 columns, and 19 or 20 rows also
        // give 3.
        EXPECT_EQ(presets->getNumColumns(), (41 + c.rowsPerColumn - 1) / c.rowsPerColumn);
        // The first column holds the long name; the second only short ones.
        EXPECT_GT(list()->dbGetCurrentColumnWidth(0, presets), c.narrowColumn);
        EXPECT_EQ(list()->dbGetCurrentColumnWidth(1, presets), c.narrowColumn);
        // The rows fit above the sideways scroll bar.
        EXPECT_LE(c.rowsPerColumn * (c.rowHeight + 1) + 9 * c.zoom, presets->getViewSize().getHeight());
    }
}

TEST_F(PresetManagerTest, ConstructionLeavesTheCommandsAsTheyStart) {
    build();
    // Walks the tags as numbers, so the commands between these two must keep consecutive tags; a
    // tag without a button stops the test at the assertion.
    for (int32_t tag = PresetManager::kCreateFolderButton; tag <= PresetManager::kImportButton; ++tag) {
        SCOPED_TRACE(tag);
        auto* button = browser()->getKickButton(tag);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->getMouseEnabled());
        EXPECT_FLOAT_EQ(button->getAlphaValue(), 0.5f);
    }
    EXPECT_TRUE(browser()->getKickButton(PresetManager::kRescanButton)->getMouseEnabled());
    for (int32_t tag : {18, 19, 20, 21, 22, 23, 24})
        EXPECT_FALSE(browser()->getKickButton(tag)->getMouseEnabled()) << tag;
    for (int32_t tag : {PresetManager::kClearHistoryButton, PresetManager::kClearFilterButton})
        EXPECT_FALSE(browser()->getKickButton(tag)->isVisible()) << tag;
    EXPECT_FALSE(browser()->getOnOffButton(PresetManager::kIncludeFactoryButton)->isVisible());
    EXPECT_FALSE(browser()->isVisible());
}

// Selecting a factory preset leaves only copying; a user preset allows the edits.
TEST_F(PresetManagerTest, SelectionSetsTheCommandsAndTheInformation) {
    writeUserPreset("Mine", "Own Sound", 0.4f);
    rescan();
    openBrowser();
    selectFolder(":f:Bass");
    clickPreset(0);
    auto enabled = [&](int32_t tag) { return browser()->getKickButton(tag)->getMouseEnabled(); };
    EXPECT_TRUE(enabled(PresetManager::kCopyPresetsButton));
    for (int32_t tag : {18, 19, 20, 22, 23})
        EXPECT_FALSE(enabled(tag)) << tag;
    EXPECT_FALSE(browser()->getNameButton()->getTitle().empty());

    tree()->addExpandedKey(":w:");
    tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
    selectFolder(":w:Mine");
    clickPreset(0);
    // Tags 20 and 23 were off for the factory preset, so finding them on here shows that the
    // library of the selected preset matters, not just that something is selected.
    for (int32_t tag : {20, 21, 23})
        EXPECT_TRUE(enabled(tag)) << tag;
    EXPECT_EQ(browser()->getNameButton()->getTitle(), "Own Sound");
    // A search backwards from position 0 can match at the start alone, so this asks whether the
    // text begins with "Tester", whatever follows.
    EXPECT_EQ(browser()->getAuthorVendorLabel()->getText().rfind("Tester", 0), 0u);
}

// An idle worker that counts its runs and its release.
class CountingWorker : public IdleWorkerBase {
public:
    CountingWorker(PresetManager* owner, int* runs, int* released)
        : IdleWorkerBase(owner, nullptr, 0), runs(runs), released(released) {}
    void run() override { ++*runs; }

protected:
    // Not public, so a test can neither put a worker on the stack nor delete it; it has to be let
    // go by whoever holds it.
    ~CountingWorker() override { ++*released; }

private:
    // Both counters belong to the test and must outlive the worker, whose destructor still writes
    // through one of them.
    int* runs;
    int* released;
};

TEST_F(PresetManagerTest, ClosingTheEditorDropsQueuedWorkersUnrun) {
    build();
    int runs = 0;
    int released = 0;
    // The test keeps no pointer to either worker, so the queue has to release them. Two of them
    // show that it is emptied past its first entry.
    browser()->addIdleWorker(new CountingWorker(browser(), &runs, &released));
    browser()->addIdleWorker(new CountingWorker(browser(), &runs, &released));
    // Setting up the panels again on the same frame discards the old browser and its queue. No
    // idle tick comes before this, so a counted run could come only from the teardown.
    panels->init(frame);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(released, 2);
}

} // namespace
} // namespace orvik::test
