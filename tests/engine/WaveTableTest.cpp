#include "engine/wavetables/WaveMipTable.h"
#include "engine/wavetables/WaveRecipes.h"
#include "engine/wavetables/WaveTableBank.h"
#include "engine/wavetables/WaveTableResidency.h"
#include "reference/ReferenceWaveTables.h"
#include "support/ResidentPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <vector>

namespace orvik {
namespace {

double hzOf(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

std::vector<double> valuesOf(const float* cycle) {
    std::vector<double> v(cyclePoints);
    for (int i = 0; i < cyclePoints; ++i)
        v[i] = cycle[2 * i];
    return v;
}

// One cycle's DFT bins by table lookup: e^{-2 pi i h n / N} is entry (h n) mod N.
const std::vector<std::complex<double>>& twiddles() {
    static const std::vector<std::complex<double>> t = [] {
        std::vector<std::complex<double>> w(cyclePoints);
        for (int i = 0; i < cyclePoints; ++i)
            w[i] = std::polar(1.0, -2.0 * std::numbers::pi * i / cyclePoints);
        return w;
    }();
    return t;
}

double harmonicAmplitude(const std::vector<double>& v, int h) {
    const auto& w = twiddles();
    std::complex<double> sum = 0.0;
    for (int i = 0; i < cyclePoints; ++i)
        sum += v[i] * w[(h * i) & (cyclePoints - 1)];
    return 2.0 * std::abs(sum) / cyclePoints;
}

// Energy (mean square) of harmonics 1..k of a cycle.
double energyUpTo(const std::vector<double>& v, int k) {
    double e = 0.0;
    for (int h = 1; h <= k; ++h) {
        const double a = harmonicAmplitude(v, h);
        e += 0.5 * a * a;
    }
    return e;
}

double meanSquare(const std::vector<double>& v) {
    double mean = 0.0, e = 0.0;
    for (double x : v)
        mean += x;
    mean /= static_cast<double>(v.size());
    for (double x : v)
        e += (x - mean) * (x - mean);
    return e / static_cast<double>(v.size());
}

TEST(WaveMipTable, SelectsLevelsByOctave) {
    struct Case {
        double pitch;
        int levelA, levelB;
        float weight;
    };
    // weight is the share of level B.
    const Case cases[] = {
        {0.0, 0, 0, 0.0f},    {47.9, 0, 0, 0.0f},   {48.9, 1, 0, 1.0f}, // pure level 0
        {59.2, 1, 0, 0.0833f}, // 0.0833 of level 0, 0.9167 of level 1
        {60.0, 2, 1, 1.0f},    {66.0, 2, 1, 0.5f},   {108.0, 6, 5, 1.0f}, {119.5, 6, 5, 0.0833f},
        {120.0, 7, 0, 0.0f},   {127.0, 7, 0, 0.0f}, // level 7 only
    };
    for (const Case& c : cases) {
        const WaveMipRow& r = WaveMipTable::row(static_cast<int>(c.pitch));
        EXPECT_EQ(r.levelA, c.levelA) << c.pitch;
        EXPECT_EQ(r.levelB, c.levelB) << c.pitch;
        EXPECT_FLOAT_EQ(r.weight, c.weight) << c.pitch;
    }
}

TEST(WaveTableBank, CyclesStoreValueAndSlopeWithWrapAround) {
    const auto& bank = WaveTableBank::get();
    for (int w : {0, 7, 30, 48}) {
        for (int m : {0, 7}) {
            const float* c = bank.level(w, m);
            for (int i = 0; i < cyclePoints; ++i) {
                const int next = (i + 1) % cyclePoints;
                ASSERT_NEAR(c[2 * i + 1], c[2 * next] - c[2 * i], 1e-6f) << w << " " << m << " " << i;
            }
        }
    }
    EXPECT_EQ(bank.level(3, 2), bank.data() + (3 * 8 + 2) * 8192);
    EXPECT_EQ(WaveTableBank::byteSize, 12845056u);
    EXPECT_EQ(AuxWaveTable::byteSize, 4194304u);
}

// Null test: every level the bank plays holds, bit for bit, what a plain build
// stores at that level's place; a level equal to an earlier one of its wave (the
// sine's eight, the top two of waves with one audible harmonic there) is stored
// once, and only stored levels are kept resident.
TEST(WaveTableBank, SharedLevelsHoldThePlainBuildsSamples) {
    const auto& bank = WaveTableBank::get();
    std::vector<float> plain(WaveTableBank::floatCount);
    WaveTableBank::build(plain.data());
    int shared = 0;
    for (int w = 0; w < WaveTableBank::waves; ++w) {
        for (int m = 0; m < WaveTableBank::levels; ++m) {
            const float* place = plain.data() + (static_cast<std::size_t>(w) * 8 + m) * cycleFloats;
            ASSERT_EQ(std::memcmp(bank.level(w, m), place, cycleFloats * sizeof(float)), 0) << w << " " << m;
            EXPECT_EQ(bank.level(bank.wave(w), m), bank.level(w, m));
            if (!bank.stored(w, m)) {
                ++shared;
                EXPECT_GT(m, 0) << "a wave's level 0 names it and is always its own";
            }
        }
    }
    for (int m = 1; m < 8; ++m)
        EXPECT_EQ(bank.level(0, m), bank.level(0, 0)) << m;
    EXPECT_GE(shared, 20);
    // What the process holds of the bank: its stored levels, not every place.
    const int pages = test::residentPages(bank.data(), WaveTableBank::byteSize);
    ASSERT_GE(pages, 0);
    EXPECT_LE(static_cast<std::size_t>(pages) * 4096,
              (WaveTableBank::floatCount - static_cast<std::size_t>(shared) * cycleFloats) * sizeof(float));
}

TEST(WaveTableBank, SinAndTriAreTheFixedShapes) {
    const auto& bank = WaveTableBank::get();
    for (int m = 0; m < 8; ++m) {
        const float* sine = bank.level(0, m);
        for (int i = 0; i < cyclePoints; i += 7)
            ASSERT_NEAR(sine[2 * i], std::sin(2.0 * std::numbers::pi * i / cyclePoints), 1e-5) << m << " " << i;
    }
    const float* tri = bank.level(1, 0);
    EXPECT_NEAR(tri[0], 0.0f, 1e-5f);
    EXPECT_NEAR(tri[2 * 1024], 1.0f, 0.005f);
    EXPECT_NEAR(tri[2 * 3072], -1.0f, 0.005f);
    EXPECT_NEAR(tri[2 * 512], 0.5f, 0.005f);
}

TEST(WaveTableBank, LevelMHoldsHarmonicsOneTo2PowSevenMinusMAsInLevelZero) {
    const auto& bank = WaveTableBank::get();
    for (int m = 0; m < 8; ++m)
        EXPECT_EQ(WaveTableBank::harmonicsInLevel(m), 128 >> m);
    for (int w = 0; w < WaveTableBank::waves; ++w) {
        const auto full = valuesOf(bank.level(w, 0));
        for (int m = 0; m < 8; ++m) {
            const int top = 128 >> m;
            const auto v = valuesOf(bank.level(w, m));
            const double total = meanSquare(v);
            EXPECT_NEAR(energyUpTo(v, top), total, 1e-7 + 1e-6 * total) << waveRecipe(w).name << " level " << m;
            // The level's highest harmonic and the one just above the next level's
            // band keep the amplitude they have in level 0.
            for (int h : {top, top / 2 + 1})
                EXPECT_NEAR(harmonicAmplitude(v, h), harmonicAmplitude(full, h), 1e-5)
                    << waveRecipe(w).name << " level " << m << " harmonic " << h;
            // Nothing above the level's top, not even 100 dB down: a reader choosing
            // levels by their top harmonics would let it fold over.
            for (int h = top + 1; h <= 2 * top + 1; ++h)
                EXPECT_LT(harmonicAmplitude(v, h), 1e-5 * std::sqrt(2.0 * total))
                    << waveRecipe(w).name << " level " << m << " harmonic " << h;
        }
    }
    // A saw-like wave has every harmonic, so each level really reaches its top.
    const int synth1 = 39;
    for (int m = 0; m < 8; ++m)
        EXPECT_GT(harmonicAmplitude(valuesOf(bank.level(synth1, m)), 128 >> m), 0.5 / (128 >> m) * 0.5) << m;
}

TEST(WaveTableBank, WavesAreAudibleWithinFullScaleAndKeepTheirHarmonicsAcrossLevels) {
    const auto& bank = WaveTableBank::get();
    for (int w = 0; w < WaveTableBank::waves; ++w) {
        double topPeak = 0.0;
        for (int m = 0; m < 8; ++m) {
            const auto v = valuesOf(bank.level(w, m));
            double peak = 0.0;
            for (double x : v)
                peak = std::max(peak, std::abs(x));
            EXPECT_LE(peak, 1.0 + 1e-5) << waveRecipe(w).name << " level " << m;
            topPeak = std::max(topPeak, peak);
            if (m == 0) {
                EXPECT_GT(std::sqrt(meanSquare(v)), 0.2) << waveRecipe(w).name;
            }
        }
        EXPECT_GT(topPeak, 0.8) << waveRecipe(w).name;
        // The second harmonic keeps its amplitude in every level that holds it.
        const double h2 = harmonicAmplitude(valuesOf(bank.level(w, 0)), 2);
        for (int m = 1; m < 7; ++m)
            EXPECT_NEAR(harmonicAmplitude(valuesOf(bank.level(w, m)), 2), h2, 1e-5) << waveRecipe(w).name;
    }
}

TEST(WaveTableBank, NamesFollowTheWaveList) {
    const char* expected[] = {"Sin",      "Tri",      "TriSine",  "Para_1",   "Para_2",   "Para_3",  "Para_4",
                              "Bass_1",   "Bass_2",   "Bass_3",   "Bass_4",   "Piano_A1", "Piano_A2", "Piano_A3",
                              "Piano_A4", "Violin_1", "Violin_2", "Violin_3", "Oboe",     "Sitar",   "Bayan_1",
                              "Bayan_2",  "Guitar_1", "Guitar_2", "Guitar_3", "Organ_1",  "Organ_2", "Organ_3",
                              "Brass_1",  "Brass_2",  "Vocal_1",  "Vocal_2",  "Vocal_3",  "Vocal_4", "Vocal_5",
                              "Vocal_6",  "Robo_1",   "Robo_2",   "Robo_3",   "Synth_1",  "Synth_2", "Synth_3",
                              "Inter_1",  "Inter_2",  "FM_1",     "FM_2",     "FM_3",     "Alarm_1", "Alarm_2"};
    for (int w = 0; w < waveCount; ++w)
        EXPECT_STREQ(waveRecipe(w).name, expected[w]);
}

// Null test: the tables against the plain one-transform-per-cycle build, every
// value and slope within -120 dBFS.
TEST(WaveTableBank, TablesMatchThePlainBuildWithinMinus120dB) {
    const auto& bank = WaveTableBank::get();
    double worst = 0.0;
    for (int w = 0; w < WaveTableBank::waves; ++w) {
        const std::vector<float> want = reference::waveLevels(w);
        for (std::size_t i = 0; i < want.size(); ++i) {
            const float got = bank.level(w, static_cast<int>(i / cycleFloats))[i % cycleFloats];
            worst = std::max(worst, static_cast<double>(std::abs(got - want[i])));
        }
    }
    const auto& saws = AuxWaveTable::get();
    for (int n : {0, 1, 47, 60, 99, 126, 127}) {
        const std::vector<float> want = reference::sawCycle(n);
        const float* got = saws.cycle(n);
        for (std::size_t i = 0; i < want.size(); ++i)
            worst = std::max(worst, static_cast<double>(std::abs(got[i] - want[i])));
    }
    EXPECT_LT(worst, 1e-6) << 20.0 * std::log10(worst) << " dBFS";
}

TEST(AuxWaveTable, SawtoothRisesAndTheTopNoteIsASine) {
    const auto& saws = AuxWaveTable::get();
    const auto mid = valuesOf(saws.cycle(60));
    EXPECT_NEAR(mid[1024], -0.328, 0.01);
    EXPECT_NEAR(mid[2048], 0.0, 0.01);
    EXPECT_NEAR(mid[3072], 0.328, 0.01);
    EXPECT_NEAR(harmonicAmplitude(mid, 1), 0.4175, 1e-4);
    EXPECT_NEAR(harmonicAmplitude(mid, 10), 0.04175, 1e-4);

    const auto top = valuesOf(saws.cycle(127));
    EXPECT_NEAR(harmonicAmplitude(top, 1), 0.5, 1e-4);
    EXPECT_NEAR(std::sqrt(meanSquare(top)), 0.5 / std::sqrt(2.0), 1e-4); // nothing but the fundamental
}

TEST(AuxWaveTable, HarmonicsEndBeforeNyquistAtTheTopOfEachSemitone) {
    const auto& saws = AuxWaveTable::get();
    for (int n : {70, 90, 100, 110, 115, 120, 124, 126}) {
        const auto v = valuesOf(saws.cycle(n));
        const int below = static_cast<int>(std::ceil(22050.0 / hzOf(n + 1))) - 1;
        const double total = meanSquare(v);
        EXPECT_NEAR(energyUpTo(v, below), total, 1e-9 + 1e-7 * total) << n;
    }
}

} // namespace
} // namespace orvik

namespace orvik {
namespace {

TEST(WaveTableResidency, HoldsTheLockWhileAnyHolderLives) {
    const int before = WaveTableResidency::holders();
    {
        WaveTableResidency a;
        {
            WaveTableResidency b;
            EXPECT_EQ(WaveTableResidency::holders(), before + 2);
        }
        EXPECT_EQ(WaveTableResidency::holders(), before + 1);
        // The tables stay readable whether or not the system granted the lock.
        EXPECT_NEAR(WaveTableBank::get().wave(0)[2 * 1024], 1.0f, 1e-6f);
    }
    EXPECT_EQ(WaveTableResidency::holders(), before);
}

} // namespace
} // namespace orvik
