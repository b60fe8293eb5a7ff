#pragma once

#include "platform/kit/CkJsonObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

class Config;

// The catalogue of the preset-generation service: nets, each with models; a model offers
// timbres, a timbre modes, a mode correctors. Entries are listed in document order.
//
// Every lookup walks the document member by member, matching each name exactly, so a
// name the service sent (with quotes, points, brackets) is only ever compared, never
// turned into a path. A level that is missing or not an object reads as empty.
// GUI thread only.
class ModelDescription {
public:
    // The settings' cached service configuration: its "ai" object when it has one,
    // else the built-in catalogue.
    void load(Config& config);
    // Takes a catalogue text; false (and the built-in catalogue) when it is not a JSON object.
    bool loadCatalogue(std::string_view text);
    void loadBuiltIn();

    std::vector<std::string> netNames() const;
    std::vector<std::string> modelNames(const std::string& net) const;
    std::vector<std::string> timbreNames(const std::string& net, const std::string& model) const;
    std::vector<std::string> modeNames(const std::string& net, const std::string& model,
                                       const std::string& timbre) const;
    std::vector<std::string> correctorNames(const std::string& net, const std::string& model,
                                            const std::string& timbre, const std::string& mode) const;

    // The "desc" texts; empty when missing or not a text.
    std::string modelDesc(const std::string& net, const std::string& model) const;
    std::string timbreDesc(const std::string& net, const std::string& model, const std::string& timbre) const;
    std::string modeDesc(const std::string& net, const std::string& model, const std::string& timbre,
                         const std::string& mode) const;

private:
    // The object reached from the root through the names in turn; null when a step is missing.
    std::unique_ptr<kit::CkJsonObject> walk(std::initializer_list<std::string_view> names) const;
    static std::vector<std::string> memberNames(const kit::CkJsonObject* object);
    static std::string descOf(const kit::CkJsonObject* object);

    kit::CkJsonObject json;
};

// The catalogue built into the program, as JSON text.
const std::string& builtInModelCatalogue();

} // namespace orvik
