/*
 * Checks the settings dialog's state without any window. A ConfigDialogState takes the stored
 * settings from a Config in open, holds the edits, and either writes them back through confirmInto
 * or drops them in cancel. The edited author and vendor are passed to confirmInto as arguments.
 * The tests compare the returned change flags, the stored fields and the number of saves, and the
 * table-driven ones reopen the same state object for each case.
 */
#include "editor/ConfigDialogState.h"

#include "core/Config.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvik {
namespace {

// The override does not call the base save, so a confirm is only counted here and the base
// version's work is left undone.
class CountingConfig : public Config {
public:
    void save() override { ++saves; }
    int saves = 0;
};

class ConfigDialogStateTest : public ::testing::Test {
protected:
    // The test framework runs this once per test; the flag table calls it again for each case to
    // put the settings back. It resets neither the save count nor the state object, so the loop
    // zeroes the count itself and relies on open for the state.
    void SetUp() override {
        config.workspaceDir = "/home/u/Orvik/";
        config.defaultAuthor = "Ann";
        config.defaultVendor = "Tolvar";
        config.confirmSavingChanges = false;
        config.saveChangesWithoutConfirm = false;
        config.applyInitToCurrent = 1;
        config.convertLegacyOnImport = 0;
    }

    test::ScopedKnownFolders folders;
    CountingConfig config;
    ConfigDialogState state;
};

TEST_F(ConfigDialogStateTest, ConfirmReportsOneFlagPerChangedSetting) {
    using S = ConfigDialogState;
    struct Case {
        const char* what;
        std::function<void(S&)> edit;
        std::string author;
        std::string vendor;
        int32_t flags;
    };
    // The flags come from comparing final values with stored ones, not from counting edits: init
    // switched off and on again gives 0. Turning on save-without and then confirm leaves only
    // confirm on, so only its flag comes back.
    const Case cases[] = {
        {"nothing", [](S&) {}, "Ann", "Tolvar", 0},
        {"author", [](S&) {}, "Bo", "Tolvar", S::kAuthorChanged},
        {"vendor", [](S&) {}, "Ann", "Other", S::kVendorChanged},
        {"folder", [](S& s) { s.pickFolder("C:\\Presets\\Mine"); }, "Ann", "Tolvar", S::kWorkspaceChanged},
        {"confirm on", [](S& s) { s.setConfirm(true); }, "Ann", "Tolvar", S::kConfirmChanged},
        {"save without on", [](S& s) { s.setSaveWithout(true); }, "Ann", "Tolvar", S::kSaveWithoutChanged},
        {"one excludes the other", [](S& s) { s.setSaveWithout(true); s.setConfirm(true); }, "Ann", "Tolvar",
         S::kConfirmChanged},
        {"init off", [](S& s) { s.setInit(false); }, "Ann", "Tolvar", S::kInitChanged},
        {"convert on", [](S& s) { s.setConvert(true); }, "Ann", "Tolvar", S::kConvertChanged},
        {"toggled back", [](S& s) { s.setInit(false); s.setInit(true); }, "Ann", "Tolvar", 0},
        {"every one", [](S& s) { s.pickFolder("/x"); s.setSaveWithout(true); s.setInit(false); s.setConvert(true); },
         "A", "V", 2 | 4 | 8 | 32 | 64 | 128},
    };
    for (const Case& c : cases) {
        SetUp();
        config.saves = 0;
        state.open(config, 7);
        c.edit(state);
        EXPECT_EQ(state.confirmInto(config, c.author, c.vendor), c.flags) << c.what;
        EXPECT_EQ(config.saves, c.flags ? 1 : 0) << c.what;
        EXPECT_EQ(state.callerId, 0) << c.what;
        // A confirm that stored the settings leaves nothing to change.
        ConfigDialogState again;
        again.open(config, 1);
        EXPECT_EQ(again.changes(config, c.author, c.vendor), 0) << c.what;
    }
}

TEST_F(ConfigDialogStateTest, ConfirmStoresEveryField) {
    state.open(config, 3);
    EXPECT_EQ(state.callerId, 3);
    state.pickFolder("C:\\Presets\\Mine");
    state.setSaveWithout(true);
    state.setInit(false);
    state.setConvert(true);
    // 16, the confirm flag, is absent because that box was stored off and is still off.
    EXPECT_EQ(state.confirmInto(config, "Bo", "Vee"), 2 | 4 | 8 | 32 | 64 | 128);
    EXPECT_EQ(config.workspaceDir, "C:/Presets/Mine/");
    EXPECT_EQ(config.defaultAuthor, "Bo");
    EXPECT_EQ(config.defaultVendor, "Vee");
    EXPECT_FALSE(config.confirmSavingChanges);
    EXPECT_TRUE(config.saveChangesWithoutConfirm);
    EXPECT_EQ(config.applyInitToCurrent, 0);
    EXPECT_EQ(config.convertLegacyOnImport, 1);
}

TEST_F(ConfigDialogStateTest, BothStoredAsSetShowOnlyConfirmAndStayStored) {
    config.confirmSavingChanges = true;
    config.saveChangesWithoutConfirm = true;
    state.open(config, 1);
    EXPECT_TRUE(state.confirm);
    EXPECT_FALSE(state.saveWithout);
    // The save-without box shows off while its setting is stored on. That difference must not
    // count as a change, or confirming an untouched dialog would clear the stored setting.
    EXPECT_EQ(state.confirmInto(config, "Ann", "Tolvar"), 0);
    EXPECT_EQ(config.saves, 0);
    EXPECT_TRUE(config.saveChangesWithoutConfirm);
}

TEST_F(ConfigDialogStateTest, TheTwoModifiedPresetBoxesExcludeEachOther) {
    state.open(config, 1);
    // The result tells whether this call switched the other box off, so that the caller knows to
    // redraw it.
    EXPECT_FALSE(state.setConfirm(true)) << "the other box was off";
    EXPECT_TRUE(state.setSaveWithout(true)) << "confirm must be redrawn off";
    EXPECT_FALSE(state.confirm);
    EXPECT_TRUE(state.setConfirm(true));
    EXPECT_FALSE(state.saveWithout);
    EXPECT_FALSE(state.setConfirm(false));
    EXPECT_FALSE(state.confirm);
    EXPECT_FALSE(state.saveWithout) << "clearing one leaves the other as it was";
}

TEST_F(ConfigDialogStateTest, PickingAFolder) {
    struct Case {
        const char* stored;
        const char* picked;
        bool changed;
        const char* chosen;
    };
    const Case cases[] = {
        {"/home/u/Orvik/", "C:\\Presets\\Mine", true, "C:/Presets/Mine/"},
        {"/home/u/Orvik/", "/data//banks/", true, "/data/banks/"},
        {"/home/u/Orvik/", "/home/u/Orvik", false, "/home/u/Orvik/"},
        {"C:\\Presets\\", "C:/Presets", false, "C:\\Presets\\"},
        {"/home/u/Orvik/", "", false, "/home/u/Orvik/"},
    };
    for (const Case& c : cases) {
        config.workspaceDir = c.stored;
        state.open(config, 1);
        EXPECT_EQ(state.pickFolder(c.picked), c.changed) << c.picked;
        EXPECT_EQ(state.chosenFolder, c.chosen) << c.picked;
    }
    EXPECT_EQ(ConfigDialogState::displayFolder("C:\\Presets\\\\Mine\\"), "C:/Presets/Mine/");
}

TEST_F(ConfigDialogStateTest, CancelStoresNothing) {
    state.open(config, 4);
    state.pickFolder("/elsewhere");
    state.setConvert(true);
    state.cancel();
    EXPECT_EQ(state.callerId, 0);
    EXPECT_EQ(config.saves, 0);
    EXPECT_EQ(config.workspaceDir, "/home/u/Orvik/");
    EXPECT_EQ(config.convertLegacyOnImport, 0);
}

} // namespace
} // namespace orvik
