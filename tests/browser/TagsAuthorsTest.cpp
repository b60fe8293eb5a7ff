/*
 * Drives the tags and authors lists of the preset browser with the tabs, clicks and keys a user
 * has, then checks the rows, the presets shown and the selection the model stores. SetUp writes
 * the presets, rescans and opens the browser in that order, so the lists are built from files
 * already found. Rows are addressed by text keys: a value and a colon, then for a folder row a
 * library letter and a path, as in "Ann::w:Mix". The helpers act on the tab that is shown, so each
 * test calls showTab first.
 */
#include "BrowserTestSupport.h"

#include "browser/CMetaDataBrowserDelegate.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"

#include <algorithm>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// A user library whose presets carry tags in mixed letter case ("bass" and "Bass" are one
// value, shared with the factory library's bass sounds) and two authors, one of them in a
// folder below another.
class TagsAuthorsTest : public BrowserFixture {
protected:
    void SetUp() override {
        writeTagged("Mix", "Arp One", {"Arp"}, "Ann");
        writeTagged("Mix", "Sub Low", {"bass"}, "Ann");
        writeTagged("Deep/Nested", "Sub Two", {"Bass"}, "bob");
        writeTagged("Mix", "Lead Saw", {"Lead", "glassy"}, "Ann");
        rescan();
        openBrowser();
    }
    // Starts from the bank's default values, so the file holds a full preset and just name, author
    // and tags differ. A failed assertion here leaves only this helper: the failure is recorded
    // and SetUp goes on with the next preset.
    void writeTagged(const std::string& folder, const std::string& name, const std::vector<std::string>& tags,
                     const std::string& author) {
        Bank* bank = core->getBank();
        Preset preset;
        preset.setAllValues(bank->getDefaultValues());
        preset.setName(name);
        preset.setAuthor(author);
        preset.setTags(tags);
        const fs::path dir = userLibrary() / folder;
        // Creates the parents as well ("Deep" for "Deep/Nested") and accepts a folder that exists,
        // as "Mix" does from the second preset on.
        fs::create_directories(dir);
        ASSERT_TRUE(writeJsonPresetFile((dir / (name + ".opf2")).string(), preset, *bank));
    }
    void showTab(int32_t tab) {
        auto* tabs = control<vstgui::CHorizontalSwitch>(PresetManager::kTabSwitch);
        ASSERT_NE(tabs, nullptr);
        // The switch takes a fraction, not an index: tab 1 becomes about 0.333 and tab 3 becomes
        // 1.0. The value has to be set before valueChanged, which is handed only the control.
        tabs->setValue(static_cast<float>(tab) / 3.0f);
        browser()->valueChanged(tabs);
        ASSERT_EQ(browser()->currentLeftTab(), tab);
    }
    // Looked up at each call, so it follows a tab change and a reopened browser.
    CMetaDataBrowserDelegate* shownList() { return browser()->metadataDelegate(browser()->currentLeftTab()); }
    std::vector<std::string> keys() { return metadataKeys(); }
    // Returns -1 for a key not in the list. Rows inside closed values and folders are not listed,
    // so a negative result is also how the tests check that a row is hidden.
    int32_t rowOf(const std::string& key) {
        const std::vector<std::string> all = keys();
        const auto at = std::find(all.begin(), all.end(), key);
        return at == all.end() ? -1 : static_cast<int32_t>(at - all.begin());
    }
    // Relies on keys() listing the shown tab's rows in row order, so that the selected index finds
    // its key. Without a selection the result is an empty string.
    std::string selectedKey() {
        const int32_t row = shownList()->selectedRow();
        return row < 0 ? "" : keys()[static_cast<std::size_t>(row)];
    }
    void clickRow(const std::string& key, bool onIcon = false, int32_t buttons = vstgui::kLButton) {
        clickMetadataRow(key, onIcon, buttons);
    }
    // Needs the tags or authors tab, because the switch is hidden in the folder tab and the
    // visibility assertion would fail there.
    void includeFactory(bool on) {
        auto* toggle = control<vstgui::COnOffButton>(PresetManager::kIncludeFactoryButton);
        ASSERT_NE(toggle, nullptr);
        ASSERT_TRUE(toggle->isVisible());
        toggle->setValue(on ? 1.0f : 0.0f);
        browser()->valueChanged(toggle);
    }
    // For checks where the set of presets matters and their order in the table does not.
    std::vector<std::string> sortedNames() {
        std::vector<std::string> names = shownNames();
        std::sort(names.begin(), names.end());
        return names;
    }
    // Counts the factory rows, so a test need not know how many bass sounds the factory library
    // holds.
    std::size_t factoryShown() {
        return static_cast<std::size_t>(std::count_if(browser()->presetRows.begin(), browser()->presetRows.end(),
                                                      [](const TableItem& row) { return row.factory; }));
    }
};

