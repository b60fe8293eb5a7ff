/*
 * Checks how a bank moves values between three places: the live parameter records, the working
 * copy of each slot and the stored presets. Selecting another slot writes the live values into the
 * old working copy and recalls the new one, while loading a preset changes the current working
 * copy and then the records. Every test starts from a registry built first and presets initialised
 * from it. The rest covers default values, display names and whole-file helpers.
 */
#include "core/params/ParameterRegistry.h"
#include "presets/Bank.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "support/TestFolders.h"

namespace orvik {
namespace {

class BankTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildParameterRegistry(*bank);
        bank->initPresets();
    }
    // Finds the first list parameter with this item count and step count by scanning the records,
    // so tests need no fixed index. The answer is -1 when there is none, which must be ruled out
    // before indexing.
    int findList(int items, int steps) {
        for (int i = 0; i < Bank::kValueCount; ++i) {
            const ParameterInfo* d = bank->parameterDescriptor(i);
            if (d->isList() && d->itemCount == items && d->steps == steps)
                return i;
        }
        return -1;
    }
    std::unique_ptr<Bank> bank = std::make_unique<Bank>();
};

TEST_F(BankTest, InitPresetsNamesEverySlotAndTakesTheDefaults) {
    EXPECT_STREQ(bank->presetName(0), "init");
    // Names count from one but the first carries no number: slot 0 is "init", slot 1 "init2", slot
    // 127 "init128".
    EXPECT_STREQ(bank->presetName(1), "init2");
    EXPECT_STREQ(bank->presetName(127), "init128");
    EXPECT_STREQ(bank->storedPreset(127)->getName(), "init128");
    for (int i = 0; i < Bank::kValueCount; ++i) {
        ASSERT_EQ(bank->preset(5)->values()[i], bank->getDefaultValues()[i]) << i;
        ASSERT_EQ(bank->getDefaultValues()[i], bank->parameterDescriptor(i)->value) << i;
    }
    // Index -1 stands for the current preset; later tests use it to write there.
    EXPECT_EQ(bank->preset(-1), bank->currentPreset());
    EXPECT_EQ(bank->parameterKey(0), "mode");
    EXPECT_EQ(bank->parameterKey(724), "lfo_all_rt");
}

TEST_F(BankTest, SelectingTheCurrentIndexKeepsItsWorkingCopy) {
    const int volume = findParameterIndex("volume");
    const float stored = bank->currentPreset()->values()[volume];
    bank->parameterDescriptor(volume)->setNormalized(0.9f);
    // Slot 0 is already current, so this neither saves the live 0.9 into the working copy nor
    // recalls over it. The 0.9 found in slot 0 after the later switch shows that the live value
    // survived.
    bank->selectPreset(0);
    EXPECT_EQ(bank->currentPreset()->values()[volume], stored);

    // Another index stores the live values first, then recalls the new slot.
    bank->preset(3)->setValue(volume, 0.1f);
    bank->selectPreset(3);
    EXPECT_EQ(bank->currentIndex(), 3);
    EXPECT_FLOAT_EQ(bank->preset(0)->values()[volume], 0.9f);
    EXPECT_FLOAT_EQ(bank->parameterDescriptor(volume)->value, 0.1f);
}

