/*
 * Maps a note to two neighbouring wave levels and a blend from a table built once, then adjusts a
 * copy of that row when the actual read increment would make a level's top harmonic fold.
 */
#include "engine/wavetables/WaveMipTable.h"

#include <algorithm>

namespace orvik {

namespace {

// Weight of the lower level across the twelve notes of each crossfade octave.
constexpr float crossfadeWeights[12] = {1.0f,    0.9167f, 0.8333f, 0.75f,   0.6667f, 0.5833f,
                                        0.5f,    0.4167f, 0.3333f, 0.25f,   0.1667f, 0.0833f};

constexpr std::array<WaveMipRow, WaveMipTable::rows> buildTable() {
    std::array<WaveMipRow, WaveMipTable::rows> t{};
    for (int n = 0; n < WaveMipTable::rows; ++n) {
        if (n < 48) {
            t[n] = {0, 0, 0.0f};
        } else if (n < 120) {
            // Note 70 is 22 above 48: levels 2 and 1, with weight entry 10, 0.1667, for level 1.
            const int a = 1 + (n - 48) / 12;
            t[n] = {a, a - 1, crossfadeWeights[(n - 48) % 12]};
        } else {
            t[n] = {7, 0, 0.0f};
        }
    }
    return t;
}

} // namespace

const std::array<WaveMipRow, WaveMipTable::rows> WaveMipTable::table = buildTable();

const WaveMipRow& WaveMipTable::row(int note) {
    return table[static_cast<std::size_t>(std::clamp(note, 0, rows - 1))];
}

WaveMipRow WaveMipTable::playable(int note, float increment, const WaveLevelTops& tops) {
    WaveMipRow r = row(note);
    // At weight 0 level B is silent, so its harmonics need no check.
    if (r.weight != 0.0f && foldsOver(tops[static_cast<std::size_t>(r.levelB)], increment)) {
        r.levelB = r.levelA;
        r.weight = 0.0f;
    }
    // At increment 100 a top harmonic of 21 reaches 2100 and moves on; 20 stays at 2000.
    while (r.levelA < levels - 1 && foldsOver(tops[static_cast<std::size_t>(r.levelA)], increment)) {
        ++r.levelA;
        r.levelB = r.levelA;
        r.weight = 0.0f;
    }
    return r;
}

} // namespace orvik
