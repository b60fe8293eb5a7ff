#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/arp/ModuleArp.h"
#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"

namespace orvik {
namespace {

constexpr float kArpItem = 0.001001001f; // item k of a 1000-step list is k x kArpItem
constexpr int kC = 60, kE = 64, kG = 67;

// Local parameter indexes of the arpeggiator's per-step rows.
constexpr int kNote = 0, kHold = 16, kVel = 32;

// The note offset k semitones as the registry stores it (49 items, -24..24).
float noteOffset(int k) { return static_cast<float>(k + 24) / 48.0f; }

// An arpeggiator driven as the engine drives it: blocks of kBlock samples, the
// note events collected at absolute sample positions, the queues emptied after
// each block.
struct ArpRig {
    static constexpr int kBlock = 256;
    struct Event {
        int64_t at;
        int kind;
        int note;
        int velocity;
    };

    BufferPool pool;
    EngineContext context;
    ModuleArp arp;
    int64_t now = 0; // the absolute sample of the next block's start
    std::vector<Event> events;
    std::vector<float> step;    // the "ArpStep" source, sample by sample
    std::vector<int64_t> marks; // samples where the restart marker was set

    explicit ArpRig(float rate = 48000.0f, float tempo = 120.0f) {
        pool.allocateBlock(1 << 20);
        pool.reset();
        context.sampleRate = rate;
        context.invSampleRate = 1.0f / rate;
        context.tempo = tempo;
        arp.init(&context, &pool, nullptr, "arp1");
        arp.initVoices();
        arp.setSampleRate(rate);
        arp.setBlockSize(kBlock);
        // The registry's defaults: 1/16, length 0.5, straight, Up, one octave, Key, no wrap.
        set(ModuleArp::kParamLength, 0.5f);
        set(ModuleArp::kParamSpeed, 16 * kArpItem);
        set(ModuleArp::kParamSwing, 0.5f);
        set(ModuleArp::kParamWrap, 16 * kArpItem);
        for (int k = 0; k < 16; ++k) {
            set(kNote + k, 0.5f);
            set(kVel + k, 0.78f);
        }
        set(ModuleArp::kParamOn, 1.0f);
        run(kBlock); // the block that switches it on does nothing else
        events.clear();
        step.clear();
        now = 0;
    }
    void set(int local, float v) { arp.setParameter(local, v); }
    void run(int64_t samples) {
        for (int64_t done = 0; done < samples; done += kBlock) {
            const int n = static_cast<int>(std::min<int64_t>(kBlock, samples - done));
            arp.processVoices(n, 1);
            for (int k = 0; k < arp.outputEventCount(); ++k) {
                const ArpEvent& e = arp.outputEvents()[k];
                events.push_back({now + e.offset, e.kind, e.note, e.velocity});
            }
            const float* s = arp.outputs(0)[kMonoVoice];
            step.insert(step.end(), s, s + n);
            for (int i = 0; i < n; ++i)
                if (arp.restartBuffer()[i] == 7)
                    marks.push_back(now + i);
            arp.clearEventQueues();
            arp.clearRestartBuffer();
            now += n;
        }
    }
    std::vector<int> notesOn() const {
        std::vector<int> out;
        for (const Event& e : events)
            if (e.kind == 1)
                out.push_back(e.note);
        return out;
    }
    std::vector<Event> ofKind(int kind) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }
};

std::vector<int> firstOf(std::vector<int> v, size_t n) {
    if (v.size() > n)
        v.resize(n);
    return v;
}

// Held keys in, note sequence out, for every pattern that the key order and
// octave range shape.
TEST(Arp, PatternsPlayTheHeldKeysInTheirOrder) {
    struct Case {
        const char* name;
        int mode;
        int octaveItem;
        int wrapItem;
        std::vector<int> keys; // in the order pressed
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"Up", 0, 0, 16, {kG, kC, kE}, {kC, kE, kG, kC, kE, kG}},
        {"Down", 1, 0, 16, {kC, kE, kG}, {kG, kE, kC, kG, kE, kC}},
        {"Up/Down", 2, 0, 16, {kC, kE, kG}, {kC, kE, kG, kE, kC, kE, kG, kE}},
        {"Up/Down2", 3, 0, 16, {kC, kE, kG}, {kC, kE, kG, kG, kE, kC, kC, kE}},
        {"Down/Up", 4, 0, 16, {kC, kE, kG}, {kG, kE, kC, kE, kG, kE, kC, kE}},
        {"Down/Up2", 5, 0, 16, {kC, kE, kG}, {kG, kE, kC, kC, kE, kG, kG, kE}},
        {"Ordered", 7, 0, 16, {kG, kC, kE}, {kG, kC, kE, kG, kC}},
        {"Up two octaves", 0, 1, 16, {kC, kE, kG}, {kC, kE, kG, kC + 12, kE + 12, kG + 12, kC}},
        {"Up/Down two octaves", 2, 1, 16, {kC, kG}, {kC, kG, kC + 12, kG + 12, kC + 12, kG, kC, kG}},
        {"Ordered three octaves", 7, 2, 16, {kE, kC}, {kE, kC, kE + 12, kC + 12, kE + 24, kC + 24, kE}},
        // Wrap "03" repeats the first three notes of a six-note pattern.
        {"Up wrapped at 3", 0, 1, 2, {kC, kE, kG}, {kC, kE, kG, kC, kE, kG, kC}},
        {"One key Up/Down", 2, 0, 16, {kE}, {kE, kE, kE}},
    };
    for (const Case& c : cases) {
        ArpRig rig;
        rig.set(ModuleArp::kParamMode, static_cast<float>(c.mode) * kArpItem);
        rig.set(ModuleArp::kParamOctave, static_cast<float>(c.octaveItem) * kArpItem);
        rig.set(ModuleArp::kParamWrap, static_cast<float>(c.wrapItem) * kArpItem);
        for (int key : c.keys)
            rig.arp.queueNoteOn(3, key, 100);
        rig.run(6000 * static_cast<int64_t>(c.expected.size()));
        EXPECT_EQ(firstOf(rig.notesOn(), c.expected.size()), c.expected) << c.name;
    }
}

