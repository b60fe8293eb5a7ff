/*
 * Drives the engine through its public calls, mostly on fake modules that log what they receive as
 * text, so that tests can compare the calls, their order and their sample offsets. The fixture
 * builds a prepared engine and empties the log; soundVoice then makes a voice audible, and render
 * collects a block of output. Many changes are deferred, so a test often has to render one or more
 * blocks between a call and its check. Later tests cover preparation, the memory pool and the
 * pitch tables, partly on engines built from a default ModuleCreators.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "FakeModules.h"
#include "engine/APlugin.h"
#include "engine/macros/ModuleExtControl.h"
#include "engine/matrix/ModuleMatrix.h"

namespace orvik {
namespace {

using test::calls;
using test::callsStartingWith;

class EngineTest : public ::testing::Test {
protected:
    // The engine is prepared only once it has both a block size and a rate. The log is emptied
    // last, so a test sees just the calls it causes itself.
    void SetUp() override {
        engine = std::make_unique<APlugin>(test::fakeCreators());
        engine->setBlockSize(128);
        engine->setSampleRate(44100.0f);
        calls().clear();
    }

    template <class T>
    T& fake(int id) {
        // T must be the fake registered under this id, because dynamic_cast gives a null pointer
        // for any other type.
        return *dynamic_cast<T*>(engine->module(id));
    }
    test::FakeNote& midi() { return fake<test::FakeNote>(kModMidi); }
    test::FakeEnvelope& env1() { return fake<test::FakeEnvelope>(kModEnv1); }
    test::FakeFilter& filter() { return fake<test::FakeFilter>(kModFilter); }
    test::FakeArp& arp() { return fake<test::FakeArp>(kModArp); }

    // Renders one block into left/right (with room after n to catch overruns).
    void render(int n) {
        // The value 7 marks samples the engine has not written: after render(37), left[36] holds
        // output and left[37] must still be 7.
        left.assign(static_cast<size_t>(n) + 8, 7.0f);
        right.assign(static_cast<size_t>(n) + 8, 7.0f);
        float* out[2] = {left.data(), right.data()};
        engine->processBlock(out, n);
    }
    // Puts poly mode in force (as the core's activation does) and voice v sounding.
    void soundVoice(int v, float signal) {
        // Choices travel as code / 999, so 4 x 0.001001001 selects mode 4. The switch from mono to
        // poly waits for a block, so the render has to come before the voice is marked as sounding
        // through a nonzero prevStage.
        engine->setParameter(0, 4 * 0.001001001f);
        render(128);
        env1().prevStage[static_cast<size_t>(v)] = 1;
        filter().signal = signal;
        calls().clear();
    }

    std::unique_ptr<APlugin> engine;
    std::vector<float> left, right;
};

// ---- binding and dispatch ----

TEST(ParamBindingTable, PairsPerModuleAndOrderOfSharedParameters) {
    std::array<ParamBinding, kParameterCount> bindings;
    buildBindings(bindings);
    int pairs = 0, bound = 0;
    std::map<int, int> perModule;
    for (const ParamBinding& b : bindings) {
        pairs += b.count;
        bound += b.count > 0;
        for (int i = 0; i < b.count; ++i)
            ++perModule[b.moduleIds[i]];
    }
    // The pairs outnumber the bound parameters by 8 because three parameters are shared: 6 goes to
    // five modules, and 652 and 653 go to three each, which adds 4 + 2 + 2.
    EXPECT_EQ(pairs, 527);
    EXPECT_EQ(bound, 519);
    const std::map<int, int> expected = {
        {kModMidi, 9}, {kModLfo1, 11}, {kModLfo2, 11}, {kModLfo3, 11}, {kModLfo4, 11}, {kModEnv1, 10},
        {kModEnv2, 10}, {kModEnv3, 10}, {kModEnv4, 10}, {kModOsc1, 17}, {kModOsc2, 17}, {kModOsc3, 17},
        {kModOsc4, 17}, {kModMixer, 16}, {kModFilter, 12}, {kModFxShaper, 10}, {kModFxPhaser, 8},
        {kModFxChorus, 10}, {kModFxDelay, 13}, {kModFxRever, 10}, {kModFxCompressor, 1},
        {kModFxEqualizer, 14}, {kModPerfomance, 4}, {kModStepper1, 106}, {kModStepper2, 106}, {kModArp, 56}};
    EXPECT_EQ(perModule, expected);
    // Oscillator 2's width, density, pan and filter input.
    EXPECT_EQ(bindings[54].localIndexes[0], 13);
    EXPECT_EQ(bindings[57].localIndexes[0], 10);
    EXPECT_EQ(bindings[58].moduleIds[0], kModMixer);
    EXPECT_EQ(bindings[58].localIndexes[0], 1);
    EXPECT_EQ(bindings[62].localIndexes[0], 9);
}

TEST_F(EngineTest, DispatchReachesEveryBoundModuleInOrder) {
    const struct {
        // An empty expected list means that no module hears of the parameter. For a shared
        // parameter the order of the modules is checked as well.
        int index;
        std::vector<std::string> expected;
    } cases[] = {
        {6, {"midi set 4 0.25", "lfo1 set 10 0.25", "lfo2 set 10 0.25", "lfo3 set 10 0.25", "lfo4 set 10 0.25"}},
        {652, {"stepper1 set 82 0.25", "stepper2 set 82 0.25", "arp1 set 50 0.25"}},
        {653, {"stepper1 set 89 0.25", "stepper2 set 89 0.25", "arp1 set 51 0.25"}},
        {718, {"midi set 7 0.25"}},
        {719, {"midi set 8 0.25"}},
        {10, {}},
        {123, {}}, // fixed matrix slot field: into the matrix only
        {9, {"fx_equalizer set 13 0.25"}},
    };
    for (const auto& c : cases) {
        calls().clear();
        engine->setParameter(c.index, 0.25f);
        EXPECT_EQ(calls(), c.expected) << "parameter " << c.index;
    }
}

TEST_F(EngineTest, EngineOnlyParametersSetTheirFields) {
    // The amount is 2 x value - 1, so 0, 0.5 and 1 give -1, 0 and 1. Out-of-range input is limited
    // first: 7 counts as 1 and yields 1, not 13.
    engine->setParameter(8, 0.0f);
    EXPECT_EQ(engine->velocityAmount(), -1.0f);
    engine->setParameter(8, 0.5f);
    EXPECT_EQ(engine->velocityAmount(), 0.0f);
    engine->setParameter(257, 0.001f);
    EXPECT_TRUE(engine->phaserFirst());
    // Code 5 turns the flag on and code 4 turns it off, so the pair pins the threshold. The huge
    // value further down must end on the upper side too.
    engine->setParameter(279, 5 * 0.001001001f);
    EXPECT_TRUE(engine->reverbEarly());
    engine->setParameter(279, 4 * 0.001001001f);
    EXPECT_FALSE(engine->reverbEarly());
    engine->setParameter(722, 1.0f);
    EXPECT_EQ(engine->pool().clickRemoval, 1);
    engine->setParameter(8, NAN); // a corrupt value counts as 0
    EXPECT_EQ(engine->velocityAmount(), -1.0f);
    engine->setParameter(8, 7.0f);
    EXPECT_EQ(engine->velocityAmount(), 1.0f);
    engine->setParameter(279, 1e30f);
    EXPECT_TRUE(engine->reverbEarly());
}

TEST_F(EngineTest, MatrixEditsArmTheRebuildCountdownOnce) {
    // A matrix slot takes ten parameters, with slot 1 starting at 288 and slot 2 at 298; offset 0
    // is the first source and offset 3 the first target.
    engine->setParameter(288 + 3, 45 * 0.001001001f); // slot 1 Trg1 = Cutoff_1
    EXPECT_EQ(engine->matrixRebuildCountdown(), 10);
    render(128);
    engine->setParameter(288 + 2, 1.0f);
    EXPECT_EQ(engine->matrixRebuildCountdown(), 8); // not restarted
    // Each block takes 2 off the countdown: 10, 8, 6, 4, 2, 0. The second edit came at 8 and did
    // not set it back to 10, so five blocks after the first edit it has run out.
    for (int i = 0; i < 3; ++i)
        render(128);
    EXPECT_EQ(engine->matrixRebuildCountdown(), 2);
    render(128);
    EXPECT_EQ(engine->matrixRebuildCountdown(), 0);
    // Slot 1's default first source is the pitch wheel (code 16).
    engine->setParameter(288, 16 * 0.001001001f);
    // Five blocks are enough for a whole countdown from 10, so the usage count is read after the
    // rebuild.
    for (int i = 0; i < 5; ++i)
        render(128);
    EXPECT_EQ(engine->matrix().usage(kSrcPitchWheel), 1);
}

// ---- voice mode ----

TEST_F(EngineTest, MonoPolySwitchWaitsForTheNextBlockButPolyPolyIsImmediate) {
    engine->setParameter(0, 4 * 0.001001001f); // mono 0 -> poly 1: deferred
    EXPECT_TRUE(callsStartingWith("midi set 0").empty());
    engine->noteOn(0, 60, 100);
    // Emptied after the note, so that the first entry in midiCalls is the first call made by the
    // block itself.
    calls().clear();
    render(128);
    // The voices are cleared and the held note released before anything else reaches them,
    // and the new mode arrives at the end of the block.
    const auto midiCalls = callsStartingWith("midi ");
    ASSERT_GE(midiCalls.size(), 4u);
    EXPECT_EQ(midiCalls[0], "midi clearBuffers");
    // Offset 127 is the last sample of this 128-sample block. The note is released on both the
    // poly and the mono path, whichever mode started it.
    EXPECT_EQ(midiCalls[1], "midi polyOff 127 60");
    EXPECT_EQ(midiCalls[2], "midi monoOff 127 60");
    EXPECT_EQ(midiCalls.back(), "midi set 0 0.004004");
    EXPECT_TRUE(engine->heldNotes().empty());
    EXPECT_EQ(engine->context().currentVoiceMode, 4);

    calls().clear();
    engine->setParameter(0, 5 * 0.001001001f); // poly -> poly: at once
    // No block is rendered here, so the call must already be in the log when setParameter returns.
    EXPECT_EQ(calls(), std::vector<std::string>{"midi set 0 0.005005"});
}

// ---- notes, controllers, pedal ----

TEST_F(EngineTest, AllNotesOffIsCancelledByANoteInTheSameBlock) {
    engine->midiController(123, 0.0f, 0, 0.0f);
    // The request of controller 123 is only carried out while rendering, which leaves room for
    // this later note to cancel it.
    engine->noteOn(3, 64, 90);
    render(128);
    EXPECT_TRUE(callsStartingWith("midi clearBuffers").empty());
}

// The sequence takes three blocks: the first clears the note buffers, the second resets the filter
// and the effect lines, and the third clears the note buffers again. The log is emptied between
// blocks so that each step is seen alone.
TEST_F(EngineTest, AllSoundOffClearsThenResetsThenClearsAgain) {
    engine->midiController(120, 0.0f, 0, 0.0f);
    render(128);
    EXPECT_EQ(callsStartingWith("midi clearBuffers").size(), 1u);
    EXPECT_TRUE(callsStartingWith("filter clear").empty());
    calls().clear();
    render(128);
    EXPECT_EQ(callsStartingWith("filter clear").size(), 1u);
    EXPECT_EQ(callsStartingWith("fx_chorus clearLines").size(), 1u);
    EXPECT_TRUE(callsStartingWith("midi clearBuffers").empty());
    calls().clear();
    render(128);
    EXPECT_EQ(callsStartingWith("midi clearBuffers").size(), 1u);
}

TEST_F(EngineTest, SustainPedalReleasesHeldBackNotesInOrderAtThePedalOffset) {
    soundVoice(0, 0.0f); // poly mode in force
    engine->noteOn(0, 60, 100);
    engine->noteOn(0, 64, 100);
    engine->midiController(64, 1.0f, 0, 0.0f);
    // With the pedal down these releases are only remembered. Their own offsets 10 and 11 are
    // dropped, and both notes end at 42, where the pedal comes up.
    engine->noteOff(10, 60);
    engine->noteOff(11, 64);
    EXPECT_TRUE(callsStartingWith("midi polyOff").empty());
    engine->midiController(64, 0.0f, 42, 0.0f);
    EXPECT_EQ(callsStartingWith("midi polyOff"),
              (std::vector<std::string>{"midi polyOff 42 60", "midi polyOff 42 64"}));
    EXPECT_EQ(callsStartingWith("arp noteOff"),
              (std::vector<std::string>{"arp noteOff 42 60", "arp noteOff 42 64"}));
    EXPECT_TRUE(engine->sustainedNotes().empty());
}

TEST_F(EngineTest, ArpeggiatorOnTakesNotesAwayFromTheVoices) {
    arp().on = true;
    engine->noteOn(0, 60, 100);
    engine->noteOff(5, 60);
    EXPECT_TRUE(callsStartingWith("midi noteOn").empty());
    EXPECT_TRUE(callsStartingWith("midi monoOff").empty());
    EXPECT_EQ(callsStartingWith("arp "), (std::vector<std::string>{"arp noteOn 0 60 100", "arp noteOff 5 60"}));
    // Its own events reach the voices in the next block.
    arp().nextEvents = {{7, 1, 67, 80}, {9, 2, 67, 0}, {9, 3, 1, 1}};
    calls().clear();
    render(128);
    // The shortened prefix matches both monoOn and monoOff, so one list also proves their order.
    EXPECT_EQ(callsStartingWith("midi monoO"),
              (std::vector<std::string>{"midi monoOn 7 67 80", "midi monoOff 9 67"}));
    EXPECT_EQ(callsStartingWith("midi resetQueues").size(), 1u);
}

TEST_F(EngineTest, HeldNotesAreLimited) {
    for (int i = 0; i < 300; ++i)
        engine->noteOn(0, i % 128, 100);
    // The voices get exactly as many note-ons as the list has room for, so a note that no longer
    // fits in the list is not started either.
    EXPECT_EQ(engine->heldNotes().size(), NoteList::kCapacity);
    EXPECT_EQ(callsStartingWith("midi noteOn").size(), static_cast<size_t>(NoteList::kCapacity));
}

TEST(EngineControllers, AftertouchCurve) {
    EXPECT_EQ(APlugin::aftertouchCurve(1.0f), 1.0f);
    // The curve is steep at the top: half pressure gives only about 3 % of the full effect, while
    // both end points stay exact. NaN counts as no pressure.
    EXPECT_NEAR(APlugin::aftertouchCurve(0.5f), 0.03105f, 1e-6);
    EXPECT_EQ(APlugin::aftertouchCurve(0.0f), 0.0f);
    EXPECT_EQ(APlugin::aftertouchCurve(NAN), 0.0f);
}

TEST_F(EngineTest, TempoFollowsOnlyPositiveFiniteValues) {
    engine->setTempo(90.0f);
    engine->setTempo(0.0f);
    engine->setTempo(-10.0f);
    engine->setTempo(INFINITY);
    // The three refused values leave 90 in both places where the tempo is kept, the pool and the
    // context.
    EXPECT_EQ(engine->pool().lastPositiveTempo, 90.0f);
    EXPECT_EQ(engine->context().tempo, 90.0f);
}

// ---- rendering ----

TEST_F(EngineTest, ModulesRunInBlockOrder) {
    soundVoice(3, 0.1f);
    render(128);
    std::vector<std::string> order;
    // Parameter calls are left out because only the processing steps have a fixed order to compare
    // here.
    for (const std::string& c : calls())
        if (c.find(" set ") == std::string::npos)
            order.push_back(c);
    // Only voice 3 sounds, so only it is mixed. The equalizer is split into three stages, with the
    // compressor after the first and the delay and reverb between the second and third.
    const std::vector<std::string> expected = {
        "arp process 0", "midi render", "env1 process 1", "arp clearRestart", "osc1 process 0", "mix params",
        "mix voice 3", "filter process", "fx_shaper process", "fx_phaser process", "fx_chorus process",
        "fx_equalizer stage 1", "fx_compressor process", "fx_equalizer stage 2", "fx_delay process",
        "fx_rever process", "fx_equalizer stage 3"};
    EXPECT_EQ(order, expected);
}

TEST_F(EngineTest, EffectChainOrderFollowsTheTwoFlags) {
    // The first flag puts the phaser before the shaper. The second moves the reverb from behind
    // the delay to just after equalizer stage 1, ahead of the compressor.
    engine->setParameter(257, 1.0f);
    engine->setParameter(279, 6 * 0.001001001f);
    soundVoice(0, 0.1f);
    render(128);
    std::vector<std::string> fx;
    for (const std::string& c : calls())
        if (c.rfind("fx_", 0) == 0 && c.find(" set ") == std::string::npos)
            fx.push_back(c);
    const std::vector<std::string> expected = {"fx_phaser process", "fx_shaper process", "fx_chorus process",
                                               "fx_equalizer stage 1", "fx_rever process", "fx_compressor process",
                                               "fx_equalizer stage 2", "fx_delay process", "fx_equalizer stage 3"};
    EXPECT_EQ(fx, expected);
}

TEST_F(EngineTest, VoiceSumScalesByEnvelopeAndVelocityAmount) {
    // For an amount a of 0 or more, the output is level x (1 - a + a x velocity): with level 0.5,
    // a = 0.5 and velocity 0 this gives 0.5 x 0.5 = 0.25. For a negative amount it is level x (1 +
    // a x velocity).
    const struct {
        float velocityParam;
        float velocity;
        float expected;
    } cases[] = {
        {0.5f, 0.3f, 0.5f},             // amount 0: no scaling
        {0.0f, 1.0f, 0.0f},             // amount -1: a hard note is silent
        {0.0f, 0.0f, 0.5f},             // ... a soft one at full level
        {1.0f, 0.25f, 0.125f},          // amount 1: scaled by velocity
        {0.75f, 0.0f, 0.25f},           // amount 0.5: half of it follows velocity
    };
    for (const auto& c : cases) {
        // Builds a new engine for each case, so that no envelope, velocity or parameter carries
        // over from the previous one.
        SetUp();
        soundVoice(2, 1.0f);
        env1().level = 0.5f;
        midi().velocity.fill(c.velocity);
        engine->setParameter(8, c.velocityParam);
        // 37 is 9 x 4 + 1, so the last sample falls outside the groups of four; right[36] must
        // hold it at full value, and index 37 must stay untouched.
        render(37); // not a multiple of 4
        EXPECT_NEAR(left[0], c.expected, 1e-6) << c.velocityParam << " " << c.velocity;
        EXPECT_NEAR(right[36], c.expected, 1e-6);
        EXPECT_EQ(left[37], 7.0f) << "written past n";
        EXPECT_EQ(right[37], 7.0f);
    }
}

TEST_F(EngineTest, SilenceTailRunsTheEffectsOneBarAfterTheOutputFellSilent) {
    soundVoice(0, 0.5f);
    render(128);
    env1().prevStage[0] = 0; // the voice ends
    int blocksWithEffects = 0;
    // 2000 blocks reach far beyond the expected 692, so a chain that stops late or not at all
    // gives a different count.
    for (int i = 0; i < 2000; ++i) {
        calls().clear();
        render(128);
        if (!callsStartingWith("fx_delay process").empty())
            ++blocksWithEffects;
    }
    // The first silent block renders and resets the tail, then 88,456 samples follow.
    EXPECT_EQ(blocksWithEffects, 1 + (44100 * 240 / 120 + 256) / 128);
    EXPECT_EQ(engine->tailCounter(), 0);
    // The meters keep their last values while the chain is stopped.
    const float meter = engine->outputLevelLeft();
    render(128);
    EXPECT_EQ(engine->outputLevelLeft(), meter);
}

TEST_F(EngineTest, MeterRisesToTheExaminedPeakMinusOneDecayStep) {
    soundVoice(0, 0.5f);
    render(128);
    // The peak is taken first and one decay step of 2 / 44100 is subtracted afterwards, so the
    // meter reads about 0.499955 and not 0.5.
    EXPECT_NEAR(engine->outputLevelLeft(), 0.5f - 2.0f / 44100.0f, 1e-7);
    EXPECT_NEAR(engine->outputLevelRight(), 0.5f - 2.0f / 44100.0f, 1e-7);
}

TEST_F(EngineTest, OnlyTheMonoVoiceSoundsInAMonoMode) {
    engine->setParameter(0, 0.0f);
    render(128); // poly -> mono takes effect
    env1().prevStage[0] = 1;
    filter().signal = 1.0f;
    render(64);
    EXPECT_EQ(left[0], 0.0f);
    // The mono modes play voice 16. Voice 0 was marked as sounding above and still gave no output,
    // so the mode and not the envelope alone decides which voice is heard.
    env1().prevStage[16] = 1;
    render(64);
    EXPECT_EQ(left[0], 1.0f);
}

TEST(EngineWithoutModules, RendersSilenceUntilPreparedAndAfterwards) {
    APlugin engine(ModuleCreators{});
    // Filled with ones so that the silence has to be written; buffers that were simply left alone
    // would fail.
    std::vector<float> l(64, 1.0f), r(64, 1.0f);
    float* out[2] = {l.data(), r.data()};
    engine.processBlock(out, 64);
    EXPECT_FALSE(engine.isPrepared());
    EXPECT_EQ(l[63], 0.0f);
    engine.setBlockSize(64);
    engine.setSampleRate(48000.0f);
    ASSERT_TRUE(engine.isPrepared());
    l.assign(64, 1.0f);
    for (int i = 0; i < 10; ++i)
        engine.processBlock(out, 64);
    EXPECT_EQ(l[0], 0.0f);
    EXPECT_EQ(r[63], 0.0f);
    // A host block larger than announced is still rendered completely.
    std::vector<float> bl(300, 1.0f), br(300, 1.0f);
    float* big[2] = {bl.data(), br.data()};
    engine.processBlock(big, 300);
    EXPECT_EQ(bl[299], 0.0f);
}

// ---- prepare ----

TEST(EnginePrepare, PoolSizeFollowsBlockSizeAndRate) {
    // The part for the block size is 5 x 917,504 = 4,587,520 bytes. The part for the rate is cut
    // to whole bytes: 48000 x 475.544678 gives 22,826,144.
    EXPECT_EQ(APlugin::poolBytes(128, 48000.0f),
              static_cast<uint32_t>(5 * 917504 + static_cast<int64_t>(48000.0 * 475.544678)));
    EXPECT_EQ(APlugin::poolBytes(128, 44100.0f), 4587520u + 20971520u);
    APlugin engine(test::fakeCreators());
    engine.setBlockSize(128);
    engine.setSampleRate(48000.0f);
    EXPECT_EQ(engine.pool().blockBytes, APlugin::poolBytes(128, 48000.0f));
}

TEST(EnginePrepare, RepeatedActivationKeepsTheBuffers) {
    APlugin engine(test::fakeCreators());
    engine.setBlockSize(256);
    engine.setSampleRate(44100.0f);
    // Address and usage are noted before the same settings arrive again: a new pool would change
    // the first, and buffers allocated twice would raise the second.
    const uint8_t* block = engine.pool().block;
    const uint64_t used = engine.pool().bytesInUse;
    engine.setBlockSize(256);
    engine.setSampleRate(44100.0f);
    EXPECT_EQ(engine.pool().block, block);
    EXPECT_EQ(engine.pool().bytesInUse, used);
    engine.setBlockSize(512);
    EXPECT_EQ(engine.preparedBlockSize(), 512);
}

TEST(EnginePrepare, APoolTooSmallForItsBuffersLeavesTheEngineSilent) {
    APlugin engine(test::fakeCreators());
    engine.setBlockSize(128);
    // The size wraps at 32 bits: this rate leaves a pool of a few kilobytes.
    const float rate = static_cast<float>((4294967296.0 - 4587520.0 + 2000.0) / 475.544678);
    engine.setSampleRate(rate);
    // The rate is chosen so that the sum is about 2^32 + 2000, which leaves roughly 2000 bytes
    // after the wrap. Rounding the rate to float shifts this by a few hundred bytes at most, hence
    // the loose limit.
    EXPECT_LT(APlugin::poolBytes(128, rate), 100000u);
    EXPECT_FALSE(engine.isPrepared());
    std::vector<float> l(128, 1.0f), r(128, 1.0f);
    float* out[2] = {l.data(), r.data()};
    engine.processBlock(out, 128);
    EXPECT_EQ(l[0], 0.0f);
    engine.setSampleRate(44100.0f); // a sane rate recovers
    EXPECT_TRUE(engine.isPrepared());
}

TEST(EnginePrepare, InvalidRatesAndSizesAreIgnored) {
    APlugin engine(test::fakeCreators());
    engine.setSampleRate(0.0f);
    engine.setSampleRate(NAN);
    engine.setBlockSize(128);
    // The block size alone is not enough: the two refused rates must not count as a rate.
    EXPECT_FALSE(engine.isPrepared());
    engine.setSampleRate(44100.0f);
    EXPECT_TRUE(engine.isPrepared());
    // A size of 0 takes a prepared engine out of service, whereas a size that is too large is
    // limited to kMaxBlockSize and prepares it again.
    engine.setBlockSize(0);
    EXPECT_FALSE(engine.isPrepared());
    engine.setBlockSize(100000);
    EXPECT_EQ(engine.preparedBlockSize(), kMaxBlockSize);
}

TEST(EnginePitchTables, TwoEnginesAtDifferentRatesKeepTheirOwn) {
    APlugin a(ModuleCreators{});
    APlugin b(ModuleCreators{});
    a.setSampleRate(44100.0f);
    b.setSampleRate(96000.0f);
    EXPECT_FLOAT_EQ(a.context().sampleRate, 44100.0f);
    EXPECT_FLOAT_EQ(b.context().sampleRate, 96000.0f);
    // Note 69 is 440 Hz and a cycle has 4096 steps, so the increment is about 40.87 at 44.1 kHz
    // and 18.77 at 96 kHz. Both are read after both rates are set, so a table shared by the
    // engines would fail one of them.
    EXPECT_NEAR(a.context().pitch->noteIncrement()[69][0], 440.0 * 4096.0 / 44100.0, 1e-3);
    EXPECT_NEAR(b.context().pitch->noteIncrement()[69][0], 440.0 * 4096.0 / 96000.0, 1e-3);
    EXPECT_FLOAT_EQ(a.context().rateRatio, 1.0f);
    EXPECT_FLOAT_EQ(b.context().rateRatio, 44100.0f / 96000.0f);
}

TEST_F(EngineTest, DisplayAccessors) {
    EXPECT_EQ(engine->arpStepPosition(), 5);
    EXPECT_EQ(engine->stepper1Position(), 3);
    engine->resetSound();
    EXPECT_EQ(engine->arpStepPosition(), 0);
    EXPECT_EQ(engine->stepper2Position(), 0);
    EXPECT_EQ(engine->isModSourceRouted(4), 0);
    engine->setParameter(288, 17 * 0.001001001f);      // slot 1 source ModWheel
    engine->setParameter(288 + 3, 45 * 0.001001001f);  // to Cutoff_1
    engine->setParameter(298, 26 * 0.001001001f);      // slot 2 source Mod1
    engine->setParameter(298 + 3, 1 * 0.001001001f);   // to Osc1_Amp
    // Called directly, so the test need not render blocks until the countdown runs out.
    engine->matrix().rebuild();
    // The argument is not the source code used in the slot: ModWheel has code 17 but is asked for
    // as 4, and Mod1 has code 26 but is asked for as 0.
    EXPECT_EQ(engine->isModSourceRouted(4), 1);
    EXPECT_EQ(engine->isModSourceRouted(0), 1);
    EXPECT_EQ(engine->isModSourceRouted(1), 0);
}

TEST_F(EngineTest, GlideValueBecomesAPerSampleCoefficientOncePerChange) {
    // At 0.5 the time is 0.0579 + 0.0108 x 0.5 = 0.0633, so the coefficient is 1 / (0.0633 x
    // 176,400 + 1), about 0.0000896. Glide 0 gives exactly 0, where the same formula with a time
    // of 0 would give 1.
    const struct {
        float glide;
        float expected;
    } cases[] = {
        {0.5f, 1.0f / ((0.0579f + (0.0687f - 0.0579f) * 0.5f) * 44100.0f * 4.0f + 1.0f)},
        {1.0f, 1.0f / (1.0f * 44100.0f * 4.0f + 1.0f)},
        {0.0f, 0.0f},
    };
    midi().setGlide(0.25f, 123.0f); // something else, so every case is a change
    for (const auto& c : cases) {
        midi().glideValue = c.glide;
        render(128);
        EXPECT_FLOAT_EQ(midi().glideCoefficient, c.expected) << c.glide;
        EXPECT_EQ(midi().lastGlide(), c.glide);
    }
    // No conversion gives -1, so finding it again after the block proves that the coefficient was
    // not written.
    midi().glideCoefficient = -1.0f; // unchanged glide: not converted again
    render(128);
    EXPECT_EQ(midi().glideCoefficient, -1.0f);
}

TEST_F(EngineTest, PitchWheelRowBendsTheVoices) {
    engine->midiController(65, 0.0f, 0, 1.0f);
    // The bend gets 20 blocks to arrive, and the checks use bounds instead of exact end values.
    for (int i = 0; i < 20; ++i)
        render(128);
    EXPECT_GT(midi().lastBend, 0.99f);
    engine->setParameter(720, 0.5f); // the wheel parameter centres it again
    for (int i = 0; i < 20; ++i)
        render(128);
    EXPECT_LT(std::fabs(midi().lastBend), 0.01f);
}

} // namespace
} // namespace orvik

namespace orvik {
namespace {

// Every module of the instrument must find its buffers in the pool at every rate and
// block size a host may choose: a pool that runs short leaves the engine silent.
TEST(EnginePrepare, EveryModuleFitsThePoolAtEveryRateAndBlockSize) {
    APlugin engine(ModuleCreators{});
    struct Case {
        float rate;
        int block;
    };
    for (const Case c : {Case{32000.0f, 1}, Case{32000.0f, 8192}, Case{44100.0f, 100}, Case{48000.0f, 512},
                         Case{96000.0f, 4096}, Case{192000.0f, 1}, Case{192000.0f, 8192}}) {
        // One engine goes through all the cases, so each pair also tests preparing again after a
        // different rate and block size.
        engine.setBlockSize(c.block);
        engine.setSampleRate(c.rate);
        ASSERT_TRUE(engine.isPrepared()) << c.rate << " Hz, " << c.block << " samples";
        EXPECT_EQ(engine.pool().allocationFailures, 0u);
        // Compares peak / size with 9 / 10 in whole numbers: a peak of 90 in a pool of 100 gives
        // 900 on both sides and still passes.
        EXPECT_LE(engine.pool().peakBytes * 10, engine.pool().blockBytes * 9)
            << "less than 10% of the pool left at " << c.rate << " Hz, " << c.block << " samples";
    }
}

} // namespace
} // namespace orvik
