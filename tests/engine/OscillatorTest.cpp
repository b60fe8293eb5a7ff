/*
 * Checks how OscillatorParams derives pitch offset and phase mode, then how a whole oscillator
 * module behaves when run through OscillatorRig. The rig tests set parameters, start a note and
 * render. They then either measure the sound or read the state the voice holds after that render.
 * One further test calls the unison note routine directly and compares it with a plain reference,
 * bit for bit.
 */
#include "OscillatorRig.h"

#include "engine/oscillators/OscillatorParams.h"
#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <vector>

namespace orvik {
namespace {

using test::OscillatorRig;

// Drops the first samples so that a measurement leaves out the onset. `from` must not exceed the
// size of the vector.
std::vector<float> tail(const std::vector<float>& v, std::size_t from) { return {v.begin() + from, v.end()}; }

TEST(OscillatorParams, PitchOffsetFromOctaveSemitoneAndFine) {
    struct Case {
        int octave, semitone;
        float fine, offset;
    };
    // Octaves count 12 semitones: 2 and -3 give 24 - 3 = 21, and -4 and 11 give -48 + 11 = -37.
    // Fine follows a curve that reaches 0.99 at its ends. At 0.75 it lies a quarter of the way
    // from 0.1941 to 0.2327, about 0.2038, where a straight line would give 0.495.
    const Case cases[] = {{0, 0, 0.5f, 0.0f}, {2, -3, 0.5f, 21.0f}, {-4, 11, 0.5f, -37.0f},
                          {0, 0, 1.0f, 0.99f}, {0, 0, 0.0f, -0.99f}, {1, 0, 0.75f, 12.1941f + (0.2327f - 0.1941f) * 0.25f}};
    for (const Case& c : cases) {
        OscillatorParams p;
        p.octave = c.octave;
        p.semitone = c.semitone;
        p.fine = c.fine;
        p.updatePitchOffset();
        if (c.fine == 0.5f) {
            EXPECT_EQ(p.pitchOffset, c.offset); // exactly, at the centre
        } else {
            EXPECT_NEAR(p.pitchOffset, c.offset, 1e-5f);
        }
    }
}

TEST(OscillatorParams, PhaseKnobChoosesTheRetriggerMode) {
    struct Case {
        float knob;
        int analog;
        int mode;
        float value;
    };
    // Near zero the analog flag chooses between modes 1 and 0. From somewhere between 0.02 and
    // 0.05 upwards the knob sets a phase in mode 2, whatever the flag. The value is knob x 1.137 -
    // 0.06, held within 0.0001 and 1: 0.05 gives -0.003 and is raised to 0.0001, 0.5 gives 0.5085,
    // and 1 gives 1.077 and is cut to 1.
    const Case cases[] = {{0.0f, 1, 1, 0.0f},        {0.02f, 0, 0, 0.0f}, {0.05f, 0, 2, 0.0001f},
                          {0.5f, 1, 2, 0.5f * 1.137f - 0.06f}, {1.0f, 0, 2, 1.0f}};
    for (const Case& c : cases) {
        OscillatorParams p;
        p.analog = c.analog;
        p.phaseKnob = c.knob;
        p.updatePhaseMode();
        EXPECT_EQ(p.phaseMode, c.mode) << c.knob;
        EXPECT_FLOAT_EQ(p.phaseValue, c.value) << c.knob;
    }
}

TEST(ModuleOscillator, DecodedListValuesStayInRange) {
    OscillatorRig rig;
    // A list value has to decode to a valid index even from NaN or a huge number. The value 1e9
    // comes last, so the render after the loop runs with the settings it leaves behind.
    for (float x : {-1.0f, 2.0f, 1.0f, std::nanf(""), 1e9f}) {
        for (int local = 0; local < kOscParamCount; ++local)
            rig.osc.setParameter(local, x);
        const OscillatorParams& p = rig.osc.params();
        EXPECT_GE(p.mode, 0);
        EXPECT_LE(p.mode, 6);
        EXPECT_GE(p.octave, -4);
        EXPECT_LE(p.octave, 4);
        EXPECT_GE(p.semitone, -11);
        EXPECT_LE(p.semitone, 11);
        EXPECT_LE(p.wave, 48);
        EXPECT_LE(p.unisonIndex, 8);
        EXPECT_LE(p.chord, 17);
    }
    // Rendering after that must stay finite.
    rig.noteOn(0, 60.0f);
    const auto y = rig.renderLeft(0, 1024);
    EXPECT_TRUE(test::allFinite(y));
}

TEST(ModuleOscillator, ClassicPlaysInTune) {
    struct Case {
        float key;
        float octave, semitone, fine; // normalised parameter values
        double expectedNote;
    };
    const Case cases[] = {
        {60.0f, 0.5f, 0.5f, 0.5f, 60.0},  {33.0f, 0.5f, 0.5f, 0.5f, 33.0},  {69.0f, 0.5f, 0.5f, 0.5f, 69.0},
        {96.0f, 0.5f, 0.5f, 0.5f, 96.0},  {60.0f, 0.6f, 0.5f, 0.5f, 72.0},  // octave int(0.6 x 8.99) - 4 = +1
        {60.0f, 0.5f, 0.4f, 0.5f, 58.0},  // semitone int(0.4 x 22.99) - 11 = -2
        {60.0f, 0.5f, 0.5f, 1.0f, 60.99}, // fine at its top
    };
    for (const Case& c : cases) {
        OscillatorRig rig;
        rig.osc.setParameter(kOscParamOctave, c.octave);
        rig.osc.setParameter(kOscParamSemitone, c.semitone);
        rig.osc.setParameter(kOscParamFine, c.fine);
        // Voice 3 rather than 0, so the test also depends on the voice's own records and output
        // pair being used.
        rig.noteOn(3, c.key);
        const auto y = rig.renderLeft(3, 8192);
        // The first 2048 samples are left out so that the start of the note does not disturb the
        // pitch estimate.
        const double hz = test::estimatePitchHz(tail(y, 2048), rig.rate, 30.0, 4000.0);
        EXPECT_NEAR(test::centsBetween(hz, test::noteHz(c.expectedNote)), 0.0, 3.0) << c.key << " " << c.expectedNote;
        EXPECT_GT(test::rms(y), 0.1);
    }
}

TEST(ModuleOscillator, PitchStaysRightAtOtherSampleRates) {
    for (float rate : {48000.0f, 96000.0f}) {
        OscillatorRig rig(rate, 256);
        rig.noteOn(0, 57.0f);
        const auto y = rig.renderLeft(0, 8192);
        const double hz = test::estimatePitchHz(tail(y, 2048), rate, 60.0, 4000.0);
        // Key 57 is an octave below the 440 Hz of key 69, hence 220 Hz. A pitch table built for
        // another rate would miss this by far more than 3 cents.
        EXPECT_NEAR(test::centsBetween(hz, 220.0), 0.0, 3.0) << rate;
    }
}

TEST(ModuleOscillator, KeyTrackOffPlaysNote48) {
    OscillatorRig rig;
    rig.osc.setParameter(kOscParamKeyTrack, 0.0f);
    // Key 90 is 42 semitones above the expected note, so any remaining key tracking shows clearly.
    rig.noteOn(0, 90.0f);
    const auto y = rig.renderLeft(0, 8192);
    EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(tail(y, 2048), rig.rate, 30.0, 4000.0), test::noteHz(48.0)), 0.0, 3.0);
}