TEST(Arp, StepModePlaysOffsetsFromTheLastKeyPressed) {
    ArpRig rig;
    rig.set(ModuleArp::kParamMode, 8 * kArpItem);
    rig.set(ModuleArp::kParamWrap, 2 * kArpItem); // three steps
    rig.set(kNote + 0, noteOffset(0));
    rig.set(kNote + 1, noteOffset(7));
    rig.set(kNote + 2, noteOffset(12));
    rig.arp.queueNoteOn(0, kC, 100);
    rig.run(6000 * 4);
    EXPECT_EQ(firstOf(rig.notesOn(), 4), (std::vector<int>{kC, kC + 7, kC + 12, kC}));
    // A second key moves the whole figure to it.
    rig.events.clear();
    rig.arp.queueNoteOn(0, 62, 100);
    rig.run(6000 * 3);
    const std::vector<int> after = rig.notesOn();
    ASSERT_GE(after.size(), 2u);
    for (int note : after)
        EXPECT_TRUE(note == 62 || note == 69 || note == 74) << note;
}

TEST(Arp, ChordModeShiftsEveryHeldKeyTogether) {
    ArpRig rig;
    rig.set(ModuleArp::kParamMode, 9 * kArpItem);
    rig.set(ModuleArp::kParamWrap, 1 * kArpItem);
    rig.set(kNote + 0, noteOffset(0));
    rig.set(kNote + 1, noteOffset(-12));
    rig.arp.queueNoteOn(0, kC, 90);
    rig.arp.queueNoteOn(0, kG, 60);
    rig.run(6000 * 3 - 100);
    std::vector<ArpRig::Event> on = rig.ofKind(1);
    ASSERT_EQ(on.size(), 6u);
    // Pairs at one sample each: the keys, an octave down, the keys again.
    const int expected[3][2] = {{kC, kG}, {kC - 12, kG - 12}, {kC, kG}};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(on[2 * s].at, on[2 * s + 1].at);
        EXPECT_EQ(on[2 * s].note, expected[s][0]);
        EXPECT_EQ(on[2 * s + 1].note, expected[s][1]);
        // Velocity mode Key: each chord note keeps its key's velocity.
        EXPECT_EQ(on[2 * s].velocity, 90);
        EXPECT_EQ(on[2 * s + 1].velocity, 60);
    }
}

