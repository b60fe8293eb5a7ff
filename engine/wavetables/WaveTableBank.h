#pragma once

#include "engine/wavetables/CycleFormat.h"
#include "engine/wavetables/WaveMipTable.h"

#include <cstddef>
#include <cstdint>

namespace orvik {

// The 49 selectable waves, each in eight band-limited levels of one cycle.
// Level m keeps harmonics 1 .. 2^(7 - m) (128, 64, ..., 1) of the wave's
// spectrum, each with the same amplitude and phase in every level that keeps
// it. Built once per process on first use (thread safe), read-only afterwards
// and shared by every instance.
class WaveTableBank {
public:
    static constexpr int waves = 49;
    static constexpr int levels = 8;
    static constexpr std::size_t floatCount = static_cast<std::size_t>(waves) * levels * cycleFloats;
    static constexpr std::size_t byteSize = floatCount * sizeof(float); // 12,845,056

    // Builds the tables on the first call.
    static const WaveTableBank& get();

    // Wave w (clamped to 0..48): its level 0, which also names the wave.
    const float* wave(int w) const;
    // Level m of wave w, or of the wave whose level 0 is `wave`. A level that
    // holds the same samples as an earlier level of its wave is that level: it
    // is stored once.
    const float* level(int w, int m) const;
    const float* level(const float* wave, int m) const;
    // Whether level m of wave w has storage of its own, at its place in data()
    // (wave w's level 0 at (w x levels) x cycleFloats, each level cycleFloats on).
    bool stored(int w, int m) const;

    // Harmonics kept in level m (0..7): 2^(7 - m).
    static int harmonicsInLevel(int m);

    // The levels a reader plays of the wave whose level 0 is `wave`, at `note` (the
    // whole note of its pitch) with a phase that advances `increment` points per
    // sample: the note's row of the level table, with every level left out whose
    // top harmonic would reach half the sample rate and fold back below it. A
    // level's top is the last of its harmonics not more than 100 dB below the
    // wave's strongest (a wave with few harmonics holds the same ones in several
    // levels, and then folds over only where its real top does).
    WaveMipRow playableRow(const float* wave, int note, float increment) const;

    // Computes all levels of all waves into `storage` (floatCount floats), each at
    // its place: what get() builds once, sharing levels; exposed so that the build
    // can be measured and compared on its own.
    static void build(float* storage);

    const float* data() const { return data_; }

private:
    WaveTableBank();
    int waveIndex(const float* wave) const;
    const float* data_;
    WaveLevelTops tops_[waves] = {};
    const float* levels_[waves][levels] = {}; // every level's samples, in data_
};

// One band-limited rising sawtooth cycle per MIDI note 0..127, built once per
// process like the bank. Harmonic k has amplitude 0.4175 / k (a ramp of about
// +-0.656), tapered smoothly to nothing before half of 44.1 kHz at the top of the
// note's semitone; the lowest notes are limited by the cycle's own resolution
// (about 13 kHz at note 0) and the top octave approaches a sine of amplitude 0.5.
class AuxWaveTable {
public:
    static constexpr int cycles = 128;
    static constexpr std::size_t floatCount = static_cast<std::size_t>(cycles) * cycleFloats;
    static constexpr std::size_t byteSize = floatCount * sizeof(float); // 4,194,304

    static const AuxWaveTable& get();

    // The cycle for note n (clamped to 0..127).
    const float* cycle(int note) const;

    // The cycle a reader plays at `note` (the whole note of its pitch) with a
    // phase that advances `increment` points per sample: the note's own cycle,
    // or below 44.1 kHz the first cycle above it whose top harmonic stays below
    // half the sample rate (the top note's cycle is a lone sine).
    const float* playableCycle(int note, float increment) const;

    // Computes the 128 cycles into `storage` (floatCount floats), as get() does once.
    static void build(float* storage);

    const float* data() const { return data_; }

private:
    AuxWaveTable();
    const float* data_;
    int16_t tops_[cycles] = {}; // the top harmonic of each cycle
};

} // namespace orvik
