/*
 * Writes a preset reference as one line of JSON, with the keys in the order in which they are
 * added.
 */
#include "presets/PresetReference.h"

#include <nlohmann/json.hpp>

namespace orvik {

std::string PresetReference::toJson() const {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["type"] = type;
    j["index"] = index;
    j["rel_path"] = relPath;
    j["filename"] = filename;
    j["factory"] = factory ? 1 : 0;
    j["id"] = id;
    // Invalid UTF-8 in a name or path is replaced; the library's default handler would throw
    // instead.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace orvik
