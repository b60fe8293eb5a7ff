#pragma once

namespace orvik {

// 120 frequencies, entry i = 440 x 2^((i - 53) / 12) Hz (20.6 Hz at 0, 440 Hz at 53,
// 19.9 kHz at 119): the cutoff scale of several filters and effects. Constant,
// so shared by every instance.
extern const float noteFrequencyTable[120];

// 1024 entries sin(pi i / 1024) rounded to three decimals. Read at f / sampleRate x 1023
// (readWrapped at f / sampleRate) it gives the coefficient c of y += (x - y) x c
// with cutoff f.
extern const float onePoleCoefTable[1024];

// The coefficient of that one-pole low-pass for a corner at `ratio` = f / sampleRate:
// the table read at ratio x 1023. A corner at or past half the rate gives 1 (the
// filter is open): past that point the table's sine would fall again and close the
// filter, and past the rate itself it would read beyond the table.
float onePoleCoefficientAt(float ratio);

} // namespace orvik
