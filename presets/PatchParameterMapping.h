#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace orvik {

// How the program's parameters travel as properties of a sibling patch: which key becomes
// which property name, and how a normalised value turns into the text of a "boolean" or
// "number" property and back. Keys are the registry's key names, compared exactly.

// Keys written as "boolean" ("true" for any value but 0).
const std::set<std::string>& voredavBooleanKeys();
// Keys whose items the patch spreads over the whole range (item k of N is k / (N - 1)).
const std::set<std::string>& voredavChoiceKeys();
// Number of items N each list key has on the patch side (which need not be the program's).
const std::map<std::string, int>& voredavItemCounts();

// The merged properties that carry a filter's type and mode as one index 0..24.
inline constexpr char filter1TypeModeProperty[] = "flt1_type_mode";
inline constexpr char filter2TypeModeProperty[] = "flt2_type_mode";

// One exported property.
struct PatchProperty {
    std::string name;
    std::string type; // "boolean" or "number"
    std::string text;
};

// The export rule for parameter index with key and value; nextValue is the value of the
// following parameter, which the filter types (101 and 105) merge with their mode.
PatchProperty exportPatchProperty(int index, const std::string& key, float value, float nextValue);

// The name table, both ways.
std::string patchPropertyName(std::string_view key);
std::string programKeyOfProperty(std::string_view property);

// The import rule for one property whose program key is key, stored at parameter index
// (for a merged filter property, the filter type's index: the mode goes to index + 1).
// type and text are the element's attribute and trimmed text. False when the element is
// skipped (a type other than "boolean" or "number"); values are left alone then.
bool importPatchProperty(const std::string& key, int index, std::string_view type, std::string_view text,
                         float* values);

} // namespace orvik
