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

class WaveMipTable {
public:
    static constexpr int rows = 128;
    static constexpr int levels = 8;

    // Row for the integer part of a pitch (note number); clamped to 0..127.
    static const WaveMipRow& row(int note);

private:
    static const std::array<WaveMipRow, rows> table;
};

} // namespace orvik
