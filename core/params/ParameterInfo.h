#pragma once

#include "core/RelaxedAccess.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace orvik {

// Optional table that shows a different item text for a stored item (key: stored item,
// value: item whose text is shown).
using ItemRemap = std::map<int, int>;

// The record of one of the 725 parameters: its normalised value, the key under which
// presets store it, and for list parameters the value-name list that gives the value
// its meaning. Values always travel as normalised floats 0..1:
//  - continuous parameter (no list): the value itself;
//  - list with steps 1000: item k is stored as k * 0.001001001 and read as trunc(v * 999.99);
//  - list with steps 0: item k is stored as k / (count - 1) and read as trunc(v * (count - 0.01)).
// A value-name list is one text: items separated by single spaces, a space after the
// last item; a lone "-" between spaces is a menu separator, tabs before an item group it.
//
// Threads: value and item are written by setNormalized on the processing thread, the
// host's parameter thread and the GUI thread, and read from all of them. Both sides go
// through relaxed atomic access: setNormalized (and a copy into the record) stores them
// with storeRelaxed, readers use currentValue() and currentItem() (a copy of a record
// loads them the same way); a reader sees the old or the new value, never a mix, and a
// value and its item may come from two successive stores. textBuffer belongs to
// whoever formats, so threads that format texts do so on a private copy of the record.
// A filter mode's valueNames follows its filter's type: the display path swaps it in
// the shared record with storeRelaxed, and every reader loads it with loadRelaxed.
class ParameterInfo {
public:
  static constexpr int kKeySize = 36;
  static constexpr int kTextSize = 32;
  static constexpr int kSmoothingBufferSize = 8192;
  static constexpr float kItemStep = 0.001001001f;  // one item of a list with steps 1000

  ParameterInfo();
  // A copy carries everything except the smoothing buffer: copies are made to format a
  // value text without touching the shared record.
  ParameterInfo(const ParameterInfo& other);
  ParameterInfo& operator=(const ParameterInfo& other);
  ~ParameterInfo();

  // Registers a list parameter and sets the value of defaultItem.
  void configure(int defaultItem, const char* key, const char* valueNames, int steps,
                 const char* displayName);
  // Registers a continuous parameter and sets defaultValue.
  void configureContinuous(float defaultValue, const char* key, const char* displayName = "");

  // Stores v and returns the value actually stored. Lists derive their item: values
  // beyond the last item become the last item's value, values below 0 become item 0
  // and 0; other values are kept as given (not snapped). Continuous values are clamped
  // to [0, 1]. NaN stores 0.
  float setNormalized(float v);

  // Item text of the list with the menu separators removed (empty without a list).
  std::string itemNames() const;

  // Formats v into textBuffer and returns it. Continuous: " 0.500" with decimal, "500"
  // without. Lists: the item's name (remapped when remap holds the item), or an empty
  // text for an item outside the list.
  const char* formatValue(float v, bool decimal, const ItemRemap* remap = nullptr);
  const char* getDisplayText(bool decimal, const ItemRemap* remap = nullptr);

  bool isList() const { return loadRelaxed(valueNames) != nullptr; }

  // The stored value and item, for reading while another thread may store them.
  float currentValue() const { return loadRelaxed(value); }
  int currentItem() const { return loadRelaxed(item); }

  // The item a value decodes to, clamped to the list (0 for continuous parameters).
  int itemForValue(float v) const;
  // The stored value of item k of this list (the value itself for continuous ones).
  float valueForItem(int k) const;

  // Smoothing buffer of kSmoothingBufferSize floats, allocated on first use (GUI or
  // host thread only, never from the processing thread before it exists).
  float* smoothingData();

  // Encoding rules shared with the engine modules that decode values themselves.
  static float encodeItem(int k, int steps, int itemCount);
  static int decodeItem(float v, int steps, int itemCount);  // unclamped trunc, NaN -> 0
  // Number of items of a value-name list text after separator removal.
  static int countItems(const char* valueNames);

  // --- the record (field order matters to nobody outside, but is kept stable) ---
  // value and item: read through currentValue() / currentItem() wherever another thread
  // may be storing (see Threads above).
  float value = 0.0f;
  char key[kKeySize] = "undef";
  const char* displayName = "";         // not owned; always "" in this system
  const char* valueNames = nullptr;     // not owned, constant text; null: continuous
  int32_t steps = 0;                    // 1000 or 0
  char textBuffer[kTextSize] = {};
  int32_t itemCount = 0;
  int32_t item = 0;

  // Block smoothing state, used only by the bank's block smoothing.
  float smoothingTime = 0.0f;           // 0: no smoothing
  uint8_t changed = 0;                  // set when a value arrives while smoothingTime > 0
  float smoothingCoefficient = 0.0f;
  float smoothedValue = 0.0f;
  int32_t stillMoving = 0;
  float lastTarget = 0.0f;
  int32_t lastBlockSize = 0;

private:
  void copyFrom(const ParameterInfo& other);
  std::unique_ptr<float[]> smoothingBuffer;
};

}  // namespace orvik
