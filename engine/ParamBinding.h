#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/common/EngineLimits.h"

namespace orvik {

// The (module id, local index) pairs one global parameter reaches, in dispatch order.
struct ParamBinding {
    static constexpr int kMaxPairs = 16;
    int32_t moduleIds[kMaxPairs];
    int32_t localIndexes[kMaxPairs];
    int32_t count = 0;

    ParamBinding() { clear(); }
    void clear();
    // Appends a pair; false when all 16 are in use.
    bool add(int moduleId, int localIndex);
};

// One row of the fixed binding table: globals first .. first + span - 1 reach
// module `moduleId` at locals local .. local + span - 1.
struct BindingRow {
    int16_t first;
    int16_t span;
    int8_t moduleId;
    int16_t local;
};

// The fixed table binding the 725 global parameters to module parameters, rows in
// dispatch order (a parameter with several pairs has them in this order).
const BindingRow* bindingRows(int* count);

// Fills the 725 bindings from the table.
void buildBindings(std::array<ParamBinding, kParameterCount>& bindings);

} // namespace orvik
