#include "presets/PatchParameterMapping.h"

#include "core/params/ParameterRegistry.h"
#include "core/StringUtils.h"
#include "platform/kit/NumberText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace orvik {

namespace {

// One list item in the program's encoding, as the single-precision constant the files use.
constexpr float kItemStep = 1.0f / 999.0f;
constexpr double kListScale = 999.99;

// First combined index and last mode of filter types 0..6 in a merged property.
constexpr int kMergedFirst[7] = {0, 1, 5, 9, 13, 19, 23};
constexpr int kMergedLastMode[7] = {0, 3, 3, 3, 5, 3, 1};
constexpr int kMergedLast = 24;

// prefix + n + suffix for n = first..last ("osc", 1, 4, "_mute" -> "osc1_mute" ... "osc4_mute").
std::vector<std::string> numbered(const char* prefix, int first, int last, const char* suffix) {
    std::vector<std::string> keys;
    for (int n = first; n <= last; ++n)
        keys.push_back(prefix + std::to_string(n) + suffix);
    return keys;
}

template <typename Container>
void addAll(Container& into, const std::vector<std::string>& keys) {
    into.insert(keys.begin(), keys.end());
}

std::vector<std::string> envelopeCurveKeys() {
    std::vector<std::string> keys;
    for (int n = 1; n <= 4; ++n)
        for (const char* curve : {"_att_crv", "_dec_crv", "_slp_crv", "_rel_crv"})
            keys.push_back("env" + std::to_string(n) + curve);
    return keys;
}

std::vector<std::string> targetKeys(const char* prefix) {
    std::vector<std::string> keys;
    for (int n = 1; n <= 4; ++n)
        for (const char* target : {"_target1", "_target2"})
            keys.push_back(prefix + std::to_string(n) + target);
    return keys;
}

// The integer part, 0 for NaN, saturating at the int range.
int integerPart(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}

float unitRange(float x) { return std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f); }

// The item the export writes for value v of a key with item count n: the integer part
// of (n - 0.01) v for a choice key, of 999.99 v for a list index.
int exportedItem(float v, int n, bool choice) {
    const double scale = choice ? n - 0.01 : kListScale;
    return integerPart(static_cast<float>(scale * static_cast<double>(v)));
}

// The value the import stores for an item: spread over the whole range for a choice
// key, one list step per item otherwise.
float itemValue(int item, int n, bool choice) {
    return choice ? static_cast<float>(item) / static_cast<float>(n - 1) : static_cast<float>(item) * kItemStep;
}

// The name table: program key and patch property, renamed whole or by their beginning
// (the step repeats; the first sequencer's is tested first).
struct NamePair {
    std::string_view key;
    std::string_view property;
};
constexpr NamePair kWholeNames[] = {{"x-comp", "x_comp"}, {"velocity", "out_vel"}, {"flt_rout", "flt_routing"}};
constexpr NamePair kNameBeginnings[] = {{"stp1_rep", "stp1_repeat"}, {"stp2_rep", "stp2_repeat"}};

std::string renamed(std::string_view name, bool toProperty) {
    for (const NamePair& pair : kWholeNames)
        if (name == (toProperty ? pair.key : pair.property))
            return std::string(toProperty ? pair.property : pair.key);
    for (const NamePair& pair : kNameBeginnings) {
        const std::string_view from = toProperty ? pair.key : pair.property;
        if (name.starts_with(from))
            return std::string(toProperty ? pair.property : pair.key) + std::string(name.substr(from.size()));
    }
    return std::string(name);
}

bool isMergedFilterType(int index) { return index == kFilter1TypeIndex || index == kFilter2TypeIndex; }

// A number as a stream reads a float: leading blanks skipped, the rest after the number
// ignored, 0 when no number starts the text. Infinity and NaN spelled out are no numbers.
float readNumber(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos)
        return 0.0f;
    text.remove_prefix(start);
    const std::size_t body = text.find_first_not_of("+-");
    if (body == std::string_view::npos || std::isalpha(static_cast<unsigned char>(text[body])))
        return 0.0f;
    return kit::parseLeadingFloat(text).value_or(0.0f);
}

} // namespace

const std::set<std::string>& voredavBooleanKeys() {
    static const std::set<std::string> keys = [] {
        std::set<std::string> k;
        for (const char* suffix : {"_mute", "_ana", "_inv", "_key"})
            addAll(k, numbered("osc", 1, 4, suffix));
        addAll(k, numbered("lfo", 1, 4, "_sync"));
        addAll(k, numbered("lfo", 1, 4, "_mono"));
        k.insert({"flt_link", "shp_mute", "phs_mute", "phs_pre", "chr_mute", "del_mute", "del_pingpong",
                  "del_sync", "rev_mute", "rev_sync", "glide_log", "drift", "eq_power", "shp_band", "shp_hq"});
        k.insert({"stp1_mono", "stp1_rtrg", "stp1_loop", "stp2_mono", "stp2_rtrg", "stp2_loop"});
        addAll(k, numbered("stp1_hold", 1, 16, ""));
        addAll(k, numbered("stp2_hold", 1, 16, ""));
        k.insert("arp_on");
        addAll(k, numbered("arp_hold", 1, 16, ""));
        k.insert({"warm", "boost", "soft"});
        return k;
    }();
    return keys;
}

