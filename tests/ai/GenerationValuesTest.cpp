/*
 * Checks how user text and JSON become the values of a generation request, how those values are
 * shown or written back, and how the request's output folder is made. Tables of inputs and
 * expected results run through loops, and the input is streamed into failure messages so that the
 * failing row can be told. The parameters file is followed in both directions: choices and field
 * texts are written, loaded again and compared. Random numbers come from fixed functions and files
 * live in temporary folders, so the tests share no state and can run in any order.
 */
#include "ai/AIRecords.h"
#include "ai/GenerationFolder.h"
#include "ai/GenerationValues.h"
#include "ai/NNPresetDataHolder.h"
#include "platform/kit/CkJsonObject.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace orvik::test {

namespace {

using namespace generation;

// Gives every draw the same value, so a seed byte missing from a parameters file shows up as 7 in
// the expected seed.
int fixedRandom() { return 7; }

} // namespace

TEST(GenerationValues, SeedTextsGiveTheirLow32Bits) {
    struct Case {
        const char* text;
        uint32_t seed;
    };
    // Text is read as a signed or unsigned number and cut to 32 bits: 4294967296 is 2^32 and
    // leaves 0, while -939458045 wraps to 2^32 - 939458045 = 3355509251, which is 0xC8010203.
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives
    // 0.
    const Case cases[] = {
        {"4294967295", 0xFFFFFFFFu}, {"-1", 0xFFFFFFFFu}, {"2147483648", 0x80000000u}, {"", 0u},
        {"abc", 0u},                 {"12abc", 12u},      {"4294967296", 0u},         {"-939458045", 0xC8010203u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seedFromText(c.text), c.seed) << c.text;
    // The highest byte comes first: 0xC8 is 200, followed by 1, 2 and 3.
    EXPECT_EQ(seedBytes(0xC8010203u), (std::array<int32_t, 4>{200, 1, 2, 3}));
    // Only the low eight bits of a draw count. 0x1FF becomes 0xFF in each of the four bytes, with
    // no carry into the neighbouring byte.
    EXPECT_EQ(diceSeed([] { return 0x1FF; }), 0xFFFFFFFFu);
}

TEST(GenerationValues, RequestFieldsAreClamped) {
    struct CountCase {
        const char* text;
        int32_t count;
    };
    // Zero and unreadable text stay 0, but a negative count is raised to 1; the upper end is 128.
    // A plain clamp to one range would get one of these rows wrong.
    for (const CountCase& c : {CountCase{"-5", 1}, {"0", 0}, {"1", 1}, {"128", 128}, {"500", 128}, {"", 0}, {"x", 0}})
        EXPECT_EQ(presetCountForRequest(c.text), c.count) << c.text;
    struct WeightCase {
        const char* text;
        double weight;
    };
    // Fractions survive here, unlike in the dnaQ values below. "nan" has a row because a NaN
    // compares false with both limits and would slip through a clamp made of simple comparisons.
    for (const WeightCase& c : {WeightCase{"-1", 0}, {"50", 50}, {"101", 100}, {"", 0}, {"33.5", 33.5}, {"nan", 0}})
        EXPECT_DOUBLE_EQ(weightForRequest(c.text), c.weight) << c.text;
    struct DnaCase {
        const char* text;
        int32_t value;
    };
    // The fraction is cut off, not rounded: 42.7 gives 42. The result stays within 0 to 100.
    for (const DnaCase& c : {DnaCase{"150", 100}, {"-3", 0}, {"42.7", 42}, {"", 0}, {"100", 100}})
        EXPECT_EQ(dnaQFromText(c.text), c.value) << c.text;
}

TEST(GenerationValues, OutputFolderNameFollowsTheLocalTime) {
    // std::tm counts years from 1900 and months from 0, so month 2 is March and appears as 03 in
    // the name. The empty braces zero the fields that are not set.
    std::tm t {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    EXPECT_EQ(outputFolderName(t), "AI_24-03-05_14-07-09");
}

// A request's folder is never one that is on disk (whatever it holds) or that a waiting
// job owns: the first free name of the form is made, empty, and given back.
TEST(GenerationValues, EachRequestGetsAnOutputFolderOfItsOwn) {
    namespace fs = std::filesystem;
    const std::string base = "AI_24-03-05_14-07-09";
    struct Case {
        const char* name;
        std::vector<std::string> folders;  // on disk before
        std::vector<std::string> files;    // on disk before, as plain files
        std::set<std::string> reserved;
        const char* made;
    };
    // The suffix starts at _2 and grows until a name is neither on disk nor reserved. In the last
    // row the plain name and _2 are on disk and _3 is reserved, so _4 is made.
    const Case cases[] = {
        {"free", {}, {}, {}, "AI_24-03-05_14-07-09"},
        {"an earlier request's folder", {base}, {}, {}, "AI_24-03-05_14-07-09_2"},
        {"a file of that name", {}, {base}, {}, "AI_24-03-05_14-07-09_2"},
        {"owned by a waiting job whose folder is gone", {}, {}, {base}, "AI_24-03-05_14-07-09_2"},
        {"both", {base, base + "_2"}, {}, {base + "_3"}, "AI_24-03-05_14-07-09_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps the folders of one row from taking names in the next.
        TempFolder root;
        const fs::path parent = root.path() / "User" / "Pads";
        fs::create_directories(parent);
        for (const std::string& folder : c.folders) {
            fs::create_directory(parent / folder);
            // The file makes the earlier folder non-empty, so reusing it would fail the emptiness
            // check, and its survival shows that nothing was cleared.
            std::ofstream(parent / folder / "Earlier.opf2") << "earlier";
        }
        for (const std::string& file : c.files)
            std::ofstream(parent / file) << "a file";
        std::string why;
        // The reservation check is a callback on the bare name, not on the path, so names owned by
        // waiting jobs count although nothing on disk shows them.
        const auto made = makeOutputFolder(parent.string(), base,
                                           [&](const std::string& name) { return c.reserved.count(name) != 0; }, why);
        ASSERT_TRUE(made.has_value()) << why;
        EXPECT_EQ(*made, c.made);
        EXPECT_TRUE(fs::is_empty(parent / *made));
        // What was there before is untouched.
        for (const std::string& folder : c.folders)
            EXPECT_TRUE(fs::exists(parent / folder / "Earlier.opf2"));
    }

    // Missing parents are made; a parent that cannot be made is said so.
    TempFolder root;
    std::string why;
    // An empty callback is allowed and means that no name is reserved. The parent "a/b" does not
    // exist before the call.
    EXPECT_EQ(makeOutputFolder((root.path() / "a" / "b").string(), base, {}, why), base);
    // A plain file cannot hold a folder, so the path below it can't be created. The temporary
    // stream closes at the end of the statement, before the call that follows.
    std::ofstream(root.path() / "plain") << "x";
    EXPECT_FALSE(makeOutputFolder((root.path() / "plain" / "b").string(), base, {}, why).has_value());
    EXPECT_FALSE(why.empty());
}

TEST(GenerationValues, PauseLine) {
    const std::string fixed = "You have reached the limit. Service will be resumed in";
    struct Case {
        int32_t seconds;
        const char* rest;
    };
    // The largest unit decides what is shown: 3725 seconds are 1h 2m 5s, but seconds are dropped
    // once there are hours. Zero units at the end are left out, as 90000 gives " 1d 1h". The
    // leading spaces belong to the expected text, since the fixed part ends without one.
    const Case cases[] = {
        {3725, "  1h 02m"}, {59, "  59s"},  {90061, " 1d 1h 01m"}, {90000, " 1d 1h"},
        {86400, " 1d"},     {3600, "  1h"}, {61, "  01m 01s"},     {5, "  05s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pauseLine(c.seconds), fixed + c.rest) << c.seconds;
}

TEST(GenerationValues, AccountInformationLines) {
    AITokenInfo info;
    info.status = "active";
    info.presetsLeft = 180;
    info.presetsLeftToday = 20;
    info.pauseUntilGeneration = 59;
    info.expirationDate = "2031-01-01";
    info.infoConfigPage = "Settings";
    // The lines are joined by line breaks with none after the last, and the pause line is the same
    // text that pauseLine gives for 59 seconds.
    EXPECT_EQ(accountInformation(info), "ID status: active\nPresets left (total): 180\nPresets left (today): 20\n"
                                        "You have reached the limit. Service will be resumed in  59s\n"
                                        "Tolvar AI subscription expires on 2031-01-01\nSettings");
    AITokenInfo bare;
    // With the status cleared, the defaults of the other fields must add no line, not even an
    // empty one.
    bare.status.clear();
    EXPECT_EQ(accountInformation(bare), "");
    EXPECT_EQ(accountStateText("active"), "");
    // A state that is not known gives no text, just like "active", so the caller gets an empty
    // string and not the raw state.
    EXPECT_EQ(accountStateText("something new"), "");
    EXPECT_EQ(accountStateText("blocked"), "Tolvar AI is blocked for this ID.");
}

TEST(GenerationValues, ParametersFileClamps) {
    struct Case {
        const char* json;
        int32_t count;
        int32_t weight;
        int32_t seed;
    };
    const int32_t randomSeed = int32_t(seedOfBytes(7, 7, 7, 7));
    // A count is held to 0 to 128, and a negative one becomes 0 here, not 1 as in a request.
    // Weights lose their fraction, then seed bytes keep their low eight bits: "x", 256, -1 and 1
    // become 00, 00, FF and 01. Missing keys give count 1, weight 50 and a random byte for each
    // absent seed part.
    const Case cases[] = {
        {R"({"count":300,"weight":99.9,"seed0":200,"seed1":1,"seed2":2,"seed3":3})", 128, 99, -939458045},
        {R"({"count":128,"weight":100,"seed0":0,"seed1":0,"seed2":0,"seed3":1})", 128, 100, 1},
        {R"({"count":-4,"weight":250,"seed0":255,"seed1":255,"seed2":255,"seed3":255})", 0, 100, -1},
        {R"({"count":"12x","weight":-1,"seed0":"x","seed1":256,"seed2":-1,"seed3":1})", 12, 0, 0x0000FF01},
        {R"({"model":"Tamsel 2024"})", 1, 50, randomSeed},
        {R"({"count":127,"weight":0,"seed0":1})", 127, 0, int32_t(seedOfBytes(1, 7, 7, 7))},
    };
    for (const Case& c : cases) {
        kit::CkJsonObject json;
        ASSERT_TRUE(json.Load(c.json)) << c.json;
        const ImportedParameters read = readParametersFile(json, fixedRandom);
        EXPECT_EQ(read.presetCount, c.count) << c.json;
        EXPECT_EQ(read.weight, c.weight) << c.json;
        EXPECT_EQ(read.seed, c.seed) << c.json;
    }
}

TEST(GenerationValues, ParametersFileRoundTrip) {
    AIParams choices;
    // The quotes have to be escaped in the file, and the dot and brackets must come back as
    // ordinary text.
    choices.net = "Net \"one\"";
    choices.model = "a.b[0]";
    choices.corrector = "Normal";
    choices.timbre = "Pad";
    choices.mode = "Crazy";
    const std::string text = writeParametersFile(choices, "16", "-939458045", "33");
    // Position 1 is right behind the opening brace, so this pins version as the first key, net as
    // the second, and no spaces between them.
    EXPECT_EQ(text.find("\"version\":\"1.0\",\"net\""), 1u) << text;
    kit::CkJsonObject json;
    ASSERT_TRUE(json.Load(text));
    const ImportedParameters read = readParametersFile(json, fixedRandom);
    EXPECT_EQ(read.params.net, choices.net);
    EXPECT_EQ(read.params.model, choices.model);
    EXPECT_EQ(read.params.corrector, choices.corrector);
    EXPECT_EQ(read.params.timbre, choices.timbre);
    EXPECT_EQ(read.params.mode, choices.mode);
    EXPECT_EQ(read.presetCount, 16);
    EXPECT_EQ(read.seed, -939458045);
    EXPECT_EQ(read.weight, 33);
    // Field texts that are no numbers still make a valid file.
    kit::CkJsonObject odd;
    EXPECT_TRUE(odd.Load(writeParametersFile(choices, "lots", "", "x")));
}

TEST(GenerationValues, ParametersFileHolderRefusesLargeOrBrokenFiles) {
    TempFolder folder;
    // Binary mode keeps the bytes on disk equal to the text, which matters for the size check. The
    // path is returned so that a file can be written and loaded in one expression.
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = (folder.path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    NNPresetDataHolder holder;
    EXPECT_TRUE(holder.loadFile(write("ok.json", R"({"count":3})"), 0, 1));
    EXPECT_EQ(holder.getFileName(), "ok");
    EXPECT_EQ(holder.getJson().IntOf("count"), 3);
    EXPECT_FALSE(holder.loadFile(write("broken.json", "{\"count\":"), 0, 1));
    // A list is valid JSON, but the holder accepts only an object at the top.
    EXPECT_FALSE(holder.loadFile(write("list.json", "[1,2]"), 0, 1));
    // This is well-formed JSON, ten bytes longer than kMaxFileBytes, so it is the size and not the
    // syntax that gets it refused.
    std::string large = R"({"pad":")" + std::string(NNPresetDataHolder::kMaxFileBytes, 'a') + R"("})";
    EXPECT_FALSE(holder.loadFile(write("large.json", large), 0, 1));
    EXPECT_EQ(holder.capabilities(), DataHolder::kCanOpen | DataHolder::kCanSave);
    EXPECT_EQ(holder.openFileType().description, "Orvik AI Parameters");
    EXPECT_EQ(holder.openFileType().extension, "json");
}

} // namespace orvik::test
