/*
 * Covers the JSON preset format from both sides: the loader, the two writers, and the lighter
 * metadata reader. Loading goes from file to text to a new Preset, and a parameter the text lacks
 * or gives out of range takes the bank's current value, so the fixture first fills the bank with
 * recognisable numbers. The writing tests check the exact text layout as well as the values read
 * back. The metadata reader is held against the loader, first on a table of edge cases and then on
 * randomly damaged documents; both must refuse the same texts and read the same describing
 * members.
 */
#include "presets/JsonPresetFile.h"

#include "core/params/ParameterRegistry.h"
#include "presets/Bank.h"
#include "presets/Preset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "ConfiguredBank.h"
#include "support/TestFolders.h"

namespace orvik {
namespace {

namespace fs = std::filesystem;

class JsonPresetFileTest : public ::testing::Test {
protected:
    // The fill runs from 0.25 to 0.2995 in steps of 0.0005 and repeats every 100 parameters, so
    // index 7 holds 0.2535. The bank member already exists at this point, because gtest builds the
    // fixture before it calls SetUp.
    void SetUp() override {
        // Fill values that differ from every value the tests write.
        for (int i = 0; i < Bank::kValueCount; ++i)
            bank->getCurrentValues()[i] = 0.25f + 0.0005f * static_cast<float>(i % 100);
    }
    // Goes through a real file because the preset's name comes from the file name. The loader
    // returns a raw pointer that the caller owns, and the unique_ptr takes it over at once.
    std::unique_ptr<Preset> load(const std::string& fileName, const std::string& text) {
        const fs::path path = folder.path() / fileName;
        test::writeWholeFile(path, text);
        std::string error;
        std::unique_ptr<Preset> preset(loadJsonPresetFile(path.string(), *bank, error));
        // A null result and an error text must come together, so no failure is silent and no
        // success carries a message.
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
    // Index 0 is "mode", the one parameter in the file; the rest must equal the bank's values
    // exactly, since they are copied and never become text.
    for (int i = 1; i < Bank::kValueCount; ++i)
        ASSERT_EQ(p->values()[i], bank->currentValue(i)) << i;
    EXPECT_TRUE(p->getTags().empty());
    EXPECT_EQ(p->isFavorite(), 0);
    // Where it came from is the caller's to set.
    EXPECT_EQ(p->getKind(), 0);
    // -2 is the id of a preset with no database reference.
    EXPECT_EQ(p->getDatabaseId(), -2);
    EXPECT_TRUE(p->getPath().empty());
    EXPECT_EQ(p->getBankIndex(), -1);
}

TEST_F(JsonPresetFileTest, FavoriteIsOnlyTheExactTextYes) {
    struct Case {
        const char* value;
        int favorite;
    } cases[] = {{R"("yes")", 1}, {R"("Yes")", 0}, {"true", 0}, {R"("no")", 0}, {"1", 0}};
    // The JSON value true, the number 1 and a capital letter all read as not favourite, and none
    // of them makes the load fail.
    for (const Case& c : cases) {
        auto p = load("f.opf2", std::string(R"({"favorite": )") + c.value + "}");
        ASSERT_NE(p, nullptr) << c.value;
        EXPECT_EQ(p->isFavorite(), c.favorite) << c.value;
    }
}

TEST_F(JsonPresetFileTest, ParameterValuesOutOfRangeTakeTheBankValue) {
    const int volume = findParameterIndex("volume");
    const float fill = bank->currentValue(volume);
    // Two different fallbacks show here. A number outside 0 to 1 takes the bank value, with both
    // ends still accepted. Something that is not a number is read as one if it is text, so "0.75"
    // gives 0.75, and otherwise gives 0, as "abc", null and the array do.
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
    // The 7 is skipped and does not use up one of the five places.
    EXPECT_EQ(p->getTags(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(JsonPresetFileTest, LongFileNamesAreCutAtAWholeCharacter) {
    // The limit is 24 bytes and applies to the name without its extension.
    auto p = load(std::string(40, 'n') + ".opf2", "{}");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p->getName()), std::string(24, 'n'));

    // 23 bytes and a two-byte character: the character does not fit and is dropped whole.
    auto u = load(std::string(23, 'n') + "\xC3\xA4 Pad.opf2", "{}");
    ASSERT_NE(u, nullptr);
    // The two-byte character would need bytes 24 and 25; keeping only its first half would leave
    // invalid UTF-8.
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
    // The message is added to the text already there, so a caller can collect several errors in
    // one string.
    EXPECT_EQ(error, "earlier. Error loading preset");

    // A file far larger than any preset is not read at all.
    const fs::path huge = folder.path() / "huge.opf2";
    // The file is valid JSON and 13 bytes over the limit, so its size is the only reason to refuse
    // it.
    test::writeWholeFile(huge, "{\"notes\": \"" + std::string(kMaxJsonPresetFileSize, 'x') + "\"}");
    error.clear();
    EXPECT_EQ(loadJsonPresetFile(huge.string(), *bank, error), nullptr);
    EXPECT_EQ(error, "Error loading preset");
}

TEST_F(JsonPresetFileTest, WrittenFileReadsBackAndHasTheDocumentedLayout) {
    Preset p;
    // 37 has no common factor with 1000, so the values do not repeat within the parameter list and
    // a swapped pair would show. They cover the range up to its end: index 27 gives 999 / 999 = 1.
    for (int i = 0; i < Bank::kValueCount; ++i)
        p.setValue(i, static_cast<float>((i * 37) % 1000) / 999.0f);
    // Indexes 12 and 13 are "eq_low_frq" and "eq_low_Q". Their values test the number format:
    // 0.1234567 is rounded to 0.123457, and 0.00001 is written as 1e-05.
    p.setValue(12, 0.1234567f);
    p.setValue(13, 0.00001f);
    p.setAuthor("A \"quoted\" author");
    p.setVendor("Vendor\\");
    p.setBank("Pads");
    p.setNotes("two\nlines \xC3\xA4");
    p.setIcon("iVBORw0KGgo=");
    p.setTags({"Pad", "Warm"});
    // Set on purpose, so that the 0 read back shows the mark was left out and not merely unset.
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
        // These three parameters are not written, so after loading they hold the bank's values and
        // not those of p.
        if (i == 720 || i == 723 || i == 724)
            EXPECT_EQ(back->values()[i], bank->currentValue(i)) << i;
        else
            EXPECT_NEAR(back->values()[i], p.values()[i], 1e-6f) << i; // six significant digits
    }

    const std::string text = test::readWholeFile(path);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    // The document is indented by two spaces, so the members inside "parameters" stand at four.
    EXPECT_EQ(text.substr(0, 4), "{\n  ");
    const std::size_t author = text.find("\"author\"");
    const std::size_t vendor = text.find("\"vendor\"");
    const std::size_t bankAt = text.find("\"bank\"");
    const std::size_t notes = text.find("\"notes\"");
    const std::size_t icon = text.find("\"icon\"");
    const std::size_t tags = text.find("\"tags\"");
    const std::size_t parameters = text.find("\"parameters\"");
    // The member order is part of the layout. Each find gives the first place of the name, so the
    // chain of comparisons checks the whole order.
    EXPECT_TRUE(author < vendor && vendor < bankAt && bankAt < notes && notes < icon && icon < tags &&
                tags < parameters);
    EXPECT_EQ(text.find("\"favorite\""), std::string::npos);
    EXPECT_NE(text.find("\n    \"mode\": "), std::string::npos);
    EXPECT_NE(text.find("\"eq_low_frq\": 0.123457"), std::string::npos);
    EXPECT_NE(text.find("\"eq_low_Q\": 1e-05"), std::string::npos);
    EXPECT_NE(text.find("\"mod_wheel\""), std::string::npos);
    // This name and the two after it belong to the three parameters that are left out.
    EXPECT_EQ(text.find("\"bend_wheel\""), std::string::npos);
    EXPECT_EQ(text.find("\"osc_all_pt\""), std::string::npos);
    EXPECT_EQ(text.find("\"lfo_all_rt\""), std::string::npos);

    // Exactly 722 parameter members, one per line.
    std::size_t lines = 0;
    // The pattern is a line break, exactly four spaces and a quote, so it counts lines at one
    // depth. It starts at "parameters", because the tags before it are nested too.
    for (std::size_t at = text.find("\n    \"", parameters); at != std::string::npos;
         at = text.find("\n    \"", at + 1))
        ++lines;
    // 725 values less the 3 that are not written.
    EXPECT_EQ(lines, 722u);
}

// The library scan reads presets with the metadata reader: it must refuse exactly the
// texts the loader refuses, and read the same describing members from the others.
void expectSameReading(const std::string& text, Bank& bank, const std::string& what) {
    // Runs both readers on one text. The metadata reader needs no bank, since it reads no values,
    // so parameter values are not compared. A failed ASSERT leaves only this helper, so a caller
    // that should stop has to check for the failure itself.
    std::string error;
    std::unique_ptr<Preset> full(parseJsonPresetText(text, "Name", bank, error));
    std::unique_ptr<Preset> meta(parseJsonPresetMetadata(text, "Name"));
    // Checked first, because the comparisons below use both pointers.
    ASSERT_EQ(meta != nullptr, full != nullptr) << what;
    if (!full)
        return;
    EXPECT_STREQ(meta->getName(), full->getName()) << what;
    EXPECT_EQ(meta->isFavorite(), full->isFavorite()) << what;
    EXPECT_EQ(meta->getAuthor(), full->getAuthor()) << what;
    EXPECT_EQ(meta->getVendor(), full->getVendor()) << what;
    EXPECT_EQ(meta->getBank(), full->getBank()) << what;
    EXPECT_EQ(meta->getNotes(), full->getNotes()) << what;
    EXPECT_EQ(meta->getTags(), full->getTags()) << what;
}

TEST_F(JsonPresetFileTest, MetadataReaderAcceptsWhatTheLoaderAccepts) {
    using namespace std::string_literals;
    // The outer object is one level and the arrays add 255, which makes 256, the deepest nesting
    // accepted. One more array is refused.
    const std::string deep256 = R"({"x": )" + std::string(255, '[') + std::string(255, ']') + "}";
    const std::string deep257 = R"({"x": )" + std::string(256, '[') + std::string(256, ']') + "}";
    // 400 digits exceed the largest double, about 1.8e308, so the number would overflow.
    const std::string hugeInteger = R"({"parameters": {"mode": )" + std::string(400, '9') + "}}";
    // Rows that hold a zero byte use the s suffix, which keeps the bytes after it; a plain literal
    // would end there. A NUL after the object ends the document, and ordinary text behind it is
    // ignored. Deep nesting behind the NUL is still refused, so the depth is checked over the
    // whole text. For numbers the rounded result decides: 1e999 is refused, 1e-999 is accepted,
    // and a long fraction can bring a large exponent back into range.
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        {"members", R"({"author": "A", "vendor": "V", "bank": "B", "notes": "N", "favorite": "yes", "tags": ["t"]})", true},
        {"empty object", "{}", true},
        {"byte-order mark", "\xEF\xBB\xBF{\"author\": \"A\"}", true},
        {"broken byte-order mark", "\xEF\xBB{}", false},
        {"white space", " \t\r\n{ \"author\" : \"A\" } \n", true},
        {"form feed is no white space", "{}\f", false},
        {"text after the object", R"({"author": "A"} x)", false},
        {"second object", "{}{}", false},
        {"NUL ends the text", "{\"author\": \"A\"}\0 trailing [ text"s, true},
        {"NUL before deep nesting", "{}\0"s + std::string(300, '['), false},
        {"NUL inside a string", "{\"author\": \"A\0B\"}"s, false},
        {"NUL in place of a value", "{\"author\": \0}"s, false},
        {"256 levels", deep256, true},
        {"257 levels", deep257, false},
        {"number overflow", R"({"parameters": {"mode": 1e999}})", false},
        {"negative overflow", R"({"parameters": {"mode": -1e400}})", false},
        {"400-digit integer", hugeInteger, false},
        {"largest double", R"({"parameters": {"mode": 1.7976931348623157e308}})", true},
        {"rounds to the largest double", R"({"parameters": {"mode": 1.7976931348623158e308}})", true},
        {"rounds to infinity", R"({"parameters": {"mode": 1.7976931348623159e308}})", false},
        {"long fraction, large exponent", R"({"x": 0.000000000000000000001e320})", true},
        {"underflow", R"({"parameters": {"mode": 1e-999}})", true},
        {"number forms", R"({"x": [0, -0, 1.5, -2e3, 3E+2, 4e-2, 12345678901234567890123]})", true},
        {"leading zero", R"({"x": 01})", false},
        {"lone minus", R"({"x": -})", false},
        {"no fraction digits", R"({"x": 1.})", false},
        {"no integer digits", R"({"x": .5})", false},
        {"plus sign", R"({"x": +1})", false},
        {"no exponent digits", R"({"x": 1e+})", false},
        {"literals", R"({"x": [true, false, null]})", true},
        {"cut literal", R"({"x": tru})", false},
        {"capital literal", R"({"x": True})", false},
        {"comment", R"({"x": 1 /* c */})", false},
        {"trailing comma in object", R"({"x": 1,})", false},
        {"trailing comma in array", R"({"x": [1,]})", false},
        {"missing colon", R"({"x" 1})", false},
        {"single quotes", R"({'x': 1})", false},
        {"escapes", R"({"author": "q\" b\\ s\/ \b\f\n\r\t \u00e9 \ud83d\ude00"})", true},
        {"escaped member name", R"({"auth\u006fr": "A"})", true},
        {"lone high surrogate", R"({"author": "\ud83d"})", false},
        {"lone low surrogate", R"({"author": "\ude00"})", false},
        {"high surrogate and a letter", R"({"author": "\ud83d\u0041"})", false},
        {"unknown escape", R"({"author": "\x41"})", false},
        {"short unicode escape", R"({"author": "\u00e"})", false},
        {"raw tab in a string", "{\"author\": \"a\tb\"}", false},
        {"delete character", "{\"author\": \"a\x7F\"}", true},
        {"two-byte character", "{\"author\": \"\xC3\xA4\"}", true},
        {"four-byte character", "{\"author\": \"\xF0\x9F\x98\x80\"}", true},
        {"overlong form", "{\"author\": \"\xC0\xAF\"}", false},
        {"encoded surrogate", "{\"author\": \"\xED\xA0\x80\"}", false},
        {"above U+10FFFF", "{\"author\": \"\xF4\x90\x80\x80\"}", false},
        {"cut character", "{\"author\": \"\xE2\x82\"}", false},
        {"lone continuation byte", "{\"notes\": \"\x80\"}", false},
        {"invalid byte in a parameter name", "{\"parameters\": {\"m\xFF\": 1}}", false},
        {"cut short", R"({"parameters": {"mode": 0.25)", false},
        {"array", "[1, 2]", false},
        {"string", R"("preset")", false},
        {"empty", "", false},
        {"only white space", "  \n", false},
        {"last member wins", R"({"author": "A", "author": "B", "favorite": "yes", "favorite": true})", true},
        {"tags replaced by a number", R"({"tags": ["a"], "tags": 5})", true},
        {"text replaced by an object", R"({"notes": "n", "notes": {"a": 1}})", true},
        {"mixed tags", R"({"tags": [1, "a", null, "b", ["c"], "c", "d", "e", "f"]})", true},
        {"members of other types", R"({"author": 7, "vendor": null, "bank": ["b"], "favorite": "Yes"})", true},
        {"nested members are not top-level", R"({"x": {"author": "A", "tags": ["t"]}})", true},
    };
    for (const Case& c : cases) {
        std::string error;
        std::unique_ptr<Preset> full(parseJsonPresetText(c.text, "Name", *bank, error));
        // The expected result is stated as well as compared, so a row still fails if both readers
        // change in the same way.
        EXPECT_EQ(full != nullptr, c.accepted) << c.what;
        expectSameReading(c.text, *bank, c.what);
    }
}

// Random damage to real documents: every mutant is refused by both or read alike.
TEST_F(JsonPresetFileTest, MetadataReaderMatchesTheLoaderOnDamagedFiles) {
    Preset p;
    p.setAuthor("Anna \"A\" \\ \xC3\xA4");
    p.setVendor("V");
    p.setNotes("line\nline \xF0\x9F\x98\x80");
    p.setTags({"Bass", "Warm", "\xC3\x9C"});
    p.setFavorite(1);
    const std::string full = jsonPresetText(p, *bank, true);
    // A short document in which a random change is likely to hit structure, escapes, numbers or
    // nested values, which a long parameter list would mostly hide.
    const std::string small =
        R"({"author": "A\u00e9", "favorite": "yes", "tags": ["x", "y\n"], "notes": "",)"
        R"( "parameters": {"mode": 0.25, "b": -1.5e-3, "c": [true, null, {"d": 1E5}]}, "icon": ""})";
    // Bytes that matter to a JSON or UTF-8 reader: quotes, brackets, parts of numbers and
    // literals, NUL, a control character, and lead and continuation bytes. The brace list adds no
    // terminator, so sizeof gives exactly the number of entries.
    const char interesting[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0', '9', 'e', '-', '.', ' ',
                                '\0', '\x80', '\xC3', '\xED', '\xF4', 'u', 't', 'n', '/', '\x1F'};
    // The seed is fixed and the standard defines the output of mt19937, so the sequence of numbers
    // repeats from run to run.
    std::mt19937 random(20240607u);
    // Uses a plain remainder, because the results of the standard distributions differ between
    // libraries. n must not be 0.
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 4000; ++round) {
        // Every tenth round damages the full document, 400 of the 4000; the others use the short
        // one.
        std::string text = round % 10 == 0 ? full : small;
        const int mutations = 1 + static_cast<int>(pick(3));
        // The check for empty text is needed because a cut can remove everything, and pick(0)
        // would then divide by zero.
        for (int m = 0; m < mutations && !text.empty(); ++m) {
            // Mostly near the front, where the describing members are.
            const std::size_t at = pick(2) == 0 ? pick(std::min<std::size_t>(text.size(), 200)) : pick(text.size());
            const char byte = interesting[pick(sizeof interesting)];
            switch (pick(4)) {
            case 0:
                text[at] = byte;
                break;
            case 1:
                // May ask for more bytes than are left; erase stops at the end of the string.
                text.erase(at, 1 + pick(3));
                break;
            case 2:
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
                break;
            default:
                text.resize(at);
                break;
            }
        }
        expectSameReading(text, *bank, "round " + std::to_string(round));
        // The ASSERT in the helper returns from the helper only, so without this check the loop
        // would go on after a mismatch.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(JsonPresetFileTest, TheBrowserFormKeepsTheFavouriteMark) {
    Preset p;
    p.setFavorite(1);
    const fs::path path = folder.path() / "Fav.opf2";
    ASSERT_TRUE(writeJsonPresetFileWithFavorite(path.string(), p, *bank));
    const std::string text = test::readWholeFile(path);
    const std::size_t favorite = text.find("\"favorite\": \"yes\"");
    ASSERT_NE(favorite, std::string::npos);
    // The mark has a fixed place between "icon" and "tags".
    EXPECT_LT(text.find("\"icon\""), favorite);
    EXPECT_LT(favorite, text.find("\"tags\": []"));
    std::string error;
    std::unique_ptr<Preset> back(loadJsonPresetFile(path.string(), *bank, error));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->isFavorite(), 1);

    p.setFavorite(0);
    ASSERT_TRUE(writeJsonPresetFileWithFavorite(path.string(), p, *bank));
    // A preset that is no favourite is written with "no"; the member is not left out.
    EXPECT_NE(test::readWholeFile(path).find("\"favorite\": \"no\""), std::string::npos);
}

TEST_F(JsonPresetFileTest, AFailedWriteReportsFalseAndKeepsTheOldFile) {
    Preset p;
    // A plain file stands where the path needs a folder, so the target cannot be opened.
    const fs::path blocker = folder.path() / "not a folder";
    test::writeWholeFile(blocker, "x");
    EXPECT_FALSE(writeJsonPresetFile((blocker / "p.opf2").string(), p, *bank));
    // The write must fail without touching the file that is in the way.
    EXPECT_EQ(test::readWholeFile(blocker), "x");
}

} // namespace
} // namespace orvik
