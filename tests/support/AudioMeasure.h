#pragma once

#include <cstddef>
#include <span>

namespace orvik::test {

// Measurements of rendered audio, as a listener would judge it.

// Fundamental frequency in Hz by normalised autocorrelation with parabolic
// refinement, searched between minHz and maxHz; 0 when no clear period is found.
double estimatePitchHz(std::span<const float> signal, double sampleRate,
                       double minHz = 20.0, double maxHz = 5000.0);

// Distance between two frequencies in cents (positive when measured is higher).
double centsBetween(double measuredHz, double expectedHz);

// Frequency of MIDI note `key` in equal temperament with A4 = a4Hz.
double noteHz(double key, double a4Hz = 440.0);

double rms(std::span<const float> signal);
float peak(std::span<const float> signal);
bool allFinite(std::span<const float> signal);
// Count of non-zero samples whose magnitude is below the smallest normal float.
std::size_t countDenormals(std::span<const float> signal);

// Largest sample-to-sample step: a click shows up as a step far above the
// steps of the surrounding signal.
float maxStep(std::span<const float> signal);

// Magnitude in dB of the signal's component at `hz` (single-bin DFT over the
// whole span with a Hann window), relative to a full-scale sine.
double magnitudeDbAt(std::span<const float> signal, double sampleRate, double hz);

} // namespace orvik::test
