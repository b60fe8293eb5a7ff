/*
 * Checks that the factory library, taken as a whole, uses each listed part of the instrument at
 * least once. The presets are built once, a list of named predicates is made, and each predicate
 * is tried on the presets through a reader that turns keys into values, items or modulation names.
 * One builder serves the whole test: its bank supplies the descriptors for decoding, so it has to
 * outlive the readers that refer to it.
 */
#include "core/params/ParameterRegistry.h"
#include "engine/matrix/ModulationCodes.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "tools/presets/PresetBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvik::test {
namespace {

using factory::FactoryPreset;
using factory::factoryLibrary;

// Reads a built preset by key: list items as the registry decodes them, continuous
// values as they are.
class Reading {
public:
    // Holds a reference to the bank and a bare pointer into the preset's values, so both must
    // outlive the reading. It copies nothing and is cheap enough to make anew for each check.
    Reading(Bank& bank, const Preset& preset) : bank(bank), values(preset.values()) {}
    float value(const std::string& key) const { return values[findParameterIndex(key)]; }
    // The stored float is turned into an item number by the parameter's own descriptor, so callers
    // compare items without knowing how they are spread over the value range. The key has to be
    // one the registry knows.
    int item(const std::string& key) const {
        const int index = findParameterIndex(key);
        return bank.parameterDescriptor(index)->itemForValue(values[index]);
    }
    bool on(const std::string& key) const { return item(key) == 1; }
    // A matrix source as the engine reads it (the stored item is the source code).
    std::string source(const std::string& key) const { return modSourceName(item(key)); }
    std::string destination(const std::string& key) const { return modDestinationName(item(key)); }

    // n counts from 1, as the keys do. A level above zero and an open mute are both required, so a
    // mode set on a silent oscillator does not count as shown.
    bool oscillatorHeard(int n) const {
        const std::string o = std::to_string(n);
        return value("mix_osc" + o) > 0.0f && !on("osc" + o + "_mute");
    }
    // True when one of the 15 slots has a matching source in either source field and a first
    // target other than "off". Amounts are not looked at. The parameter hides the member function
    // of the same name, hence this->source for the lookup.
    bool slotRoutes(const std::function<bool(const std::string&)>& source) const {
        for (int s = 1; s <= 15; ++s) {
            const std::string slot = "slot" + std::to_string(s) + "_";
            if ((source(this->source(slot + "Src1")) || source(this->source(slot + "Src2"))) &&
                destination(slot + "Trg1") != "off")
                return true;
        }
        return false;
    }
    // The same idea as for oscillators: an effect that is muted or has no wet level does not
    // count, whatever its mode says.
    bool effectOn(const std::string& prefix) const {
        return value(prefix + "_wet") > 0.0f && !on(prefix + "_mute");
    }

private:
    Bank& bank;
    const float* values;
};

// The name completes the failure message "no factory preset uses the ...", so it is worded to
// follow it.
struct Feature {
    std::string name;
    std::function<bool(const Reading&)> shownBy;
};

// The bank is needed only while the list is made, to ask for item counts. The predicates capture
// numbers and pointers to string literals by value, so they stay valid after the loops that made
// them.
std::vector<Feature> instrumentFeatures(Bank& bank) {
    std::vector<Feature> features;
    const char* modes[] = {"Classic", "Noise", "FM", "AMSync", "SawPwm", "HardFM", "Vowel"};
    for (int m = 0; m < 7; ++m)
        features.push_back({std::string("oscillator mode ") + modes[m], [m](const Reading& r) {
                                for (int n = 1; n <= 4; ++n)
                                    if (r.oscillatorHeard(n) && r.item("osc" + std::to_string(n) + "_type") == m)
                                        return true;
                                return false;
                            }});
    // The empty first entry keeps models[t] in step with item t; the loop starts at 1 and does not
    // use it.
    const char* models[] = {"", "Veroziza", "Zadiv", "Razeroz", "Dizeroz", "Combo", "Shaper"};
    for (int t = 1; t <= 6; ++t)
        features.push_back({std::string("filter model ") + models[t],
                            [t](const Reading& r) { return r.item("flt1_type") == t || r.item("flt2_type") == t; }});
    features.push_back({"both filters", [](const Reading& r) { return r.item("flt2_type") != 0; }});
    features.push_back({"modulation matrix", [](const Reading& r) {
                            return r.slotRoutes([](const std::string& s) { return s != "off"; });
                        }});
    features.push_back({"LFOs", [](const Reading& r) {
                            for (int n = 1; n <= 4; ++n)
                                if (r.destination("lfo" + std::to_string(n) + "_target1") != "off")
                                    return true;
                            return false;
                        }});
    for (const char* stepper : {"Stepper1", "Stepper2"})
        features.push_back({std::string("step sequencer ") + stepper, [stepper](const Reading& r) {
                                return r.slotRoutes([stepper](const std::string& s) { return s == stepper; });
                            }});
    features.push_back({"macros", [](const Reading& r) {
                            // rfind with position 0 is a starts-with test. "ModWheel" shares the
                            // prefix and has to be excluded, or a preset that routes only the
                            // wheel would pass as one that uses macros.
                            return r.slotRoutes([](const std::string& s) { return s.rfind("Mod", 0) == 0 && s != "ModWheel"; });
                        }});
    features.push_back({"arpeggiator", [](const Reading& r) { return r.on("arp_on"); }});
    for (const char* effect : {"shp", "phs", "chr", "del", "rev"})
        features.push_back({std::string("effect ") + effect, [effect](const Reading& r) { return r.effectOn(effect); }});
    // Each character of the effects that have several: every shaper curve, phaser
    // stage count and vowel, chorus and reverb mode.
    const std::pair<const char*, const char*> effectModes[] = {
        {"shp", "shp_mode"}, {"phs", "phs_stages"}, {"chr", "chr_mode"}, {"rev", "rev_mode"}};
    for (const auto& [effect, key] : effectModes) {
        // The count comes from the descriptor, not from a number here, so an item added to one of
        // these lists at once demands a preset that shows it.
        const int items = bank.parameterDescriptor(findParameterIndex(key))->itemCount;
        for (int m = 0; m < items; ++m)
            features.push_back({std::string(key) + " item " + std::to_string(m), [effect, key, m](const Reading& r) {
                                    return r.effectOn(effect) && r.item(key) == m;
                                }});
    }
    features.push_back({"compressor", [](const Reading& r) { return r.value("x-comp") > 0.0f; }});
    features.push_back({"equalizer", [](const Reading& r) { return r.on("eq_power"); }});
    return features;
}

TEST(FactoryLibrary, ShowsOffEveryPartOfTheInstrument) {
    factory::PresetBuilder builder;
    std::vector<std::unique_ptr<Preset>> built;
    // Built before the loops because each feature may walk the whole library again.
    for (const FactoryPreset& p : factoryLibrary())
        built.push_back(builder.build(p));
    for (const Feature& feature : instrumentFeatures(builder.bank())) {
        bool shown = false;
        // Once shown is true the || skips the predicate, so the remaining presets are not asked.
        for (const auto& preset : built)
            shown = shown || feature.shownBy(Reading(builder.bank(), *preset));
        EXPECT_TRUE(shown) << "no factory preset uses the " << feature.name;
    }
}

} // namespace
} // namespace orvik::test
