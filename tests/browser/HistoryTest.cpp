/*
 * Exercises the preset history pane through a real browser fixture: presets are written to disk,
 * scanned, played into the metadata storage and then shown as history rows. Tests drive the rows
 * by mouse clicks, direct steps or host switch events, then read the result from the model and the
 * engine. Plays are recorded before the pane is shown, and row numbers count the date line as row
 * 0.
 */
#include "BrowserTestSupport.h"

#include "browser/CHistoryBrowserDelegate.h"

namespace orvik::test {
namespace {

// Three user presets played in the order A, B, C: the history lists C, B, A under
// today's date line.
class HistoryTest : public BrowserFixture {
protected:
    void SetUp() override {
        // Each preset carries its own value, so engineMark() can tell which one reached the
        // engine: 0.2 means A, 0.4 means B.
        writeUserPreset("Hist", "A", 0.2f);
        writeUserPreset("Hist", "B", 0.4f);
        writeUserPreset("Hist", "C", 0.6f);
        rescan();
        openBrowser();
        tree()->addExpandedKey(":w:");
        tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
        selectFolder(":w:Hist");
        // play() indexes these rows without a bounds check, so a wrong count must end the test
        // here.
        ASSERT_EQ(browser()->presetRows.size(), 3u);
    }
    // Positions index the browser's preset rows, not the history: 0 is A and 2 is C. The last one
    // played becomes the newest entry.
    void play(const std::vector<int32_t>& positions) {
        for (int32_t p : positions)
            ASSERT_TRUE(core->getMetadataStorage()->addHistory(browser()->presetRows[static_cast<std::size_t>(p)].id).isOk());
    }
    CHistoryBrowserDelegate* history() { return browser()->getHistoryDelegate(); }
    void hostSwitch(int32_t mode) {
        // The event lives on the stack and callers check the model right after, so the tests rely
        // on post() handling it before it returns.
        SwitchPresetEvent sw(mode, -1, false, false, true);
        bus()->post(&sw);
    }
    std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        // Date lines become a fixed word, which keeps the expected lists independent of the day
        // the test runs.
        for (const HistoryItem& r : history()->getRows())
            names.push_back(CHistoryBrowserDelegate::isDateLine(r) ? "date" : r.name);
        return names;
    }
};

TEST_F(HistoryTest, DateLinesNameTheMonthAndDay) {
    EXPECT_EQ(CHistoryBrowserDelegate::dateText(5, 1, 2024), "Jan 5, 2024");
    EXPECT_EQ(CHistoryBrowserDelegate::dateText(31, 12, 2025), "Dec 31, 2025");
}

TEST_F(HistoryTest, AnEmptyHistoryIgnoresStepsAndClicks) {
    browser()->showHistoryPane(true, true);
    EXPECT_TRUE(history()->getRows().empty());
    // The recorder must exist before the steps, or it would miss the events they post.
    EventRecorder checks(bus(), {CheckSaveModifiedPresetEvent::kId});
    history()->step(CHistoryBrowserDelegate::kNext);
    history()->step(CHistoryBrowserDelegate::kPrevious);
    EXPECT_TRUE(checks.types.empty());
}

TEST_F(HistoryTest, EntriesComeNewestFirstAndStepsWrapPastTheDateLine) {
    play({0, 1, 2});
    browser()->showHistoryPane(true, true);
    ASSERT_EQ(rowNames(), (std::vector<std::string>{"date", "C", "B", "A"}));
    EXPECT_EQ(history()->getRows()[1].clock.size(), 5u);

    // A click on the date line does nothing; a click on an entry loads it.
    vstgui::CDataBrowser* list = browser()->getHistoryList();
    history()->dbOnMouseDown({}, vstgui::CButtonState(vstgui::kLButton), 0, 0, list);
    EXPECT_FALSE(model()->fromHistory);
    EXPECT_TRUE(model()->browseList.empty()) << "the first click leaves the browsed list";
    // Row 3 is A, the oldest entry. The double-click leaves fromHistory false, so the load checked
    // below comes from the plain click.
    history()->dbOnMouseDown({}, vstgui::CButtonState(vstgui::kLButton | vstgui::kDoubleClick), 3, 0, list);
    EXPECT_FALSE(model()->fromHistory);
    history()->dbOnMouseDown({}, vstgui::CButtonState(vstgui::kLButton), 3, 0, list);
    EXPECT_TRUE(model()->fromHistory);
    EXPECT_EQ(model()->loadedPreset.name, "A");
    EXPECT_FALSE(model()->loadedPreset.factory);
    EXPECT_NEAR(engineMark(), 0.2f, 1e-6f);

    // The host's next wraps from the last entry to the first, skipping the date line;
    // previous goes back.
    hostSwitch(SwitchPresetEvent::Next);
    EXPECT_EQ(model()->loadedPreset.name, "C");
    EXPECT_EQ(history()->getHighlightedRow(), 1);
    hostSwitch(SwitchPresetEvent::Previous);
    EXPECT_EQ(model()->loadedPreset.name, "A");
    // From A on row 3, going back lands on row 2, which is B.
    hostSwitch(SwitchPresetEvent::Previous);
    EXPECT_EQ(model()->loadedPreset.name, "B");
    EXPECT_NEAR(engineMark(), 0.4f, 1e-6f);
}

TEST_F(HistoryTest, ARightClickSetsTheFolderTheMenuOpens) {
    play({2});
    browser()->showHistoryPane(true, true);
    // Row 1 is C, the sole entry, since row 0 holds the date line.
    history()->dbOnMouseDown({}, vstgui::CButtonState(vstgui::kRButton), 1, 0, browser()->getHistoryList());
    EXPECT_EQ(std::filesystem::path(model()->contextFolderPath), userLibrary() / "Hist");
    EXPECT_FALSE(model()->fromHistory) << "nothing is loaded";
}

TEST_F(HistoryTest, OneEntryStepsToItself) {
    play({1});
    browser()->showHistoryPane(true, true);
    ASSERT_EQ(rowNames(), (std::vector<std::string>{"date", "B"}));
    history()->dbOnMouseDown({}, vstgui::CButtonState(vstgui::kLButton), 1, 0, browser()->getHistoryList());
    // With row 1 as both first and last entry, the wrap returns to it instead of stopping on the
    // date line.
    hostSwitch(SwitchPresetEvent::Next);
    EXPECT_EQ(model()->loadedPreset.name, "B");
    EXPECT_EQ(history()->getHighlightedRow(), 1);
}

} // namespace
} // namespace orvik::test
