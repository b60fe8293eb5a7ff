#include "engine/notes/RandomBag.h"
#include "engine/oscillators/ReaderKernels.h"
#include "engine/oscillators/ReaderRunner.h"
#include "engine/wavetables/WaveTableBank.h"
#include "support/AudioMeasure.h"

#include "ReaderTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <memory>
#include <vector>

namespace orvik {
namespace {

constexpr float kReaderRate = 44100.0f;

// The engine's fine-pitch increments at 44.1 kHz.
const float* readerFinePitch() { return test::finePitchAt<44100>(); }
constexpr const auto& readerBagA = test::kBagA;
constexpr const auto& readerBagB = test::kBagB;

// One reader with its block inputs, played at a steady pitch.
struct ReaderRig {
    WaveReader reader;
    RandomBag bag{readerBagA, readerBagB, 18};
    float* slot = nullptr;
    int32_t silentStart = 0; // the envelope is sounding
    std::vector<float> pitch, out;
    std::vector<int32_t> retrig, shift;

    explicit ReaderRig(float note, bool clickRemoval, int n = 4096)
        : pitch(n, note), out(n, 0.0f), retrig(n, 0), shift(n, 0) {
        reader.refresh(kReaderRate, clickRemoval ? 1 : 0, &silentStart, 0);
    }
    ReaderBlock block(int n, int wave, int phaseMode = kPhaseFixed, float fixedPhase = 0.0f, float noteGap = 0.0f) {
        ReaderBlock b;
        b.n = n;
        b.pitch = pitch.data();
        b.retrig = retrig.data();
        b.finePitch = readerFinePitch();
        b.bag = &bag;
        b.phaseSlot = &slot;
        b.noteGap = noteGap;
        b.phaseMode = phaseMode;
        b.fixedPhase = fixedPhase;
        b.wave = WaveTableBank::get().wave(wave);
        return b;
    }
    // Plays n samples of a wave (no shift) and returns them.
    std::vector<float> playWave(int n, int wave, int phaseMode = kPhaseFixed, float fixedPhase = 0.0f) {
        ShiftedWaveKernel k;
        k.shift = shift.data();
        ReaderBlock b = block(n, wave, phaseMode, fixedPhase);
        runReader(reader, b, k, out.data());
        return {out.begin(), out.begin() + n};
    }
};

TEST(WaveTableReader, FinePitchIndexQuantisesTo1280StepsPerSemitone) {
    struct Case {
        float pitch;
        int32_t index;
    };
    const Case cases[] = {{60.0f, 76800}, {60.0001f, 76800}, {60.0006f, 76801}, {0.0f, 0},
                          {127.0f, 162560}, {-3.0f, 0},    {200.0f, 163839}};
    for (const Case& c : cases)
        EXPECT_EQ(finePitchIndex(c.pitch), c.index) << c.pitch;
}

TEST(WaveTableReader, PhaseOffsetWrapsAsOftenAsNeeded) {
    EXPECT_FLOAT_EQ(wrapPhase(100.0f - 5000.0f), 3292.0f);
    EXPECT_FLOAT_EQ(wrapPhase(4096.0f + 4096.0f + 10.0f), 10.0f);
    EXPECT_FLOAT_EQ(wrapPhase(4096.0f), 0.0f);
    EXPECT_FLOAT_EQ(wrapPhase(std::nanf("")), 0.0f);
}

TEST(WaveTableReader, PlaysAtThePitchAsked) {
    for (float note : {33.0f, 60.0f, 81.5f}) {
        ReaderRig rig(note, false, 6144);
        const auto y = rig.playWave(6144, 0);
        EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(y, kReaderRate, 40.0, 2000.0), test::noteHz(note)), 0.0, 2.0) << note;
    }
}

// A wave change in the middle of a cycle waits for the next cycle start, and is
// crossfaded over 1/220.5 s only with click removal on.
TEST(WaveTableReader, WaveChangeWaitsForTheCycleStartAndCrossfadesWithClickRemoval) {
    for (bool clickRemoval : {false, true}) {
        ReaderRig rig(36.0f, clickRemoval);
        rig.retrig[0] = 1;
        rig.playWave(1000, 0, kPhaseFixed, 0.0f); // sine, phase now mid-cycle
        rig.retrig[0] = 0;
        const float phaseBefore = rig.reader.phase;
        const float increment = rig.reader.increment;
        const int toWrap = static_cast<int>(std::ceil((4096.0f - phaseBefore) / increment));
        const auto y = rig.playWave(1200, 3); // Para_1: near +1 at the cycle start, where the sine is 0

        const float* sine = WaveTableBank::get().wave(0);
        const float* para = WaveTableBank::get().wave(3);
        // Until the wrap, the old wave is heard.
        for (int j = 0; j + 1 < toWrap; ++j)
            ASSERT_NEAR(y[j], readCycle(sine, phaseBefore + j * increment), 1e-4) << j;
        const int first = toWrap; // first sample read after the wrap
        const float x = rig.reader.phase - (1200 - first) * increment;
        if (!clickRemoval) {
            EXPECT_NEAR(y[first], readCycle(para, x), 1e-3);
            EXPECT_GT(test::maxStep(y), 0.5f); // the jump is audible
        } else {
            EXPECT_NEAR(y[first], readCycle(sine, x), 1e-3);         // starts from the old wave
            EXPECT_NEAR(y[first + 201], readCycle(para, x + 201 * increment), 1e-3); // done after 200 samples
            EXPECT_LT(test::maxStep(y), 0.05f);
        }
    }
}