// Takes one value through its whole range: listed once, clicked, opened, narrowed to a folder,
// then kept across a rescan and a change of tab.
TEST_F(TagsAuthorsTest, ValuesAreListedCaseInsensitivelyWithTheirPresets) {
    showTab(PresetManager::kTagsTab);
    std::vector<std::string> values;
    for (const MetadataSelection& row : shownList()->getRows())
        values.push_back(row.value.value);
    const auto arp = std::find(values.begin(), values.end(), "Arp");
    // Either spelling may stand for the merged value, so the one found is used to build the row
    // keys below.
    const auto bass = std::find_if(values.begin(), values.end(), [](const std::string& v) {
        return v == "bass" || v == "Bass";
    });
    const auto glassy = std::find(values.begin(), values.end(), "glassy");
    const auto lead = std::find(values.begin(), values.end(), "Lead");
    // These must stop the test: *bass is read further down, and reading it at end() would be
    // undefined.
    ASSERT_NE(arp, values.end());
    ASSERT_NE(bass, values.end());
    ASSERT_NE(glassy, values.end());
    ASSERT_NE(lead, values.end());
    // Iterators into one vector compare by position. "glassy" before "Lead" is the telling pair,
    // since a plain byte order puts the capital L first.
    EXPECT_TRUE(arp < bass && bass < glassy && glassy < lead) << ::testing::PrintToString(values);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), CMetaDataBrowserDelegate::lessByText));
    EXPECT_EQ(std::count(values.begin(), values.end(), *bass), 1) << "one value whatever its letter case";

    // A value lists its presets from every folder; factory presets only when asked for.
    const std::string bassKey = *bass + ":";
    clickRow(bassKey);
    EXPECT_EQ(selectedKey(), bassKey);
    // Slot 1 of metadataSelections belongs to the tags tab and slot 0 to the authors tab.
    EXPECT_EQ(model()->metadataSelections[1].value.value, *bass);
    EXPECT_EQ(sortedNames(), (std::vector<std::string>{"Sub Low", "Sub Two"}));
    includeFactory(true);
    EXPECT_GT(factoryShown(), 0u);
    // The two user presets stay in the table and the factory ones are added to them.
    EXPECT_EQ(shownNames().size(), 2u + factoryShown());
    includeFactory(false);
    EXPECT_EQ(sortedNames(), (std::vector<std::string>{"Sub Low", "Sub Two"}));

    // Below an opened value, its folders; a folder lists only its own presets.
    clickRow(bassKey, true);
    // The folder part is appended to the value's key, which gives "bass::w:Mix" for the user
    // library; "f" in place of "w" marks the factory library.
    ASSERT_GE(rowOf(bassKey + ":w:Mix"), 0) << ::testing::PrintToString(keys());
    EXPECT_GE(rowOf(bassKey + ":f:Bass"), 0) << "the folders of both libraries";
    EXPECT_LT(rowOf(bassKey + ":w:Deep/Nested"), 0) << "closed folders hide theirs";
    clickRow(bassKey + ":w:Mix");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Sub Low"}));
    EXPECT_EQ(model()->metadataSelections[1].folder.path, "Mix");
    // The double click both selects and opens the folder. "Deep" holds no preset itself, so "Sub
    // Two" can only come from "Deep/Nested".
    clickRow(bassKey + ":w:Deep", false, vstgui::kLButton | vstgui::kDoubleClick);
    EXPECT_GE(rowOf(bassKey + ":w:Deep/Nested"), 0);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Sub Two"})) << "a folder lists its sub-folders' too";

    // A rescan renumbers nothing the list holds by key: open rows and selection stay.
    rescan();
    shownList()->rebuild(browser()->getLeftBrowser());
    EXPECT_GE(rowOf(bassKey + ":w:Deep/Nested"), 0);
    EXPECT_EQ(selectedKey(), bassKey + ":w:Deep");

    // The authors tab keeps its own selection; the include switch shows only in these tabs.
    showTab(PresetManager::kAuthorsTab);
    clickRow("bob:");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Sub Two"}));
    EXPECT_EQ(model()->metadataSelections[0].value.value, "bob");
    // Choosing an author has left the tags slot on the folder picked before.
    EXPECT_EQ(model()->metadataSelections[1].folder.path, "Deep");
    showTab(PresetManager::kFolderTab);
    EXPECT_FALSE(control<vstgui::COnOffButton>(PresetManager::kIncludeFactoryButton)->isVisible());
    EXPECT_TRUE(control<vstgui::CControl>(PresetManager::kExportButton)->isVisible());
}

