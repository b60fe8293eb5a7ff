// Reading a wave never plays a harmonic at or above half the sample rate (it
// would fold back below it as a tone that is no harmonic of the note), and the
// sound below half the rate stays as the level table has it wherever nothing folds.

#include "engine/notes/RandomBag.h"
#include "engine/oscillators/ReaderKernels.h"
#include "engine/oscillators/ReaderRunner.h"
#include "engine/wavetables/WaveMipTable.h"
#include "engine/wavetables/WaveRecipes.h"
#include "engine/wavetables/WaveTableBank.h"
#include "reference/ReferenceWaveTables.h"
#include "support/AudioMeasure.h"

#include "ReaderTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace orvik {
namespace {

constexpr int kSaw = -1; // the Classic sawtooth instead of a wave
constexpr int kWarm = 256;
constexpr int kAnalysed = 4096;

template <int Rate>
std::vector<float> readNote(int wave, float pitch, int n = kWarm + kAnalysed) {
    WaveReader reader;
    RandomBag bag{test::kBagA, test::kBagB, 18};
    float* slot = nullptr;
    const int32_t sounding = 0;
    reader.refresh(Rate, 0, &sounding, 0);
    std::vector<float> pitches(static_cast<std::size_t>(n), pitch), out(static_cast<std::size_t>(n));
    std::vector<int32_t> retrig(static_cast<std::size_t>(n), 0), shift(static_cast<std::size_t>(n), 0);
    ReaderBlock b;
    b.n = n;
    b.pitch = pitches.data();
    b.retrig = retrig.data();
    b.finePitch = test::finePitchAt<Rate>();
    b.bag = &bag;
    b.phaseSlot = &slot;
    b.phaseMode = kPhaseNoReset;
    b.wave = WaveTableBank::get().wave(std::max(wave, 0));
    if (wave == kSaw) {
        SawKernel k;
        runReader(reader, b, k, out.data());
    } else {
        ShiftedWaveKernel k;
        k.shift = shift.data();
        runReader(reader, b, k, out.data());
    }
    return out;
}

// The loudest component of the read that is not a harmonic of f0 below half the
// rate, in dB relative to the fundamental: a Blackman-Harris window (side lobes
// below -92 dB) over 4096 samples after the warm-up.
double worstFoldDb(const std::vector<float>& y, double rate, double f0) {
    std::vector<std::complex<double>> bins(kAnalysed);
    for (int i = 0; i < kAnalysed; ++i) {
        const double t = 2.0 * std::numbers::pi * i / kAnalysed;
        const double w = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        bins[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(kWarm + i)] * w;
    }
    reference::fft(bins, -1);
    const double binHz = rate / kAnalysed, lobe = 5.0 * binHz;
    double fundamental = 0.0, worst = 1e-12;
    for (int k = 1; k < kAnalysed / 2; ++k) {
        const double hz = k * binHz, m = std::abs(bins[static_cast<std::size_t>(k)]);
        const double h = std::round(hz / f0);
        if (std::abs(hz - f0) < lobe)
            fundamental = std::max(fundamental, m);
        const bool harmonic = h >= 1.0 && h * f0 < rate / 2.0 && std::abs(hz - h * f0) < lobe;
        if (!harmonic && hz > 30.0)
            worst = std::max(worst, m);
    }
    return 20.0 * std::log10(worst / fundamental);
}

std::string waveName(int wave) { return wave == kSaw ? std::string("sawtooth") : waveRecipe(wave).name; }

// Each of the 49 waves and the sawtooth, alone, at every note from C4 to C8.
template <int Rate>
void expectNoFoldFrom60To108() {
    for (int wave = kSaw; wave < WaveTableBank::waves; ++wave) {
        double worst = -999.0;
        int worstNote = 0;
        for (int note = 60; note <= 108; ++note) {
            const double db = worstFoldDb(readNote<Rate>(wave, static_cast<float>(note)), Rate, test::noteHz(note));
            if (db > worst) {
                worst = db;
                worstNote = note;
            }
        }
        EXPECT_LT(worst, -60.0) << waveName(wave) << " at " << Rate << " Hz, note " << worstNote;
    }
}

TEST(WaveFoldOver, NoWaveFoldsOverFromC4ToC8At44100) { expectNoFoldFrom60To108<44100>(); }
TEST(WaveFoldOver, NoWaveFoldsOverFromC4ToC8At48000) { expectNoFoldFrom60To108<48000>(); }

// At low rates the reader takes duller levels and sawtooth cycles: none folds
// over, and the note still sounds at its level.
TEST(WaveFoldOver, LowRatesReadDullerLevels) {
    auto check = [](auto read, double rate) {
        for (int wave : {kSaw, 19, 41, 48}) { // sawtooth, Sitar, Synth_3, Alarm_2
            for (int note = 36; note <= 84; note += 12) {
                const std::vector<float> y = read(wave, static_cast<float>(note));
                const std::string what = waveName(wave) + " note " + std::to_string(note);
                EXPECT_LT(worstFoldDb(y, rate, test::noteHz(note)), -60.0) << what << " at " << rate;
                EXPECT_GT(test::rms(std::span<const float>(y).subspan(kWarm)), 0.02) << what;
            }
        }
    };
    check([](int w, float p) { return readNote<8000>(w, p); }, 8000.0);
    check([](int w, float p) { return readNote<16000>(w, p); }, 16000.0);
}

// The highest harmonic present in a cycle, measured (at least 1): what is more
// than 100 dB below the cycle's strongest harmonic does not count.
int measuredTop(const float* cycle) {
    std::vector<std::complex<double>> bins(cyclePoints);
    for (int i = 0; i < cyclePoints; ++i)
        bins[static_cast<std::size_t>(i)] = cycle[2 * i];
    reference::fft(bins, -1);
    double strongest = 0.0;
    for (int h = 1; h <= 128; ++h)
        strongest = std::max(strongest, std::abs(bins[static_cast<std::size_t>(h)]));
    int top = 1;
    for (int h = 1; h <= 128; ++h)
        if (std::abs(bins[static_cast<std::size_t>(h)]) >= 1e-5 * strongest)
            top = h;
    return top;
}

// Null test: wherever the level table's row folds nothing over (no harmonic of
// a level it reads lies at or above half the rate), the reader plays that row
// exactly, sample for sample: the sound below half the rate stays as it is.
template <int Rate>
void expectUnfoldedRowsUnchanged() {
    const WaveTableBank& bank = WaveTableBank::get();
    static const auto tops = [] {
        std::array<std::array<int, 8>, WaveTableBank::waves> t{};
        for (int w = 0; w < WaveTableBank::waves; ++w)
            for (int m = 0; m < 8; ++m)
                t[static_cast<std::size_t>(w)][static_cast<std::size_t>(m)] =
                    measuredTop(WaveTableBank::get().level(w, m));
        return t;
    }();
    const int n = 300;
    int compared = 0;
    for (int w = 0; w < WaveTableBank::waves; ++w) {
        for (int note = 0; note < 128; ++note) {
            const WaveMipRow& row = WaveMipTable::row(note);
            const float increment = test::finePitchAt<Rate>()[note * 1280];
            const auto& top = tops[static_cast<std::size_t>(w)];
            int highest = top[static_cast<std::size_t>(row.levelA)];
            if (row.weight != 0.0f)
                highest = std::max(highest, top[static_cast<std::size_t>(row.levelB)]);
            if (highest * increment >= 2048.0f)
                continue; // the row folds: the reader leaves out what does
            ReaderTables expected;
            expected.levelA = bank.level(w, row.levelA);
            expected.levelB = bank.level(w, row.levelB);
            expected.w = row.weight;
            expected.oneMinusW = 1.0f - row.weight;
            const std::vector<float> y = readNote<Rate>(w, static_cast<float>(note), n);
            // The first sample is read before the reader has seen the pitch.
            float phase = increment;
            for (int j = 1; j < n; ++j) {
                ASSERT_EQ(std::bit_cast<uint32_t>(y[static_cast<std::size_t>(j)]),
                          std::bit_cast<uint32_t>(expected.wave(phase)))
                    << waveRecipe(w).name << " note " << note << " at " << Rate << " Hz, sample " << j;
                phase += increment;
                if (phase >= cyclePhaseRange)
                    phase -= cyclePhaseRange;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, WaveTableBank::waves * 40);
}

TEST(WaveFoldOver, WhereNothingFoldsTheLevelTableIsPlayedUnchanged) {
    expectUnfoldedRowsUnchanged<44100>();
    expectUnfoldedRowsUnchanged<48000>();
    expectUnfoldedRowsUnchanged<96000>();
}

// A note the voice hands on as note / 127 x 127 comes out a hair below the whole
// note in float (72 as 71.99999); it reads its own row and sawtooth cycle.
TEST(WaveFoldOver, ANoteRebuiltFromItsKeyPositionReadsItsOwnRow) {
    for (int note = 0; note < 128; ++note) {
        const float pitch = static_cast<float>(note) * (1.0f / 127.0f) * 127.0f;
        WaveReader reader;
        RandomBag bag{test::kBagA, test::kBagB, 18};
        float* slot = nullptr;
        float out = 0.0f;
        int32_t retrig = 0, shift = 0;
        ReaderBlock b;
        b.n = 1;
        b.pitch = &pitch;
        b.retrig = &retrig;
        b.finePitch = test::finePitchAt<48000>();
        b.bag = &bag;
        b.phaseSlot = &slot;
        b.wave = WaveTableBank::get().wave(39);
        SawPulseWaveKernel k;
        const float depth = 0.5f, mix = 0.5f;
        k.pulseDepth = &depth;
        k.waveMix = &mix;
        k.shift = &shift;
        runReader(reader, b, k, &out);
        EXPECT_EQ(reader.row, note) << pitch;
        EXPECT_EQ(reader.tables.sawCycle, AuxWaveTable::get().cycle(note)) << note;
    }
}

} // namespace
} // namespace orvik