// Null test: a unison voice's note row against the plain per-sample limit to
// 0..127, bit for bit, also for values past either end, -0, infinities and NaN.
TEST(OscillatorComponent, UnisonNotesMatchThePlainLimitBitForBit) {
    // The using declaration makes the inherited function callable from the test. It is static, so
    // no component has to be built.
    struct Probe : OscillatorComponent {
        using OscillatorComponent::unisonNotes;
    };
    // 23 is not a multiple of 4 or 8, so code that works on groups of samples also has to deal
    // with a remainder.
    constexpr int n = 23;
    std::vector<float> pitch(n);
    // Runs from -0.3 to 1.24, which is about -38 to 157 after scaling by 127, so both limits are
    // crossed.
    for (int i = 0; i < n; ++i)
        pitch[static_cast<size_t>(i)] = -0.3f + 0.07f * static_cast<float>(i);
    const float specials[] = {std::nanf(""), INFINITY, -INFINITY, -0.0f, 1.0f};
    // Spreads the special values over indices 2, 6, 10, 14 and 18, among ordinary neighbours.
    for (int k = 0; k < 5; ++k)
        pitch[static_cast<size_t>(2 + 4 * k)] = specials[k];
    // The form of the comparisons matters: NaN fails both and passes through unchanged, and -0 is
    // not below 0, so it keeps its sign.
    auto limit = [](float x) { return x < 0.0f ? 0.0f : (127.0f < x ? 127.0f : x); };
    // The two zeros differ: -0 plus +0 gives +0, while -0 plus -0 stays -0.
    for (float offset : {0.0f, -0.0f, -12.0f, 7.5f}) {
        // Prefilled with 99 so that a sample the routine fails to write is noticed.
        std::vector<float> out(n, 99.0f);
        Probe::unisonNotes(n, offset, pitch.data(), nullptr, 0.0f, out.data());
        for (int i = 0; i < n; ++i) {
            const float want = limit(pitch[static_cast<size_t>(i)] * 127.0f + offset);
            // Compared as bits because NaN is unequal to itself and -0 equals +0 as floats.
            EXPECT_EQ(std::bit_cast<uint32_t>(out[static_cast<size_t>(i)]), std::bit_cast<uint32_t>(want))
                << offset << " " << i;
        }
    }
}

