/*
 * Checks how Config reads, limits, saves and converts its settings, using real files in folders
 * private to the test. A test either writes a JSON or older binary file by hand and loads it, or
 * saves with one Config and loads with another, as two running instances would. load(true) reads
 * in any case, while load(false) tells whether there was something new. Values set on a Config
 * before a load show what the load leaves alone.
 */
#include "core/Config.h"
#include "platform/kit/Codec.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvik {
namespace {

class ConfigTest : public ::testing::Test {
protected:
    std::filesystem::path makerFolder() const { return folders.appData() / "Tolvar"; }
    std::filesystem::path configPath() const { return makerFolder() / "orvik_config.json"; }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // load may follow at once. Opening it truncates, which lets the loops below write one case
    // over another.
    void writeConfig(const std::string& text) {
        std::filesystem::create_directories(makerFolder());
        std::ofstream(configPath(), std::ios::binary) << text;
    }
    // The ordered type keeps the keys as they stand in the file; the plain json type would sort
    // them and hide their order. Malformed text throws and fails the test.
    nlohmann::ordered_json readConfig() const {
        std::ifstream in(configPath());
        return nlohmann::ordered_json::parse(in);
    }

    // Made anew with the fixture for each test, so a test starts without settings files. The path
    // helpers above depend on it.
    test::ScopedKnownFolders folders;
};

TEST_F(ConfigTest, FirstLoadWritesTheDefaults) {
    Config config;
    EXPECT_TRUE(config.load(true));
    ASSERT_TRUE(std::filesystem::exists(configPath()));
    // The folder is stored with a closing slash.
    EXPECT_EQ(config.workspaceDir, (makerFolder() / "Banks").string() + "/");
    EXPECT_EQ(config.guiScaleIndex, 1);
    EXPECT_EQ(config.expandFactory, -1);
    EXPECT_EQ(config.aiRequest.presetCount, 16);
    EXPECT_EQ(config.aiRequest.version, "1.0");
    EXPECT_NE(config.aiSettingsPath.find("/Caches/Tolvar/Orvik/"), std::string::npos);
    // rfind with position 0 can match only at the start, so 0 means the path begins with the local
    // data folder.
    EXPECT_EQ(config.aiSettingsPath.rfind(folders.localAppData().string(), 0), 0u);

    const auto j = readConfig();
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> expected = {
        "gui_scale_index",        "show_perf_panel",          "theme_id",         "expand_factory",
        "workspace_dir",          "default_author",           "default_vendor",   "confirm_saving_changes",
        "save_changes_wo_confirm", "apply_init_to_current",   "convert_legacy_on_import",
        "default_preset",         "ai"};
    // Compares the order as well as the names.
    EXPECT_EQ(keys, expected);
    // An unforced load right after this instance's own write finds nothing new.
    EXPECT_FALSE(config.load(false));
}

TEST_F(ConfigTest, ValuesAreClampedAsTheyLoad) {
    // An index out of range falls back and is not moved to the nearest limit: scale 7 becomes 0
    // while 5 is kept, theme -1 becomes 0, and expand 2 becomes -1. The panel flag 3 becomes 1.
    // Keys absent from an existing file read as 0, unlike a first load without a file, which gives
    // scale 1 and expand -1. A quoted "3" counts as a number and 2.9 is cut to 2.
    const struct {
        const char* json;
        int scale, perf, theme, expand;
    } cases[] = {
        {R"({"gui_scale_index":7,"theme_id":-1,"show_perf_panel":3,"expand_factory":2})", 0, 1, 0, -1},
        {R"({"gui_scale_index":5,"theme_id":4,"show_perf_panel":0,"expand_factory":-1})", 5, 0, 4, -1},
        {R"({})", 0, 0, 0, 0},
        {R"({"gui_scale_index":"3","theme_id":2.9})", 3, 0, 2, 0},
    };
    for (const auto& c : cases) {
        writeConfig(c.json);
        Config config;
        EXPECT_TRUE(config.load(true));
        EXPECT_EQ(config.guiScaleIndex, c.scale) << c.json;
        EXPECT_EQ(config.showPerfPanel, c.perf) << c.json;
        EXPECT_EQ(config.themeId, c.theme) << c.json;
        EXPECT_EQ(config.expandFactory, c.expand) << c.json;
    }
}

TEST_F(ConfigTest, OptionsAndTheirDefaults) {
    // Both flags are set in the file, and saving without asking wins: the confirm flag is cleared.
    writeConfig(R"({"save_changes_wo_confirm":true,"confirm_saving_changes":true})");
    Config config;
    config.load(true);
    EXPECT_FALSE(config.confirmSavingChanges);
    EXPECT_TRUE(config.saveChangesWithoutConfirm);
    // These two options are on when their keys are absent, whereas the four display settings read
    // as 0.
    EXPECT_EQ(config.applyInitToCurrent, 1);
    EXPECT_EQ(config.convertLegacyOnImport, 1);
    // Without an "ai" object the weight keeps its default of 50.
    EXPECT_EQ(config.aiRequest.weight, 50.0);
}

TEST_F(ConfigTest, PresetGenerationSettings) {
    // The weights are raw JSON text, so strings and numbers both go through. The range is 0 to
    // 100: 250 becomes 100 and -3 becomes 0. Text that holds a number is converted, and text that
    // does not gives 0.
    const struct {
        const char* weight;
        double expected;
    } cases[] = {{R"("")", 0.0}, {"250", 100.0}, {"-3", 0.0}, {R"("12.5")", 12.5}, {R"("abc")", 0.0}, {"42", 42.0}};
    for (const auto& c : cases) {
        writeConfig(std::string(R"({"ai":{"s2":300,"s0":-4,"net":"n1","weight":)") + c.weight + "}}");
        Config config;
        config.load(true);
        EXPECT_EQ(config.aiRequest.weight, c.expected) << c.weight;
        // Seeds are limited to 0 to 255: "s2" with 300 gives 255, and "s0" with -4 gives 0.
        EXPECT_EQ(config.aiRequest.seed2, 255);
        EXPECT_EQ(config.aiRequest.seed0, 0);
        EXPECT_EQ(config.aiRequest.net, "n1");
    }
}

TEST_F(ConfigTest, DefaultPresetValuesTravelDeflatedAsBase64) {
    // Ten floats make 40 bytes, far fewer than the 725 values a preset has, so this also shows
    // what a short blob does to the rest.
    float ten[10];
    for (int i = 0; i < 10; ++i)
        ten[i] = 0.1f * static_cast<float>(i);
    const auto packed = kit::deflateRaw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ten), sizeof(ten)));
    writeConfig(R"({"default_preset":{"name":"A name longer than twenty-four","params":")" +
                kit::base64Encode(*packed) + R"("}})");
    Config config;
    float before[725];
    for (int i = 0; i < 725; ++i)
        before[i] = 0.5f;
    // Set before the load, so values the blob does not reach can be told by their 0.5.
    config.setDefaultPresetValues(before);
    config.load(true);
    float values[725];
    config.getDefaultPresetValues(values);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(values[i], ten[i]) << i;
    for (int i = 10; i < 725; ++i)
        ASSERT_EQ(values[i], 0.5f) << i;
    // The name is cut after 24 characters.
    EXPECT_EQ(config.defaultPresetName, "A name longer than twent");

    // Saved and read back by another instance: all 725 values, bit for bit.
    config.save();
    Config other;
    other.load(true);
    float back[725];
    other.getDefaultPresetValues(back);
    // Compares bytes, since == would take -0.0 and 0.0 for the same value.
    EXPECT_EQ(std::memcmp(back, values, sizeof(values)), 0);

}

