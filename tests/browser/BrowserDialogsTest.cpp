// The browser's dialog buttons with the real dialogs over a library on disk: the preset
// information round trip, the settings and the save button.

#include "BrowserTestSupport.h"

#include "core/Config.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "editor/CKickButtonExt.h"
#include "editor/ConfigDialog.h"
#include "editor/EditPresetInfoSectionDialog.h"
#include "editor/MessageBoxDialog.h"
#include "editor/PresetIcon.h"
#include "editor/DialogButton.h"
#include "editor/QuickPresetSaveDialog.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/kit/Codec.h"
#include "support/TestFolders.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <list>
#include <memory>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// Opens the browser on a library of two presets, with Alpha loaded, and gives the tests short ways
// to reach the dialogs, the files on disk and the test images. Checks read the written files again
// instead of relying on what the dialogs show.
class BrowserDialogsTest : public BrowserFixture {
protected:
    // The order matters: the presets must be on disk before the rescan indexes them, and indexed
    // before the browser lists them. The two marks differ so the presets can be told apart by
    // value. The last assertion stops a test early if the first row is not Alpha.
    void SetUp() override {
        writeUserPreset("Mine", "Alpha", 0.1f);
        writeUserPreset("Mine", "Beta", 0.2f);
        rescan();
        openBrowser();
        showUserFolder(":w:Mine");
        clickPreset(0); // Alpha
        ASSERT_EQ(model()->loadedPreset.name, "Alpha");
    }
    EditPresetInfoSectionDialog* infoDialog() { return panel<EditPresetInfoSectionDialog>(kPresetInfoDialogSlot); }
    ConfigDialog* configDialog() { return panel<ConfigDialog>(kConfigDialogSlot); }
    // The cast is unchecked, so the control passed in must be a text edit.
    void setText(vstgui::CControl* control, const std::string& text) {
        static_cast<vstgui::CTextEdit*>(control)->setText(text);
    }
    // Takes the name without its extension and reads the file anew on each call, so it shows what
    // is on disk at that moment. The caller owns the result, which is null if loading fails.
    std::unique_ptr<Preset> inFile(const std::string& name) {
        return std::unique_ptr<Preset>(loadJsonPresetMetadata((userLibrary() / "Mine" / (name + ".opf2")).string()));
    }
    std::string writePng(const std::string& name, int width, int height) {
        // owned takes over the reference that new created without adding another, so the bitmap is
        // freed when the function ends.
        auto bitmap = vstgui::owned(new vstgui::CBitmap(width, height));
        const auto bytes = bitmap->encodePNG();
        const std::string path = (files.path() / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // One byte over the icon file limit.
    std::string oversized() {
        const std::string path = (files.path() / "big.png").string();
        std::ofstream(path, std::ios::binary) << std::string(PresetIcon::kMaxFileBytes + 1, 'x');
        return path;
    }
    MessageBoxDialog* messageBox() { return panel<MessageBoxDialog>(kMessageDialogSlot); }
    std::string base64Of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return kit::base64Encode(std::span<const std::uint8_t>(bytes));
    }

    // Holds the icons and the second library folder, apart from the presets that the browser
    // indexes.
    TempFolder files;
};

// The edit-information button opens the dialog on the loaded preset; OK writes author,
// tags, notes and icon into its file and the index. An icon file too large or too big
// is refused and the one chosen before stays; a damaged stored icon opens as the default.
TEST_F(BrowserDialogsTest, PresetInformationRoundTripsThroughTheFile) {
    // Declared before the recorder, whose callback refers to it, so that it is destroyed after the
    // recorder.
    std::vector<std::string> messages;
    EventRecorder shown(bus(), {ShowMessageDialogEvent::kId}, [&](IEvent* event) {
        messages.push_back(static_cast<ShowMessageDialogEvent*>(event)->text());
    });
    std::string nextIcon;
    // Replaces the system's file dialog and answers at once with whatever nextIcon holds at the
    // time of the click. The variable is captured by reference, so the loop only has to change it.
    infoDialog()->setFileChooser([&](const std::string&, std::function<void(const std::string&)> picked) {
        picked(nextIcon);
    });
    press(PresetManager::kEditInfoButton);
    ASSERT_TRUE(infoDialog()->isShown());
    EXPECT_EQ(static_cast<vstgui::CTextEdit*>(infoDialog()->getControl(EditPresetInfoSectionDialog::kAuthorEdit))
                  ->getText(),
              "Tester");

    const std::string good = writePng("good.png", 200, 200);
    const struct Pick {
        std::string file;
        bool accepted;
    } picks[] = {{good, true}, {writePng("wide.png", 201, 200), false}, {oversized(), false}};
    // The good icon has to come first: the two refusals then prove that its text stays in place.
    // The side limit is met exactly at 200 pixels and passed by one at 201.
    for (const Pick& pick : picks) {
        messages.clear();
        nextIcon = pick.file;
        clickView(infoDialog()->getControl(EditPresetInfoSectionDialog::kChooseIconButton));
        // A message appears exactly when a pick is refused.
        EXPECT_EQ(messages.empty(), pick.accepted) << pick.file;
        EXPECT_EQ(infoDialog()->getIconText(), base64Of(good)) << pick.file;
        // A refusal leaves the message box open; it is closed before the next round clicks the
        // icon button again.
        if (messageBox()->isShown())
            messageBox()->closeWithResult(dialogResult::Ok);
    }
    setText(infoDialog()->getControl(EditPresetInfoSectionDialog::kAuthorEdit), "Ann");
    // The three bytes are the UTF-8 form of U+2028, the line separator. The file must hold an
    // ordinary line break in its place, as the check on the written notes shows.
    setText(infoDialog()->getControl(EditPresetInfoSectionDialog::kNotesEdit), "warm\xE2\x80\xA8slow");
    setText(infoDialog()->getControl(EditPresetInfoSectionDialog::kTagEdit4), "Soft");
    clickView(infoDialog()->getControl(EditPresetInfoSectionDialog::kOkButton));
    EXPECT_FALSE(infoDialog()->isShown());

    const auto written = inFile("Alpha");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->getAuthor(), "Ann");
    EXPECT_EQ(written->getNotes(), "warm\nslow");
    EXPECT_NE(std::find(written->getTags().begin(), written->getTags().end(), "Soft"), written->getTags().end());
    std::string error;
    // The icon is checked on a full load of the preset, which needs the bank, while the fields
    // above come from the metadata alone.
    const std::unique_ptr<Preset> whole(
        loadJsonPresetFile((userLibrary() / "Mine" / "Alpha.opf2").string(), *core->getBank(), error));
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(whole->getIcon(), base64Of(good));
    EXPECT_EQ(inFile("Beta")->getAuthor(), "Tester") << "only the loaded preset";