TEST(ModuleOscillator, UnisonGainsPanAndAttenuateTheCentre) {
    struct Case {
        float count; // normalised unison count
        float width;
        bool invert;
        std::vector<float> left, right;
    };
    const float l3 = 0.58f;
    // A single voice gets 0.5 on both sides whatever the width, and inverting only flips the sign.
    // With three voices at full width the outer two sit hard left and hard right at 0.58. The
    // centre voice gets 0.5 x 0.58 x 0.7 = 0.203 on each side.
    const Case cases[] = {
        {0.0f, 0.0f, false, {0.5f}, {0.5f}},
        {0.0f, 1.0f, true, {-0.5f}, {-0.5f}},
        {2 * 0.001001001f, 1.0f, false, {l3, 0.5f * l3 * 0.7f, 0.0f}, {0.0f, 0.5f * l3 * 0.7f, l3}},
    };
    for (const Case& c : cases) {
        OscillatorRig rig;
        rig.osc.setParameter(kOscParamUnisonCount, c.count);
        rig.osc.setParameter(kOscParamWidth, c.width);
        rig.osc.setParameter(kOscParamInvert, c.invert ? 1.0f : 0.0f);
        rig.noteOn(0, 60.0f);
        // One block is rendered first, so the gains are read after the voice has processed the new
        // settings.
        rig.renderLeft(0, 128);
        VoiceOscillator* v = rig.osc.oscillatorVoice(0);
        for (std::size_t k = 0; k < c.left.size(); ++k) {
            EXPECT_NEAR(v->gainsLeft()[k], c.left[k], 1e-6f) << k;
            EXPECT_NEAR(v->gainsRight()[k], c.right[k], 1e-6f) << k;
        }
    }
}

TEST(ModuleOscillator, UnisonDetuneFollowsShapeAndCurve) {
    OscillatorRig rig;
    rig.osc.setParameter(kOscParamUnisonCount, 1 * 0.001001001f); // two voices
    rig.osc.setParameter(kOscParamDetune, 1.0f);                  // the last curve point: 1
    rig.osc.setParameter(kOscParamDensity, 0.75f);                // shape S2 alone: -4, 4
    rig.osc.setParameter(kOscParamChord, 3 * 0.001001001f);       // Major3rd: 0, 4
    rig.noteOn(0, 60.0f);
    rig.renderLeft(0, 128);
    const float* offsets = rig.osc.oscillatorVoice(0)->unisonOffsets();
    // Each offset is the chord note plus the detune: 0 - 4 = -4 and 4 + 4 = 8.
    EXPECT_NEAR(offsets[0], -4.0f, 1e-5f);
    EXPECT_NEAR(offsets[1], 8.0f, 1e-5f);
}

