#pragma once

#include <atomic>
#include <cstdint>

namespace orvik {

// Engine values copied for the editor after every processed block. The processing
// thread writes each field with a relaxed store; the editor's idle tick reads them with
// relaxed loads and no lock. Each value arrives whole, but a reader may see a mix of
// two blocks, which only affects one frame of the display.
struct DisplayBlock {
  std::atomic<int32_t> stepper1Step{0};
  std::atomic<int32_t> stepper2Step{0};
  std::atomic<int32_t> arpStep{0};
  std::atomic<int32_t> sourceRouted[5] = {};  // Mod1..Mod4, then the mod wheel: 1 when the matrix uses it
  std::atomic<float> levelLeft{0.0f};
  std::atomic<float> levelRight{0.0f};
  // The core's 725 current values; set once by PluginBase::init, before any other
  // thread sees the block. Read the elements with loadRelaxed.
  float* values = nullptr;

  static_assert(std::atomic<int32_t>::is_always_lock_free && std::atomic<float>::is_always_lock_free);

  // Copies the engine's display values (any type with the engine's accessors); with
  // silent the levels become 0. The values pointer is not touched.
  template <class Engine>
  void capture(Engine& engine, bool silent) {
    constexpr auto relaxed = std::memory_order_relaxed;
    stepper1Step.store(engine.stepper1Position(), relaxed);
    stepper2Step.store(engine.stepper2Position(), relaxed);
    arpStep.store(engine.arpStepPosition(), relaxed);
    for (int i = 0; i < 5; ++i) sourceRouted[i].store(engine.isModSourceRouted(i), relaxed);
    levelLeft.store(silent ? 0.0f : engine.outputLevelLeft(), relaxed);
    levelRight.store(silent ? 0.0f : engine.outputLevelRight(), relaxed);
  }

  // The routing flags as one array for the editor (each flag read whole).
  void routing(int32_t out[5]) const {
    for (int i = 0; i < 5; ++i) out[i] = sourceRouted[i].load(std::memory_order_relaxed);
  }
};

}  // namespace orvik
