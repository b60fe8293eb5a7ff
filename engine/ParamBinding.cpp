/*
 * Builds the table that tells, for each host parameter, which module parameters it drives. A
 * compact list of rows, each covering a run of consecutive indexes, is expanded into one small
 * fixed-size list of targets per parameter. One parameter may drive several modules, and one
 * without a row keeps an empty list.
 */
#include "engine/ParamBinding.h"

#include "engine/common/ModuleIds.h"

namespace orvik {

// Unused slots hold -1 in both arrays, and count tells how many from the front are valid.
void ParamBinding::clear() {
    for (int i = 0; i < kMaxPairs; ++i) {
        moduleIds[i] = -1;
        localIndexes[i] = -1;
    }
    count = 0;
}

// Returns false and changes nothing when all kMaxPairs slots are taken.
bool ParamBinding::add(int moduleId, int localIndex) {
    if (count >= kMaxPairs)
        return false;
    moduleIds[count] = moduleId;
    localIndexes[count] = localIndex;
    ++count;
    return true;
}

namespace {

// Oscillator n's 19 parameters start at 25 + 19 (n - 1); their locals are not in
// key order (width, count, octave and density are shuffled, pan and filter input
// belong to the mixer).
#define ORVIK_OSC_ROWS(base, osc, n)                                                    \
    {base + 0, 10, osc, 0}, {base + 10, 1, osc, 13}, {base + 11, 2, osc, 11},          \
        {base + 13, 1, osc, 10}, {base + 14, 1, kModMixer, n}, {base + 15, 3, osc, 14}, \
        {base + 18, 1, kModMixer, 8 + n}

// A row is first parameter, span, module and first local index: {12, 9, kModFxEqualizer, 4} binds
// parameters 12 to 20 to locals 4 to 12. Parameter 6 has five rows, the most of any, so kMaxPairs
// must be at least 5. In the second oscillator's rows, parameter 58 goes to mixer local 1 and 62
// to mixer local 9.
constexpr BindingRow kRows[] = {
    {0, 2, kModMidi, 0},
    {2, 2, kModMidi, 5},
    {4, 2, kModMidi, 2},
    {6, 1, kModMidi, 4},
    {6, 1, kModLfo1, 10},
    {6, 1, kModLfo2, 10},
    {6, 1, kModLfo3, 10},
    {6, 1, kModLfo4, 10},
    {7, 1, kModFxCompressor, 0},
    {9, 1, kModFxEqualizer, 13},
    {11, 1, kModFxEqualizer, 0},
    {12, 9, kModFxEqualizer, 4},
    {21, 4, kModMixer, 4},
    ORVIK_OSC_ROWS(25, kModOsc1, 0),
    ORVIK_OSC_ROWS(44, kModOsc2, 1),
    ORVIK_OSC_ROWS(63, kModOsc3, 2),
    ORVIK_OSC_ROWS(82, kModOsc4, 3),
    {101, 8, kModFilter, 2},
    {109, 2, kModFilter, 0},
    {111, 1, kModFilter, 11},
    {112, 1, kModFilter, 10},
    {113, 10, kModEnv1, 0},
    {129, 10, kModEnv2, 0},
    {145, 10, kModEnv3, 0},
    {161, 10, kModEnv4, 0},
    {177, 10, kModLfo1, 0},
    {193, 10, kModLfo2, 0},
    {209, 10, kModLfo3, 0},
    {225, 10, kModLfo4, 0},
    {241, 2, kModFxShaper, 0},
    {243, 6, kModFxShaper, 3},
    {249, 1, kModFxShaper, 2},
    {250, 7, kModFxPhaser, 0},
    {258, 1, kModFxChorus, 1},
    {259, 1, kModFxChorus, 0},
    {260, 7, kModFxChorus, 2},
    {267, 4, kModFxDelay, 2},
    {271, 2, kModFxDelay, 0},
    {273, 1, kModFxDelay, 7},
    {274, 1, kModFxDelay, 6},
    {275, 1, kModFxDelay, 9},
    {276, 1, kModFxDelay, 8},
    {277, 2, kModFxDelay, 10},
    {279, 2, kModFxRever, 0},
    {281, 1, kModFxRever, 3},
    {282, 1, kModFxRever, 2},
    {283, 5, kModFxRever, 4},
    {438, 4, kModMixer, 12},
    {442, 82, kModStepper1, 0},
    {524, 6, kModStepper1, 83},
    {530, 16, kModStepper1, 90},
    {546, 82, kModStepper2, 0},
    {628, 6, kModStepper2, 83},
    {634, 16, kModStepper2, 90},
    {650, 2, kModArp, 48},
    {652, 1, kModStepper1, 82},
    {652, 1, kModStepper2, 82},
    {652, 1, kModArp, 50},
    {653, 1, kModStepper1, 89},
    {653, 1, kModStepper2, 89},
    {653, 1, kModArp, 51},
    {654, 1, kModArp, 52},
    {655, 1, kModArp, 54},
    {656, 1, kModArp, 53},
    {657, 1, kModArp, 55},
    {658, 16, kModArp, 32},
    {674, 16, kModArp, 16},
    {690, 16, kModArp, 0},
    {706, 1, kModFxShaper, 9},
    {707, 1, kModFxPhaser, 7},
    {708, 1, kModFxChorus, 9},
    {709, 1, kModFxDelay, 12},
    {710, 1, kModFxRever, 9},
    {711, 1, kModFxEqualizer, 1},
    {712, 1, kModFxEqualizer, 3},
    {713, 1, kModFxEqualizer, 2},
    {714, 4, kModPerfomance, 0},
    {718, 2, kModMidi, 7},
};

#undef ORVIK_OSC_ROWS

} // namespace

// count may be null. The returned rows have static storage and must not be freed.
const BindingRow* bindingRows(int* count) {
    if (count)
        *count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

// Clearing first makes a repeated call give the same result instead of appending duplicates.
// Targets are added in table order, and the highest index written is 719, so kParameterCount must
// be larger than that.
void buildBindings(std::array<ParamBinding, kParameterCount>& bindings) {
    for (ParamBinding& b : bindings)
        b.clear();
    for (const BindingRow& row : kRows)
        for (int k = 0; k < row.span; ++k)
            bindings[static_cast<size_t>(row.first + k)].add(row.moduleId, row.local + k);
}

} // namespace orvik
