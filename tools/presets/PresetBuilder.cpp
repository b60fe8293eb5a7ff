/*
 * Turns the textual factory presets into engine presets and checks the library they come from.
 * PresetBuilder owns a bank that supplies the parameter records and the default values; build
 * copies the defaults, then applies each setting through valueOf, which picks a conversion by the
 * kind of parameter. Names are looked up in the engine's own lists, and physical values are found
 * by inverting the function with which the engine reads the control. Settings that depend on
 * others are applied in a second pass. Problems found here are thrown as BuildError, with the
 * preset and the setting named by build.
 */
#include "tools/presets/PresetBuilder.h"

#include "core/params/ParameterRegistry.h"
#include "effects/EffectTables.h"
#include "engine/common/EngineDsp.h"
#include "engine/common/EngineTables.h"
#include "engine/envelopes/EnvelopeTables.h"
#include "engine/lfos/LfoTables.h"
#include "engine/matrix/ModulationCodes.h"
#include "engine/matrix/ModuleMatrix.h"
#include "engine/oscillators/OscillatorTables.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/SafeFileName.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace orvik::factory {

namespace {

// Both limits are inclusive. The name is measured in bytes, so a letter that takes two bytes in
// UTF-8 counts twice.
constexpr std::size_t kMaxNameBytes = 24;
constexpr std::size_t kMaxTags = 5;

// Strips spaces and tabs only. Blank text returns early, because substr would throw if given npos
// as its start.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// True when key follows pattern, in which '#' stands for one or more digits.
bool keyMatches(const std::string& key, const std::string& pattern) {
    // k is the next unread character of key. A '#' takes the whole run of digits at that point, so
    // "slot12_Src1" fits "slot#_Src#".
    std::size_t k = 0;
    for (const char p : pattern) {
        if (p == '#') {
            const std::size_t start = k;
            while (k < key.size() && key[k] >= '0' && key[k] <= '9')
                ++k;
            // An empty run is refused, so "slot_Src1" does not fit.
            if (k == start)
                return false;
        } else if (k >= key.size() || key[k++] != p) {
            return false;
        }
    }
    // The pattern must use up the whole key; text left over at the end means no match.
    return k == key.size();
}

bool isMatrixSource(const std::string& key) { return keyMatches(key, "slot#_Src#"); }

bool isMatrixDestination(const std::string& key) {
    return keyMatches(key, "slot#_Trg#") || keyMatches(key, "env#_target#") || keyMatches(key, "lfo#_target#");
}

// A physical quantity in its base unit (seconds, hertz, decibels, semitones).
enum class Quantity { Seconds, Hertz, Decibels, Semitones };

struct Unit {
    const char* text;
    Quantity quantity;
    double toBase;
};

constexpr Unit kUnits[] = {
    {"s", Quantity::Seconds, 1.0},    {"ms", Quantity::Seconds, 0.001},  {"Hz", Quantity::Hertz, 1.0},
    {"kHz", Quantity::Hertz, 1000.0}, {"dB", Quantity::Decibels, 1.0}, {"ct", Quantity::Semitones, 0.01},
    {"st", Quantity::Semitones, 1.0},
};

// How the engine reads a continuous parameter that has a physical meaning: the value it
// makes of the normalised control, in the base unit of its quantity.
struct Reading {
    Quantity quantity;
    std::function<double(float)> read;
};

// The first matching family wins. On a miss out is left untouched, and the key then accepts only
// bare numbers.
bool findReading(const std::string& key, Reading& out) {
    struct Family {
        const char* pattern;
        Reading reading;
    };
    // The lambdas capture these pointers by value, so the Reading copied to out does not refer to
    // locals of this call.
    const float* fade = LfoTables::fadeTimeSeconds;
    const float* rate = LfoTables::freeRateHz;
    const Family families[] = {
        {"env#_att", {Quantity::Seconds, [](float v) { return envelopeStageSeconds(v); }}},
        {"env#_dec", {Quantity::Seconds, [](float v) { return envelopeStageSeconds(v); }}},
        {"env#_slt", {Quantity::Seconds, [](float v) { return envelopeStageSeconds(v); }}},
        {"env#_rel", {Quantity::Seconds, [](float v) { return envelopeStageSeconds(v); }}},
        {"lfo#_fadein",
         {Quantity::Seconds, [fade](float v) { return readWrapped(fade, LfoTables::kFadePoints, v); }}},
        {"lfo#_rate",
         {Quantity::Hertz, [rate](float v) { return readWrapped(rate, LfoTables::kFreeRatePoints, v); }}},
        {"chr_rate", {Quantity::Hertz, [](float v) { return wrappedRead(fxRateTable, v); }}},
        {"del_rate", {Quantity::Hertz, [](float v) { return wrappedRead(fxRateTable, v); }}},
        {"phs_rate", {Quantity::Hertz, [](float v) { return wrappedRead(fxRateTable, v); }}},
        {"eq_low_frq", {Quantity::Hertz, [](float v) { return wrappedRead(noteFrequencyTable, v); }}},
        {"eq_mid_frq", {Quantity::Hertz, [](float v) { return wrappedRead(noteFrequencyTable, v); }}},
        {"eq_hi_frq", {Quantity::Hertz, [](float v) { return wrappedRead(noteFrequencyTable, v); }}},
        {"eq_low_lev", {Quantity::Decibels, [](float v) { return wrappedRead(eqGainTable, v); }}},
        {"eq_mid_lev", {Quantity::Decibels, [](float v) { return wrappedRead(eqGainTable, v); }}},
        {"eq_hi_lev", {Quantity::Decibels, [](float v) { return wrappedRead(eqGainTable, v); }}},
        // The pre-delay control is its time in seconds; a free echo time starts at 10 ms.
        {"rev_pretime", {Quantity::Seconds, [](float v) { return double(v); }}},
        {"del_timeL", {Quantity::Seconds, [](float v) { return double(v) + 0.01; }}},
        {"del_timeR", {Quantity::Seconds, [](float v) { return double(v) + 0.01; }}},
        {"osc#_fine",
         {Quantity::Semitones, [](float v) { return readWrapped(OscillatorTables::fineTuneCurve, 32, v); }}},
    };
    for (const Family& f : families) {
        if (keyMatches(key, f.pattern)) {
            out = f.reading;
            return true;
        }
    }
    return false;
}

// The control value at which a non-decreasing reading reaches target, by bisection.
// False when the target lies outside what the control can reach.
bool invertReading(const Reading& reading, double target, float& value) {
    const double low = reading.read(0.0f);
    const double high = reading.read(1.0f);
    // The tolerance is a millionth of the range, and at least 1e-6, so a target at either end is
    // not refused over rounding.
    const double slack = 1e-6 * std::max(1.0, std::fabs(high - low));
    if (target < low - slack || target > high + slack)
        return false;
    float lo = 0.0f;
    float hi = 1.0f;
    // The target stays between the readings at lo and hi. Each pass halves the interval, so it
    // falls below 1e-7 after 24 passes; the count of 60 is only a backstop.
    for (int i = 0; i < 60 && hi - lo > 1e-7f; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (reading.read(mid) < target)
            lo = mid;
        else
            hi = mid;
    }
    // Takes whichever end reads closer to the target, and hi when they are equal.
    value = std::fabs(reading.read(lo) - target) < std::fabs(reading.read(hi) - target) ? lo : hi;
    return true;
}

// Destinations that move an oscillator's pitch: an amount towards them can be given in
// semitones per unit of the source.
bool isPitchDestination(int code) {
    const std::string name = modDestinationName(code);
    return name.size() > 6 && name.ends_with("_Pitch");
}

// The key of the target that an amount key belongs to ("slot3_Amt2" -> "slot3_Trg2",
// "env2_amt1" -> "env2_target1"), or "" for other keys.
std::string amountTargetKey(const std::string& key) {
    // The number after _Amt is carried over, so each amount finds the target with its own number.
    if (keyMatches(key, "slot#_Amt#"))
        return key.substr(0, key.rfind("_Amt")) + "_Trg" + key.substr(key.rfind("_Amt") + 4);
    // The offsets fit one digit after env or lfo: in "env2_amt1", 0 to 4 is "env2_" and the target
    // number starts at 8.
    if (keyMatches(key, "env#_amt#") || keyMatches(key, "lfo#_amt#"))
        return key.substr(0, 5) + "target" + key.substr(8);
    return {};
}

// How far the engine's matrix moves a pitch destination for an amount control, in
// semitones per unit of the source: a matrix of its own routes a constant source of 1
// through one slot and is asked for the modulated pitch.
Reading pitchAmountReading(int destination) {
    auto matrix = std::make_shared<ModuleMatrix>();
    // The source is given as pointers into this array, so it has to live as long as the matrix
    // does.
    auto ones = std::make_shared<std::array<float, 8>>();
    ones->fill(1.0f);
    auto table = std::make_shared<std::array<const float*, 17>>();
    table->fill(ones->data());
    matrix->setSource(kSrcConstant10, table->data());
    // Finds the parameter whose modulated value will be read. Modulation codes are one higher than
    // the matrix's own destination numbers, hence destination - 1.
    int pitchParameter = -1;
    for (int g = 0; g < kParameterCount && pitchParameter < 0; ++g)
        if (matrix->destinationOf(g) == destination - 1)
            pitchParameter = g;
    // Codes run from 0 up to and including the count, so the list has count + 1 items.
    const float sourceValue = ParameterInfo::encodeItem(kSrcConstant10, 1000, kModSourceCount + 1);
    const float targetValue = ParameterInfo::encodeItem(destination, 1000, kModDestinationCount + 1);
    // A [=] lambda captures only the variables it names. The two void casts name ones and table,
    // which keeps them alive together with the matrix. Copies of this Reading share one matrix.
    return {Quantity::Semitones, [=](float amount) {
                (void)ones;
                (void)table;
                // Each call rewrites the slot and rebuilds the matrix before reading, so the
                // result depends only on amount. The shift from kBase times 127 is in semitones: a
                // shift of 0.0945 is about 12.
                matrix->setUserSlotField(0, 0, sourceValue);
                matrix->setUserSlotField(0, 3, targetValue);
                matrix->setUserSlotField(0, 2, amount);
                matrix->rebuild();
                constexpr float kBase = 0.5f;
                return double(matrix->modulatedValue(pitchParameter, kBase, 4, 0) - kBase) * 127.0;
            }};
}

// A number at the start of text (a leading '+' allowed); rest is what follows it.
bool parseNumber(const std::string& text, double& number, std::string& rest) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts a minus sign but no plus sign, so the plus is skipped first.
    if (first != last && *first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, last, number);
    if (ec != std::errc() || end == first)
        return false;
    rest = trim(std::string(end, last));
    // from_chars also reads "inf" and "nan", which are refused here.
    return std::isfinite(number);
}

