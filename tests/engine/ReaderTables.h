#pragma once

// What the table readers take from the engine, for tests that drive readers
// directly: the fine-pitch increments at a rate and the oscillators' bag tables.

#include <cmath>
#include <memory>

namespace orvik::test {

// Increments per 1/1280 semitone at `rate` (one table per rate used).
template <int Rate>
const float* finePitchAt() {
    static const std::unique_ptr<float[]> table = [] {
        auto t = std::make_unique<float[]>(128 * 1280);
        for (int i = 0; i < 128 * 1280; ++i)
            t[i] = static_cast<float>(4096.0 * 440.0 * std::pow(2.0, (i / 1280.0 - 69.0) / 12.0) / Rate);
        return t;
    }();
    return table.get();
}

inline constexpr float kBagA[18] = {4084, 3694, 1063, 1164, 2624, 1240, 1650, 3870, 1459,
                                    2661, 2434, 879,  3265, 1428, 1203, 2795, 2690, 4065};
inline constexpr float kBagB[18] = {1759, 3681, 3217, 713, 598, 715, 1967, 4010, 3535,
                                    2296, 157,  2075, 2086, 1524, 3929, 231, 1088, 82};

} // namespace orvik::test
