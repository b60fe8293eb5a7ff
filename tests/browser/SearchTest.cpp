/*
 * Tests the two searches of the preset browser, the filter of the shown folder and the global
 * search pane, on a small user library made anew for each test. Text goes into a field and is
 * reported to the browser, which applies it after a number of idle ticks, so the tests type, tick
 * and then read the list. Two tests open a second MetadataStorage on the same library, to check
 * that its changes are seen and that it leaves the first one's lock alone.
 */
#include "BrowserTestSupport.h"

#include "browser/CGlobalSearchBrowserDelegate.h"
#include "browser/IdleWorkers.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/gui/controls/COnOffButton.h"
#include "workspace/MetadataStorage.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvik::test {
namespace {

// A user folder whose names hold the characters a search pattern treats specially.
class SearchTest : public BrowserFixture {
protected:
    void SetUp() override {
        // The names come in pairs that a wildcard would confuse: "50%" as a pattern also fits
        // "Bass 500", and "Lead_1" also fits "Lead 1". The marker follows the position, so "Bass
        // 500" gets 0.1 + 0.1 * 1 = 0.2, which the result click test relies on.
        const std::vector<std::string> names{"Bass 50%", "Bass 500", "Lead_1", "Lead 1", "Pad"};
        for (std::size_t i = 0; i < names.size(); ++i)
            writeUserPreset("Mix", names[i], 0.1f + 0.1f * static_cast<float>(i));
        rescan();
        openBrowser();
        tree()->addExpandedKey(":w:");
        tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
        selectFolder(":w:Mix");
        ASSERT_EQ(browser()->presetRows.size(), names.size()) << ::testing::PrintToString(shownNames());
    }
    // Setting the text does not stand for a user's edit by itself; the browser is told through
    // valueChanged, as the field would tell it.
    void type(vstgui::CTextEdit* field, const std::string& text) {
        field->setText(text);
        browser()->valueChanged(field);
    }
    // Stands in for the idle timer, so the delays are counted in calls and do not depend on the
    // clock.
    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            browser()->onIdle();
    }
    CGlobalSearchBrowserDelegate* search() { return browser()->getGlobalSearchDelegate(); }
    std::vector<std::string> results() {
        // The row count is asked for first and its value dropped, as a list view asks before it
        // draws; shown() is read after that. The names are then sorted, so the tests do not depend
        // on the order of the results.
        search()->dbGetNumRows(browser()->getGlobalSearchList());
        std::vector<std::string> names;
        for (const PresetRow& row : search()->shown())
            names.push_back(row.name);
        std::sort(names.begin(), names.end());
        return names;
    }
    void toggleGlobalSearch(bool on) {
        auto* toggle = control<vstgui::COnOffButton>(PresetManager::kGlobalSearchButton);
        ASSERT_NE(toggle, nullptr);
        toggle->setValue(on ? 1.0f : 0.0f);
        browser()->valueChanged(toggle);
    }
};

TEST_F(SearchTest, TheFilterAppliesAfterFiveQuietTicksAndTakesTextLiterally) {
    struct Case {
        std::string text;
        std::vector<std::string> shown;
    };
    // Taken as wildcards, "%" and "_" would match all five names and "50%" both Bass presets. The
    // last case shows that letter case is ignored. Expected names are in byte order, where a blank
    // comes before an underscore.
    const std::vector<Case> cases{
        {"50%", {"Bass 50%"}},
        {"\\", {}},
        {"%", {"Bass 50%"}},
        {"_", {"Lead_1"}},
        {"lead", {"Lead 1", "Lead_1"}},
    };
    vstgui::CTextEdit* field = browser()->getSearchField();
    for (const Case& c : cases) {
        // What the previous case left in the list; it must stay until the delay is over.
        const std::vector<std::string> before = shownNames();
        type(field, c.text);
        ticks(SearchDelayWorker::kTicks);
        EXPECT_EQ(shownNames(), before) << "not yet applied: " << c.text;
        ticks(1);
        std::vector<std::string> shown = shownNames();
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.shown) << c.text;
    }
    // The clear button empties the field and shows every preset again.
    auto* clear = control<vstgui::CControl>(PresetManager::kClearFilterButton);
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());
    // Pressed by hand: the value is set and reported, like the typed text.
    clear->setValue(1.0f);
    browser()->valueChanged(clear);
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(field->getText(), "");
    ticks(7);
    EXPECT_EQ(shownNames().size(), 5u);
}