TEST(WaveTableReader, RetriggerCrossfadesFromTheSoundingPhaseAndIgnoresASecondOne) {
    ReaderRig rig(48.0f, true);
    rig.retrig[0] = 1;
    rig.playWave(700, 0, kPhaseFixed, 0.0f);
    const float increment = rig.reader.increment;
    const float phaseAtRetrigger = rig.reader.phase;
    // Retrigger to the opposite phase, and again 100 samples later.
    std::fill(rig.retrig.begin(), rig.retrig.end(), 0);
    rig.retrig[0] = 1;
    rig.retrig[100] = 1;
    const auto y = rig.playWave(400, 0, kPhaseFixed, 2048.0f);
    const float* sine = WaveTableBank::get().wave(0);
    EXPECT_NEAR(y[0], readCycle(sine, phaseAtRetrigger), 1e-4); // first sample: all old
    EXPECT_LT(test::maxStep(y), 0.03f);
    // The second retrigger was ignored: the phase ran on from 2048.
    EXPECT_NEAR(rig.reader.phase, std::fmod(2048.0f + 400 * increment, 4096.0f), 0.05f);
    EXPECT_NEAR(y[300], readCycle(sine, 2048.0f + 300 * increment), 1e-3);

    // From silence there is nothing to fade from: the new phase is heard at once.
    rig.silentStart = 1;
    std::fill(rig.retrig.begin(), rig.retrig.end(), 0);
    rig.retrig[0] = 1;
    const auto z = rig.playWave(10, 0, kPhaseFixed, 1024.0f);
    EXPECT_NEAR(z[0], 1.0f, 1e-4);
}

TEST(WaveTableReader, RetriggerPhaseModes) {
    // Random: values of the shuffled bag (first refill from table B).
    {
        ReaderRig rig(60.0f, false);
        rig.retrig[0] = 1;
        rig.playWave(1, 0, kPhaseRandom);
        const float start = rig.reader.phase - rig.reader.increment;
        EXPECT_NE(std::find(std::begin(readerBagB), std::end(readerBagB), std::round(start)), std::end(readerBagB)) << start;
        EXPECT_EQ(rig.slot, &rig.reader.phase); // the unison slot follows the reader
    }
    // Analog: 1 s after the last note a copy continues from the previous note's
    // copy plus at most 40.95; 2 s after it starts at a bag value.
    for (float gap : {1.0f, 2.0f}) {
        ReaderRig rig(60.0f, false);
        WaveReader previous;
        previous.phase = 1000.0f;
        rig.slot = &previous.phase;
        rig.retrig[0] = 1;
        ShiftedWaveKernel k;
        k.shift = rig.shift.data();
        ReaderBlock b = rig.block(1, 0, kPhaseAnalog, 0.0f, gap);
        runReader(rig.reader, b, k, rig.out.data());
        const float start = rig.reader.phase - rig.reader.increment;
        if (gap < 1.5f) {
            EXPECT_GE(start, 1000.0f - 1e-3f);
            EXPECT_LE(start, 1040.95f + 1e-3f);
        } else {
            EXPECT_NE(std::find(std::begin(readerBagB), std::end(readerBagB), std::round(start)), std::end(readerBagB)) << start;
        }
    }
    // Other modes keep the phase running.
    {
        ReaderRig rig(60.0f, false);
        rig.reader.phase = 123.0f;
        rig.retrig[0] = 1;
        rig.playWave(1, 0, kPhaseNoReset);
        EXPECT_NEAR(rig.reader.phase - rig.reader.increment, 123.0f, 1e-3f);
    }
}

// Where harmonics 2..4 x Nyquist of f0 would fold back to at 44.1 kHz, keeping
// only places clear of the real harmonics (so that the measurement hears the fold).
std::vector<double> aliasesOf(double f0) {
    std::vector<double> out;
    for (int k = 1; k * f0 < 4 * 22050.0; ++k) {
        if (k * f0 < 22050.0)
            continue;
        double alias = std::fmod(k * f0, 44100.0);
        if (alias > 22050.0)
            alias = 44100.0 - alias;
        const double r = alias / f0;
        const double clearance = std::abs(r - std::round(r)) * f0;
        if (clearance > std::max(60.0, 0.2 * f0) && alias > 60.0)
            out.push_back(alias);
    }
    return out;
}

