#include "engine/wavetables/WaveTableBank.h"

#include "engine/wavetables/HarmonicSpectrum.h"
#include "engine/wavetables/WaveRecipes.h"
#include "platform/os/System.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace orvik {

namespace {

// The saw cycles live in static storage: zero pages until built, never freed.
alignas(64) float sawStorage[AuxWaveTable::floatCount];

// The bank's storage, never freed: page-aligned and in small pages, so that each
// level (32 kB) takes whole pages of its own and a level never stored (a copy of
// another, below) never takes memory, even where the system would otherwise back
// static storage with huge pages.
float* newBankStorage() {
    void* storage = os::allocateZeroedMemory(WaveTableBank::byteSize);
    if (storage == nullptr)
        throw std::bad_alloc();
    return static_cast<float*>(storage);
}

constexpr double designRate = 44100.0;
constexpr double nyquist = designRate / 2.0;

double noteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A harmonic more than 100 dB below the strongest of its cycle does not count
// towards the cycle's top: folded over, it would stay below anything audible.
constexpr double audibleFloor = 1e-5;

// The last of harmonics 1 .. limit of a spectrum that reaches the audible floor
// (at least 1).
int16_t lastAudibleHarmonic(const HarmonicSpectrum& s, int limit) {
    limit = std::min(limit, s.count);
    double strongest = 0.0;
    for (int k = 1; k <= s.count; ++k)
        strongest = std::max(strongest, std::abs(s.amplitude[static_cast<std::size_t>(k - 1)]));
    int top = 1;
    for (int k = 1; k <= limit; ++k)
        if (std::abs(s.amplitude[static_cast<std::size_t>(k - 1)]) >= audibleFloor * strongest)
            top = k;
    return static_cast<int16_t>(top);
}

// Builds the bank into bankStorage and, when tops is given, each level's top. With
// `levels`, a level that comes out bit for bit the same as an earlier level of its
// wave (a wave with few harmonics holds the same ones in several levels) is not
// stored again: `levels` points it at that earlier level. Without, every level is
// stored at its place.
void buildBank(float* bankStorage, WaveLevelTops* tops, const float* (*levels)[WaveTableBank::levels]) {
    std::vector<double> points(static_cast<std::size_t>(WaveTableBank::levels) * cyclePoints);
    std::vector<float> cycle(cycleFloats);
    for (int w = 0; w < WaveTableBank::waves; ++w) {
        const WaveRecipe& recipe = waveRecipe(w);
        const auto spectrum = std::make_unique<HarmonicSpectrum>(waveSpectrum(recipe));
        if (tops)
            for (int m = 0; m < WaveTableBank::levels; ++m)
                tops[w][static_cast<std::size_t>(m)] =
                    lastAudibleHarmonic(*spectrum, WaveTableBank::harmonicsInLevel(m));
        double peak = 0.0;
        for (int m = 0; m < WaveTableBank::levels; m += 2) {
            double* p = points.data() + static_cast<std::size_t>(m) * cyclePoints;
            synthesizeCycles(*spectrum, WaveTableBank::harmonicsInLevel(m), p, *spectrum,
                             WaveTableBank::harmonicsInLevel(m + 1), p + cyclePoints);
        }
        for (double x : points)
            peak = std::max(peak, std::abs(x));
        // One gain for all eight levels keeps every harmonic at the same level in
        // each; no level may exceed full scale.
        const double gain = (recipe.fixedAmplitudes || peak <= 0.0) ? 1.0 : 1.0 / peak;
        for (int m = 0; m < WaveTableBank::levels; ++m) {
            double* p = points.data() + static_cast<std::size_t>(m) * cyclePoints;
            for (int i = 0; i < cyclePoints; ++i)
                p[i] *= gain;
            float* slot = bankStorage + (static_cast<std::size_t>(w) * WaveTableBank::levels + m) * cycleFloats;
            if (levels == nullptr) {
                storeCycle(p, slot);
                continue;
            }
            storeCycle(p, cycle.data());
            const float* same = nullptr;
            for (int k = 0; k < m && same == nullptr; ++k)
                if (std::memcmp(levels[w][k], cycle.data(), cycleFloats * sizeof(float)) == 0)
                    same = levels[w][k];
            if (same == nullptr) {
                std::memcpy(slot, cycle.data(), cycleFloats * sizeof(float));
                same = slot;
            }
            levels[w][m] = same;
        }
    }
}

// Gain of a sawtooth harmonic at frequency hz (at the top of the cycle's
// semitone) and harmonic number k: flat to 17 kHz, a raised-cosine taper to
// nothing at half of 44.1 kHz, and a second taper from harmonic 1200 to 1600 so
// that the lowest notes stay well inside what 4096 points can hold.
double sawHarmonicGain(double hz, int k) {
    auto taper = [](double x, double start, double end) {
        if (x <= start)
            return 1.0;
        if (x >= end)
            return 0.0;
        return 0.5 * (1.0 + std::cos(3.141592653589793 * (x - start) / (end - start)));
    };
    return taper(hz, 17000.0, nyquist) * taper(static_cast<double>(k), 1200.0, 1600.0);
}

// The sawtooth spectrum of note n.
void sawSpectrum(int n, HarmonicSpectrum& spectrum) {
    const double topHz = noteHz(std::min(n + 1, 127));
    // Over the top octave the fundamental grows so that note 127 (a lone
    // sine) keeps the loudness of the saw: amplitude 0.5.
    const double rise = std::clamp((n - 115) / 12.0, 0.0, 1.0);
    const double fundamental = 0.4175 + (0.5 - 0.4175) * rise;
    spectrum.count = 1600;
    for (int k = 1; k <= spectrum.count; ++k) {
        const double a = (k == 1 ? fundamental : 0.4175 / k) * sawHarmonicGain(k * topHz, k);
        spectrum.amplitude[static_cast<std::size_t>(k - 1)] = a;
        spectrum.phase[static_cast<std::size_t>(k - 1)] = 0.5; // -sin: the rising ramp
    }
}

// Builds the cycles into sawStorage and, when tops is given, each cycle's top.
void buildSawCycles(float* sawStorage, int16_t* tops) {
    auto even = std::make_unique<HarmonicSpectrum>();
    auto odd = std::make_unique<HarmonicSpectrum>();
    std::vector<double> points(2 * cyclePoints);
    for (int n = 0; n < AuxWaveTable::cycles; n += 2) {
        sawSpectrum(n, *even);
        sawSpectrum(n + 1, *odd);
        if (tops) {
            tops[n] = lastAudibleHarmonic(*even, even->count);
            tops[n + 1] = lastAudibleHarmonic(*odd, odd->count);
        }
        synthesizeCycles(*even, even->count, points.data(), *odd, odd->count, points.data() + cyclePoints);
        storeCycle(points.data(), sawStorage + static_cast<std::size_t>(n) * cycleFloats);
        storeCycle(points.data() + cyclePoints, sawStorage + static_cast<std::size_t>(n + 1) * cycleFloats);
    }
}

} // namespace