// Gives the limits in the base unit, so the range of a time is in seconds even if the preset used
// ms.
std::string describeRange(const Reading& reading) {
    std::ostringstream out;
    out << reading.read(0.0f) << " to " << reading.read(1.0f);
    return out.str();
}

// reading, when given, is how the engine reads this key in this preset; otherwise the
// key's family decides.
float continuousValue(const std::string& key, const std::string& text, const Reading* reading = nullptr) {
    double number = 0;
    std::string unitText;
    if (!parseNumber(text, number, unitText))
        throw BuildError("'" + text + "' is not a number");
    // Without a unit the number is the control position itself, even for a key that has a physical
    // reading.
    if (unitText.empty()) {
        if (number < 0.0 || number > 1.0)
            throw BuildError("normalised value " + text + " is outside 0..1");
        return static_cast<float>(number);
    }
    const Unit* unit = nullptr;
    for (const Unit& u : kUnits)
        if (unitText == u.text)
            unit = &u;
    if (unit == nullptr)
        throw BuildError("unknown unit '" + unitText + "'");
    // Declared out here because reading may point to it until the end of the function.
    Reading found;
    if (reading == nullptr && findReading(key, found))
        reading = &found;
    // Refuses both a key without a physical reading and a unit of the wrong kind, such as 3 st for
    // an envelope time.
    if (reading == nullptr || reading->quantity != unit->quantity)
        throw BuildError("'" + key + "' takes no value in " + unitText);
    float value = 0.0f;
    if (!invertReading(*reading, number * unit->toBase, value))
        throw BuildError(text + " is outside what '" + key + "' reaches (" + describeRange(*reading) + ")");
    return value;
}