// Harmonics that would pass half the sample rate fold back as inharmonic tones:
// nothing may be heard there for the sawtooth at the top notes, nor for a wave
// in the range its levels cover cleanly.
TEST(WaveTableReader, TopNotesStayBandLimitedAt44100) {
    for (float note : {100.0f, 110.5f, 119.9f, 124.0f, 127.0f}) {
        ReaderRig rig(note, false, 8192);
        SawKernel saw;
        ReaderBlock b = rig.block(8192, 0, kPhaseFixed);
        runReader(rig.reader, b, saw, rig.out.data());
        const double f0 = test::noteHz(note);
        const double fundamentalDb = test::magnitudeDbAt(rig.out, kReaderRate, f0);
        EXPECT_GT(fundamentalDb, -10.0);
        for (double alias : aliasesOf(f0))
            EXPECT_LT(test::magnitudeDbAt(rig.out, kReaderRate, alias), -80.0) << "note " << note << " at " << alias;
    }
    // A wave's levels keep 128 >> m harmonics; with the level crossfades that
    // folds nothing back below note 52.
    for (float note : {35.5f, 47.5f, 51.5f}) {
        ReaderRig rig(note, false, 8192);
        const auto y = rig.playWave(8192, 39); // Synth_1, a full saw spectrum
        const double f0 = test::noteHz(note);
        for (double alias : aliasesOf(f0))
            EXPECT_LT(test::magnitudeDbAt(y, kReaderRate, alias), -80.0) << "note " << note << " at " << alias;
    }
}

// The kernels the FM, HardFM and AMSync modes read through.
TEST(WaveTableReader, SineSyncMasterFlagsItsWrapsAndTheCarrierRestartsOnThem) {
    ReaderRig rig(69.0f, false, 2048);
    SineReader master;
    master.refresh(kReaderRate, 0, nullptr, 0);
    std::vector<int32_t> sync(2048, 0);
    std::vector<float> masterOut(2048);
    SineSyncKernel mk;
    mk.sync = sync.data();
    ReaderBlock b = rig.block(2048, 0, kPhaseFixed, 0.0f);
    rig.retrig[0] = 1;
    runReader(master, b, mk, masterOut.data());
    const float inc = master.increment;
    float phase = 0.0f;
    int wraps = 0;
    for (int j = 0; j < 2048; ++j) {
        EXPECT_NEAR(masterOut[j], -std::cos(2.0 * std::numbers::pi * phase / 4096.0), 2e-4) << j;
        phase += inc;
        const bool wrapped = phase >= 4096.0f;
        if (wrapped)
            phase -= 4096.0f;
        ASSERT_EQ(sync[j], wrapped ? 1 : 0) << j;
        wraps += wrapped;
    }
    EXPECT_EQ(wraps, 20); // 440 Hz over 2048 samples

    // A carrier an octave and a bit lower, synced: its phase restarts at each flag.
    ReaderRig carrierRig(62.0f, false, 2048);
    std::vector<float> zeros(2048, 0.0f);
    SyncedSquareWaveKernel ck;
    ck.pulseDepth = zeros.data();
    ck.waveMix = zeros.data();
    ck.sync = sync.data();
    ReaderBlock cb = carrierRig.block(2048, 0, kPhaseFixed, 0.0f);
    runReader(carrierRig.reader, cb, ck, carrierRig.out.data());
    const float* saw = AuxWaveTable::get().cycle(62);
    for (int j = 1; j < 2048; ++j)
        if (sync[j] == 1) {
            ASSERT_NEAR(carrierRig.out[j], readCycle(saw, 0.0f), 1e-5) << j;
        }
}

TEST(WaveTableReader, FmCarrierReadsAtTheOffsetPhaseAndScalesItsIncrement) {
    ReaderRig rig(60.0f, false, 1024);
    FmReader carrier;
    carrier.refresh(kReaderRate, 0, nullptr, 0);
    std::vector<float> offset(1024, 1024.0f); // a quarter cycle ahead
    PhaseOffsetWaveKernel k;
    k.offset = offset.data();
    k.scale = 0.5f; // twice oversampled
    rig.retrig[0] = 1;
    ReaderBlock b = rig.block(1024, 0, kPhaseFixed, 0.0f);
    std::vector<float> y(1024);
    runReader(carrier, b, k, y.data());
    EXPECT_FLOAT_EQ(carrier.increment, 0.5f * readerFinePitch()[60 * 1280]);
    const float* sine = WaveTableBank::get().wave(0);
    for (int j = 0; j < 1024; ++j)
        ASSERT_NEAR(y[j], readCycle(sine, std::fmod(1024.0f + j * carrier.increment, 4096.0f)), 2e-4) << j;

    // FM readers keep their phase in analog mode.
    carrier.phase = 777.0f;
    b.n = 1;
    b.phaseMode = kPhaseAnalog;
    runReader(carrier, b, k, y.data());
    EXPECT_NEAR(carrier.phase - carrier.increment, 777.0f, 1e-3f);
}

} // namespace
} // namespace orvik
