#pragma once

#include "core/params/ParameterRegistry.h"
#include "presets/Bank.h"
#include "presets/PatchParameterMapping.h"
#include "presets/Preset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace orvik::test {

// Parameters a sibling patch carries: all but the filter modes (carried by the types),
// the two wheels and the last three.
inline bool travelsInPatch(int index) { return index < 720 && index != 102 && index != 106; }

// Fills a preset with a sound that every file format can carry exactly, up to the
// precision of the number texts: list values on items both the program and the patch
// side have, choices spread over their range, switches on or off, filter modes that the
// filter type has, anything else a random value in 0..1.
inline void fillWithPortableSound(Preset& preset, Bank& bank, uint32_t seed) {
    static constexpr int kLastMode[7] = {0, 3, 3, 3, 5, 3, 1};
    std::mt19937 random(seed);
    auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<uint32_t>(count)); };
    float* values = preset.values();
    for (int i = 0; i < Bank::kValueCount; ++i) {
        const ParameterInfo& info = *bank.parameterDescriptor(i);
        const std::string key = info.key;
        if (i == kFilter1TypeIndex || i == kFilter2TypeIndex) {
            const int type = pick(7);
            values[i] = static_cast<float>(type) * ParameterInfo::kItemStep;
            values[i + 1] = static_cast<float>(type == 0 ? 0 : pick(kLastMode[type] + 1)) * ParameterInfo::kItemStep;
            ++i;
        } else if (voredavBooleanKeys().count(key) != 0) {
            values[i] = static_cast<float>(pick(2));
        } else if (const auto n = voredavItemCounts().find(key); n != voredavItemCounts().end()) {
            const bool choice = voredavChoiceKeys().count(key) != 0;
            const int items = info.itemCount > 0 ? std::min(n->second, info.itemCount) : n->second;
            const int k = pick(items);
            values[i] = choice ? static_cast<float>(k) / static_cast<float>(n->second - 1)
                               : static_cast<float>(k) * ParameterInfo::kItemStep;
        } else {
            values[i] = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
        }
    }
}

// Whether two sounds agree on the listed parameters within the six significant digits
// the number texts keep.
inline ::testing::AssertionResult sameSound(const Preset& expected, const Preset& actual,
                                           const std::function<bool(int)>& compared) {
    for (int i = 0; i < Bank::kValueCount; ++i) {
        if (!compared(i))
            continue;
        const float a = expected.values()[i];
        const float b = actual.values()[i];
        if (!(std::fabs(a - b) <= 1e-6f))
            return ::testing::AssertionFailure() << "parameter " << i << ": " << a << " != " << b;
    }
    return ::testing::AssertionSuccess();
}

} // namespace orvik::test