TEST_F(BankTest, LoadIntoCurrentKeepsWheelsOnRequestAndFillsMissingValues) {
    Preset src;
    src.setName("Wheels");
    for (int i = 0; i < 725; ++i)
        src.setValue(i, 0.3f);
    bank->preset(-1)->setValue(720, 0.6f);
    // With true, value 720 keeps the 0.6 set just before although the source says 0.3; with false
    // the source wins.
    bank->loadIntoCurrent(src, true);
    EXPECT_FLOAT_EQ(bank->currentPreset()->values()[720], 0.6f);
    EXPECT_STREQ(bank->currentPresetName(), "Wheels");
    bank->loadIntoCurrent(src, false);
    EXPECT_FLOAT_EQ(bank->currentPreset()->values()[720], 0.3f);

    Preset shortSource;
    // The count says how many values are valid. Those from 714 on are still set to 0.8 below, but
    // must be ignored: 713 comes from the source, while 714 keeps the 0.2 that the bank held.
    shortSource.setValueCount(714);
    shortSource.setAuthor("me");
    shortSource.setDatabaseId(9);
    for (int i = 0; i < 725; ++i)
        shortSource.setValue(i, 0.8f);
    for (int i = 0; i < 725; ++i)
        bank->getCurrentValues()[i] = 0.2f;
    bank->loadIntoCurrent(shortSource, false);
    EXPECT_FLOAT_EQ(bank->currentPreset()->values()[713], 0.8f);
    EXPECT_FLOAT_EQ(bank->currentPreset()->values()[714], 0.2f);
    EXPECT_EQ(bank->currentPreset()->getAuthor(), "me");
    EXPECT_EQ(bank->currentPreset()->getDatabaseId(), 9);
    // The records follow the working copy.
    EXPECT_FLOAT_EQ(bank->parameterDescriptor(9)->value, 0.8f);
}

TEST_F(BankTest, RecallSnapsListItemsAndClampsValues) {
    const int list = findList(3, 0);
    ASSERT_GE(list, 0);
    bank->currentPreset()->setValue(list, 0.9995f);
    const int volume = findParameterIndex("volume");
    bank->currentPreset()->setValue(volume, 1.5f);
    bank->recallCurrent();
    // Recall derives the item from the value and leaves the value itself alone: 0.9995 selects the
    // last of three items, index 2, and stays 0.9995. The volume of 1.5 is limited to 1.0 on the
    // same pass.
    EXPECT_EQ(bank->parameterDescriptor(list)->item, 2);
    EXPECT_FLOAT_EQ(bank->parameterDescriptor(list)->value, 0.9995f);
    EXPECT_FLOAT_EQ(bank->parameterDescriptor(volume)->value, 1.0f);
}

TEST_F(BankTest, TemporaryBankTakesTheDefaultsOfAnother) {
    auto temporary = std::make_unique<Bank>();
    temporary->copyDefaultsFrom(*bank);
    for (int i = 0; i < Bank::kValueCount; ++i)
        ASSERT_EQ(temporary->defaultValue(i), bank->defaultValue(i)) << i;
    // Guards the loop above: with a default that is not zero, a bank still full of zeros could not
    // have matched.
    EXPECT_NE(bank->defaultValue(0), 0.0f);
}

TEST_F(BankTest, FileNameKeepsThePartAfterTheLastSeparator) {
    // A slash takes precedence: when one is present, backslashes after it belong to the name, as
    // in the first case. Only a path without any slash is split at its last backslash.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\sounds/old\\my.obf", "old\\my.obf"},
        {"C:\\sounds\\my.obf", "my.obf"},
        {"/home/u/banks/pads.obf", "pads.obf"},
        {"plain.obf", "plain.obf"},
    };
    EXPECT_EQ(bank->getFileName(), "Untitled.obf");
    for (const auto& c : cases) {
        bank->setFileName(c.path);
        EXPECT_EQ(bank->getFileName(), c.name) << c.path;
    }
}

TEST_F(BankTest, FileHelpersReadAndWriteWholeFiles) {
    test::TempFolder folder;
    const std::string path = (folder.path() / "data.bin").string();
    const char data[] = "0123456789";
    ASSERT_TRUE(bank->writeFile(path.c_str(), data, 10));
    char back[4] = {};
    int size = -1;
    ASSERT_TRUE(bank->readFile(path.c_str(), back, 4, &size));
    // The size reports the whole file, 10 bytes, even though only the 4 that fit were copied. A
    // caller can thus detect a short buffer. No terminator is added, hence the explicit length on
    // the next check.
    EXPECT_EQ(size, 10);
    EXPECT_EQ(std::string(back, 4), "0123");
    EXPECT_FALSE(bank->readFile((folder.path() / "missing").string().c_str(), back, 4, &size));
    EXPECT_FALSE(bank->writeFile((folder.path() / "no/such/dir/x").string().c_str(), data, 10));
}

} // namespace
} // namespace orvik
