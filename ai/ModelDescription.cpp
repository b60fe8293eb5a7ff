/*
 * Turns a JSON catalogue into the name lists and description texts of its levels. A load fills the
 * one json member, from the settings' "ai" object or from the built-in text, and replaces what was
 * there. Each query then walks that document again from the root, one name per level, and copies
 * what it finds into new strings, so a result stays usable after a later load. A path that breaks
 * off anywhere ends as an empty list or an empty text.
 */
#include "ai/ModelDescription.h"

#include "core/Config.h"

namespace orvik {

namespace {

// The type numbers that TypeAt's answers are compared with; they have to match the kit's own
// numbering, or existing members would read as missing.
constexpr int kObjectType = 3;
constexpr int kStringType = 1;

// The member named exactly name, when it is an object. Of equal names the first counts.
std::unique_ptr<kit::CkJsonObject> childObject(const kit::CkJsonObject& parent, std::string_view name) {
    const int count = parent.Size();
    // The first equal name decides even when it is not an object: the search then ends with null
    // and a later duplicate is not tried.
    for (int i = 0; i < count; ++i)
        if (parent.NameAt(i) == name)
            return parent.TypeAt(i) == kObjectType ? parent.ObjectAt(i) : nullptr;
    return nullptr;
}

} // namespace

void ModelDescription::load(Config& config) {
    config.load(false);
    kit::CkJsonObject settings;
    // The "ai" object is written out as text and parsed again into json, so the catalogue does not
    // depend on settings, which ends with this method.
    if (settings.Load(config.readAISettings())) {
        if (const auto catalogue = childObject(settings, "ai")) {
            loadCatalogue(catalogue->Emit());
            // No further fallback is needed here, because loadCatalogue has already put in the
            // built-in catalogue if the text failed to load.
            return;
        }
    }
    loadBuiltIn();
}

bool ModelDescription::loadCatalogue(std::string_view text) {
    json.Clear();
    if (json.Load(text))
        return true;
    // json is filled on both outcomes; the result only tells the caller whose catalogue it now
    // holds.
    loadBuiltIn();
    return false;
}

void ModelDescription::loadBuiltIn() {
    json.Clear();
    json.Load(builtInModelCatalogue());
}

std::unique_ptr<kit::CkJsonObject> ModelDescription::walk(std::initializer_list<std::string_view> names) const {
    std::unique_ptr<kit::CkJsonObject> at;
    for (std::string_view name : names) {
        // The first name is looked up in the root, each later one in the object found before it:
        // {net, "models"} finds net in json, then "models" inside net. An empty list of names
        // gives null, not the root, which is why netNames passes json itself.
        at = childObject(at ? *at : json, name);
        if (!at)
            return nullptr;
    }
    return at;
}

std::vector<std::string> ModelDescription::memberNames(const kit::CkJsonObject* object) {
    std::vector<std::string> names;
    if (!object)
        return names;
    const int count = object->Size();
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back(object->NameAt(i));
    return names;
}

std::string ModelDescription::descOf(const kit::CkJsonObject* object) {
    if (!object)
        return {};
    const int index = object->IndexOf("desc");
    return index >= 0 && object->TypeAt(index) == kStringType ? object->StringAt(index) : std::string();
}

std::vector<std::string> ModelDescription::netNames() const { return memberNames(&json); }

std::vector<std::string> ModelDescription::modelNames(const std::string& net) const {
    // The object from walk is a temporary that lives until the end of this statement, so the raw
    // pointer is valid while the names are copied. The other lookups below rely on the same.
    return memberNames(walk({net, "models"}).get());
}

std::vector<std::string> ModelDescription::timbreNames(const std::string& net, const std::string& model) const {
    return memberNames(walk({net, "models", model, "timbres"}).get());
}

std::vector<std::string> ModelDescription::modeNames(const std::string& net, const std::string& model,
                                                     const std::string& timbre) const {
    return memberNames(walk({net, "models", model, "timbres", timbre, "modes"}).get());
}

std::vector<std::string> ModelDescription::correctorNames(const std::string& net, const std::string& model,
                                                          const std::string& timbre, const std::string& mode) const {
    return memberNames(walk({net, "models", model, "timbres", timbre, "modes", mode, "correctors"}).get());
}

std::string ModelDescription::modelDesc(const std::string& net, const std::string& model) const {
    return descOf(walk({net, "models", model}).get());
}

std::string ModelDescription::timbreDesc(const std::string& net, const std::string& model,
                                         const std::string& timbre) const {
    return descOf(walk({net, "models", model, "timbres", timbre}).get());
}

std::string ModelDescription::modeDesc(const std::string& net, const std::string& model, const std::string& timbre,
                                       const std::string& mode) const {
    return descOf(walk({net, "models", model, "timbres", timbre, "modes", mode}).get());
}

} // namespace orvik
