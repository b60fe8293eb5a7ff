#pragma once

namespace orvik {

// The tempo-synced note values "16/1" .. "1/64" (the list order of every synced
// rate), as 240 x the note length in whole notes: a division plays tempo / D
// steps (or cycles) per second, so "1/4" at 120 beats per minute is 2 per second.
inline constexpr int kClockDivisionCount = 21;
inline constexpr float kClockDivisions[kClockDivisionCount] = {
    3840.0f, 1920.0f, 960.0f, 480.0f, 240.0f, 180.0f, 160.0f, 120.0f, 90.0f, 80.0f, 60.0f,
    45.0f,   40.0f,   30.0f, 22.5f,  20.0f,  15.0f,  11.25f, 10.0f,  7.5f,  3.75f};

// D of a division index; an index outside 0-20 reads as 0 ("16/1").
inline float clockDivision(int index) {
    return index >= 0 && index < kClockDivisionCount ? kClockDivisions[index] : kClockDivisions[0];
}

} // namespace orvik