// A step starts on the sample the tempo implies: step k of division D at tempo T
// begins k x rate x D / T samples after the key (the clock's phase passes the step
// boundary during the sample before, where the note is played).
TEST(Arp, StepsLandOnTheSampleTheTempoImplies) {
    struct Case {
        float rate;
        float tempo;
        int divisionItem;
        float division;
    };
    const Case cases[] = {
        {48000.0f, 120.0f, 16, 15.0f},  // 1/16: 6000 samples
        {44100.0f, 120.0f, 16, 15.0f},  // 5512.5 samples: alternately 5512 and 5513
        {96000.0f, 93.0f, 13, 30.0f},   // 1/8 at an odd tempo
        {32000.0f, 174.0f, 19, 7.5f},   // 1/32, fast
        {192000.0f, 60.0f, 10, 60.0f},  // 1/4
        {44100.0f, 140.0f, 12, 40.0f},  // 1/6 (triplet eighths)
    };
    for (const Case& c : cases) {
        ArpRig rig(c.rate, c.tempo);
        rig.set(ModuleArp::kParamSpeed, static_cast<float>(c.divisionItem) * kArpItem);
        const int keyOffset = 77;
        rig.arp.queueNoteOn(keyOffset, kC, 100);
        const double stepSamples = static_cast<double>(c.rate) * c.division / c.tempo;
        rig.run(static_cast<int64_t>(stepSamples * 24.5));
        const std::vector<ArpRig::Event> on = rig.ofKind(1);
        ASSERT_GE(on.size(), 24u) << c.rate << " " << c.tempo;
        for (size_t k = 0; k < 24; ++k) {
            const double expected =
                keyOffset + (k == 0 ? 0.0 : std::ceil(static_cast<double>(k) * stepSamples) - 1.0);
            EXPECT_NEAR(static_cast<double>(on[k].at), expected, 1.0)
                << "step " << k << " at " << c.rate << " Hz, " << c.tempo << " bpm";
        }
    }
}

TEST(Arp, SwingLengthensEvenStepsAndShortensOddOnes) {
    ArpRig rig;
    rig.set(ModuleArp::kParamSwing, 0.75f); // s = 0.15
    rig.arp.queueNoteOn(0, kC, 100);
    rig.run(6000 * 9);
    const std::vector<ArpRig::Event> on = rig.ofKind(1);
    ASSERT_GE(on.size(), 8u);
    for (size_t k = 0; k + 1 < 8; ++k) {
        const double length = static_cast<double>(on[k + 1].at - on[k].at);
        EXPECT_NEAR(length, k % 2 == 0 ? 6000.0 * 1.15 : 6000.0 * 0.85, 1.0) << "step " << k;
    }
}

TEST(Arp, GateSetsTheNoteLengthAndAHeldStepTiesIntoTheNext) {
    ArpRig rig;
    rig.set(ModuleArp::kParamLength, 0.5f);
    rig.set(kHold + 2, 1.0f);
    rig.arp.queueNoteOn(0, kC, 100);
    rig.arp.queueNoteOn(0, kE, 100);
    rig.run(6000 * 4 + 100);
    const std::vector<ArpRig::Event> on = rig.ofKind(1);
    const std::vector<ArpRig::Event> off = rig.ofKind(2);
    ASSERT_GE(on.size(), 4u);
    ASSERT_GE(off.size(), 3u);
    // Steps 0 and 1: half a step x 0.99.
    EXPECT_NEAR(static_cast<double>(off[0].at - on[0].at), 2970.0, 1.0);
    EXPECT_NEAR(static_cast<double>(off[1].at - on[1].at), 2970.0, 1.0);
    // Step 2 is held: one whole step plus 5 samples, past the next note's start.
    EXPECT_EQ(off[2].note, on[2].note);
    EXPECT_NEAR(static_cast<double>(off[2].at - on[2].at), 6005.0, 1.0);
    EXPECT_GT(off[2].at, on[3].at);
}

TEST(Arp, ReleasingEveryKeyEndsTheNotesOnTheNextSample) {
    ArpRig rig;
    rig.set(ModuleArp::kParamLength, 1.0f);
    rig.arp.queueNoteOn(0, kC, 100);
    rig.arp.queueNoteOn(0, kG, 100);
    rig.run(ArpRig::kBlock * 30); // inside the second step
    const int64_t releasedAt = rig.now;
    rig.arp.noteOff(10, kC);
    rig.arp.noteOff(20, kG);
    rig.run(6000 * 3);
    const std::vector<ArpRig::Event> off = rig.ofKind(2);
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off.back().at, releasedAt); // the first sample after the release
    EXPECT_EQ(rig.ofKind(1).size(), 2u);  // and no further steps
    EXPECT_FALSE(rig.arp.clockRunning());
}

