/*
 * Follows a microtuning scale from text to sound. Scala text or host JSON fills a
 * MicrotuningState, whose steps become a table of semitone offsets that the state tests compare
 * directly. The TunedEngineTest fixture hands the same state to a running engine and measures the
 * rendered pitch. There the order matters: change the state, call applyMicrotuning, then render,
 * because the engine takes a new scale at a block boundary. Input that is refused must leave the
 * previous steps and selected file in place.
 */
#include "core/MicrotuningState.h"
#include "core/PluginBase.h"
#include "core/ScalaDataHolder.h"

#include "engine/APlugin.h"
#include "engine/notes/ModuleMidi.h"

#include "support/AudioMeasure.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include <fstream>
#include <string>
#include <vector>

namespace orvik {
namespace {

// The holder writes into the caller's state through its pointer, so the state must outlive this
// call. The length is passed separately, so text with a NUL inside reaches the parser whole.
bool parseScala(MicrotuningState& state, const std::string& text) {
    ScalaDataHolder holder(&state);
    return holder.parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0, 1, "test.scl");
}

// The table has one entry more than there are steps, because entry 0 is the root at 0 semitones. A
// state without steps therefore still gives one readable entry.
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
    // A value with a point is cents and one without is a ratio: "2.0" gives 0.02 semitones, while
    // "2" means 2/1 and gives 12. A ratio becomes 12 * log2(ratio), so 3/2 gives 7.01955. Lines
    // beyond the declared count are ignored, as 9/8 is here, and a count higher than the lines
    // present keeps just the steps found.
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
    // These are a count above the limit, a negative count, a zero denominator, a negative ratio
    // and a ratio of zero. The single 3/2 step loaded first has to survive them all, which shows
    // that a failed parse does not clear the state before it gives up.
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
    // A holder without a state has nowhere to put a scale, so even well-formed text must return
    // false.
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
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadFile reads it.
    std::ofstream(path) << "major\n2\n200.0\n2/1\n";
    EXPECT_TRUE(holder.loadFile(path.string(), 0, 1));
    EXPECT_EQ(state.stepCount(), 2);
    EXPECT_FALSE(holder.loadFile((folders.root() / "missing.scl").string(), 0, 1));
}