const std::set<std::string>& voredavChoiceKeys() {
    static const std::set<std::string> keys = [] {
        std::set<std::string> k{"eq_band", "flt_rout", "pitch_shift", "pitch_fine"};
        addAll(k, numbered("osc", 1, 4, "_oct"));
        addAll(k, envelopeCurveKeys());
        addAll(k, numbered("arp_note", 1, 16, ""));
        return k;
    }();
    return keys;
}

const std::map<std::string, int>& voredavItemCounts() {
    static const std::map<std::string, int> counts = [] {
        std::map<std::string, int> c;
        auto set = [&c](const std::vector<std::string>& keys, int n) {
            for (const std::string& key : keys)
                c[key] = n;
        };
        set({"mode"}, 6);
        set({"poly"}, 16);
        set({"bend_up", "bend_dn"}, 37);
        set({"eq_band"}, 3);
        set(numbered("osc", 1, 4, "_type"), 7);
        set(numbered("osc", 1, 4, "_oct"), 9);
        set(numbered("osc", 1, 4, "_wave"), 49);
        set(numbered("osc", 1, 4, "_ucnt"), 9);
        set(numbered("osc", 1, 4, "_uoct"), 18);
        set(envelopeCurveKeys(), 3);
        set(targetKeys("env"), 211);
        set(numbered("lfo", 1, 4, "_time"), 21);
        set(numbered("lfo", 1, 4, "_form"), 52);
        set(targetKeys("lfo"), 221);
        set({"flt_rout"}, 2);
        set({"shp_mode"}, 11);
        set({"phs_stages"}, 9);
        set({"chr_mode"}, 7);
        set({"del_stimeL", "del_stimeR"}, 21);
        set({"rev_mode"}, 2);
        set({"rev_pretimeS"}, 21);
        for (const char* member : {"_Src1", "_Src2", "_Trg1", "_Trg2", "_Trg3", "_Trg4"})
            set(numbered("slot", 1, 15, member), 30);
        set({"stp1_time", "stp2_time"}, 21);
        set({"stp1_mode", "stp2_mode"}, 3);
        set({"stp1_start", "stp1_stop", "stp2_start", "stp2_stop"}, 16);
        set({"arp_speed"}, 21);
        set({"arp_mode"}, 10);
        set({"arp_octave"}, 10);
        set({"arp_velocity"}, 5);
        set({"arp_wrap"}, 17);
        set(numbered("arp_note", 1, 16, ""), 49);
        set({"pitch_shift", "pitch_fine"}, 129);
        return c;
    }();
    return counts;
}

std::string patchPropertyName(std::string_view key) { return renamed(key, true); }

std::string programKeyOfProperty(std::string_view property) { return renamed(property, false); }

PatchProperty exportPatchProperty(int index, const std::string& key, float value, float nextValue) {
    if (isMergedFilterType(index)) {
        const int type = integerPart(static_cast<double>(value) * kListScale);
        const int mode = integerPart(static_cast<double>(nextValue) * kListScale);
        int combined = 0;
        if (type >= 1 && type <= 6)
            combined = kMergedFirst[type] + std::clamp(mode, 0, kMergedLastMode[type]);
        return {index == kFilter1TypeIndex ? filter1TypeModeProperty : filter2TypeModeProperty, "number",
                std::to_string(combined)};
    }
    PatchProperty property{patchPropertyName(key), "number", {}};
    if (voredavBooleanKeys().count(key) != 0) {
        property.type = "boolean";
        property.text = value != 0.0f ? "true" : "false";
        return property;
    }
    const auto& counts = voredavItemCounts();
    if (const auto found = counts.find(key); found != counts.end()) {
        property.text = std::to_string(exportedItem(value, found->second, voredavChoiceKeys().count(key) != 0));
        return property;
    }
    // Texts are read back by other programs: never "nan" or "inf".
    property.text = std::isfinite(value) ? kit::formatGeneral(value) : std::string("0");
    return property;
}

bool importPatchProperty(const std::string& key, int index, std::string_view type, std::string_view text,
                         float* values) {
    float x = 0.0f;
    if (type == "boolean")
        x = text == "true" ? 1.0f : 0.0f;
    else if (type == "number")
        x = readNumber(text);
    else
        return false;

    if (isMergedFilterType(index)) {
        const int combined = integerPart(x);
        int filterType = 0;
        int mode = 0;
        if (combined >= 1 && combined <= kMergedLast) {
            filterType = 6;
            while (combined < kMergedFirst[filterType])
                --filterType;
            mode = combined - kMergedFirst[filterType];
        }
        values[index] = unitRange(static_cast<float>(filterType) * kItemStep);
        values[index + 1] = unitRange(static_cast<float>(mode) * kItemStep);
        return true;
    }
    const auto& counts = voredavItemCounts();
    if (const auto found = counts.find(key); found != counts.end()) {
        const int n = found->second;
        const bool choice = voredavChoiceKeys().count(key) != 0;
        if (choice) {
            x = x / static_cast<float>(n - 1);
        } else {
            if (x >= static_cast<float>(n))
                x = static_cast<float>(n - 1);
            x *= kItemStep;
        }
        // A text between two items ("0.5") would store a value between two steps,
        // which the export writes as the item below and so would not read back
        // the same: the value is taken to the item it stands for.
        x = itemValue(exportedItem(unitRange(x), n, choice), n, choice);
    }
    values[index] = unitRange(x);
    return true;
}

} // namespace orvik