    // A damaged icon in the file opens as the default icon.
    Preset damaged;
    damaged.copyFrom(*whole);
    // Sixty characters are a whole number of base64 groups and decode to 45 bytes, so the text
    // itself is still valid and it is the image that ends too early.
    damaged.setIcon(base64Of(good).substr(0, 60));
    ASSERT_TRUE(writeJsonPresetFile((userLibrary() / "Mine" / "Alpha.opf2").string(), damaged, *core->getBank()));
    // The file was changed behind the browser's back. Moving to Beta and back loads Alpha again,
    // so the dialog opens on the damaged icon and not on the one still in memory.
    clickPreset(1);
    clickPreset(0);
    press(PresetManager::kEditInfoButton);
    ASSERT_TRUE(infoDialog()->isShown());
    EXPECT_TRUE(infoDialog()->showsDefaultIcon());
    clickView(infoDialog()->getControl(EditPresetInfoSectionDialog::kCancelButton));
}

// The settings button opens the settings dialog; its OK reports what changed and the
// browser follows a new library folder.
TEST_F(BrowserDialogsTest, TheSettingsDialogReportsItsChangesToTheBrowser) {
    // Collects one mask for each change event, so a missing event and a doubled one both show up
    // in the comparison.
    std::vector<int32_t> masks;
    EventRecorder changes(bus(), {ConfigChangedEvent::kId}, [&](IEvent* event) {
        masks.push_back(static_cast<ConfigChangedEvent*>(event)->changes());
    });
    const fs::path other = files.path() / "Other library";
    fs::create_directories(other);
    configDialog()->setFolderChooser([&](const std::string&, std::function<void(const std::string&)> picked) {
        picked(other.string());
    });
    // The steps build on each other: the vendor set in the second is kept when the dialog opens
    // for the third, which must report the folder alone. A mask of 0 stands for no event at all.
    const struct Step {
        const char* what;
        std::function<void()> edit;
        int32_t mask;
    } steps[] = {
        {"nothing", [] {}, 0},
        {"vendor", [&] { setText(configDialog()->getControl(ConfigDialog::kVendorEdit), "Tolvar"); }, 8},
        {"folder", [&] { clickView(configDialog()->getControl(ConfigDialog::kBrowseButton)); }, 2},
    };
    for (const Step& step : steps) {
        masks.clear();
        press(PresetManager::kSettingsButton);
        ASSERT_TRUE(configDialog()->isShown()) << step.what;
        step.edit();
        clickView(configDialog()->getControl(ConfigDialog::kConfirmButton));
        EXPECT_FALSE(configDialog()->isShown()) << step.what;
        // For the first step the list must be empty; an event with mask 0 would fail just as a
        // wrong bit would.
        EXPECT_EQ(masks, step.mask ? std::vector<int32_t>{step.mask} : std::vector<int32_t>{}) << step.what;
    }
    EXPECT_EQ(core->getConfig()->defaultVendor, "Tolvar");
    // Normalizing evens out separators but keeps the one at the end, and paths with and without it
    // compare as different. The slash is therefore added to the expected path.
    EXPECT_EQ(fs::path(core->getMetadataStorage()->getUserFolder()).lexically_normal(),
              fs::path(other.string() + "/").lexically_normal());
}