TEST(Microtuning, JsonRoundTripAndDefaults) {
    MicrotuningState state;
    // A step holds type, numerator, denominator and cents. Type 0 uses the cents and type 1 uses
    // the ratio, so the middle step is 3/2 and its 0.0 cents play no part.
    state.setSteps({{0, 0, 0, 100.0}, {1, 3, 2, 0.0}, {0, 0, 0, 701.955}});
    state.selectedFile = "mine.scl";
    state.refNote = 60;
    state.a4Freq = 2;
    const std::string text = state.toJson();
    EXPECT_NE(text.find('\n'), std::string::npos); // indented
    const auto j = nlohmann::ordered_json::parse(text);
    // Cents are stored as text in their shortest form, "100" and not "100.0", while the ratio's
    // numerator stays a JSON number.
    EXPECT_EQ(j["microtuning"][0]["rat"], "100");
    EXPECT_EQ(j["microtuning"][2]["rat"], "701.955");
    EXPECT_EQ(j["microtuning"][1]["num"], 3);

    MicrotuningState back;
    EXPECT_TRUE(back.fromJson(text));
    EXPECT_EQ(tableOf(back), tableOf(state));
    EXPECT_EQ(back.selectedFile, "mine.scl");
    EXPECT_EQ(back.refNote, 60);
    EXPECT_EQ(back.a4Freq, 2);

    // Missing, null or unreadable input falls back to note 69 and A4 choice 4, and fromJson still
    // returns true. Numbers out of range are clamped, 300 to 127 and -2 to 0. In the last case
    // three listed entries, one of them with type 5, give two steps, and the text "x" must not put
    // a non-finite value in the table.
    const struct {
        const char* json;
        int refNote, a4, steps;
    } cases[] = {
        {"{}", 69, 4, 0},
        {R"({"ref_note":null,"a4_freq":null})", 69, 4, 0},
        {"not json", 69, 4, 0},
        {R"({"ref_note":300,"a4_freq":-2})", 127, 0, 0},
        {R"({"microtuning":[{"type":5},{"type":1,"num":3,"den":2},{"type":0,"rat":"x"}]})", 69, 4, 2},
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

// A host state whose scale cannot sound as written changes neither the steps nor
// the selected file; the reference note and A4 choice are still taken.
TEST(Microtuning, HostStateWithAnUnplayableScaleKeepsThePreviousOne) {
    // One step more than the 65536 that are accepted, so this scale is refused for its length
    // alone; its steps are valid by themselves.
    std::string tooMany = R"({"microtuning":[)";
    for (int i = 0; i < 65537; ++i)
        tooMany += std::string(i ? "," : "") + R"({"type":0,"rat":"1"})";
    tooMany += R"(],"selected_file":"big.scl","ref_note":60})";
    const std::string cases[] = {
        R"({"microtuning":[{"type":1,"num":3,"den":0}],"selected_file":"bad.scl","ref_note":60})",
        R"({"microtuning":[{"type":1,"num":-3,"den":2}],"selected_file":"bad.scl","ref_note":60})",
        R"({"microtuning":[{"type":0,"rat":"1e300"}],"selected_file":"bad.scl","ref_note":60})",
        tooMany,
    };
    for (const std::string& text : cases) {
        MicrotuningState state;
        state.setSteps({{1, 3, 2, 0.0}});
        state.selectedFile = "fifth.scl";
        // The result is true even though the scale is refused, so a caller cannot tell from it
        // whether the steps were taken.
        EXPECT_TRUE(state.fromJson(text));
        EXPECT_EQ(state.stepCount(), 1) << text.substr(0, 60);
        EXPECT_EQ(state.selectedFile, "fifth.scl");
        EXPECT_EQ(state.refNote, 60);
    }
    // Exactly at the limit: 65536 steps load, which together with the refused 65537 fixes the
    // boundary.
    MicrotuningState most;
    std::string allowed = R"({"microtuning":[)";
    for (int i = 0; i < 65536; ++i)
        allowed += std::string(i ? "," : "") + R"({"type":0,"rat":"1"})";
    EXPECT_TRUE(most.fromJson(allowed + "]}"));
    EXPECT_EQ(most.stepCount(), 65536);
}

class TunedEngineTest : public ::testing::Test {
protected:
    static constexpr int kBlock = 256;
    static constexpr int kDriftParam = 6;
    // Sample rate and block size are set before setActive, so the engine starts with the values
    // that render and pitchOf count on.
    void SetUp() override {
        core.init();
        core.setSampleRate(48000.0f);
        core.setBlockSize(kBlock);
        core.setParameter(kDriftParam, 0.0f, false, false); // no random pitch drift: exact pitches
        ASSERT_TRUE(core.setActive(true));
    }
    // Messages posted from the UI side are drained before each block, on this same thread, so a
    // note or parameter posted earlier takes effect within the render that follows. Just the left
    // channel is returned.
    std::vector<float> render(int blocks) {
        std::vector<float> left(static_cast<std::size_t>(blocks) * kBlock), right(left.size());
        for (int b = 0; b < blocks; ++b) {
            core.drainUIMessages();
            float* outputs[2] = {left.data() + b * kBlock, right.data() + b * kBlock};
            core.getEngine()->processBlock(outputs, kBlock);
        }
        return left;
    }
    // The first 16 blocks (4096 samples, about 85 ms) let the note settle, and the next 16 are
    // measured. The note is then ended, the voices are reset and 24 more blocks are rendered, so
    // its tail does not mix into the next measurement.
    double pitchOf(int note) {
        core.postFromUI({PluginBase::FromUI::NoteEvent, note, 100.0});
        render(16);
        const auto tail = render(16);
        core.postFromUI({PluginBase::FromUI::NoteEvent, note, 0.0});
        core.postFromUI({PluginBase::FromUI::ResetVoices, 0, 0.0});
        render(24);
        return test::estimatePitchHz(tail, 48000.0, 60.0, 3000.0);
    }

    // Declared before core so that the redirected folders exist when core is built and are still
    // there while it is destroyed.
    test::ScopedKnownFolders folders;
    PluginBase core;
};

// The scale "100 cents, 3/2, 2/1" from A4: A#4 one semitone up, B4 a pure fifth
// (660 Hz), C5 the octave, and the next period repeats it.
TEST_F(TunedEngineTest, ScalaScaleRetunesTheNotesHeard) {
    ASSERT_TRUE(parseScala(*core.getMicrotuning(), "! fifths\nthree steps\n3\n100.0\n3/2\n2/1\n"));
    core.applyMicrotuning();
    // The scale has three steps to the period. Note 74 is five steps above A4, one period plus two
    // steps: 440 * 2 * 3/2 = 1320 Hz. Note 68 is one step below, the 3/2 step of the period
    // underneath: 440 * 3/2 / 2 = 330 Hz.
    const struct {
        int note;
        double hz;
    } cases[] = {{69, 440.0}, {70, 440.0 * std::pow(2.0, 1.0 / 12.0)}, {71, 660.0}, {72, 880.0}, {74, 1320.0},
                 {68, 330.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(test::centsBetween(pitchOf(c.note), c.hz), 0.0, 5.0) << c.note;


    // A4 at 432 Hz moves every note by the same ratio.
    core.setTuningA4Freq(0);
    // 660 * 432 / 440 = 648 Hz. The new A4 is heard without another applyMicrotuning call.
    EXPECT_NEAR(test::centsBetween(pitchOf(71), 660.0 * 432.0 / 440.0), 0.0, 5.0);
    core.setTuningA4Freq(4);

    // Equal temperament again: B4 is 493.9 Hz.
    core.clearMicrotuning();
    EXPECT_NEAR(test::centsBetween(pitchOf(71), test::noteHz(71)), 0.0, 5.0);
}

// Scales replaced while the engine plays: each reaches the engine whole at a block
// boundary, and the replaced tables stay readable until it has moved on.
TEST_F(TunedEngineTest, ScalesReplacedWhilePlayingReachTheEngineWhole) {
    MicrotuningState* tuning = core.getMicrotuning();
    core.postFromUI({PluginBase::FromUI::NoteEvent, 71, 100.0});
    for (int round = 0; round < 40; ++round) {
        // Between one and seven steps of 100 cents plus a closing 2/1, so the table changes length
        // from round to round and a stale step count would show.
        std::vector<MicrotuningStep> steps(static_cast<std::size_t>(1 + round % 7), MicrotuningStep{0, 0, 0, 100.0});
        steps.push_back({1, 2, 1, 0.0});
        tuning->setSteps(steps);
        core.applyMicrotuning();
        // In these rounds the scale is applied and cleared before any block is rendered, so the
        // engine must end up with the later of the two.
        if (round % 3 == 0)
            core.clearMicrotuning();
        const auto out = render(1 + round % 2);
        ASSERT_TRUE(test::allFinite(out)) << round;
        const TuningUnit& unit = static_cast<ModuleMidi*>(core.getEngine()->midi())->tuning();
        EXPECT_EQ(unit.enabled, round % 3 != 0);
        if (unit.enabled) {
            // This compares addresses, not contents: the engine reads the state's own table, which
            // is why a replaced table has to stay alive until the engine has let go of it.
            EXPECT_EQ(unit.table, tuning->getTable());
            EXPECT_EQ(unit.steps, static_cast<float>(steps.size()));
        }
    }
    core.runDeferredWork();
    EXPECT_TRUE(core.setActive(false));
}

// The core is never activated here, so applying and clearing must work on the stored values alone.
// Clearing forgets the selected file but keeps the reference note and the A4 choice.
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
