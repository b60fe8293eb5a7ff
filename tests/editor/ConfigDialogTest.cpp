/*
 * Drives the real settings dialog in an offscreen frame, using the mouse and keyboard path a user
 * would take. A show event opens the dialog, clicks and typed text edit it, and the confirm or
 * cancel button closes it. Results are read from three places: the Config shared with the editor,
 * the opened and closed notices recorded by DialogFixture, and the change flags collected from
 * events of type 19. A stub stands in for the folder chooser.
 */
#include "DialogTestSupport.h"

#include "core/Config.h"
#include "core/events/EditorEvents.h"
#include "editor/ConfigDialog.h"
#include "platform/gui/text/CTextEdit.h"

namespace orvik::test {
namespace {

class ConfigDialogTest : public DialogFixture {
protected:
    ConfigDialogTest() {
        config = impl->getConfig();
        config->workspaceDir = "/home/u/Orvik/";
        config->defaultAuthor = "Ann";
        config->defaultVendor = "Tolvar";
        // Both settings are stored on, a pair the two boxes cannot show together, so the first
        // test can check which one wins and that the other stays stored.
        config->confirmSavingChanges = true;
        config->saveChangesWithoutConfirm = true;
        config->applyInitToCurrent = 1;
        config->convertLegacyOnImport = 0;
        dialog = new ConfigDialog(impl, 38, -1, frame->getViewSize(), frame, nullptr);
        frame->addView(dialog);
        // The stub answers at once, inside the click on the browse button. With nextPick empty the
        // callback is not called at all, as when a user dismisses the chooser.
        dialog->setFolderChooser([this](const std::string& title, std::function<void(const std::string&)> picked) {
            chooserTitles.push_back(title);
            if (!nextPick.empty())
                picked(nextPick);
        });
        changes = std::make_unique<EventRecorder>(core->getEventBus(), std::vector<int> {19}, [this](IEvent* e) {
            flags.push_back(static_cast<ConfigChangedEvent*>(e)->changes());
        });
    }

    void open() {
        // The event lives on the stack, so the dialog has to handle it before post returns; the
        // tests look at the dialog right after this call.
        ShowConfigDialogEvent show(5);
        core->getEventBus()->post(&show);
    }
    bool on(int32_t tag) const { return dialog->getControl(tag)->getValue() > 0.5f; }
    void press(int32_t tag) { click(dialog->getControl(tag)); }
    void retype(int32_t tag, const std::string& text) {
        auto* edit = static_cast<vstgui::CTextEdit*>(dialog->getControl(tag));
        // Typed keys go through the frame, so the field needs the focus first. Selecting the old
        // text makes the first key replace it instead of adding to it.
        frame->setFocusView(edit);
        edit->selectAll();
        type(text);
    }