// The item of a list whose shown name is text, or -1.
int findItem(const ParameterInfo& record, const std::string& text) {
    // Works on a copy and compares with the text the parameter itself would show, so case and
    // leading zeros count. The first match wins.
    ParameterInfo copy(record);
    for (int k = 0; k < copy.itemCount; ++k)
        if (text == copy.formatValue(copy.valueForItem(k), false))
            return k;
    return -1;
}

// Includes code count itself, since the codes start at 0.
int findCode(const std::string& text, int count, const char* (*name)(int)) {
    for (int code = 0; code <= count; ++code)
        if (text == name(code))
            return code;
    return -1;
}

bool isFilterMode(int index) { return index == kFilter1ModeIndex || index == kFilter2ModeIndex; }

// A filter's mode list depends on its type, and a matrix amount's unit on its target,
// which the preset may set anywhere: these are resolved after every other setting.
bool resolvesLate(const Setting& s) {
    // An unknown key is not reported here; apply does that in whichever pass it falls.
    return isFilterMode(findParameterIndex(s.key)) || !amountTargetKey(s.key).empty();
}

} // namespace

PresetBuilder::PresetBuilder() : bank_(std::make_unique<Bank>()) {
    buildParameterRegistry(*bank_);
    bank_->initPresets();
}

// Defined here, where Bank is a complete type, as deleting it through the unique_ptr requires.
PresetBuilder::~PresetBuilder() = default;