TEST_F(TagsAuthorsTest, KeysMoveOpenAndStayWithTheShownTab) {
    showTab(PresetManager::kAuthorsTab);
    // Taken while the values are closed, so these are value rows only; the size is used again
    // below to run past the end of the list.
    const std::vector<std::string> all = keys();
    ASSERT_GE(all.size(), 3u) << ::testing::PrintToString(all);
    clickRow(all.front());
    pressKey(vstgui::VKEY_UP);
    EXPECT_EQ(selectedKey(), all.front()) << "up on the first row stays";
    pressKey(vstgui::VKEY_DOWN);
    EXPECT_EQ(selectedKey(), all[1]);
    // Row 1 of the list and the model agree because nothing above it is open.
    EXPECT_EQ(model()->metadataSelections[0].value.value, shownList()->getRows()[1].value.value);

    const int32_t annRow = rowOf("Ann:");
    ASSERT_GE(annRow, 0);
    clickRow("Ann:");
    pressKey(vstgui::VKEY_RETURN);
    EXPECT_GE(rowOf("Ann::w:Mix"), 0) << "return opens the selected value";
    EXPECT_EQ(selectedKey(), "Ann:");
    // A second return closes the value again, which brings the list back to the length of "all".
    pressKey(vstgui::VKEY_RETURN);
    EXPECT_LT(rowOf("Ann::w:Mix"), 0);

    // Two more presses than there are rows, so the end is reached and passed from wherever the
    // selection stands.
    for (std::size_t i = 0; i < all.size() + 2; ++i)
        pressKey(vstgui::VKEY_DOWN);
    EXPECT_EQ(selectedKey(), keys().back()) << "down on the last row stays";

    // The tags list ignores the authors tab's keys.
    CMetaDataBrowserDelegate* tags = browser()->getTagsDelegate();
    tags->rebuild(nullptr);
    // Compared with itself after the event, so the check does not depend on which row, if any, is
    // selected.
    const int32_t tagsSelected = tags->selectedRow();
    KeyEventData key;
    key.virtualKey = vstgui::VKEY_DOWN;
    OnKeydownEvent tagsKey(key, CMetaDataBrowserDelegate::kTags + 4);
    // Posted straight to the bus, past pressKey, while the authors tab is still the one shown.
    bus()->post(&tagsKey);
    EXPECT_EQ(tags->selectedRow(), tagsSelected);
}

// A window opened again (here: another theme) shows the tab and the row selected before.
TEST_F(TagsAuthorsTest, ARebuiltEditorShowsTheSelectedRowAgain) {
    showTab(PresetManager::kTagsTab);
    // The icon click opens the value; its folder row has to be listed before it can be clicked.
    clickRow("Arp:", true);
    clickRow("Arp::w:Mix");
    ASSERT_EQ(shownNames(), (std::vector<std::string>{"Arp One"}));
    // Nothing is clicked after this, so the tab, row and presets checked below must come from
    // state that outlives the old view.
    openBrowser(1, 1);
    EXPECT_EQ(browser()->currentLeftTab(), PresetManager::kTagsTab);
    EXPECT_EQ(selectedKey(), "Arp::w:Mix");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Arp One"}));
    EXPECT_TRUE(control<vstgui::COnOffButton>(PresetManager::kIncludeFactoryButton)->isVisible());
}

} // namespace
} // namespace orvik::test
