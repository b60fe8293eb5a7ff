#include "core/params/ParameterSmoothing.h"

#include <array>
#include <atomic>
#include <cmath>

namespace orvik::parameterSmoothing {

namespace {

// Host main threads of every instance write; anyone reads (relaxed: a reader may see the
// previous rate for a moment, which only changes a smoothing time slightly).
std::atomic<float> currentRate{kDefaultSampleRate};
std::atomic<float> currentFactor{1.0f / kDefaultSampleRate};

const std::array<float, kTableSize>& table() {
  static const std::array<float, kTableSize> entries = [] {
    std::array<float, kTableSize> t{};
    // ln(100): a one-pole reaches 1 % of a step after this many time constants.
    const double settle = std::log(100.0);
    t[0] = 1.0f;
    for (int i = 1; i < kTableSize; ++i) {
      const double seconds = static_cast<double>(i) / (kTableSize - 1);
      t[i] = static_cast<float>(1.0 - std::exp(-settle / (seconds * kDefaultSampleRate)));
    }
    return t;
  }();
  return entries;
}

}  // namespace

float sampleRate() { return currentRate.load(std::memory_order_relaxed); }

float rateFactor() { return currentFactor.load(std::memory_order_relaxed); }

bool setSampleRate(float x) {
  if (!(x > 0.0f)) return false;
  if (x == currentRate.load(std::memory_order_relaxed)) return false;
  currentRate.store(x, std::memory_order_relaxed);
  currentFactor.store(1.0f / x, std::memory_order_relaxed);
  return true;
}

float tableEntry(int i) { return table()[static_cast<size_t>(i) & (kTableSize - 1)]; }

float lookup(float x) {
  if (!(x > 0.0f)) return table()[0];
  if (x >= static_cast<float>(kTableSize - 1)) x = static_cast<float>(kTableSize - 1);
  const int i = static_cast<int>(x);
  const float frac = x - static_cast<float>(i);
  const auto& t = table();
  return t[i] + (t[(i + 1) & (kTableSize - 1)] - t[i]) * frac;
}

float coefficientForTime(float smoothingTimeSamples) {
  return lookup(rateFactor() * smoothingTimeSamples * static_cast<float>(kTableSize - 1));
}

}  // namespace orvik::parameterSmoothing