    Config* config = nullptr;
    ConfigDialog* dialog = nullptr;
    std::vector<std::string> chooserTitles;
    std::string nextPick;
    std::unique_ptr<EventRecorder> changes;
    std::vector<int32_t> flags;
};

TEST_F(ConfigDialogTest, ConfirmWinsOverSaveWithoutAndAnUntouchedConfirmStoresNothing) {
    open();
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(types(), std::vector<int> {11});
    EXPECT_EQ(notices[0].dialogId, 5);
    EXPECT_TRUE(on(ConfigDialog::kConfirmBox));
    EXPECT_FALSE(on(ConfigDialog::kSaveWithoutBox));
    EXPECT_TRUE(on(ConfigDialog::kInitBox));
    EXPECT_FALSE(on(ConfigDialog::kConvertBox));
    EXPECT_EQ(dialog->getPathText(), "/home/u/Orvik/");
    EXPECT_EQ(static_cast<vstgui::CTextEdit*>(dialog->getControl(ConfigDialog::kAuthorEdit))->getText(), "Ann");

    press(ConfigDialog::kConfirmButton);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(types(), (std::vector<int> {11, 12}));
    EXPECT_EQ(notices[1].dialogId, 5);
    // Closing without a change posts the closed notice but no change event.
    EXPECT_TRUE(flags.empty());
    EXPECT_TRUE(config->confirmSavingChanges);
    EXPECT_TRUE(config->saveChangesWithoutConfirm) << "left as stored";
}

TEST_F(ConfigDialogTest, TheTwoModifiedPresetBoxesExcludeEachOther) {
    open();
    press(ConfigDialog::kSaveWithoutBox);
    EXPECT_TRUE(on(ConfigDialog::kSaveWithoutBox));
    EXPECT_FALSE(on(ConfigDialog::kConfirmBox));
    press(ConfigDialog::kConfirmBox);
    EXPECT_TRUE(on(ConfigDialog::kConfirmBox));
    EXPECT_FALSE(on(ConfigDialog::kSaveWithoutBox));
    // Switching confirm off does not bring the other box back, so both can be off at once.
    press(ConfigDialog::kConfirmBox);
    EXPECT_FALSE(on(ConfigDialog::kConfirmBox));
    EXPECT_FALSE(on(ConfigDialog::kSaveWithoutBox));
}

TEST_F(ConfigDialogTest, EachChangeReportsItsFlagAndIsStored) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        int32_t flags;
    };
    // The folder picked again differs from the stored one only by its final slash and gives 0.
    // Turning on save-without also clears confirm, so that case reports 16 | 32 = 48. The convert
    // case has to stay last, since the checks after the loop read what it stored.
    const Case cases[] = {
        {"folder", [&] { nextPick = "/data/Presets"; press(ConfigDialog::kBrowseButton); }, 2},
        {"same folder again", [&] { nextPick = "/home/u/Orvik"; press(ConfigDialog::kBrowseButton); }, 0},
        {"author", [&] { retype(ConfigDialog::kAuthorEdit, "Bo"); }, 4},
        {"vendor", [&] { retype(ConfigDialog::kVendorEdit, "Else"); }, 8},
        {"confirm off", [&] { press(ConfigDialog::kConfirmBox); }, 16},
        {"save without on", [&] { press(ConfigDialog::kSaveWithoutBox); }, 16 | 32},
        {"init off", [&] { press(ConfigDialog::kInitBox); }, 64},
        {"convert on", [&] { press(ConfigDialog::kConvertBox); }, 128},
    };
    for (const Case& c : cases) {
        // A confirm writes into the shared Config, so the settings are put back before the dialog
        // reads them in open. Here only confirm is stored on, which matches what the boxes show.
        config->workspaceDir = "/home/u/Orvik/";
        config->defaultAuthor = "Ann";
        config->defaultVendor = "Tolvar";
        config->confirmSavingChanges = true;
        config->saveChangesWithoutConfirm = false;
        config->applyInitToCurrent = 1;
        config->convertLegacyOnImport = 0;
        flags.clear();
        nextPick.clear();
        open();
        c.edit();
        press(ConfigDialog::kConfirmButton);
        EXPECT_EQ(flags, c.flags ? std::vector<int32_t> {c.flags} : std::vector<int32_t> {}) << c.what;
    }
    EXPECT_EQ(chooserTitles.front(), "Select workspace directory");
    // The last confirm stored every field, the convert box on.
    EXPECT_EQ(config->convertLegacyOnImport, 1);
    // A second Config loaded afresh shows that the value reached the file and not just the object
    // in memory.
    Config reread;
    reread.load(true);
    EXPECT_EQ(reread.convertLegacyOnImport, 1) << "the settings file was saved";
}

TEST_F(ConfigDialogTest, CancelStoresNothing) {
    open();
    nextPick = "/data/Elsewhere";
    press(ConfigDialog::kBrowseButton);
    // The pick is visible in the dialog, with a slash added, while the Config still holds the old
    // folder.
    EXPECT_EQ(dialog->getPathText(), "/data/Elsewhere/");
    retype(ConfigDialog::kAuthorEdit, "Zed");
    press(ConfigDialog::kCancelButton);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(config->workspaceDir, "/home/u/Orvik/");
    EXPECT_EQ(config->defaultAuthor, "Ann");
    // Cancel posts the same two notices as confirm; only the absence of a change event sets it
    // apart.
    EXPECT_EQ(types(), (std::vector<int> {11, 12}));
}

// The author and vendor fields come from the section's text-field factory, with its
// colours, and show the dialog's font.
TEST_F(ConfigDialogTest, NameFieldsHaveTheTextFieldColoursInTheDialogFont) {
    for (int32_t tag : {ConfigDialog::kAuthorEdit, ConfigDialog::kVendorEdit}) {
        auto* edit = static_cast<vstgui::CTextEdit*>(dialog->getControl(tag));
        EXPECT_EQ(edit->getFontColor(), vstgui::CColor(39, 194, 245, 255)) << tag;
        EXPECT_EQ(edit->getBackColor(), vstgui::CColor(38, 45, 50, 255)) << tag;
        // The frame has the same colour as the background, so the field shows no visible border.
        EXPECT_EQ(edit->getFrameColor(), vstgui::CColor(38, 45, 50, 255)) << tag;
        EXPECT_EQ(edit->getFont()->getSize(), 12) << tag;
        EXPECT_EQ(edit->getMaxChars(), 24) << tag;
    }
}

} // namespace
} // namespace orvik::test
