/*
 * Turns scale steps into a table of semitone offsets and converts the state to and from JSON.
 * setSteps builds a new table, makes it current and moves the old one to the retired list, which
 * takeRetiredTables hands over. fromJson gathers the steps in a local list, checks them with
 * isValidStep and passes them to setSteps, so a restored scale retires a table just as an edited
 * one does.
 */
#include "core/MicrotuningState.h"

#include "core/StringUtils.h"
#include "platform/kit/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvik {

namespace {

// 12 / ln 2 in single precision: semitones per natural-log unit of a ratio.
constexpr float kSemitonesPerLog = 17.31234f;

// Both forms give semitones: 702 cents are 7.02, and the ratio 3/2 is ln 1.5 (0.405) times 17.31,
// also about 7.02. A zero denominator gives an infinity or NaN, which both callers test for.
float rawSemitones(const MicrotuningStep& step) {
    if (step.type == 0)
        return static_cast<float>(step.cents) * 0.01f;
    return std::log(static_cast<float>(step.numerator) / static_cast<float>(step.denominator)) * kSemitonesPerLog;
}

// setSteps takes steps that nobody has checked, so a pitch that is not finite becomes 0 here and
// stays out of the table.
float semitonesOf(const MicrotuningStep& step) {
    const float v = rawSemitones(step);
    return std::isfinite(v) ? v : 0.0f;
}

// The fallback serves only a missing or null key. Numbers outside the int32 range are clamped,
// fractions are cut toward zero (4.9 gives 4), and a value of another type gives 0.
int32_t intMember(const nlohmann::json& object, const char* key, int32_t fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    // Unsigned comes first because is_number_integer is true for unsigned values too, and one
    // above the int64 range would not survive the signed read below.
    if (it->is_number_unsigned())
        return static_cast<int32_t>(std::min<uint64_t>(it->get<uint64_t>(), INT32_MAX));
    if (it->is_number_integer())
        return static_cast<int32_t>(std::clamp<int64_t>(it->get<int64_t>(), INT32_MIN, INT32_MAX));
    if (it->is_number_float()) {
        const double d = it->get<double>();
        return std::isfinite(d) ? static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0)) : 0;
    }
    return 0;
}

} // namespace

// Steps of 200 and 1200 cents give the three entries 0, 2 and 12; an empty scale still has entry
// 0.
TuningTable::TuningTable(const std::vector<MicrotuningStep>& steps)
    : steps_(static_cast<int>(steps.size())), offsets_(new float[steps.size() + 1]) {
    offsets_[0] = 0.0f;
    for (std::size_t k = 0; k < steps.size(); ++k)
        offsets_[k + 1] = semitonesOf(steps[k]);
}

MicrotuningState::MicrotuningState() : table(new TuningTable({})) {}

MicrotuningState::~MicrotuningState() = default;

bool MicrotuningState::isValidStep(const MicrotuningStep& step) {
    if (step.type != 0 && (step.numerator <= 0 || step.denominator <= 0))
        return false;
    return std::isfinite(rawSemitones(step));
}

void MicrotuningState::setSteps(const std::vector<MicrotuningStep>& newSteps) {
    // Built before any member changes, so a failed allocation here leaves the old scale in use.
    std::unique_ptr<const TuningTable> next(new TuningTable(newSteps));
    steps = newSteps;
    retired.push_back(std::move(table));
    table = std::move(next);
}

std::vector<std::unique_ptr<const TuningTable>> MicrotuningState::takeRetiredTables() {
    std::vector<std::unique_ptr<const TuningTable>> out;
    out.swap(retired);
    return out;
}

std::string MicrotuningState::toJson() const {
    nlohmann::ordered_json j;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const MicrotuningStep& step : steps) {
        nlohmann::ordered_json item;
        item["type"] = step.type == 0 ? 0 : 1;
        if (step.type == 0) {
            // Cents are stored as text, which fromJson parses back; it accepts a plain number as
            // well.
            item["rat"] = doubleToString(step.cents);
        } else {
            item["num"] = step.numerator;
            item["den"] = step.denominator;
        }
        list.push_back(std::move(item));
    }
    j["microtuning"] = std::move(list);
    j["selected_file"] = selectedFile;
    j["ref_note"] = refNote;
    j["a4_freq"] = a4Freq;
    // The replace handler substitutes bytes that are not valid UTF-8, for example in selectedFile,
    // where the default handler would throw.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool MicrotuningState::fromJson(const std::string& text) {
    // With exceptions off, a syntax error gives a discarded value, which is no object either. The
    // empty object that replaces it clears the scale and the selected file.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object())
        j = nlohmann::json::object();
    std::vector<MicrotuningStep> read;
    bool valid = true;
    const auto list = j.find("microtuning");
    if (list != j.end() && list->is_array() && list->size() > kMaxSteps)
        valid = false;
    else if (list != j.end() && list->is_array()) {
        for (const nlohmann::json& item : *list) {
            if (!item.is_object())
                continue;
            MicrotuningStep step;
            step.type = intMember(item, "type", 0);
            if (step.type == 0) {
                const auto rat = item.find("rat");
                if (rat != item.end() && rat->is_string())
                    step.cents = kit::parseLeadingDouble(rat->get_ref<const std::string&>()).value_or(0.0);
                else if (rat != item.end() && rat->is_number())
                    step.cents = rat->get<double>();
            } else if (step.type == 1) {
                step.numerator = intMember(item, "num", 0);
                step.denominator = intMember(item, "den", 0);
            } else {
                // An item of another type is skipped, as a non-object is, without refusing the
                // scale.
                continue;
            }
            if (!isValidStep(step)) {
                // One bad step, such as the ratio 3/0, drops all that was read; the reference note
                // and A4 choice are still taken below.
                valid = false;
                break;
            }
            read.push_back(step);
        }
    }
    if (valid) {
        const auto file = j.find("selected_file");
        selectedFile = (file != j.end() && file->is_string()) ? file->get<std::string>() : std::string();
    }
    // The tuning unit indexes its tables with both: keep them in range.
    refNote = std::clamp(intMember(j, "ref_note", 69), 0, 127);
    a4Freq = std::clamp(intMember(j, "a4_freq", 4), 0, 7);
    // A scale that cannot sound as written is not half-applied.
    if (valid)
        setSteps(read);
    return true;
}

} // namespace orvik
