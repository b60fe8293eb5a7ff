#pragma once

#include <cstdint>

namespace orvik {

// Editor-to-core message (PluginBase::FromUI): posted by the editor and by the core's
// controller routing, applied on the processing thread at the start of a block.
struct FromUIMessage {
  static constexpr int32_t SetParameter = 251;   // index, normalised value
  static constexpr int32_t NoteEvent = 252;      // note 0-127; value > 0: note on, velocity trunc(value); else off
  static constexpr int32_t ResetVoices = 253;    // panic
  static constexpr int32_t ReloadPreset = 254;   // load the bank's current values into the engine
  static constexpr int32_t EditorAttached = 255; // value > 0: attached, else detached

  int32_t kind = 0;
  int32_t index = 0;
  double value = 0.0;

  static constexpr bool isKnownKind(int32_t k) { return k >= SetParameter && k <= EditorAttached; }
};

// Core-to-editor message (PluginBase::ToUI): drained by the editor's idle tick. The
// editor also posts kinds 55-62 to itself to defer work to its next tick.
struct ToUIMessage {
  static constexpr int32_t ParameterChanged = 49;           // index, normalised value
  static constexpr int32_t RefreshAllParameters = 50;       // index and value not read
  static constexpr int32_t NoteOn = 51;                     // note, velocity * 127
  static constexpr int32_t ControllerMoved = 53;            // index, value
  static constexpr int32_t MidiLearnChanged = 54;
  static constexpr int32_t SetGuiScale = 55;                // scale 1-3
  static constexpr int32_t SetTheme = 56;                   // theme 0-4
  static constexpr int32_t SetPerformancePanelVisible = 58; // flag
  static constexpr int32_t MidiPresetSwitch = 59;           // preset >= 0, -11 next, -12 previous; value: flags below
  static constexpr int32_t CloseMessageDialog = 60;
  static constexpr int32_t StoreHistory = 61;
  static constexpr int32_t RefreshView = 62;                // redraw; value > 0 wakes section index's idle

  // Flags of a preset switch (MidiPresetSwitch's value, read as an integer): a switch
  // with neither is a MIDI controller's.
  static constexpr int32_t kSwitchNotFromController = 1; // the host's program change
  static constexpr int32_t kSwitchHistoryFlag = 2;       // the host's preset parameters and programs

  int32_t kind = 0;
  int32_t index = 0;
  float value = 0.0f;
};

}  // namespace orvik
