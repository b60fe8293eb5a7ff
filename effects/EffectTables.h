#pragma once

#include <array>
#include <cstdint>
#include <iterator>

namespace orvik {

// Curves and constant tables shared by the effects. Every table here is either
// constant data or filled once, before first use, by a thread-safe static
// initialiser; after that no instance writes it.

// One cycle of a raised cosine, 0 at entry 0 and 1 in the middle: the LFO shape
// of the chorus, delay and phaser.
extern const std::array<float, 256> fxLfoCosineTable;

// LFO rates in Hz for the chorus and the delay.
extern const std::array<float, 12> fxRateTable;

// Frequency coefficient of the state-variable filter (2x iteration at 44.1 kHz)
// per note, from about 11 Hz to 11 kHz.
extern const std::array<float, 120> svfCutoffTable;

// Length of each note division in seconds at one beat per minute.
extern const std::array<float, 21> delaySyncTable;

// The equalizer's Q and gain controls.
extern const std::array<float, 128> eqQTable;
extern const std::array<float, 32> eqGainTable;

// The master output's soft-saturating transfer curve.
extern const std::array<float, 20> outputSaturationCurve;

// Reverb controls: decay to size, damping and wet amount.
extern const std::array<float, 32> reverbSizeCurve;
extern const std::array<float, 32> reverbDampCurve;
extern const std::array<float, 32> reverbWetCurve;

constexpr int fxSineTableSize = 1024;

// Two full sine cycles (entries 0-511) followed by one positive half cycle
// (entries 512-1023); one of the shaper's transfer curves. Filled on first use.
const float* fxSineTable();

// The crusher record that the shaper hands to initFxNoiseAndSineTable.
struct FxCrusherState {
    std::int32_t counter = 0;
    float heldLeft = 0.0f;
    float heldRight = 0.0f;
};

// Clears the crusher record and makes sure the shared sine table is filled.
void initFxNoiseAndSineTable(FxCrusherState& unit);

// Table read at a control value x in 0..1: position x * (size - 1), linear
// blend towards the next entry, the entry after the last being entry 0.
// x is clamped to 0..1 so a stray control can never read outside the table.
float wrappedRead(const float* table, int size, float x);

// The same read at an already scaled position p, clamped to 0..size-1.
float wrappedReadAt(const float* table, int size, float p);

// The same reads of a whole table (a std::array or a plain array).
template <class Table>
float wrappedRead(const Table& table, float x) {
    return wrappedRead(std::data(table), static_cast<int>(std::size(table)), x);
}

template <class Table>
float wrappedReadAt(const Table& table, float p) {
    return wrappedReadAt(std::data(table), static_cast<int>(std::size(table)), p);
}

// The engine's note-frequency table at a fractional index 0..119.
float noteFrequencyAt(float index);

// Effect LFO: a blend of a triangle (shape 0) and the raised cosine (shape 0.5)
// at a phase 0..1; the result lies in 0..1.
float fxLfoShape(float phase, float shape);

} // namespace orvik