// The save button saves the changed sound over its file (settings that do not ask).
TEST_F(BrowserDialogsTest, TheSaveButtonSavesTheChangedSound) {
    core->getConfig()->confirmSavingChanges = false;
    // No control is turned here, so the test sets the bank's value and posts the change event
    // itself. Alpha was written with 0.1, so 0.9 is a real change.
    browser()->getBank()->parameterDescriptor(markParameter)->setNormalized(0.9f);
    OnPresetParameterChangedEvent edited(markParameter, 0.9f);
    bus()->post(&edited);
    ASSERT_TRUE(model()->presetModified);
    press(PresetManager::kSaveButton);
    EXPECT_FALSE(model()->presetModified);
    std::string error;
    const std::unique_ptr<Preset> saved(
        loadJsonPresetFile((userLibrary() / "Mine" / "Alpha.opf2").string(), *core->getBank(), error));
    ASSERT_TRUE(saved) << error;
    // The value passes through the text of the file, so it is compared with a small tolerance.
    EXPECT_NEAR(saved->values()[markParameter], 0.9f, 1e-4f);
}

// Quick save over the real library: in place (no new row), renamed in its folder, a
// factory preset into the user library's top folder, a bank entry beside its bank.
TEST_F(BrowserDialogsTest, QuickSaveWritesWhereThePresetBelongs) {
    // The bank file has to exist before the rescan, and its folder has to be expanded before the
    // rebuild, so that the tree has a row for Set.obf to select in the last step.
    ASSERT_TRUE(core->getBank()->saveBankFile((userLibrary() / "Mine" / "Set.obf").string().c_str(), false));
    rescan();
    tree()->addExpandedKey(":w:Mine");
    tree()->rebuildTree(browser()->getLeftBrowser(), false, false, false);
    QuickPresetSaveDialog* dialog = bar()->getQuickSaveDialog();
    ASSERT_NE(dialog, nullptr);
    const struct Step {
        const char* folder;
        const char* name; // empty: the preset's own
        // Empty means that the file is named after the loaded preset and lies directly in the user
        // library.
        const char* file;
        // Where the new row is counted, relative to the library; empty is its top folder.
        const char* rowFolder;
        bool newRow;
    } steps[] = {
        {":w:Mine", "", "Mine/Alpha.opf2", "Mine", false},
        {":w:Mine", "Alpha Two", "Mine/Alpha Two.opf2", "Mine", true},
        {":f:Bass", "", "", "", true},
        {":w:Mine/Set.obf", "From Set", "Mine/From Set.opf2", "Mine", true},
    };
    for (const Step& step : steps) {
        selectFolder(step.folder);
        clickPreset(0);
        // Copied before saving, because a save under another name changes the loaded preset's name
        // in the model.
        const std::string loaded = model()->loadedPreset.name;
        const std::string name = *step.name ? step.name : loaded;
        const std::string file = *step.file ? step.file : name + ".opf2";
        const std::string rowFolder = step.rowFolder;
        // Rows are counted before and after because the folder fills up over the steps: saving
        // Alpha in place adds none, and "Alpha Two" adds one.
        std::list<PresetRow> before;
        storage()->getFolderPresets(before, indexedFolder(rowFolder).id, false, false, "");
        // Over the browser, as the common bar's save button opens it.
        frame->changeViewZOrder(dialog, frame->getNbViews() - 1);
        dialog->openForCurrentPreset();
        ASSERT_TRUE(dialog->isShown()) << step.folder;
        dialog->getNameField()->setText(name);
        // The dialog is told about the new name by hand, as no key is typed here. An empty message
        // afterwards means that the name was accepted.
        dialog->valueChanged(dialog->getNameField());
        ASSERT_EQ(dialog->getMessage(), "") << step.folder;
        clickView(dialog->getSaveButton());
        EXPECT_FALSE(dialog->isShown()) << step.folder << ": " << dialog->getMessage();
        EXPECT_TRUE(fs::exists(userLibrary() / file)) << step.folder << " -> " << file;
        std::list<PresetRow> after;
        storage()->getFolderPresets(after, indexedFolder(rowFolder).id, false, false, "");
        EXPECT_EQ(after.size(), before.size() + (step.newRow ? 1 : 0)) << step.folder;
        // After the save the model must point to the saved preset under its new name, not to the
        // source it came from.
        EXPECT_EQ(model()->loadedPreset.name, name) << step.folder;
    }
}

} // namespace
} // namespace orvik::test
