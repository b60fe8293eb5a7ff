/*
 * Converts a preset to the sibling synthesizer's XML patch and back. Export walks the parameter
 * indices and lets the patch mapping turn each value into a property with a name, a type and a
 * text. Import works by name: it builds a lookup from property keys to indices, fills the preset
 * from the bank, then passes each property it recognises to the mapping. The file and text entry
 * points only parse, and hand the document to the shared import.
 */
#include "presets/VoredavPatch.h"

#include "core/StringUtils.h"
#include "core/params/ParameterRegistry.h"
#include "platform/kit/CkFileAccess.h"
#include "platform/kit/CkXml.h"
#include "presets/Bank.h"
#include "presets/PatchParameterMapping.h"
#include "presets/Preset.h"
#include "presets/SafeFileName.h"

#include <unordered_map>

namespace orvik {

namespace {

constexpr int kLastExported = 721;

bool isExported(int index) {
    return index != kFilter1ModeIndex && index != kFilter2ModeIndex && index != kBendWheelIndex &&
           index != kModWheelIndex;
}

// Property name (as a program key) -> parameter index, for every parameter a patch may set.
std::unordered_map<std::string, int> importLookup(Bank& bank) {
    std::unordered_map<std::string, int> lookup;
    for (int i = 0; i < Bank::kValueCount; ++i) {
        // Filter types and modes cannot be reached under their own parameter keys; the combined
        // type-and-mode properties added below stand in for them and lead to the type's index.
        if (i == kFilter1TypeIndex || i == kFilter1ModeIndex || i == kFilter2TypeIndex || i == kFilter2ModeIndex)
            continue;
        const std::string key = bank.parameterKey(i);
        // Parameters without a key cannot be named by a patch. If two share a key, emplace keeps
        // the lower index.
        if (!key.empty())
            lookup.emplace(key, i);
    }
    lookup[filter1TypeModeProperty] = kFilter1TypeIndex;
    lookup[filter2TypeModeProperty] = kFilter2TypeIndex;
    return lookup;
}

} // namespace

bool exportVoredav(const Preset& preset, Bank& bank, std::string& out) {
    kit::CkXml root;
    root.put_Utf8(true);
    root.put_Tag("JukeboxPatch");
    root.AddAttribute("version", "1.0");
    root.NewChild("DeviceNameInEnglish", "Quennel Synthesizer");
    auto properties = root.NewChild("Properties", "");
    properties->AddAttribute("deviceProductID", voredavProductId);
    properties->AddAttribute("deviceVersion", "1.0.5");
    auto object = properties->NewChild("Object", "");
    object->AddAttribute("name", "custom_properties");

    const float* values = preset.values();
    for (int i = 0; i <= kLastExported; ++i) {
        if (!isExported(i))
            continue;
        // The value at the next index goes along with every parameter, so at 721 index 722 is read
        // and the preset must hold it.
        const PatchProperty property = exportPatchProperty(i, bank.parameterKey(i), values[i], values[i + 1]);
        auto value = object->NewChild("Value", property.text);
        value->AddAttribute("property", property.name);
        value->AddAttribute("type", property.type);
    }
    out += root.GetXml();
    return true;
}

bool importVoredav(const kit::CkXml& document, std::string_view name, Preset& preset, Bank& bank) {
    const auto lookup = importLookup(bank);
    float* values = preset.values();
    for (int i = 0; i < Bank::kValueCount; ++i)
        values[i] = bank.currentValue(i);

    const auto properties = document.GetChildWithAttr("Properties", "deviceProductID", voredavProductId);
    if (!properties)
        return false;
    const auto object = properties->GetChildWithAttr("Object", "name", "custom_properties");
    if (!object)
        return true;
    preset.setName(utf8Prefix(name, Preset::kNameLength));

    const int count = object->get_NumChildren();
    for (int c = 0; c < count; ++c) {
        const auto element = object->GetChild(c);
        if (!element)
            continue;
        // Elements are matched by name, so a property the lookup lacks is skipped and its
        // parameter keeps the bank's value.
        const std::string key = programKeyOfProperty(element->GetAttrValue("property"));
        const auto found = lookup.find(key);
        if (found == lookup.end())
            continue;
        importPatchProperty(key, found->second, element->GetAttrValue("type"), trim(element->get_Content()),
                            values);
    }
    return true;
}

bool importVoredavFile(const std::string& path, Preset& preset, Bank& bank) {
    kit::CkXml document;
    document.put_Utf8(true);
    // Parsing is checked first because importVoredav overwrites the preset's values before it
    // looks at the document.
    if (!document.LoadXmlFile(path))
        return false;
    return importVoredav(document, kit::CkFileAccess().GetFileNameWithoutExtension(path), preset, bank);
}

bool importVoredavText(std::string_view text, std::string_view name, Preset& preset, Bank& bank) {
    kit::CkXml document;
    document.put_Utf8(true);
    if (!document.LoadXml(text))
        return false;
    return importVoredav(document, name, preset, bank);
}

} // namespace orvik