// Whatever the keys, octaves and offsets, the notes stay within 0-127.
TEST(Arp, NotesAreLimitedToTheMidiRange) {
    struct Case {
        int mode;
        int octaveItem;
        int key;
        int offset;
        int expectedEdge;
    };
    const Case cases[] = {
        {0, 3, 120, 0, 127},  // Up over four octaves from 120
        {8, 0, 5, -24, 0},    // Step: 5 - 24
        {8, 3, 127, 24, 127}, // Step: 127 + 24 + 36
        {9, 0, 10, -24, 0},   // Chord: 10 - 24
    };
    for (const Case& c : cases) {
        ArpRig rig;
        rig.set(ModuleArp::kParamMode, static_cast<float>(c.mode) * kArpItem);
        rig.set(ModuleArp::kParamOctave, static_cast<float>(c.octaveItem) * kArpItem);
        if (c.mode >= 8) {
            rig.set(ModuleArp::kParamWrap, 0.0f); // the first step's offset only
            rig.set(kNote, noteOffset(c.offset));
        }
        rig.arp.queueNoteOn(0, c.key, 100);
        rig.run(6000 * 6);
        const std::vector<int> notes = rig.notesOn();
        ASSERT_FALSE(notes.empty());
        for (int n : notes) {
            EXPECT_GE(n, 0);
            EXPECT_LE(n, 127);
        }
        EXPECT_NE(std::find(notes.begin(), notes.end(), c.expectedEdge), notes.end()) << "mode " << c.mode;
    }
}

TEST(Arp, VelocityModesMixKeyHeldAndStepVelocities) {
    // Step velocity of 0.78 is 99; keys pressed at 50 (C) then 40 (E).
    struct Case {
        int mode;
        std::vector<int> expected; // velocities of the first four notes (C E C E)
    };
    const Case cases[] = {
        {0, {50, 40, 50, 40}},     // Key
        {1, {40, 40, 40, 40}},     // Hold: the last key's
        {2, {99, 99, 99, 99}},     // Step
        {3, {127, 127, 127, 127}}, // Step+Key, limited
        {4, {127, 127, 127, 127}}, // Step+Hold, limited
    };
    for (const Case& c : cases) {
        ArpRig rig;
        rig.set(ModuleArp::kParamVelocity, static_cast<float>(c.mode) * kArpItem);
        rig.arp.queueNoteOn(0, kC, 50);
        rig.arp.queueNoteOn(0, kE, 40);
        rig.run(6000 * 4 - 10);
        std::vector<int> velocities;
        for (const ArpRig::Event& e : rig.ofKind(1))
            velocities.push_back(e.velocity);
        EXPECT_EQ(firstOf(velocities, 4), c.expected) << "velocity mode " << c.mode;
    }
    // Step+Key with a step at velocity 0: that step only ties, no new note.
    ArpRig rig;
    rig.set(ModuleArp::kParamVelocity, 3 * kArpItem);
    rig.set(kVel + 1, 0.0f);
    rig.arp.queueNoteOn(0, kC, 10);
    rig.arp.queueNoteOn(0, kE, 10);
    rig.run(6000 * 3 - 10);
    const std::vector<ArpRig::Event> on = rig.ofKind(1);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0].at, 0);
    EXPECT_NEAR(static_cast<double>(on[1].at), 12000.0, 1.0); // step 1 rested
}