TEST_F(ConfigTest, UndecodableDefaultPresetKeepsThePreviousValues) {
    // A blob that inflates far beyond 725 floats is refused, not inflated whole.
    const std::vector<uint8_t> huge(8u * 1024u * 1024u, 0);
    const std::string bomb = kit::base64Encode(*kit::deflateRaw(huge));
    // Each entry fails at its own step: characters outside the base64 alphabet, no data, bytes
    // that are no complete deflate stream, and a result that is too large.
    const std::string broken[] = {"@@@", "", kit::base64Encode(std::vector<uint8_t>{1, 2, 3}), bomb};
    float before[725];
    for (int i = 0; i < 725; ++i)
        before[i] = 0.25f;
    for (const std::string& params : broken) {
        writeConfig(R"({"default_preset":{"name":"Broken","params":")" + params + R"("}})");
        Config config;
        config.setDefaultPresetValues(before);
        // The name belongs with the values: when the blob is refused, the file's "Broken" is not
        // taken over either.
        config.defaultPresetName = "Mine";
        config.load(true);
        float values[725];
        config.getDefaultPresetValues(values);
        // Only the start of the text is printed, as the last blob is long.
        EXPECT_EQ(std::memcmp(values, before, sizeof(values)), 0) << params.substr(0, 16);
        EXPECT_EQ(config.defaultPresetName, "Mine");
    }
}

