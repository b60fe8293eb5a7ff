/*
 * Reads and edits JSON through places kept as steps from the root of a shared document, not as
 * pointers into it. parseJsonPath turns path text into steps; node, find and make walk them
 * through step or stepCreating and end in null once a step doesn't fit. Walking anew from the root
 * at each access lets a place outlive changes to the document and read as null when it is gone.
 * The value functions then convert the node found, taking null as a missing value.
 */
#include "platform/kit/JsonRef.h"

#include "platform/kit/NumberText.h"

#include <algorithm>
#include <limits>

namespace orvik::kit::detail {

// Works on the raw text, so it can refuse a document before it is parsed. With the limit of 256,
// the 257th bracket open at once gives true. Stray closing brackets may take the count below zero,
// but the parse in load refuses such text.
bool exceedsJsonDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped quote must not end the string, or brackets in the rest of it would be
            // counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return true;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

namespace {

// Leaves the document unchanged. Null in gives null out, so callers can loop over the steps
// without checking after each one.
Json* step(Json* node, const JsonStep& s) {
    if (node == nullptr)
        return nullptr;
    if (s.isIndex) {
        if (!node->is_array() || s.index >= node->size())
            return nullptr;
        return &(*node)[s.index];
    }
    if (!node->is_object())
        return nullptr;
    auto it = node->find(s.name);
    return it == node->end() ? nullptr : &*it;
}

// The largest array position a path may create: far above any list the system writes.
constexpr std::size_t kMaxCreatedIndex = 1u << 20;

// Only null turns into a container; a string, number or boolean in the way is left as it is and
// ends the walk. Index 3 on an array of one element appends three nulls and returns the last.
// Containers made by earlier steps stay when a later one fails.
Json* stepCreating(Json* node, const JsonStep& s) {
    if (node == nullptr)
        return nullptr;
    if (s.isIndex) {
        if (node->is_null())
            *node = Json::array();
        if (!node->is_array() || s.index > kMaxCreatedIndex)
            return nullptr;
        while (node->size() <= s.index)
            node->push_back(nullptr);
        return &(*node)[s.index];
    }
    if (node->is_null())
        *node = Json::object();
    if (!node->is_object())
        return nullptr;
    return &(*node)[s.name];
}

} // namespace

// expectName is true at the start and after a dot, which catches a leading, doubled or trailing
// dot. "a.b[i].c" with i = 2 gives the steps a, b, 2, c. Names have no escapes, so a member name
// holding a dot or "[" can't be reached by path. On failure out may hold the steps read so far.
bool parseJsonPath(std::string_view path, int i, int j, int k, JsonLocation& out) {
    out.clear();
    std::size_t pos = 0;
    bool expectName = true;
    while (pos < path.size()) {
        char c = path[pos];
        if (c == '[') {
            std::size_t close = path.find(']', pos);
            if (close == std::string_view::npos || close == pos + 1)
                return false;
            std::string_view inside = path.substr(pos + 1, close - pos - 1);
            JsonStep s;
            s.isIndex = true;
            if (inside == "i" || inside == "j" || inside == "k") {
                int v = inside == "i" ? i : inside == "j" ? j : k;
                if (v < 0)
                    return false;
                s.index = static_cast<std::size_t>(v);
            } else {
                std::size_t used = 0;
                auto n = parseLeadingInteger(inside, &used);
                // parseLeadingInteger accepts a sign and stops at the first non-digit, so "+3" and
                // "3x" are refused here. An index too long for 64 bits saturates, and stepCreating
                // then refuses it by its limit.
                if (!n || used != inside.size() || *n < 0 || inside[0] == '+' || inside[0] == '-')
                    return false;
                s.index = static_cast<std::size_t>(*n);
            }
            out.push_back(std::move(s));
            pos = close + 1;
            expectName = false;
            continue;
        }
        if (c == '.') {
            if (expectName)
                return false; // empty member name
            ++pos;
            expectName = true;
            continue;
        }
        if (!expectName)
            return false; // "a[0]b"
        std::size_t end = path.find_first_of(".[", pos);
        if (end == std::string_view::npos)
            end = path.size();
        JsonStep s;
        s.name = std::string(path.substr(pos, end - pos));
        out.push_back(std::move(s));
        pos = end;
        expectName = false;
    }
    return !out.empty() && !expectName;
}

JsonRef::JsonRef() : document_(std::make_shared<Json>(Json::object())) {}

JsonRef::JsonRef(std::shared_ptr<Json> document, JsonLocation location)
    : document_(std::move(document)), location_(std::move(location)) {}

// Use the pointer at once: ordered_json keeps members and elements in vectors, so adding or
// removing one can move its neighbours.
Json* JsonRef::node() const {
    Json* at = document_.get();
    for (const JsonStep& s : location_)
        at = step(at, s);
    return at;
}

// Joins steps without looking at the document, so the place need not exist: "name" below items[1]
// gives items, 1, name.
bool JsonRef::resolve(std::string_view path, int i, int j, int k, JsonLocation& absolute) const {
    JsonLocation relative;
    if (!parseJsonPath(path, i, j, k, relative))
        return false;
    absolute = location_;
    absolute.insert(absolute.end(), relative.begin(), relative.end());
    return true;
}

Json* JsonRef::find(std::string_view path, int i, int j, int k) const {
    JsonLocation relative;
    if (!parseJsonPath(path, i, j, k, relative))
        return nullptr;
    Json* at = node();
    for (const JsonStep& s : relative)
        at = step(at, s);
    return at;
}

Json* JsonRef::make(std::string_view path, int i, int j, int k) const {
    JsonLocation relative;
    if (!parseJsonPath(path, i, j, k, relative))
        return nullptr;
    // node() creates nothing, so the result is null when this object's own place is gone.
    Json* at = node();
    for (const JsonStep& s : relative)
        at = stepCreating(at, s);
    return at;
}

JsonRef JsonRef::childAt(std::size_t index) const {
    JsonLocation location = location_;
    JsonStep s;
    s.isIndex = true;
    s.index = index;
    location.push_back(std::move(s));
    return child(std::move(location));
}

JsonRef JsonRef::childNamed(const std::string& name) const {
    JsonLocation location = location_;
    JsonStep s;
    s.name = name;
    location.push_back(std::move(s));
    return child(std::move(location));
}

bool JsonRef::load(std::string_view text, bool wantObject) {
    Json* target = node();
    if (target == nullptr || exceedsJsonDepth(text))
        return false;
    // With exceptions off, a syntax error comes back as a discarded value. The old node stays
    // until every check has passed.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || (wantObject ? !parsed.is_object() : !parsed.is_array()))
        return false;
    *target = std::move(parsed);
    return true;
}

std::string JsonRef::emit(bool compact) const {
    const Json* at = node();
    if (at == nullptr)
        return {};
    // With replace, invalid UTF-8 becomes U+FFFD; by default dump would throw.
    return at->dump(compact ? -1 : 2, ' ', false, Json::error_handler_t::replace);
}

std::string valueText(const Json* value) {
    if (value == nullptr)
        return {};
    if (value->is_string())
        return value->get_ref<const std::string&>();
    if (value->is_object() || value->is_array())
        return {};
    return value->dump(-1, ' ', false, Json::error_handler_t::replace);
}

int valueInt(const Json* value) {
    if (value == nullptr)
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (value->is_number_integer() || value->is_number_unsigned() || value->is_number_float()) {
        double v = value->get<double>();
        if (value->is_number_integer())
            return static_cast<int>(std::clamp<std::int64_t>(value->get<std::int64_t>(), INT32_MIN, INT32_MAX));
        // NaN passes through clamp unchanged, and casting it to int is undefined. The clamp below
        // does the same duty for large values, and the cast drops the fraction: -2.9 gives -2.
        if (!(v == v))
            return 0;
        return static_cast<int>(std::clamp(v, lo, hi));
    }
    if (value->is_boolean())
        return value->get<bool>() ? 1 : 0;
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        // parseLeadingInteger skips no blanks, so they are passed over here: " 42px" gives 42.
        std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string::npos)
            return 0;
        auto n = parseLeadingInteger(std::string_view(text).substr(start));
        return n ? static_cast<int>(std::clamp<std::int64_t>(*n, INT32_MIN, INT32_MAX)) : 0;
    }
    return 0;
}

