#include "presets/JsonPresetFile.h"

#include "core/params/ParameterRegistry.h"
#include "presets/Bank.h"
#include "presets/Preset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "ConfiguredBank.h"
#include "support/TestFolders.h"

namespace orvik {
namespace {

namespace fs = std::filesystem;

class JsonPresetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fill values that differ from every value the tests write.
        for (int i = 0; i < Bank::kValueCount; ++i)
            bank->getCurrentValues()[i] = 0.25f + 0.0005f * static_cast<float>(i % 100);
    }
    std::unique_ptr<Preset> load(const std::string& fileName, const std::string& text) {
        const fs::path path = folder.path() / fileName;
        test::writeWholeFile(path, text);
        std::string error;
        std::unique_ptr<Preset> preset(loadJsonPresetFile(path.string(), *bank, error));
        EXPECT_EQ(preset == nullptr, !error.empty());
        return preset;
    }
    std::unique_ptr<Bank> bank = test::makeConfiguredBank();
    test::TempFolder folder;
};

TEST_F(JsonPresetFileTest, AFileWithOneParameterTakesTheRestFromTheBank) {
    auto p = load("Soft Pad.opf2", R"({"parameters": {"mode": 0.25}})");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->getName(), "Soft Pad");
    EXPECT_EQ(p->values()[0], 0.25f);
    for (int i = 1; i < Bank::kValueCount; ++i)
        ASSERT_EQ(p->values()[i], bank->currentValue(i)) << i;
    EXPECT_TRUE(p->getTags().empty());
    EXPECT_EQ(p->isFavorite(), 0);
    // Where it came from is the caller's to set.
    EXPECT_EQ(p->getKind(), 0);
    EXPECT_EQ(p->getDatabaseId(), -2);
    EXPECT_TRUE(p->getPath().empty());
    EXPECT_EQ(p->getBankIndex(), -1);
}

TEST_F(JsonPresetFileTest, FavoriteIsOnlyTheExactTextYes) {
    struct Case {
        const char* value;
        int favorite;
    } cases[] = {{R"("yes")", 1}, {R"("Yes")", 0}, {"true", 0}, {R"("no")", 0}, {"1", 0}};
    for (const Case& c : cases) {
        auto p = load("f.opf2", std::string(R"({"favorite": )") + c.value + "}");
        ASSERT_NE(p, nullptr) << c.value;
        EXPECT_EQ(p->isFavorite(), c.favorite) << c.value;
    }
}

TEST_F(JsonPresetFileTest, ParameterValuesOutOfRangeTakeTheBankValue) {
    const int volume = findParameterIndex("volume");
    const float fill = bank->currentValue(volume);
    struct Case {
        const char* value;
        float expected;
    } cases[] = {
        {"1.5", fill},  {"-0.1", fill},  {"1e9", fill},   {R"("abc")", 0.0f}, {R"("0.75")", 0.75f},
        {"1", 1.0f},    {"0", 0.0f},     {"1e-05", 1e-05f}, {"null", 0.0f},   {"[0.5]", 0.0f},
    };
    for (const Case& c : cases) {
        auto p = load("v.opf2", std::string(R"({"parameters": {"volume": )") + c.value + "}}");
        ASSERT_NE(p, nullptr) << c.value;
        EXPECT_EQ(p->values()[volume], c.expected) << c.value;
    }
}

TEST_F(JsonPresetFileTest, TextsAndTheFirstFiveTags) {
    auto p = load("t.opf2", R"({"author": "Ann", "vendor": "V", "bank": "B", "notes": "line1\u2028line2",
        "icon": "iVBORw0KGgo=", "tags": ["a", 7, "b", "c", "d", "e", "f", "g"], "unknown": {"x": 1}})");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getAuthor(), "Ann");
    EXPECT_EQ(p->getVendor(), "V");
    EXPECT_EQ(p->getBank(), "B");
    EXPECT_EQ(p->getNotes(), "line1\xE2\x80\xA8line2");
    EXPECT_EQ(p->getIcon(), "iVBORw0KGgo=");
    EXPECT_EQ(p->getTags(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(JsonPresetFileTest, LongFileNamesAreCutAtAWholeCharacter) {
    auto p = load(std::string(40, 'n') + ".opf2", "{}");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p->getName()), std::string(24, 'n'));

    // 23 bytes and a two-byte character: the character does not fit and is dropped whole.
    auto u = load(std::string(23, 'n') + "\xC3\xA4 Pad.opf2", "{}");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(std::string(u->getName()), std::string(23, 'n'));
}

TEST_F(JsonPresetFileTest, BadFilesAreRefusedWithTheErrorText) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not json", "author: x"},
        {"cut short", R"({"parameters": {"mode": 0.25)"},
        {"an array", "[1, 2]"},
        {"a string", R"("preset")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load("bad.opf2", c.text), nullptr) << c.what;

    std::string error = "earlier. ";
    EXPECT_EQ(loadJsonPresetFile((folder.path() / "missing.opf2").string(), *bank, error), nullptr);
    EXPECT_EQ(error, "earlier. Error loading preset");

    // A file far larger than any preset is not read at all.
    const fs::path huge = folder.path() / "huge.opf2";
    test::writeWholeFile(huge, "{\"notes\": \"" + std::string(kMaxJsonPresetFileSize, 'x') + "\"}");
    error.clear();
    EXPECT_EQ(loadJsonPresetFile(huge.string(), *bank, error), nullptr);
    EXPECT_EQ(error, "Error loading preset");
}