// Each keystroke lists what the index holds then, whoever changed it in between: here
// another instance on the same library adds one preset and removes another.
TEST_F(SearchTest, TheFilterShowsWhatAnotherInstanceChanged) {
    vstgui::CTextEdit* field = browser()->getSearchField();
    auto filtered = [&](const std::string& text) {
        type(field, text);
        ticks(SearchDelayWorker::kTicks + 1);
        std::vector<std::string> shown = shownNames();
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    ASSERT_EQ(filtered("bass"), (std::vector<std::string>{"Bass 50%", "Bass 500"}));
    // The id is taken from the first instance's rows and used by the second one below, which works
    // because both use the same index.
    int32_t removed = -1;
    for (const TableItem& row : browser()->presetRows)
        if (row.name == "Bass 500")
            removed = row.id;
    ASSERT_GE(removed, 0);

    writeUserPreset("Mix", "Bass 7", 0.7f);
    {
        // The block closes the second instance before the filter is used again. The browser is not
        // told of the change, so the new list has to come from a fresh read of the index.
        MetadataStorage other;
        other.setWorkspace(core->getBank(), storage()->getUserFolder(), storage()->getFactoryFolder());
        ASSERT_TRUE(other.reindex(true, true, "").isOk());
        ASSERT_TRUE(other.deletePreset({removed}).isOk());
    }
    EXPECT_EQ(filtered("bas"), (std::vector<std::string>{"Bass 50%", "Bass 7"}));
    EXPECT_EQ(filtered(""), (std::vector<std::string>{"Bass 50%", "Bass 7", "Lead 1", "Lead_1", "Pad"}));
}

// A second instance in the same host opening the library leaves the lock on the index
// that the first instance's reads hold: without it, another process could take the index
// for itself and drop the log those reads go on using.
TEST_F(SearchTest, ASecondInstanceLeavesTheFirstsReadLockInPlace) {
    type(browser()->getSearchField(), "bass");
    ticks(SearchDelayWorker::kTicks + 1);
    ASSERT_EQ(shownNames().size(), 2u);
    // Whether another process sees a read lock on the range readers share.
    const std::string database = storage()->getDatabasePath();
    auto readLocked = [&database] {
        // The question needs another process: F_GETLK does not report locks of the caller's own
        // process, and a forked child does not inherit its parent's record locks. Opening and
        // closing the file here in the parent would even drop the parent's locks on it.
        const pid_t child = fork();
        if (child == 0) {
            const int fd = ::open(database.c_str(), O_RDONLY);
            struct flock probe {};
            // A write lock conflicts with a read lock, so asking for one makes an existing read
            // lock show up as F_RDLCK. Asking for a read lock would find no conflict. F_GETLK only
            // asks and takes no lock.
            probe.l_type = F_WRLCK;
            probe.l_whence = SEEK_SET;
            probe.l_start = 0x40000002; // SQLite's shared range: 510 bytes from 1 GiB and two
            probe.l_len = 510;
            // Leaves at once, without running the test program's exit handlers in the child.
            // Status 0 means a read lock was seen; a failed open or query gives 1 and counts as
            // not locked.
            _exit(fd >= 0 && fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_RDLCK ? 0 : 1);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    // Without a lock to begin with, the check after the second instance opens would prove nothing.
    ASSERT_TRUE(readLocked());
    MetadataStorage other;
    // The second instance stays open during the last probe. The risk lies in how record locks
    // work: when a process closes any descriptor of a file, it loses all its locks on that file,
    // even those taken through another descriptor.
    ASSERT_TRUE(other.setWorkspace(core->getBank(), storage()->getUserFolder(), storage()->getFactoryFolder()));
    EXPECT_TRUE(readLocked());
}

TEST_F(SearchTest, TheGlobalSearchShowsItsMessagesAndResults) {
    toggleGlobalSearch(true);
    ASSERT_NE(browser()->getGlobalSearchPane()->getParentView(), nullptr);
    // Lets the work queued by showing the pane finish, so that the prompt is what an empty field
    // leaves behind.
    ticks(7);
    results();
    EXPECT_EQ(search()->emptyText(), CGlobalSearchBrowserDelegate::kPromptText);

    vstgui::CTextEdit* field = browser()->getGlobalSearchField();
    type(field, "50%");
    // Read before any tick: the message changes with the typing, not when the search runs.
    EXPECT_EQ(search()->emptyText(), CGlobalSearchBrowserDelegate::kSearchingText);
    ticks(GlobalSearchDelayWorker::kTicks);
    EXPECT_TRUE(results().empty()) << "the global search waits a tick longer";
    ticks(1);
    EXPECT_EQ(results(), (std::vector<std::string>{"Bass 50%"}));

    type(field, "\\");
    ticks(7);
    EXPECT_TRUE(results().empty()) << "a backslash is a character, not an escape";
    EXPECT_EQ(search()->emptyText(), CGlobalSearchBrowserDelegate::kNoMatchText);

    type(field, "zzz");
    ticks(7);
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(search()->emptyText(), CGlobalSearchBrowserDelegate::kNoMatchText);

    type(field, "   ");
    ticks(7);
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(search()->emptyText(), CGlobalSearchBrowserDelegate::kPromptText) << "blanks count as empty";

    // The history toggle hides while the pane is shown, and comes back with it hidden.
    auto* history = control<vstgui::COnOffButton>(PresetManager::kHistoryButton);
    ASSERT_NE(history, nullptr);
    EXPECT_FALSE(history->isVisible());
    toggleGlobalSearch(false);
    EXPECT_EQ(browser()->getGlobalSearchPane()->getParentView(), nullptr);
    EXPECT_TRUE(history->isVisible());
}

TEST_F(SearchTest, AResultClickLoadsWithoutChangingTheBrowsedList) {
    clickPreset(0);
    std::vector<int32_t> browsed;
    // Ids are noted before the global search, to compare the browsed list in content and order
    // afterwards.
    for (const TableItem& row : model()->browseList)
        browsed.push_back(row.id);
    ASSERT_EQ(browsed.size(), 5u);
    toggleGlobalSearch(true);
    type(browser()->getGlobalSearchField(), "Bass 500");
    ticks(14); // the pane's own worker, then the typed text's
    ASSERT_EQ(results(), (std::vector<std::string>{"Bass 500"}));
    vstgui::CDataBrowser* list = browser()->getGlobalSearchList();
    // A double click does nothing; a click below the results does nothing.
    search()->dbOnMouseDown({}, vstgui::CButtonState(vstgui::kLButton | vstgui::kDoubleClick), 0, 0, list);
    // The single result is row 0, so row 1 is the first row below it.
    search()->dbOnMouseDown({}, vstgui::CButtonState(vstgui::kLButton), 1, 0, list);
    EXPECT_NE(model()->loadedPreset.name, "Bass 500");
    search()->dbOnMouseDown({}, vstgui::CButtonState(vstgui::kLButton), 0, 0, list);
    EXPECT_EQ(model()->loadedPreset.name, "Bass 500");
    // The marker of "Bass 500" from the setup, which shows that the sound itself was loaded and
    // not just the name.
    EXPECT_NEAR(engineMark(), 0.2f, 1e-6f);
    std::vector<int32_t> after;
    for (const TableItem& row : model()->browseList)
        after.push_back(row.id);
    EXPECT_EQ(after, browsed);
    EXPECT_EQ(search()->getHighlightedRow(), 0);
}

TEST_F(SearchTest, ShowingThePaneCarriesTheFiltersText) {
    type(browser()->getSearchField(), "Lead_");
    toggleGlobalSearch(true);
    EXPECT_EQ(browser()->getGlobalSearchField()->getText(), "Lead_");
    EXPECT_TRUE(control<vstgui::CControl>(PresetManager::kClearGlobalSearchButton) == nullptr ||
                control<vstgui::CControl>(PresetManager::kClearGlobalSearchButton)->isVisible());
    // The carried text counts as typed, so a search is already pending without a key being
    // pressed.
    EXPECT_EQ(search()->emptyText(), CGlobalSearchBrowserDelegate::kSearchingText);
    ticks(14); // both delays
    EXPECT_EQ(results(), (std::vector<std::string>{"Lead_1"}));
}

} // namespace
} // namespace orvik::test
