#include "core/MicrotuningState.h"
#include "core/PluginBase.h"
#include "core/ScalaDataHolder.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include <fstream>
#include <string>
#include <vector>

namespace orvik {
namespace {

bool parseScala(MicrotuningState& state, const std::string& text) {
    ScalaDataHolder holder(&state);
    return holder.parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0, 1, "test.scl");
}

std::vector<float> tableOf(const MicrotuningState& state) {
    return std::vector<float>(state.getTable(), state.getTable() + state.stepCount() + 1);
}

TEST(Microtuning, StartsInEqualTemperament) {
    MicrotuningState state;
    EXPECT_EQ(state.stepCount(), 0);
    EXPECT_EQ(state.refNote, 69);
    EXPECT_EQ(state.a4Freq, 4);
    EXPECT_EQ(tableOf(state), std::vector<float>{0.0f});
}

TEST(Microtuning, ScalaFilesParseIntoSemitoneTables) {
    const struct {
        const char* text;
        std::vector<float> table;
    } cases[] = {
        {"! comment\nthree steps\n3\n100.0\n3/2\n2/1\n", {0.0f, 1.0f, 7.0195494f, 12.0f}},
        {"desc\r\n 2\r\n2\r\n5/4\r\n2.0\r\n9/8\r\n", {0.0f, 12.0f, 3.863137f}},
        {"desc\n   ! an indented comment\n1\n2.0\n", {0.0f, 0.02f}},
        {"desc\n0\n3/2\n", {0.0f}},
        {"desc\n4\n100.0\n", {0.0f, 1.0f}},
        {"desc\n1\n701.955 cents after the number\n", {0.0f, 7.01955f}},
        {"desc\n65536\n", {0.0f}},
    };
    for (const auto& c : cases) {
        MicrotuningState state;
        ASSERT_TRUE(parseScala(state, c.text)) << c.text;
        const auto table = tableOf(state);
        ASSERT_EQ(table.size(), c.table.size()) << c.text;
        for (std::size_t i = 0; i < table.size(); ++i)
            EXPECT_NEAR(table[i], c.table[i], 1e-5) << c.text << " entry " << i;
    }
}

TEST(Microtuning, InvalidScalaFilesLeaveTheTuningAlone) {
    MicrotuningState state;
    ASSERT_TRUE(parseScala(state, "desc\n1\n3/2\n"));
    state.selectedFile = "fifth.scl";
    for (const char* text : {"desc\n70000\n1/1\n", "desc\n-3\n", "desc\n1\n3/0\n", "desc\n1\n-3/2\n", "desc\n1\n0\n"}) {
        EXPECT_FALSE(parseScala(state, text)) << text;
        EXPECT_EQ(state.stepCount(), 1) << text;
        EXPECT_EQ(state.selectedFile, "fifth.scl");
    }
    // Nothing after a NUL byte counts.
    const std::string withNul("desc\n1\n3/2\n\0garbage", 19);
    MicrotuningState other;
    EXPECT_TRUE(parseScala(other, withNul));
    EXPECT_EQ(other.stepCount(), 1);
    ScalaDataHolder nowhere(nullptr);
    EXPECT_FALSE(nowhere.parse(reinterpret_cast<const uint8_t*>("a\n1\n2\n"), 6, 0, 1, ""));
}

TEST(Microtuning, ScalaHolderDescribesItsFiles) {
    test::ScopedKnownFolders folders;
    MicrotuningState state;
    ScalaDataHolder holder(&state);
    EXPECT_EQ(holder.openFileType().description, "Scala File");
    EXPECT_EQ(holder.openFileType().extension, "scl");
    EXPECT_EQ(holder.capabilities(), 18);
    EXPECT_TRUE(holder.allowsMultipleFiles());
    EXPECT_TRUE(holder.serialize("x.scl").empty());
    EXPECT_EQ(holder.importFolder(), (folders.appData() / "Tolvar" / "Banks" / "scl").string() + "/");

    const auto path = folders.root() / "major.scl";
    std::ofstream(path) << "major\n2\n200.0\n2/1\n";
    EXPECT_TRUE(holder.loadFile(path.string(), 0, 1));
    EXPECT_EQ(state.stepCount(), 2);
    EXPECT_FALSE(holder.loadFile((folders.root() / "missing.scl").string(), 0, 1));
}

TEST(Microtuning, JsonRoundTripAndDefaults) {
    MicrotuningState state;
    state.setSteps({{0, 0, 0, 100.0}, {1, 3, 2, 0.0}, {0, 0, 0, 701.955}});
    state.selectedFile = "mine.scl";
    state.refNote = 60;
    state.a4Freq = 2;
    const std::string text = state.toJson();
    EXPECT_NE(text.find('\n'), std::string::npos); // indented
    const auto j = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(j["microtuning"][0]["rat"], "100");
    EXPECT_EQ(j["microtuning"][2]["rat"], "701.955");
    EXPECT_EQ(j["microtuning"][1]["num"], 3);

    MicrotuningState back;
    EXPECT_TRUE(back.fromJson(text));
    EXPECT_EQ(tableOf(back), tableOf(state));
    EXPECT_EQ(back.selectedFile, "mine.scl");
    EXPECT_EQ(back.refNote, 60);
    EXPECT_EQ(back.a4Freq, 2);

    const struct {
        const char* json;
        int refNote, a4, steps;
    } cases[] = {
        {"{}", 69, 4, 0},
        {R"({"ref_note":null,"a4_freq":null})", 69, 4, 0},
        {"not json", 69, 4, 0},
        {R"({"ref_note":300,"a4_freq":-2})", 127, 0, 0},
        {R"({"microtuning":[{"type":5},{"type":1,"num":0,"den":0},{"type":0,"rat":"x"}]})", 69, 4, 2},
    };
    for (const auto& c : cases) {
        MicrotuningState s;
        EXPECT_TRUE(s.fromJson(c.json));
        EXPECT_EQ(s.refNote, c.refNote) << c.json;
        EXPECT_EQ(s.a4Freq, c.a4) << c.json;
        EXPECT_EQ(s.stepCount(), c.steps) << c.json;
        for (float v : tableOf(s))
            EXPECT_TRUE(std::isfinite(v)) << c.json;
    }
}

TEST(Microtuning, CoreStoresTuningWithoutEngine) {
    test::ScopedKnownFolders folders;
    PluginBase core;
    core.init();
    core.getMicrotuning()->selectedFile = "x.scl";
    core.setTuningRefNote(57);
    core.setTuningA4Freq(6);
    core.applyMicrotuning();
    core.clearMicrotuning();
    EXPECT_EQ(core.getMicrotuning()->refNote, 57);
    EXPECT_EQ(core.getMicrotuning()->a4Freq, 6);
    EXPECT_EQ(core.getMicrotuning()->selectedFile, "");
}

} // namespace
} // namespace orvik
