#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::kit::detail {

using Json = nlohmann::ordered_json;

// One step of a resolved location: a member name or an array position.
struct JsonStep {
    bool isIndex = false;
    std::string name;
    std::size_t index = 0;
};
using JsonLocation = std::vector<JsonStep>;

// Splits a kit path ("preset.params[3]", "a.b[i].c", "[0].name") into steps. "[i]", "[j]"
// and "[k]" take the current values of the object's I, J and K. False for a malformed path.
bool parseJsonPath(std::string_view path, int i, int j, int k, JsonLocation& out);

// A place inside a shared document. Objects and arrays handed out by another object share
// its document, so writes through either are seen by both.
class JsonRef {
public:
    JsonRef();
    JsonRef(std::shared_ptr<Json> document, JsonLocation location);

    Json* node() const;                                  // null when the place no longer exists
    Json* find(std::string_view path, int i, int j, int k) const;
    // Walks the path, creating objects and arrays (and padding arrays with nulls) on the way.
    Json* make(std::string_view path, int i, int j, int k) const;
    bool resolve(std::string_view path, int i, int j, int k, JsonLocation& absolute) const;
    JsonRef child(JsonLocation absolute) const { return JsonRef(document_, std::move(absolute)); }
    JsonRef childAt(std::size_t index) const;
    JsonRef childNamed(const std::string& name) const;

    // Replaces the node by the parsed text; false (and nothing changed) when the text does not
    // parse or its top level is not of the wanted kind.
    bool load(std::string_view text, bool wantObject);
    std::string emit(bool compact) const;

private:
    std::shared_ptr<Json> document_;
    JsonLocation location_;
};

// The member value as text: strings as they are, numbers in their JSON form, "true",
// "false", "null"; objects and arrays give the empty text.
std::string valueText(const Json* value);
int valueInt(const Json* value);
bool valueBool(const Json* value);
// Kit type codes: 1 string, 2 number, 3 object, 4 array, 5 boolean, 6 null, -1 none.
int valueType(const Json* value);
// A number from its text; integer forms stay integers so they are written back unchanged.
bool numberFromText(std::string_view text, Json& out);

// Deepest nesting the loaders accept: deeper documents are refused rather than risking
// the stack on hostile files.
inline constexpr int kMaxJsonDepth = 256;
// Whether brackets outside strings nest deeper than that anywhere in the text.
bool exceedsJsonDepth(std::string_view text);

} // namespace orvik::kit::detail