TEST_F(JsonPresetFileTest, WrittenFileReadsBackAndHasTheDocumentedLayout) {
    Preset p;
    for (int i = 0; i < Bank::kValueCount; ++i)
        p.setValue(i, static_cast<float>((i * 37) % 1000) / 999.0f);
    p.setValue(12, 0.1234567f);
    p.setValue(13, 0.00001f);
    p.setAuthor("A \"quoted\" author");
    p.setVendor("Vendor\\");
    p.setBank("Pads");
    p.setNotes("two\nlines \xC3\xA4");
    p.setIcon("iVBORw0KGgo=");
    p.setTags({"Pad", "Warm"});
    p.setFavorite(1);

    const fs::path path = folder.path() / "Round Trip.opf2";
    ASSERT_TRUE(writeJsonPresetFile(path.string(), p, *bank));
    std::string error;
    std::unique_ptr<Preset> back(loadJsonPresetFile(path.string(), *bank, error));
    ASSERT_NE(back, nullptr) << error;
    EXPECT_STREQ(back->getName(), "Round Trip");
    EXPECT_EQ(back->getAuthor(), p.getAuthor());
    EXPECT_EQ(back->getVendor(), p.getVendor());
    EXPECT_EQ(back->getBank(), p.getBank());
    EXPECT_EQ(back->getNotes(), p.getNotes());
    EXPECT_EQ(back->getIcon(), p.getIcon());
    EXPECT_EQ(back->getTags(), p.getTags());
    EXPECT_EQ(back->isFavorite(), 0) << "this writer keeps no favourite mark";
    for (int i = 0; i < Bank::kValueCount; ++i) {
        if (i == 720 || i == 723 || i == 724)
            EXPECT_EQ(back->values()[i], bank->currentValue(i)) << i;
        else
            EXPECT_NEAR(back->values()[i], p.values()[i], 1e-6f) << i; // six significant digits
    }

    const std::string text = test::readWholeFile(path);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.substr(0, 4), "{\n  ");
    const std::size_t author = text.find("\"author\"");
    const std::size_t vendor = text.find("\"vendor\"");
    const std::size_t bankAt = text.find("\"bank\"");
    const std::size_t notes = text.find("\"notes\"");
    const std::size_t icon = text.find("\"icon\"");
    const std::size_t tags = text.find("\"tags\"");
    const std::size_t parameters = text.find("\"parameters\"");
    EXPECT_TRUE(author < vendor && vendor < bankAt && bankAt < notes && notes < icon && icon < tags &&
                tags < parameters);
    EXPECT_EQ(text.find("\"favorite\""), std::string::npos);
    EXPECT_NE(text.find("\n    \"mode\": "), std::string::npos);
    EXPECT_NE(text.find("\"eq_low_frq\": 0.123457"), std::string::npos);
    EXPECT_NE(text.find("\"eq_low_Q\": 1e-05"), std::string::npos);
    EXPECT_NE(text.find("\"mod_wheel\""), std::string::npos);
    EXPECT_EQ(text.find("\"bend_wheel\""), std::string::npos);
    EXPECT_EQ(text.find("\"osc_all_pt\""), std::string::npos);
    EXPECT_EQ(text.find("\"lfo_all_rt\""), std::string::npos);

    // Exactly 722 parameter members, one per line.
    std::size_t lines = 0;
    for (std::size_t at = text.find("\n    \"", parameters); at != std::string::npos;
         at = text.find("\n    \"", at + 1))
        ++lines;
    EXPECT_EQ(lines, 722u);
}

TEST_F(JsonPresetFileTest, TheBrowserFormKeepsTheFavouriteMark) {
    Preset p;
    p.setFavorite(1);
    const fs::path path = folder.path() / "Fav.opf2";
    ASSERT_TRUE(writeJsonPresetFileWithFavorite(path.string(), p, *bank));
    const std::string text = test::readWholeFile(path);
    const std::size_t favorite = text.find("\"favorite\": \"yes\"");
    ASSERT_NE(favorite, std::string::npos);
    EXPECT_LT(text.find("\"icon\""), favorite);
    EXPECT_LT(favorite, text.find("\"tags\": []"));
    std::string error;
    std::unique_ptr<Preset> back(loadJsonPresetFile(path.string(), *bank, error));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->isFavorite(), 1);

    p.setFavorite(0);
    ASSERT_TRUE(writeJsonPresetFileWithFavorite(path.string(), p, *bank));
    EXPECT_NE(test::readWholeFile(path).find("\"favorite\": \"no\""), std::string::npos);
}

TEST_F(JsonPresetFileTest, AFailedWriteReportsFalseAndKeepsTheOldFile) {
    Preset p;
    const fs::path blocker = folder.path() / "not a folder";
    test::writeWholeFile(blocker, "x");
    EXPECT_FALSE(writeJsonPresetFile((blocker / "p.opf2").string(), p, *bank));
    EXPECT_EQ(test::readWholeFile(blocker), "x");
}

} // namespace
} // namespace orvik
