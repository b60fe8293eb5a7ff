/*
 * Holds the fixed layout of the editor's sections, the order in which they are built and the map
 * from parameter index to section slot. The map is written as a short list of runs and expanded at
 * compile time into one entry per parameter, so a lookup is a bounds check and an array read. The
 * accessors hand out references to constant tables, which can be read at any time. A new parameter
 * range means changing the runs, and usually the baseTag of the section's row as well.
 */
#include "editor/SectionTable.h"

namespace orvik {

namespace {

using P = SectionPlace::Placement;

// Row n must describe slot n, because callers index the array by slot. Rows may share a place:
// slots 3 to 6 all sit at 11, 72 and slots 9 to 13 at 55, 300.
constexpr std::array<SectionPlace, 40> kPlaces = {{
    {0, 0, 6, 6, 900, 38, -1, false, P::AtCreation},
    {1, 0, 17, 53, 226, 19, -1, false, P::AfterOscPages},
    {2, 21, 253, 47, 259, 65, -1, false, P::AfterOscPages},
    {3, 25, 11, 72, 0, 0, 2, false, P::OscPages},
    {4, 44, 11, 72, 0, 0, 3, false, P::OscPages},
    {5, 63, 11, 72, 0, 0, 4, false, P::OscPages},
    {6, 82, 11, 72, 0, 0, 5, false, P::OscPages},
    {7, 101, 517, 45, 0, 0, 22, false, P::AtCreation},
    {8, 0, 61, 500, 643, 22, -1, false, P::AtCreation},
    {9, 113, 55, 300, 0, 0, 6, false, P::LowerPages},
    {10, 129, 55, 300, 0, 0, 7, false, P::LowerPages},
    {11, 177, 55, 300, 0, 0, 10, false, P::LowerPages},
    {12, 193, 55, 300, 0, 0, 11, false, P::LowerPages},
    {13, 442, 55, 300, 0, 0, 15, false, P::LowerPages},
    {14, 145, 382, 300, 0, 0, 8, false, P::LowerPages},
    {15, 161, 382, 300, 0, 0, 9, false, P::LowerPages},
    {16, 209, 382, 300, 0, 0, 12, false, P::LowerPages},
    {17, 225, 382, 300, 0, 0, 13, false, P::LowerPages},
    {18, 546, 382, 300, 0, 0, 29, false, P::LowerPages},
    {19, 650, 382, 300, 0, 0, 14, false, P::LowerPages},
    {20, 288, 54, 302, 0, 0, 23, false, P::LowerPages},
    {21, 318, 54, 302, 0, 0, 24, false, P::LowerPages},
    {22, 348, 54, 302, 0, 0, 25, false, P::LowerPages},
    {23, 378, 54, 302, 0, 0, 26, false, P::LowerPages},
    {24, 408, 54, 302, 0, 0, 27, false, P::LowerPages},
    {25, 706, 719, 45, 173, 38, -1, false, P::AtCreation},
    {26, 241, 709, 80, 0, 0, 16, false, P::EffectPages},
    {27, 250, 709, 80, 0, 0, 17, false, P::EffectPages},
    {28, 258, 709, 80, 0, 0, 18, false, P::EffectPages},
    {29, 267, 709, 80, 0, 0, 19, false, P::EffectPages},
    {30, 279, 709, 80, 0, 0, 20, false, P::EffectPages},
    {31, 7, 709, 300, 0, 0, 21, false, P::AtCreation},
    {32, 2, 6, 303, 55, 227, -1, false, P::AtCreation},
    {33, 714, 0, 0, 118, 535, -1, true, P::AtCreation},
    {34, -1, 6, 45, 900, 484, 900, false, P::AtCreation},
    // The dialogs take the frame background's size at build time.
    {35, -1, 0, 0, 0, 0, -1, true, P::AtCreation},
    {36, -1, 0, 0, 0, 0, -1, true, P::AtCreation},
    {37, -1, 0, 0, 0, 0, -1, true, P::AtCreation},
    {38, -1, 0, 0, 0, 0, -1, true, P::AtCreation},
    {39, -1, 0, 0, 0, 0, -1, true, P::AtCreation},
}};

// Has to name each slot from 0 to 39 exactly once: a missing slot would not be built, and a
// repeated one would be built twice.
constexpr std::array<int32_t, 40> kBuildOrder = {
    1,  2,  3,  4,  5,  6,          // oscillator selector, mixer, pages
    7,  31,                         // filter, output
    9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, // lower pages
    8,                              // lower page selector
    26, 27, 28, 29, 30, 25,         // effect pages, effect selector
    0,  32, 33, 34,                 // common bar, wheels, performance panel, browser
    37, 38, 35, 36, 39};            // dialogs

// First index of each run and its slot; a run lasts until the next one starts.
struct ParameterRun {
    int32_t first;
    int32_t slot;
};
// Must start at 0 and stay sorted by first, since the expansion only moves forward. A slot may own
// several runs: slot 2 has 21 to 24 and 438 to 441. Slots 1 and 8 have a baseTag of 0 but no run,
// so parameter 0 resolves to slot 0.
constexpr ParameterRun kParameterRuns[] = {
    {0, 0},     {2, 32},    {7, 31},    {21, 2},    {25, 3},    {44, 4},    {63, 5},    {82, 6},
    {101, 7},   {113, 9},   {129, 10},  {145, 14},  {161, 15},  {177, 11},  {193, 12},  {209, 16},
    {225, 17},  {241, 26},  {250, 27},  {258, 28},  {267, 29},  {279, 30},  {288, 20},  {318, 21},
    {348, 22},  {378, 23},  {408, 24},  {438, 2},   {442, 13},  {546, 18},  {650, 19},  {706, 25},
    {711, 31},  {714, 33},  {722, 0},
};

struct ParameterSlots {
    std::array<uint16_t, 725> slots{};
    constexpr ParameterSlots() {
        std::size_t run = 0;
        for (int32_t i = 0; i < 725; ++i) {
            // Moves on once i reaches the start of the next run: at 21 the run changes from slot
            // 31 to slot 2. The size test comes first so that the last run, from 722, extends to
            // 724 without reading past the list.
            while (run + 1 < std::size(kParameterRuns) && kParameterRuns[run + 1].first <= i)
                ++run;
            slots[static_cast<std::size_t>(i)] = static_cast<uint16_t>(kParameterRuns[run].slot);
        }
    }
};
constexpr ParameterSlots kParameterSlots;

} // namespace

const std::array<SectionPlace, 40>& sectionPlaces() { return kPlaces; }

int32_t sectionSlotForParameter(int32_t index) {
    // The range test precedes the cast, which would turn a negative index into a huge one.
    return index >= 0 && index < 725 ? kParameterSlots.slots[static_cast<std::size_t>(index)] : -1;
}

const std::array<int32_t, 40>& sectionBuildOrder() { return kBuildOrder; }

} // namespace orvik
