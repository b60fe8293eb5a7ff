#pragma once

#include "core/params/ParameterInfo.h"
#include "engine/common/EngineLimits.h"  // kParameterCount, shared with the engine

#include <array>
#include <string_view>

namespace orvik {

// The 725 parameters (kParameterCount), index 0..724: one index space for the whole
// system (VST 3 id, VST 2 number, position in the value cache and in a preset's values).
static_assert(kParameterCount == 725);

enum class ParameterKind : int32_t {
  Continuous,  // no list, value in [0, 1]
  List1000,    // list with steps 1000: item k stored as k * 0.001001001
  List0,       // list with steps 0: item k stored as k / (count - 1)
};

// One row of the fixed parameter table.
struct ParameterSpec {
  char key[ParameterInfo::kKeySize] = {};
  ParameterKind kind = ParameterKind::Continuous;
  float defaultValue = 0.0f;           // continuous parameters
  int32_t defaultItem = 0;             // list parameters
  const char* valueNames = nullptr;    // list parameters, constant text

  int steps() const { return kind == ParameterKind::List1000 ? 1000 : 0; }
};

// The fixed table, built once (thread-safe) on first use.
const std::array<ParameterSpec, kParameterCount>& parameterTable();

// Index of a key, or -1 when no parameter has it.
int findParameterIndex(std::string_view key);

// Registers one record from its table row (configure for lists, continuous registration
// otherwise). index must be 0..724.
void registerParameter(ParameterInfo& record, int index);

// Registers all 725 records of a registry held in one array (records[0..724]).
void buildParameterRegistry(ParameterInfo* records);

// Same for any store that hands out records by index (the Bank's parameterDescriptor).
template <class Store>
void buildParameterRegistry(Store& store) {
  for (int i = 0; i < kParameterCount; ++i) registerParameter(*store.parameterDescriptor(i), i);
}

// Indices the registry treats specially.
constexpr int kFilter1TypeIndex = 101;
constexpr int kFilter1ModeIndex = 102;
constexpr int kFilter2TypeIndex = 105;
constexpr int kFilter2ModeIndex = 106;
constexpr int kBendWheelIndex = 720;
constexpr int kModWheelIndex = 721;

// Value-name list of a filter mode parameter for a filter type item (0..6); every list
// has 6 items. Types outside 0..6 give the list of type 0.
const char* filterModeValueNames(int filterTypeItem);

// --- the core's text operations over a registry held in one array of 725 records ---

// Display name of parameter index into out (16 bytes): at most 15 characters and a NUL
// at position 15. An index outside 0..724 clears all 16 bytes.
void parameterNameText(const ParameterInfo* records, int index, char* out);

// Value text of v for parameter index into out (at least 16 and at least length bytes,
// length >= 1): the plain (non-decimal) text, at most length - 1 characters, the rest
// up to length - 1 filled with NULs, out[length - 1] = 0. The filter mode parameters
// first take the mode list of their filter's current type. An index outside 0..724
// clears the first 16 bytes.
void parameterDisplayText(ParameterInfo* records, int index, float v, char* out, int length,
                          const ItemRemap* remap = nullptr);

// Key of parameter index into out: at most length - 1 characters, NUL-padded up to
// length - 1, out[length - 1] = 0. Nothing is written for length < 1; an index outside
// 0..724 gives an empty text.
void parameterKeyText(const ParameterInfo* records, int index, char* out, int length);

// Copies n characters of src (stopping at its NUL) into out[0..length-1] by the rule
// above. Shared by the name, key and display texts.
void copyParameterText(const char* src, char* out, int length);

}  // namespace orvik
