/*
 * Joins the presets of nine folder functions, in the order of the list below, into one vector that
 * is built on the first call and then shared by reference.
 */
#include "tools/presets/FactoryPreset.h"

namespace orvik::factory {

const std::vector<FactoryPreset>& factoryLibrary() {
    static const std::vector<FactoryPreset> library = [] {
        std::vector<FactoryPreset> all;
        for (auto folder : {bassPresets, leadPresets, padPresets, keysPresets, pluckPresets, brassAndStringsPresets,
                            sequencePresets, effectPresets, drumPresets}) {
            auto presets = folder();
            all.insert(all.end(), presets.begin(), presets.end());
        }
        return all;
    }();
    return library;
}

} // namespace orvik::factory
