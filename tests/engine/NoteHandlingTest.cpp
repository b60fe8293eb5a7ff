/*
 * Drives the note handling without an audio engine and checks what it writes for each sample: key
 * positions, gates, retrigger flags and velocities. A test sets parameters on a NoteRig, calls
 * beginBlock(), queues notes at sample offsets and then renders, so the queued events take effect
 * in that render. Pitch is checked by ear, so to speak: the key positions drive a plain sine whose
 * frequency is then measured. The rig also owns the envelope stages, phases and levels that voice
 * stealing and velocity depend on, which lets a test put a voice in a chosen state. The RandomBag
 * tests at the end stand alone and need no rig.
 */
#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/notes/ModuleMidi.h"
#include "engine/notes/RandomBag.h"

#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvik {
namespace {

constexpr float kNoteRate = 44100.0f;

// List values as the registry stores them: item k of a 1000-step list is k × 0.001001001.
float item(int k) { return static_cast<float>(k) * 0.001001001f; }

// The note handling on its own, with envelope 1's tables played by the test.
struct NoteRig {
    // midi receives pointers to context and pool, so both are declared before it: members are
    // destroyed in reverse order, and the two outlive it.
    EngineContext context;
    BufferPool pool;
    ModuleMidi midi;
    int32_t previousStage[kVoiceCount] = {};
    float phase[kVoiceCount] = {};
    float levelAtRetrigger[kVoiceCount] = {};
    // These tables point into the arrays of this same rig. A copied rig would still point at the
    // arrays of the old one, so build each rig in place.
    int32_t* stageTable[kVoiceCount];
    float* phaseTable[kVoiceCount];
    float* levelTable[kVoiceCount];
    // One pitch wheel value per sample, −1 to 1. Every render() passes the buffer from its start,
    // so filling it with one value holds the wheel there for the whole test.
    std::vector<float> bend = std::vector<float>(kMaxBlockSize + 4, 0.0f);

    explicit NoteRig(int mode = 4, int polyphony = 4)
    {
        pool.preparedSampleRate = kNoteRate;
        for (int i = 0; i < kVoiceCount; ++i) {
            stageTable[i] = &previousStage[i];
            phaseTable[i] = &phase[i];
            levelTable[i] = &levelAtRetrigger[i];
        }
        pool.amp.levelAtRetrigger = levelTable;
        midi.init(&context, &pool, nullptr, "midi");
        midi.initVoices();
        midi.setAmpEnvelopeTables(stageTable, phaseTable);
        midi.setSampleRate(kNoteRate);
        midi.setParameter(ModuleMidi::kMode, item(mode));
        // The polyphony list starts at one voice, so 4 voices are item 3.
        midi.setParameter(ModuleMidi::kPoly, item(polyphony - 1));
        // 0.5 is the centre of both pitch parameters and means no offset: the shift is value × 128
        // − 64 semitones, the fine tuning value × 1.98 − 0.99.
        midi.setParameter(ModuleMidi::kPitchShift, 0.5f);
        midi.setParameter(ModuleMidi::kPitchFine, 0.5f);
    }

    MidiVoice& voice(int v) { return *midi.midiVoice(v); }

    // Renders one block; the caller queued the block's events after beginBlock().
    void beginBlock() { midi.resetVoiceEventQueues(); }
    void render(int n) { midi.renderVoices(n, bend.data()); }