// values holds what the preset contains so far. Filter modes and amounts read other parameters
// from it, so those must already be set.
float PresetBuilder::valueOf(int index, const std::string& rawText, const float* values) const {
    const std::string text = trim(rawText);
    const std::string key = bank_->parameterKey(index);
    ParameterInfo& record = *bank_->parameterDescriptor(index);
    if (isMatrixSource(key) || isMatrixDestination(key)) {
        // The engine takes the stored item as the modulation code itself.
        const int code = isMatrixSource(key) ? findCode(text, kModSourceCount, modSourceName)
                                             : findCode(text, kModDestinationCount, modDestinationName);
        if (code < 0)
            throw BuildError("'" + text + "' is no modulation " +
                             (isMatrixSource(key) ? std::string("source") : std::string("destination")));
        return record.valueForItem(code);
    }
    if (isFilterMode(index)) {
        const int typeIndex = index == kFilter1ModeIndex ? kFilter1TypeIndex : kFilter2TypeIndex;
        // The modes offered are those of the type currently in values, put in a temporary list
        // record for findItem.
        const int type = bank_->parameterDescriptor(typeIndex)->itemForValue(values[typeIndex]);
        ParameterInfo modes;
        modes.configure(0, key.c_str(), filterModeValueNames(type), record.steps, "");
        const int item = findItem(modes, text);
        // An entry shown as "-" is refused even though the list contains it.
        if (item < 0 || text == "-")
            throw BuildError("'" + text + "' is no mode of the filter type set");
        return modes.valueForItem(item);
    }
    if (record.isList()) {
        const int item = findItem(record, text);
        if (item < 0)
            throw BuildError("'" + text + "' is not an item of '" + key + "'");
        return record.valueForItem(item);
    }
    const std::string targetKey = amountTargetKey(key);
    if (!targetKey.empty()) {
        const int targetIndex = findParameterIndex(targetKey);
        const int destination = bank_->parameterDescriptor(targetIndex)->itemForValue(values[targetIndex]);
        // Only a pitch target gives the amount a unit. Towards Cutoff_1, for instance, 0.75 passes
        // and +3 st is refused.
        if (isPitchDestination(destination)) {
            const Reading reading = pitchAmountReading(destination);
            return continuousValue(key, text, &reading);
        }
    }
    return continuousValue(key, text);
}