bool valueBool(const Json* value) {
    if (value == nullptr)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_string())
        return value->get_ref<const std::string&>() == "true";
    // Goes through valueInt, so 0.5 becomes 0 and gives false.
    if (value->is_number())
        return valueInt(value) != 0;
    return false;
}

int valueType(const Json* value) {
    if (value == nullptr)
        return -1;
    switch (value->type()) {
    case Json::value_t::string:
        return 1;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return 2;
    case Json::value_t::object:
        return 3;
    case Json::value_t::array:
        return 4;
    case Json::value_t::boolean:
        return 5;
    case Json::value_t::null:
        return 6;
    default:
        return -1;
    }
}

// parseExactDouble decides what counts as a number, and out is untouched if it refuses. "42" is
// then stored as an integer, "1e3" as a double.
bool numberFromText(std::string_view text, Json& out) {
    auto value = parseExactDouble(text);
    if (!value)
        return false;
    if (text.find_first_of(".eE") == std::string_view::npos) {
        std::size_t used = 0;
        auto integer = parseLeadingInteger(text, &used);
        // A saturated result can't be told from a true limit, so both limits are stored as
        // doubles.
        if (integer && used == text.size() && *integer != std::numeric_limits<std::int64_t>::max()
            && *integer != std::numeric_limits<std::int64_t>::min()) {
            out = *integer;
            return true;
        }
    }
    out = *value;
    return true;
}

} // namespace orvik::kit::detail
