/*
 * Drives the browser's folder menu, settings button and default-preset entry by calling the
 * panel's change handler with the control, as the control itself would. The outcome is read from
 * the events posted on the bus or from the settings. The browser is opened before each test, since
 * the controls are looked up in its panel.
 */
#include "BrowserTestSupport.h"

#include "core/Config.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "platform/gui/menus/COptionMenu.h"

namespace orvik::test {
namespace {

class FolderMenuTest : public BrowserFixture {
protected:
    void SetUp() override { openBrowser(); }
    // The folder menu's one entry chosen, as the menu reports it.
    void chooseOpenFolder() {
        vstgui::COptionMenu* menu = browser()->getFolderMenu();
        ASSERT_NE(menu, nullptr);
        browser()->valueChanged(menu);
    }
};

// Only an existing folder inside one of the two libraries is handed to the file
// manager; anything else tells the user it is gone.
TEST_F(FolderMenuTest, AFolderGoneOrOutsideTheLibrariesIsNotOpened) {
    // The folder has to exist so that "Kept/../.." leads to a real place. That path begins with
    // the library's own text but ends one level above it, so comparing the beginnings of the paths
    // would let it through.
    std::filesystem::create_directories(userLibrary() / "Kept");
    const std::string outside = std::filesystem::temp_directory_path().string();
    for (const std::string& path : {(userLibrary() / "Gone").string(), outside, std::string(),
                                    (userLibrary() / ".." / ".." ).string(), (userLibrary() / "Kept" / ".." / "..").string()}) {
        // The recorder's callback writes into this vector by reference, so it is declared first
        // and outlives the recorder.
        std::vector<std::string> messages;
        EventRecorder shown(bus(), {ShowMessageDialogEvent::kId}, [&](IEvent* event) {
            messages.push_back(static_cast<ShowMessageDialogEvent*>(event)->text());
        });
        model()->contextFolderPath = path;
        chooseOpenFolder();
        EXPECT_EQ(messages, (std::vector<std::string>{PresetManager::kFolderGoneText})) << path;
    }
}

TEST_F(FolderMenuTest, TheSettingsButtonAsksForTheSettingsDialog) {
    std::vector<int32_t> ids;
    EventRecorder asked(bus(), {ShowConfigDialogEvent::kId}, [&](IEvent* event) {
        ids.push_back(static_cast<ShowConfigDialogEvent*>(event)->dialogId());
    });
    auto* button = control<vstgui::CControl>(PresetManager::kSettingsButton);
    ASSERT_NE(button, nullptr);
    // The button reports both its press, value 1, and its release, value 0. One recorded id shows
    // that the release asks for nothing.
    button->setValue(1.0f);
    browser()->valueChanged(button);
    button->setValue(0.0f);
    browser()->valueChanged(button);
    EXPECT_EQ(ids, (std::vector<int32_t>{PresetManager::kSettingsDialog})) << "the press only";
}

TEST_F(FolderMenuTest, MarkingTheDefaultPresetKeepsTheCurrentSoundInTheSettings) {
    hostSets(markParameter, 0.75f);
    auto* menu = control<vstgui::CControl>(PresetManager::kDefaultPresetMenu);
    ASSERT_NE(menu, nullptr);
    browser()->valueChanged(menu);
    Config* config = core->getConfig();
    // The settings get a bare pointer to fill, so the buffer must have its full size beforehand.
    std::vector<float> values(Bank::kValueCount);
    config->getDefaultPresetValues(values.data());
    EXPECT_NEAR(values[static_cast<std::size_t>(markParameter)], 0.75f, 1e-4f);
    EXPECT_EQ(config->defaultPresetName, core->getBank()->currentPresetName());
}

} // namespace
} // namespace orvik::test