TEST_F(ConfigTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    Config config;
    config.load(true);
    // The long save comes first, so writing the short one over it in place would leave a tail of
    // old text and the parse below would fail.
    config.defaultAuthor = std::string(100000, 'a');
    config.save();
    config.defaultAuthor = "short";
    config.save();
    EXPECT_EQ(readConfig()["default_author"], "short");
    // Only the settings file itself may remain in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(makerFolder()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(ConfigTest, ChangesOfAnotherInstanceAreSeenOnTheNextUnforcedLoad) {
    Config a;
    Config b;
    // Both instances read the same file first, so the only news for a is what b saves afterwards.
    a.load(true);
    b.load(true);
    b.defaultAuthor = "someone";
    b.themeId = 3;
    b.save();
    EXPECT_TRUE(a.load(false));
    EXPECT_EQ(a.defaultAuthor, "someone");
    EXPECT_EQ(a.themeId, 3);
}

TEST_F(ConfigTest, BrokenFileKeepsTheValuesInMemory) {
    writeConfig("{ not json");
    Config config;
    // Set before the load, since the broken text offers nothing to replace it.
    config.themeId = 2;
    // The load still reports true and fills in the workspace folder, although nothing could be
    // parsed.
    EXPECT_TRUE(config.load(true));
    EXPECT_EQ(config.themeId, 2);
    EXPECT_FALSE(config.workspaceDir.empty());
    std::ifstream in(configPath());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is left as found and not replaced by defaults, so its text can still be repaired.
    EXPECT_EQ(text, "{ not json");
}

