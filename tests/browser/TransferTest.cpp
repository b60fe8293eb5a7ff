/*
 * Exports and imports presets through the browser's buttons and format menu, with scripted answers
 * in place of file dialogs, then checks the files on disk and the names shown. A test queues its
 * answer in ui.selections before the step that asks for it, and reads what was asked from
 * ui.requests.
 */
#include "BrowserTestSupport.h"

#include "editor/CKickButtonExt.h"
#include "platform/gui/menus/COptionMenu.h"
#include "presets/ScriptedUi.h"

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// The export menu and the import button, driven as a user would: a press, the chosen
// format or files, then what the library shows.
class TransferTest : public BrowserFixture {
protected:
    void SetUp() override {
        for (const char* name : {"Alpha", "Beta"})
            writeUserPreset("Mine", name, 0.3f);
        rescan();
        openBrowser();
        // Set before any button is pressed, so the file requests go to the script.
        browser()->setFileOpsUi(&ui);
        // The user library's root has to be open and the tree rebuilt before its "Mine" folder is
        // a row that can be selected.
        tree()->addExpandedKey(":w:");
        tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
        selectFolder(":w:Mine");
    }
    // Checks that the button is enabled first, so a disabled one fails here with its tag and not
    // later as a missing file.
    void press(int32_t tag) {
        vstgui::CKickButton* button = browser()->getKickButton(tag);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->getMouseEnabled()) << tag;
        clickView(button);
    }
    // Lies beside the user library, not in it, so exported files and import sources do not count
    // as library presets.
    fs::path outside() const { return userLibrary().parent_path() / "Transfers"; }

    ScriptedUi ui;
};

TEST_F(TransferTest, TheExportMenuWritesTheSelectedFolderInEachFormat) {
    struct Case {
        int32_t item;
        const char* file;
    };
    // Pairs the position in the format menu with the file name to write.
    const Case cases[] = {
        {0, "Mine.owzip"},
        {1, "Mine.voredav.zip"},
        {2, "Mine.opf.zip"},
        {3, "Mine.obf"},
    };
    fs::create_directories(outside());
    vstgui::COptionMenu* formats = browser()->getOptionMenu(PresetManager::kExportMenu);
    ASSERT_NE(formats, nullptr);
    for (const Case& c : cases) {
        const fs::path target = outside() / c.file;
        ui.selections.push_back({target.string()});
        press(PresetManager::kExportButton);
        ASSERT_TRUE(formats->isPopupOpen()) << "the press opens the formats";
        formats->choose(formats, c.item);
        formats->closePopup();
        EXPECT_TRUE(fs::is_regular_file(target)) << c.file;
        // file_size throws for a missing file, so absence is turned into size 0 and the loop goes
        // on to the next format.
        EXPECT_GT(fs::exists(target) ? fs::file_size(target) : 0u, 0u) << c.file;
    }
    // One request for each format; it must hold before requests[3] is read.
    ASSERT_EQ(ui.requests.size(), std::size(cases));
    EXPECT_EQ(ui.requests[3].defaultName, "Mine");

    // A cancelled selector writes nothing and says nothing.
    ui.selections.push_back({});
    press(PresetManager::kExportButton);
    formats->choose(formats, 2);
    formats->closePopup();
    // The four files from the loop above, and no fifth.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside()), fs::directory_iterator()), 4);
}

TEST_F(TransferTest, ImportedPresetsLandInTheSelectedUserFolderOnly) {
    // A preset from elsewhere, as a user has it in the downloads.
    fs::create_directories(outside());
    const fs::path loose = outside() / "Gamma.opf2";
    {
        Preset preset;
        preset.setAllValues(core->getBank()->getDefaultValues());
        preset.setName("Gamma");
        ASSERT_TRUE(writeJsonPresetFile(loose.string(), preset, *core->getBank()));
    }
    ui.selections.push_back({loose.string()});
    press(PresetManager::kImportButton);
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_TRUE(ui.requests[0].multiple);
    EXPECT_TRUE(fs::is_regular_file(userLibrary() / "Mine" / "Gamma.opf2"));
    EXPECT_TRUE(fs::is_regular_file(loose)) << "the source stays where it was";
    // The copied file is checked at once, but the table only after a few idle turns.
    for (int i = 0; i < 3; ++i)
        idle();
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

    // The factory library takes no imports: its folders leave the button off.
    selectFolder(":f:");
    // Exporting stays possible from the factory library; only importing is off.
    EXPECT_FALSE(browser()->getKickButton(PresetManager::kImportButton)->getMouseEnabled());
    EXPECT_TRUE(browser()->getKickButton(PresetManager::kExportButton)->getMouseEnabled());
}

} // namespace
} // namespace orvik::test
