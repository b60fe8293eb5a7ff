#pragma once

namespace orvik {

// Process-wide sample rate shared by every instance in the process (the last instance
// that was told a rate wins) and the block smoothing table of the parameter records.
// Written by PluginBase::setSampleRate on the host's main thread; read anywhere through
// relaxed atomics.
namespace parameterSmoothing {

constexpr int kTableSize = 1024;
constexpr float kDefaultSampleRate = 44100.0f;

float sampleRate();
// 1 / sampleRate(): the rate factor of the smoothing table lookups.
float rateFactor();
// Stores a new process-wide rate (ignored unless x > 0); returns true when it changed.
bool setSampleRate(float x);

// Table entry at position x (0..1023 in table steps), linearly interpolated between
// entries trunc(x) and trunc(x) + 1, the second index wrapping modulo 1024.
// Entry i is the per-sample one-pole coefficient that settles a step to within 1 % in
// i / 1023 seconds at the reference rate; entry 0 is 1 (no smoothing).
float lookup(float x);
// Coefficient for a smoothing time given in samples: lookup(rateFactor() * time * 1023).
float coefficientForTime(float smoothingTimeSamples);
// The raw table entry i (0..1023).
float tableEntry(int i);

}  // namespace parameterSmoothing
}  // namespace orvik