TEST(ModuleOscillator, WaveModulationAddsUpToTheLastWave) {
    // User slot 1: Constant_50% onto Osc1_Wave at full amount.
    std::vector<float> half(8192, 0.5f);
    // One pointer per voice, all to the same constant buffer. The buffer is declared outside the
    // loop and so outlives each rig that reads it.
    std::array<const float*, 17> table{};
    table.fill(half.data());
    for (int wave : {40, 10}) {
        OscillatorRig rig;
        rig.matrix.setUserSlotField(0, 0, 32 * 0.001001001f);  // source Constant_50%
        rig.matrix.setUserSlotField(0, 3, 224 * 0.001001001f); // target Osc1_Wave
        rig.matrix.setUserSlotField(0, 2, 1.0f);               // amount +1
        rig.matrix.rebuild();
        rig.matrix.setSource(32, table.data());
        rig.osc.setParameter(kOscParamWave, wave * 0.001001001f);
        rig.noteOn(0, 60.0f);
        rig.renderLeft(0, 256);
        const int effective = rig.osc.oscillatorVoice(0)->effectiveWave();
        // Half of the 48 wave steps adds 24. From 40 that would be 64, past the last wave. From 10
        // the full sum is 34, and the range leaves room for a value still on its way there.
        if (wave == 40) {
            EXPECT_EQ(effective, 48); // 40 + 24, clamped
        } else {
            EXPECT_GT(effective, 10);
            EXPECT_LE(effective, 34);
        }
    }
}

TEST(ModuleOscillator, OnlyActiveVoicesRunAndMonoModesUseTheMonoVoice) {
    OscillatorRig rig;
    rig.noteOn(2, 60.0f);
    // The note's records and retrigger stay in place, so the silence must come from this flag
    // alone.
    rig.active[2] = 0; // its envelope is idle
    EXPECT_LT(test::rms(rig.renderLeft(2, 512)), 1e-6);

    // With voiceMode 0 the sound is expected on voice 16, the last of the 17.
    rig.pool.voiceMode = 0;
    rig.noteOn(16, 60.0f);
    EXPECT_GT(test::rms(rig.renderLeft(16, 512)), 0.1);
}

TEST(ModuleOscillator, ModeSwitchDuringANoteStaysFiniteAndSounding) {
    OscillatorRig rig;
    rig.noteOn(0, 60.0f);
    std::vector<float> all;
    // No new note is started between modes, so each switch meets a sounding voice. Returning to 0
    // checks that the first mode still works after the others.
    for (int mode : {0, 1, 2, 6, 0}) {
        rig.osc.setParameter(kOscParamType, mode * 0.001001001f);
        const auto y = rig.renderLeft(0, 2048);
        all.insert(all.end(), y.begin(), y.end());
    }
    EXPECT_TRUE(test::allFinite(all));
    EXPECT_EQ(test::countDenormals(all), 0u);
    // The last 1024 samples lie within the final mode 0 stretch, so sound from earlier modes
    // cannot hide a voice that fell silent.
    EXPECT_GT(test::rms(tail(all, all.size() - 1024)), 0.1);
}

// In a mono voice mode with the phase knob at 0 a new note does not restart the
// oscillator (the waveform runs on), unless random phases spread two or more
// unison voices.
TEST(ModuleOscillator, MonoModesKeepThePhaseRunningAtANewNote) {
    struct Case {
        float analog;
        float unisonCount;
        bool restarts;
    };
    const Case cases[] = {{1.0f, 0.0f, false}, {0.0f, 0.0f, false}, {0.0f, 1 * 0.001001001f, true}};
    for (const Case& c : cases) {
        OscillatorRig rig;
        rig.pool.voiceMode = 0;
        rig.osc.setParameter(kOscParamAnalog, c.analog);
        rig.osc.setParameter(kOscParamUnisonCount, c.unisonCount);
        rig.osc.setParameter(kOscParamWave, 0.0f);
        rig.osc.setParameter(kOscParamWtMix, 1.0f); // a sine: any restart is a visible jump
        rig.noteOn(16, 48.0f);
        rig.renderLeft(16, 4096);
        bool jumped = false;
        for (int note = 0; note < 4; ++note) {
            // The lengths 1000, 1037, 1074 and 1111 start the notes at different points of the
            // roughly 337-sample period. A restart that happens to land near the old value once is
            // then caught at another note.
            const auto before = rig.renderLeft(16, 1000 + 37 * note);
            rig.noteOn(16, 48.0f);
            const auto after = rig.renderLeft(16, 128);
            // These two samples are neighbours in the stream. A full-scale sine at note 48, about
            // 131 Hz, moves at most 0.019 per sample, so a step above 0.05 means the phase jumped.
            jumped = jumped || std::fabs(after[0] - before.back()) > 0.05f;
        }
        EXPECT_EQ(jumped, c.restarts) << c.analog << " " << c.unisonCount;
    }
}

} // namespace
} // namespace orvik