int WaveTableBank::harmonicsInLevel(int m) {
    m = std::clamp(m, 0, levels - 1);
    return 1 << (7 - m);
}

void WaveTableBank::build(float* storage) { buildBank(storage, nullptr, nullptr); }

WaveTableBank::WaveTableBank() {
    float* storage = newBankStorage();
    data_ = storage;
    buildBank(storage, tops_, levels_);
}

const WaveTableBank& WaveTableBank::get() {
    static const WaveTableBank bank; // built once; C++ guarantees thread-safe initialisation
    return bank;
}

const float* WaveTableBank::level(int w, int m) const {
    return levels_[std::clamp(w, 0, waves - 1)][std::clamp(m, 0, levels - 1)];
}

const float* WaveTableBank::wave(int w) const { return level(w, 0); }

int WaveTableBank::waveIndex(const float* wave) const {
    const auto w = (wave - data_) / (static_cast<std::ptrdiff_t>(levels) * cycleFloats);
    return static_cast<int>(std::clamp<std::ptrdiff_t>(w, 0, waves - 1));
}

const float* WaveTableBank::level(const float* wave, int m) const { return level(waveIndex(wave), m); }

bool WaveTableBank::stored(int w, int m) const {
    return level(w, m) == data_ + (static_cast<std::size_t>(std::clamp(w, 0, waves - 1)) * levels +
                                   static_cast<std::size_t>(std::clamp(m, 0, levels - 1))) * cycleFloats;
}

WaveMipRow WaveTableBank::playableRow(const float* wave, int note, float increment) const {
    return WaveMipTable::playable(note, increment, tops_[waveIndex(wave)]);
}

void AuxWaveTable::build(float* storage) { buildSawCycles(storage, nullptr); }

AuxWaveTable::AuxWaveTable() : data_(sawStorage) { buildSawCycles(sawStorage, tops_); }

const AuxWaveTable& AuxWaveTable::get() {
    static const AuxWaveTable table;
    return table;
}

const float* AuxWaveTable::cycle(int note) const {
    return data_ + static_cast<std::size_t>(std::clamp(note, 0, cycles - 1)) * cycleFloats;
}

const float* AuxWaveTable::playableCycle(int note, float increment) const {
    note = std::clamp(note, 0, cycles - 1);
    while (note < cycles - 1 && foldsOver(tops_[note], increment))
        ++note;
    return data_ + static_cast<std::size_t>(note) * cycleFloats;
}

} // namespace orvik
