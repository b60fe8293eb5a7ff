#pragma once

#include "core/events/EventTemplates.h"

#include <cstdint>

namespace orvik {

// A key event of the plug-in window as the toolkit reports it (8 bytes).
struct KeyEventData {
  int32_t character = 0;
  uint8_t virtualKey = 0;
  uint8_t modifiers = 0;
  uint8_t reserved[2] = {};
};

// A key press in the plug-in window that the window's own handling left (result >= 2).
class OnKeydownEvent : public NoParamEvent<0> {
public:
  OnKeydownEvent(const KeyEventData& key, int32_t result) : key_(key), result_(result) {}
  const KeyEventData& key() const { return key_; }
  int32_t result() const { return result_; }

private:
  KeyEventData key_;
  int32_t result_;
};

class OnFrameActivateEvent : public NoParamEvent<1> {
public:
  explicit OnFrameActivateEvent(bool active) : active_(active) {}
  bool flag() const { return active_; }

private:
  bool active_;
};

// The host began an edit gesture; the template pointer points to the parameter index.
class BeginEditEvent : public SingleParamEvent<int, 9> {
public:
  explicit BeginEditEvent(int* parameterIndex) : SingleParamEvent<int, 9>(parameterIndex) {}
};

// Forget the host-side MIDI controller assignments.
class OnResetMidiMapEvent : public NoParamEvent<10> {};

class SetPresetManagerVisibilityEvent : public NoParamEvent<13> {
public:
  explicit SetPresetManagerVisibilityEvent(bool visible) : visible_(visible) {}
  bool visible() const { return visible_; }

private:
  bool visible_;
};

class ShowConfigDialogEvent : public NoParamEvent<18> {
public:
  explicit ShowConfigDialogEvent(int32_t dialogId) : dialogId_(dialogId) {}
  int32_t dialogId() const { return dialogId_; }

private:
  int32_t dialogId_;
};

// The settings changed in the settings dialog; changes is a bit set (2: the user library
// folder changed).
class ConfigChangedEvent : public NoParamEvent<19> {
public:
  explicit ConfigChangedEvent(int32_t changes = 0) : changes_(changes) {}
  int32_t changes() const { return changes_; }

private:
  int32_t changes_;
};

class CheckForUpdateEvent : public NoParamEvent<35> {};

// The current preset was reset to the initial values; flag: mark it as modified.
class OnSetPresetInitValuesEvent : public NoParamEvent<36> {
public:
  explicit OnSetPresetInitValuesEvent(bool flag) : flag_(flag) {}
  bool flag() const { return flag_; }

private:
  bool flag_;
};

}  // namespace orvik