TEST_F(ConfigTest, OlderSettingsFileIsConvertedOnce) {
    std::filesystem::create_directories(makerFolder());
    std::vector<uint8_t> legacy(20, 0);
    // Five 32-bit integers in memory order: version, scale index, panel flag, theme and expand
    // flag. They take 20 bytes, and the folder follows as text ended by a zero byte. Theme 7 is
    // out of range and is expected to load as 0.
    const int32_t fields[5] = {2, 3, 0, 7, 1};
    std::memcpy(legacy.data(), fields, sizeof(fields));
    const std::string folder = "/music/banks/";
    legacy.insert(legacy.end(), folder.begin(), folder.end());
    legacy.push_back(0);
    std::ofstream(makerFolder() / "orvik2.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(legacy.data()), static_cast<std::streamsize>(legacy.size()));

    Config config;
    EXPECT_TRUE(config.load(true));
    EXPECT_EQ(config.legacyVersion, 2);
    EXPECT_EQ(config.guiScaleIndex, 3);
    EXPECT_EQ(config.showPerfPanel, 0);
    EXPECT_EQ(config.themeId, 0);
    EXPECT_EQ(config.expandFactory, 1);
    EXPECT_EQ(config.workspaceDir, folder);
    // The same load that reads the older file also writes the JSON file.
    ASSERT_TRUE(std::filesystem::exists(configPath()));
    EXPECT_EQ(readConfig()["workspace_dir"], folder);
}

// Every stored member survives a save and a load by another instance; the members
// that are not stored keep their own values.
TEST_F(ConfigTest, EveryStoredSettingRoundTrips) {
    // The values below are set away from the known defaults, such as scale 4 where a first load
    // gives 1, so b cannot pass by merely starting out equal.
    Config a;
    a.load(true);
    a.guiScaleIndex = 4;
    a.showPerfPanel = 0;
    a.themeId = 3;
    a.expandFactory = 1;
    a.workspaceDir = "/home/someone/Sounds/";
    // Letters outside ASCII here and the quotes in the vendor check that text is encoded and
    // escaped on the way out and back.
    a.defaultAuthor = "Åsa Öberg";
    a.defaultVendor = "Vendor \"quoted\"";
    // The pair has to be this way round: with saving without confirmation on, a load would clear
    // the confirm flag.
    a.confirmSavingChanges = true;
    a.saveChangesWithoutConfirm = false;
    a.applyInitToCurrent = 0;
    a.convertLegacyOnImport = 0;
    a.defaultPresetName = "Warm Pad";
    float values[725];
    // Gives 725 rising values from 0 to exactly 1, so a shifted or swapped position would show.
    for (int i = 0; i < 725; ++i)
        values[i] = static_cast<float>(i) / 724.0f;
    a.setDefaultPresetValues(values);
    a.aiRequest.net = "net-2";
    a.aiRequest.model = "model-b";
    a.aiRequest.corrector = "strict";
    a.aiRequest.presetCount = 32;
    a.aiRequest.seed0 = 1;
    a.aiRequest.seed1 = 2;
    a.aiRequest.seed2 = 254;
    a.aiRequest.seed3 = 255;
    a.aiRequest.mode = "pad";
    a.aiRequest.timbre = "bright";
    a.aiRequest.weight = 33.3333333;
    a.aiRequest.filename = "not stored";
    a.save();

    Config b;
    // Set before the load to show that a member without a key in the file is not reset.
    b.aiRequest.filename = "own";
    ASSERT_TRUE(b.load(true));
    EXPECT_EQ(b.guiScaleIndex, 4);
    EXPECT_EQ(b.showPerfPanel, 0);
    EXPECT_EQ(b.themeId, 3);
    EXPECT_EQ(b.expandFactory, 1);
    EXPECT_EQ(b.workspaceDir, a.workspaceDir);
    EXPECT_EQ(b.defaultAuthor, a.defaultAuthor);
    EXPECT_EQ(b.defaultVendor, a.defaultVendor);
    EXPECT_TRUE(b.confirmSavingChanges);
    EXPECT_FALSE(b.saveChangesWithoutConfirm);
    EXPECT_EQ(b.applyInitToCurrent, 0);
    EXPECT_EQ(b.convertLegacyOnImport, 0);
    EXPECT_EQ(b.defaultPresetName, "Warm Pad");
    float back[725];
    b.getDefaultPresetValues(back);
    EXPECT_EQ(std::memcmp(back, values, sizeof(values)), 0);
    EXPECT_EQ(b.aiRequest.net, "net-2");
    EXPECT_EQ(b.aiRequest.model, "model-b");
    EXPECT_EQ(b.aiRequest.corrector, "strict");
    EXPECT_EQ(b.aiRequest.presetCount, 32);
    EXPECT_EQ(b.aiRequest.seed0, 1);
    EXPECT_EQ(b.aiRequest.seed1, 2);
    EXPECT_EQ(b.aiRequest.seed2, 254);
    EXPECT_EQ(b.aiRequest.seed3, 255);
    EXPECT_EQ(b.aiRequest.mode, "pad");
    EXPECT_EQ(b.aiRequest.timbre, "bright");
    EXPECT_DOUBLE_EQ(b.aiRequest.weight, 33.3333); // six significant digits
    EXPECT_EQ(b.aiRequest.filename, "own");
    EXPECT_EQ(readConfig()["ai"].count("filename"), 0u);
}

// The older settings files: only version 2 carries the four fields; a short file
// reads as zeros; later files override earlier ones; an existing JSON file wins.
TEST_F(ConfigTest, OlderSettingsFileVariants) {
    // Builds an older file: the fields, zeros up to 20 bytes, then the folder and its end mark,
    // which are both left out for an empty folder. "cut" shortens the result last, so {2, 2} with
    // cut 8 gives just the version and the scale; the default cut leaves the file whole.
    auto legacy = [](std::vector<int32_t> fields, const std::string& folder, std::size_t cut = SIZE_MAX) {
        std::vector<uint8_t> bytes(fields.size() * 4);
        std::memcpy(bytes.data(), fields.data(), bytes.size());
        bytes.resize(20, 0);
        bytes.insert(bytes.end(), folder.begin(), folder.end());
        if (!folder.empty())
            bytes.push_back(0);
        if (cut < bytes.size())
            bytes.resize(cut);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
        int version, scale, perf, theme, expand;
        std::string workspace; // empty: the default folder
    };
    // Version 1 ignores its 3, 0, 2, 1 and gets the defaults 1, 1, 0, -1. Out of range, panel 9
    // becomes 1, theme -1 becomes 0 and expand 3 becomes -1, while scale 5 is still valid. In the
    // short file the absent fields are zeros, so expand is 0 and not -1.
    const Case cases[] = {
        {"version 1 keeps only the folder", {{"orvik.cfg", legacy({1, 3, 0, 2, 1}, "/old/")}}, 1, 1, 1, 0, -1, "/old/"},
        {"out-of-range fields", {{"orvik.cfg", legacy({2, 5, 9, -1, 3}, "")}}, 2, 5, 1, 0, -1, ""},
        {"short file", {{"orvik3.cfg", legacy({2, 2}, "", 8)}}, 2, 2, 0, 0, 0, ""},
        {"later file wins",
         {{"orvik.cfg", legacy({2, 1, 1, 1, 0}, "/first/")}, {"orvik3.cfg", legacy({2, 4, 0, 3, 1}, "/third/")}},
         2, 4, 0, 3, 1, "/third/"},
    };
    for (const Case& c : cases) {
        // Clears the JSON file the previous case produced, which would otherwise be read in place
        // of the older files.
        std::filesystem::remove_all(makerFolder());
        std::filesystem::create_directories(makerFolder());
        for (const auto& [name, bytes] : c.files)
            std::ofstream(makerFolder() / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Config config;
        EXPECT_TRUE(config.load(true)) << c.name;
        EXPECT_EQ(config.legacyVersion, c.version) << c.name;
        EXPECT_EQ(config.guiScaleIndex, c.scale) << c.name;
        EXPECT_EQ(config.showPerfPanel, c.perf) << c.name;
        EXPECT_EQ(config.themeId, c.theme) << c.name;
        EXPECT_EQ(config.expandFactory, c.expand) << c.name;
        EXPECT_EQ(config.workspaceDir, c.workspace.empty() ? (makerFolder() / "Banks").string() + "/" : c.workspace)
            << c.name;
        EXPECT_TRUE(std::filesystem::exists(configPath())) << c.name;
    }

    // Once the JSON file exists the older files are no longer read.
    std::ofstream(makerFolder() / "orvik.cfg", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(legacy({2, 5, 0, 4, 1}, "/again/").data()), 27);
    // The JSON file is the one from the last case, so its "/third/" is expected. A legacyVersion
    // of 0 shows that no older file was converted.
    Config again;
    again.load(true);
    EXPECT_EQ(again.legacyVersion, 0);
    EXPECT_EQ(again.workspaceDir, "/third/");
}

} // namespace
} // namespace orvik
