#pragma once

#include <cstdint>

namespace orvik {

// Engine values copied for the editor after every processed block. Written by the
// processing thread, read by the editor's idle tick without a lock (a reader may see a
// mix of two blocks, which only affects one frame of the display).
struct DisplayBlock {
  int32_t stepper1Step = 0;
  int32_t stepper2Step = 0;
  int32_t arpStep = 0;
  int32_t sourceRouted[5] = {};  // Mod1..Mod4, then the mod wheel: 1 when the matrix uses it
  float levelLeft = 0.0f;
  float levelRight = 0.0f;
  float* values = nullptr;       // the core's 725 current values; set once by PluginBase::init

  // Copies the engine's display values (any type with the engine's accessors); with
  // silent the levels become 0. The values pointer is not touched.
  template <class Engine>
  void capture(Engine& engine, bool silent) {
    stepper1Step = engine.stepper1Position();
    stepper2Step = engine.stepper2Position();
    arpStep = engine.arpStepPosition();
    for (int i = 0; i < 5; ++i) sourceRouted[i] = engine.isModSourceRouted(i);
    if (silent) {
      levelLeft = 0.0f;
      levelRight = 0.0f;
    } else {
      levelLeft = engine.outputLevelLeft();
      levelRight = engine.outputLevelRight();
    }
  }
};

}  // namespace orvik