TEST(Arp, SwitchingHandsTheKeysOverAndBack) {
    ArpRig rig;
    rig.set(ModuleArp::kParamOn, 0.0f);
    rig.run(ArpRig::kBlock); // switched off: nothing held yet, nothing to release
    rig.arp.queueNoteOn(0, kC, 100);
    rig.arp.queueNoteOn(0, kE, 100);
    rig.run(ArpRig::kBlock);
    EXPECT_TRUE(rig.events.empty());
    // On: the two keys sounding directly are released at once.
    rig.set(ModuleArp::kParamOn, 1.0f);
    rig.run(ArpRig::kBlock);
    ASSERT_EQ(rig.events.size(), 2u);
    EXPECT_EQ(rig.events[0].kind, 2);
    EXPECT_EQ(rig.events[0].note, kC);
    EXPECT_EQ(rig.events[1].note, kE);
    // Keys pressed while on are arpeggiated; off releases the sounding note and forgets the keys.
    rig.arp.noteOff(0, kC);
    rig.arp.noteOff(0, kE);
    rig.arp.queueNoteOn(0, kG, 100);
    rig.run(ArpRig::kBlock * 2);
    ASSERT_EQ(rig.ofKind(1).size(), 1u);
    rig.events.clear();
    rig.set(ModuleArp::kParamOn, 0.0f);
    rig.run(ArpRig::kBlock);
    ASSERT_EQ(rig.events.size(), 1u);
    EXPECT_EQ(rig.events[0].kind, 2);
    EXPECT_EQ(rig.events[0].note, kG);
    EXPECT_EQ(rig.events[0].at, rig.now - ArpRig::kBlock);
    EXPECT_TRUE(rig.arp.engine().held().empty());
}

TEST(Arp, StepSourceFollowsTheStepLevelAndTheClockMarksItsStart) {
    ArpRig rig;
    rig.set(kVel + 0, 1.0f);
    rig.set(kVel + 1, 0.25f);
    rig.set(ModuleArp::kParamWrap, 1 * kArpItem); // two steps
    rig.arp.queueNoteOn(100, kC, 100);
    rig.run(6000 * 3);
    ASSERT_EQ(rig.marks, std::vector<int64_t>{100});
    EXPECT_EQ(rig.step[99], 0.0f);
    EXPECT_EQ(rig.step[100], 1.0f);
    EXPECT_EQ(rig.step[100 + 2968], 1.0f); // for the note's length
    EXPECT_EQ(rig.step[100 + 2971], 0.0f);
    EXPECT_EQ(rig.step[6100], 0.25f);
    EXPECT_EQ(rig.step[12100], 1.0f); // wrapped to step 0
    EXPECT_EQ(rig.arp.stepPosition(), 0);
}

TEST(Arp, RandomModeDrawsFromTheHeldKeys) {
    ArpRig rig;
    rig.set(ModuleArp::kParamMode, 6 * kArpItem);
    rig.set(ModuleArp::kParamOctave, 1 * kArpItem);
    for (int key : {kC, kE, kG})
        rig.arp.queueNoteOn(0, key, 100);
    rig.run(6000 * 40);
    const std::vector<int> notes = rig.notesOn();
    ASSERT_GE(notes.size(), 39u);
    std::vector<int> distinct = notes;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct, (std::vector<int>{kC, kE, kG, kC + 12, kE + 12, kG + 12}));
}

// A pattern setting changed while keys are held applies from the next step.
TEST(Arp, ChangingTheModeWhileHoldingRebuildsThePattern) {
    ArpRig rig;
    for (int key : {kC, kE, kG})
        rig.arp.queueNoteOn(0, key, 100);
    rig.run(6000 * 2 - 100);
    rig.set(ModuleArp::kParamMode, 1 * kArpItem); // Down
    rig.run(6000 * 3);
    // Down from where the pattern stood: its third entry, then from the top.
    EXPECT_EQ(firstOf(rig.notesOn(), 5), (std::vector<int>{kC, kE, kC, kG, kE}));
}

TEST(Arp, ExtremeParameterValuesKeepEverythingFinite) {
    ArpRig rig;
    for (int local = 0; local < 56; ++local)
        rig.set(local, local % 3 == 0 ? NAN : (local % 3 == 1 ? 1e9f : -5.0f));
    rig.set(ModuleArp::kParamOn, 1.0f);
    rig.set(ModuleArp::kParamSpeed, 1.0f);
    rig.arp.queueNoteOn(0, kC, 127);
    rig.run(48000);
    for (float x : rig.step)
        ASSERT_TRUE(std::isfinite(x));
    for (const ArpRig::Event& e : rig.events) {
        EXPECT_GE(e.note, 0);
        EXPECT_LE(e.note, 127);
        EXPECT_LE(e.velocity, 127);
    }
}

} // namespace
} // namespace orvik