    // Renders `samples` samples and returns voice v's key positions (as semitones).
    std::vector<float> keys(int v, int samples, int block = 128)
    {
        // Does not call beginBlock(), so notes queued by the caller are still there for the first
        // block.
        std::vector<float> out;
        for (int done = 0; done < samples; done += block) {
            // The last block may be shorter: 300 samples render as 128, 128 and 44.
            const int n = std::min(block, samples - done);
            render(n);
            for (int i = 0; i < n; ++i) {
                // Every block writes its records from index 0 again, so they are copied out before
                // the next render. Key positions are stored as semitone / 127.
                out.push_back(voice(v).records[i].keyPosition * 127.0f);
            }
        }
        return out;
    }
};

// A sine oscillator that follows a voice's key positions, as a stand-in for the
// oscillators: frequency 440 × 2^((key − 69) / 12).
std::vector<float> oscillate(const std::vector<float>& semitones)
{
    std::vector<float> out(semitones.size());
    double phase = 0.0;
    for (std::size_t i = 0; i < semitones.size(); ++i) {
        out[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        // The phase counts cycles, not radians. Key 69 advances it by 440 / 44100, about 0.00998
        // per sample, or one cycle in about 100 samples. Adding up steps keeps the sine continuous
        // while the key glides; dropping whole cycles keeps the phase in 0..1.
        phase += 440.0 * std::pow(2.0, (semitones[i] - 69.0) / 12.0) / kNoteRate;
        phase -= std::floor(phase);
    }
    return out;
}

double measuredCents(NoteRig& rig, int voice, int note, double expectedHz)
{
    // Tuning, bend and pitch parameters must be set before this call, and voice must be the one
    // the note will land on, since only that voice's keys are read.
    rig.beginBlock();
    rig.midi.noteOn(0, note, 100);
    const std::vector<float> keys = rig.keys(voice, 3072);
    const std::vector<float> audio = oscillate(keys);
    return test::centsBetween(test::estimatePitchHz(audio, kNoteRate, 60.0), expectedHz);
}

TEST(NoteHandling, PlayedNotesSoundAtTheirPitch)
{
    // The entry after the last step is the period, so a table has one more entry than its step
    // count: 13 for 12 steps, 6 for 5.
    static const float edo12[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // A 5-step scale with a 12-semitone period: every key is a bigger step.
    static const float pentatonic[] = {0, 2, 4, 7, 9, 12};
    // In the 5-step scale with reference 60, key 66 is 6 steps up, one period and one step: 60 +
    // 12 + 2 = 74. Key 59 is one step down, a period down and then up to step 4: 60 − 12 + 9 = 57.
    // The A4 offsets are fractions of 127 semitones: −0.002462 × 127 is about −0.31 semitones,
    // which gives about 432 Hz.
    const struct {
        const char* what;
        int note;
        float shift, fine;   // parameter values
        float bendRow;       // pitch wheel −1..1
        int bendUpItem;      // semitones
        int a4Index;
        const float* scale;
        int steps;
        int refNote;
        double expectedHz;
    } cases[] = {
        {"A4", 69, 0.5f, 0.5f, 0.0f, 0, 4, nullptr, 0, 69, 440.0},
        {"middle C", 60, 0.5f, 0.5f, 0.0f, 0, 4, nullptr, 0, 69, test::noteHz(60)},
        {"shift +7", 60, (64.0f + 7.0f) / 128.0f, 0.5f, 0.0f, 0, 4, nullptr, 0, 69, test::noteHz(67)},
        {"fine +0.5", 60, 0.5f, (0.5f + 0.99f) / 1.98f, 0.0f, 0, 4, nullptr, 0, 69, test::noteHz(60.5)},
        {"bend up 2 full", 57, 0.5f, 0.5f, 1.0f, 2, 4, nullptr, 0, 69, test::noteHz(59)},
        {"A4 at 432", 69, 0.5f, 0.5f, 0.0f, 0, 0, nullptr, 0, 69, 440.0 * std::pow(2.0, -0.002462 * 127 / 12)},
        {"A4 at 446", 69, 0.5f, 0.5f, 0.0f, 0, 7, nullptr, 0, 69, 440.0 * std::pow(2.0, 0.0019 * 127 / 12)},
        {"12-step table", 64, 0.5f, 0.5f, 0.0f, 0, 4, edo12, 12, 69, test::noteHz(64)},
        {"12-step table, a period down", 45, 0.5f, 0.5f, 0.0f, 0, 4, edo12, 12, 69, test::noteHz(45)},
        {"5-step scale, 2 keys up", 62, 0.5f, 0.5f, 0.0f, 0, 4, pentatonic, 5, 60, test::noteHz(64)},
        {"5-step scale, 6 keys up", 66, 0.5f, 0.5f, 0.0f, 0, 4, pentatonic, 5, 60, test::noteHz(74)},
        {"5-step scale, 1 key down", 59, 0.5f, 0.5f, 0.0f, 0, 4, pentatonic, 5, 60, test::noteHz(57)},
        {"0-step table is equal temperament", 64, 0.5f, 0.5f, 0.0f, 0, 4, edo12, 0, 69, test::noteHz(64)},
    };
    for (const auto& c : cases) {
        for (int mode : {0, 4}) {
            NoteRig rig(mode);
            rig.midi.setParameter(ModuleMidi::kPitchShift, c.shift);
            rig.midi.setParameter(ModuleMidi::kPitchFine, c.fine);
            rig.midi.setParameter(ModuleMidi::kBendUp, item(c.bendUpItem));
            std::fill(rig.bend.begin(), rig.bend.end(), c.bendRow);
            rig.midi.setTuningA4(c.a4Index);
            if (c.scale) {
                rig.midi.setTuningTable(c.scale, c.steps);
                rig.midi.setTuningRefNote(c.refNote);
            }
            // Mode 0 plays on the mono voice. In mode 4 the first note of a fresh rig takes voice
            // 0.
            const int voice = mode == 0 ? kMonoVoice : 0;
            EXPECT_NEAR(measuredCents(rig, voice, c.note, c.expectedHz), 0.0, 2.0) << c.what << ", mode " << mode;
        }
    }
}

TEST(NoteHandling, ModeAndPolyphonyAreClampedAndPublished)
{
    NoteRig rig;
    // 1.0 is item 999 of the list, far past the last mode, so it must end up as 5. The polyphony
    // and bend range below are driven past their ends in the same way.
    rig.midi.setParameter(ModuleMidi::kMode, 1.0f);
    EXPECT_EQ(rig.pool.voiceMode, 5);
    rig.midi.setParameter(ModuleMidi::kPoly, 1.0f);
    EXPECT_EQ(rig.pool.polyphony, 16);
    rig.midi.setParameter(ModuleMidi::kMode, item(2));
    EXPECT_EQ(rig.pool.voiceMode, 2);
    rig.midi.setParameter(ModuleMidi::kBendUp, 1.0f);
    EXPECT_FLOAT_EQ(rig.midi.bendUp() * 127.0f, 36.0f);
}

// Poly stealing: with every voice busy, a released voice furthest into its
// release goes first, then later stages before earlier ones; among equals the
// one furthest through its stage, the later index on a tie.
TEST(NoteHandling, PolyStealingOrder)
{
    // stage is 0 for a free voice and 5 for one in release. keyUp is separate from it, because a
    // voice whose key is up can still be in an earlier stage, as in the last case.
    const struct {
        const char* what;
        int stage[4];
        float phase[4];
        bool keyUp[4];
        int expected;
    } cases[] = {
        {"a free voice first", {1, 0, 3, 0}, {0, 0, 0, 0}, {false, false, false, false}, 1},
        {"released key up first", {4, 5, 4, 4}, {0.9f, 0.1f, 0.5f, 0.2f}, {false, true, false, false}, 1},
        {"furthest into its release", {5, 5, 5, 4}, {0.2f, 0.7f, 0.4f, 0.9f}, {true, true, true, false}, 1},
        {"later stage before earlier", {1, 2, 4, 3}, {0.9f, 0.9f, 0.1f, 0.9f}, {false, false, false, false}, 2},
        {"furthest through the stage", {4, 4, 4, 4}, {0.3f, 0.8f, 0.5f, 0.1f}, {false, false, false, false}, 1},
        {"later index on a tie", {4, 4, 4, 4}, {0.5f, 0.5f, 0.5f, 0.5f}, {false, false, false, false}, 3},
        {"key up outranks the same stage held", {4, 4, 4, 4}, {0.9f, 0.1f, 0.9f, 0.9f}, {false, true, false, false}, 1},
    };
    for (const auto& c : cases) {
        NoteRig rig(4, 4);
        for (int i = 0; i < 4; ++i) {
            // Fills voices 0 to 3 in order with notes 40 to 43, so index i means the same voice in
            // every table below.
            rig.midi.polyNoteOn(0, 40 + i, 100);
        }
        for (int i = 0; i < 4; ++i) {
            if (c.keyUp[i]) {
                rig.midi.polyNoteOff(0, 40 + i);
            }
            // Written after the note events, because a note-on sets the stage of the voice it
            // takes to 1 and would overwrite the case.
            rig.previousStage[i] = c.stage[i];
            rig.phase[i] = c.phase[i];
        }
        rig.midi.polyNoteOn(0, 80, 100);
        EXPECT_EQ(rig.midi.polyAllocator().notes[c.expected], 80) << c.what;
        // Stage 1 shows that the stolen voice starts its envelope again, not just that its note
        // number changed.
        EXPECT_EQ(rig.previousStage[c.expected], 1) << c.what;
    }
}

TEST(NoteHandling, PolyVoicesStayWithinPolyphonyAndReleaseTheirNotes)
{
    NoteRig rig(4, 3);
    rig.beginBlock();
    for (int i = 0; i < 3; ++i) {
        // Note i is queued at sample i, so voice i must show its gate in record i and not at the
        // start of the block.
        rig.midi.noteOn(i, 60 + i, 100);
    }
    rig.render(64);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(rig.voice(v).records[v].gate, 1) << "voice " << v << " starts at its offset";
        EXPECT_NEAR(rig.voice(v).keyPosition * 127.0f, 60 + v, 1e-3);
    }
    EXPECT_EQ(rig.voice(3).records[0].gate, 0);
    rig.beginBlock();
    rig.midi.polyNoteOff(10, 61);
    rig.render(64);
    // Gate values are 1 for a start, 2 for a release and 0 for no event. Note 61 was the second
    // one played, so it sits on voice 1.
    EXPECT_EQ(rig.voice(1).records[10].gate, 2);
    EXPECT_EQ(rig.voice(1).eventFlags[10], kEventRelease);
    EXPECT_EQ(rig.midi.polyAllocator().notes[1], -1);
}

// Legato notes in the mono modes: which flags a second held note raises.
TEST(NoteHandling, MonoLegatoFlagsPerMode)
{
    // Modes 0 and 1 restart the envelope and LFO but let the oscillator run on, 2 and 3 restart
    // nothing, and 4 and 5 restart all three. The mono voice is read in modes 4 and 5 too.
    const struct {
        int mode;
        int osc, gate, lfo;
    } cases[] = {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 1, 1, 1}, {5, 1, 1, 1}};
    for (const auto& c : cases) {
        NoteRig rig(c.mode);
        rig.beginBlock();
        rig.midi.noteOn(0, 60, 100);
        rig.midi.noteOn(20, 64, 100);
        rig.render(64);
        const VoiceSampleRecord& first = rig.voice(kMonoVoice).records[0];
        EXPECT_EQ(first.gate, 1) << "the first note always starts the voice";
        EXPECT_EQ(first.oscRetrigger, 1);
        const VoiceSampleRecord& r = rig.voice(kMonoVoice).records[20];
        EXPECT_EQ(r.oscRetrigger, c.osc) << "mode " << c.mode;
        EXPECT_EQ(r.gate, c.gate) << "mode " << c.mode;
        EXPECT_EQ(r.lfoRestart, c.lfo) << "mode " << c.mode;
    }
}

TEST(NoteHandling, MonoChordOnOneSampleKeepsTheHighestNote)
{
    NoteRig rig(0);
    rig.beginBlock();
    rig.midi.noteOn(5, 64, 100);
    rig.midi.noteOn(5, 60, 100); // lower, same sample: ignored
    rig.midi.noteOn(5, 67, 100); // higher, same sample: replaces the top
    rig.render(64);
    EXPECT_NEAR(rig.voice(kMonoVoice).keyPosition * 127.0f, 67.0f, 1e-3);
    // 67 took the place of 64 instead of being pushed above it, so no entry for 64 is left to
    // return to.
    EXPECT_EQ(rig.midi.monoStack().count, 1);
}

// Mono mode 1 (legato glide): no glide on the first note, a glide to a note
// played while the first is held, and back to the first on release.
TEST(NoteHandling, LegatoGlideOnlyWhileANoteIsHeld)
{
    NoteRig rig(1);
    const float coefficient = 1.0f / 1000.0f; // a 1000-sample glide
    rig.midi.setGlide(0.3f, coefficient);
    rig.beginBlock();
    rig.midi.noteOn(0, 60, 100);
    std::vector<float> keys = rig.keys(kMonoVoice, 2048);
    EXPECT_NEAR(keys[0], 60.0f, 1e-3) << "the first note starts without glide";

    rig.beginBlock();
    rig.midi.noteOn(0, 72, 100);
    keys = rig.keys(kMonoVoice, 2048);
    EXPECT_NEAR(keys[0], 60.0f, 0.05f);
    // 12 semitones over 1000 samples is 0.012 per sample: 60 + 500 × 0.012 = 66.
    EXPECT_NEAR(keys[500], 66.0f, 0.1f) << "halfway after half the glide time";
    EXPECT_NEAR(keys[1001], 72.0f, 1e-3);

    rig.beginBlock();
    // Only 72 is released. 60 is still held, so the voice glides down to it over another 1000
    // samples instead of ending.
    rig.midi.monoNoteOff(0, 72);
    keys = rig.keys(kMonoVoice, 2048);
    EXPECT_NEAR(keys[500], 66.0f, 0.1f) << "glides back to the held note";
    EXPECT_NEAR(keys[1500], 60.0f, 1e-3);
}

// The glide time is 1 / coefficient samples; the log curve leaves the start
// quickly and approaches the target slowly.
TEST(NoteHandling, GlideTimeFollowsTheCoefficient)
{
    for (int samples : {441, 4410}) {
        for (int log : {0, 1}) {
            NoteRig rig(2); // always glide, flow
            rig.midi.setParameter(ModuleMidi::kGlideLog, item(log));
            rig.midi.setGlide(0.5f, 1.0f / static_cast<float>(samples));
            rig.beginBlock();
            rig.midi.noteOn(0, 48, 100);
            // Lets the first note settle: 8192 samples outlast even the 4410-sample glide, so the
            // next one starts from exactly 48.
            rig.keys(kMonoVoice, 8192);
            rig.beginBlock();
            rig.midi.noteOn(0, 60, 100);
            const std::vector<float> keys = rig.keys(kMonoVoice, 8192);
            // The threshold sits just below 60 to absorb rounding. If the glide never arrives, the
            // index is 8192 and the check below fails.
            const auto arrived = std::find_if(keys.begin(), keys.end(), [](float k) { return k > 59.999f; });
            EXPECT_NEAR(arrived - keys.begin(), samples, 4) << samples << " log " << log;
            const float quarter = keys[samples / 4];
            if (log) {
                EXPECT_GT(quarter, 55.0f) << "the log glide leaves the start quickly";
            } else {
                // A linear glide has covered a quarter of its 12 semitones here: 48 + 3 = 51.
                EXPECT_NEAR(quarter, 51.0f, 0.05f);
            }
        }
    }
}

TEST(NoteHandling, ClickRemovalSlidesMonoNotesWithoutGlide)
{
    NoteRig rig(2);
    rig.pool.clickRemoval = 1;
    rig.beginBlock();
    rig.midi.noteOn(0, 48, 100);
    rig.keys(kMonoVoice, 1024);
    rig.beginBlock();
    rig.midi.noteOn(0, 60, 100);
    const std::vector<float> keys = rig.keys(kMonoVoice, 256);
    // Around the middle of the 100-sample slide the key should be near 54. The wide bounds only
    // rule out a jump straight to 60 and a key still stuck at 48.
    EXPECT_GT(keys[50], 50.0f);
    EXPECT_LT(keys[50], 58.0f);
    EXPECT_NEAR(keys[110], 60.0f, 1e-3) << "over 1/441 s, about 100 samples";
}

TEST(NoteHandling, VelocityFromSilenceJumpsOtherwiseGlides)
{
    NoteRig rig(4);
    rig.beginBlock();
    rig.midi.noteOn(3, 60, 127);
    rig.render(64);
    EXPECT_FLOAT_EQ(rig.voice(0).velocityBuffer[3], 1.0f);
    EXPECT_EQ(rig.voice(0).velocityBuffer[2], 0.0f);

    // Voice 0 is sounding (level at retrigger non-zero): a softer note glides at 120 Hz.
    rig.pool.clickRemoval = 1;
    rig.levelAtRetrigger[0] = 0.5f;
    // Item 0 is a polyphony of one, which forces the next note onto voice 0 while it still carries
    // the velocity of the first.
    rig.midi.setParameter(ModuleMidi::kPoly, item(0));
    rig.beginBlock();
    rig.midi.noteOn(0, 62, 40);
    rig.render(64);
    const float v0 = rig.voice(0).velocityBuffer[0];
    EXPECT_GT(v0, 0.9f);
    // 64 samples are too few to reach the target at this rate, so the last value must lie between
    // the start and the target.
    EXPECT_GT(rig.voice(0).velocityBuffer[63], rig.voice(0).velocityTarget);
    EXPECT_LT(rig.voice(0).velocityBuffer[63], v0);
}

TEST(NoteHandling, StackReturnsToHeldNotesAndNeverLosesOne)
{
    NoteRig rig(0);
    rig.beginBlock();
    rig.midi.monoNoteOn(0, 60, 100);
    rig.midi.monoNoteOn(1, 64, 100);
    rig.midi.monoNoteOn(2, 60, 100); // the same key again on top: 60, 64, 60
    rig.midi.monoNoteOff(3, 60);     // both 60s go; 64 must stay held
    rig.render(16);
    EXPECT_EQ(rig.midi.monoStack().count, 1);
    EXPECT_EQ(rig.midi.monoStack().entries[0].note, 64);
    EXPECT_NEAR(rig.voice(kMonoVoice).keyPosition * 127.0f, 64.0f, 1e-3);
    rig.beginBlock();
    rig.midi.monoNoteOff(0, 64);
    rig.render(16);
    EXPECT_EQ(rig.midi.monoStack().count, 0);
    // With the stack empty there is no note to return to, so this note-off releases the voice,
    // unlike the one above.
    EXPECT_EQ(rig.voice(kMonoVoice).records[0].gate, 2) << "the last note released";
}

TEST(RandomBag, EachFillYieldsEveryValueOnceAlternatingTables)
{
    RandomBag bag = RandomBag::noteDrift();
    const std::vector<float> b = {-0.03f, -0.01f, 0.01f, 0.03f};
    const std::vector<float> a = {-0.04f, -0.02f, 0.0f, 0.02f};
    for (int fill = 0; fill < 6; ++fill) {
        std::vector<float> drawn;
        for (int i = 0; i < 4; ++i) {
            drawn.push_back(bag.draw());
        }
        // The order within a fill is random, so the draws are sorted first. The two tables share
        // no value, so the sorted list also shows which table the fill came from.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, fill % 2 == 0 ? b : a) << "fill " << fill;
    }
}

TEST(RandomBag, IndexStaysInsideTheBag)
{
    // Tables of 18 distinct values drawn many times: every fill is a permutation.
    float a[18], b[18];
    for (int i = 0; i < 18; ++i) {
        // The ranges 0..17 and 100..117 do not overlap, so a draw from the wrong table cannot pass
        // for a right one.
        a[i] = static_cast<float>(i);
        b[i] = static_cast<float>(100 + i);
    }
    RandomBag bag(a, b, 18);
    for (int fill = 0; fill < 200; ++fill) {
        std::vector<float> drawn;
        for (int i = 0; i < 18; ++i) {
            drawn.push_back(bag.draw());
        }
        std::sort(drawn.begin(), drawn.end());
        for (int i = 0; i < 18; ++i) {
            // Even fills must sort to 100..117 and odd ones to 0..17, so a repeated or skipped
            // value shifts the list and fails. ASSERT ends the test at the first mismatch, which
            // avoids a flood of messages from 3600 draws.
            ASSERT_EQ(drawn[i], static_cast<float>((fill % 2 == 0 ? 100 : 0) + i));
        }
    }
}

} // namespace
} // namespace orvik