std::unique_ptr<Preset> PresetBuilder::build(const FactoryPreset& d) const {
    auto preset = std::make_unique<Preset>();
    // Parameters that the description leaves out keep these defaults.
    preset->setAllValues(bank_->getDefaultValues());
    // Shared by both passes, so a repeated key is caught wherever it stands.
    std::set<std::string> seen;
    const auto apply = [&](const Setting& s) {
        const int index = findParameterIndex(s.key);
        // The try block covers the key checks as well, so their messages get the same prefix, as
        // in "Pluck/Marimba: volume = 2: ...".
        try {
            if (index < 0)
                throw BuildError("no parameter has the key '" + s.key + "'");
            if (!seen.insert(s.key).second)
                throw BuildError("'" + s.key + "' is set twice");
            preset->setValue(index, valueOf(index, s.value, preset->values()));
        } catch (const BuildError& e) {
            throw BuildError(d.folder + "/" + d.name + ": " + s.key + " = " + s.value + ": " + e.what());
        }
    };
    // The first pass sets filter types and modulation targets, on which the second pass relies.
    for (const Setting& s : d.settings)
        if (!resolvesLate(s))
            apply(s);
    for (const Setting& s : d.settings)
        if (resolvesLate(s))
            apply(s);
    preset->setName(d.name);
    preset->setAuthor(kFactoryAuthor);
    preset->setVendor(kFactoryVendor);
    preset->setBank(kFactoryBank);
    preset->setNotes(d.notes);
    preset->setTags(d.tags);
    return preset;
}

// Stops at the first fault it finds. An empty library passes.
void checkLibrary(const std::vector<FactoryPreset>& library) {
    std::set<std::string> paths;
    for (const FactoryPreset& p : library) {
        const std::string where = p.folder + "/" + p.name;
        if (p.name.empty() || p.name.size() > kMaxNameBytes)
            throw BuildError(where + ": a name needs 1 to " + std::to_string(kMaxNameBytes) + " bytes");
        // The names become path parts in presetFilePath unchanged, so cleaning them must alter
        // nothing.
        if (makeSafeFileName(p.name) != p.name || makeSafeFileName(p.folder) != p.folder)
            throw BuildError(where + ": the folder and the name must be usable as file names as they stand");
        if (p.tags.empty() || p.tags.size() > kMaxTags)
            throw BuildError(where + ": a preset carries 1 to " + std::to_string(kMaxTags) + " tags");
        if (p.notes.empty())
            throw BuildError(where + ": the notes are empty");
        // The key is folder and name together, so the same name may appear in two folders.
        if (!paths.insert(where).second)
            throw BuildError(where + ": the name is used twice in its folder");
    }
}

// Only joins the texts: no folder is created, and the names are used as they stand, relying on the
// rule in checkLibrary.
std::string presetFilePath(const std::string& root, const FactoryPreset& preset) {
    return root + "/" + preset.folder + "/" + preset.name + kPresetExtension;
}

} // namespace orvik::factory
