#pragma once

#include <array>
#include <cstdint>

namespace orvik {

// Which two band-limited levels of a wave a note plays, and their blend: a
// reader plays levelA x (1 - weight) + levelB x weight. Each level comes in
// fully one octave above the note where it began to fade in: notes below 48
// play level 0, note 60 level 1, ..., note 108 level 6, notes 120 and up level 7.
struct WaveMipRow {
    int32_t levelA;
    int32_t levelB;
    float weight;
};

// The highest harmonic that sounds in each of a wave's eight levels.
using WaveLevelTops = std::array<int16_t, 8>;

// A harmonic h of a cycle read `increment` points per sample (of 4096 per cycle)
// lies at h x increment / 4096 of the sample rate: at half the rate or above it
// folds back below half the rate as a tone that is no harmonic of the note.
inline bool foldsOver(int harmonic, float increment) {
    return static_cast<float>(harmonic) * increment >= 2048.0f;
}

class WaveMipTable {
public:
    static constexpr int rows = 128;
    static constexpr int levels = 8;

    // Row for the integer part of a pitch (note number); clamped to 0..127.
    static const WaveMipRow& row(int note);

    // The row of the note with the levels that would fold over at `increment`
    // left out: a richer level B that folds hands its weight to level A, and a
    // level A that folds gives way to the next level with fewer harmonics (level 7,
    // the fundamental alone, is kept). Where nothing folds the row is unchanged.
    static WaveMipRow playable(int note, float increment, const WaveLevelTops& tops);

private:
    static const std::array<WaveMipRow, rows> table;
};

} // namespace orvik
