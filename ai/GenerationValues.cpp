/*
 * Converts between the texts a user or a file supplies and the values a generation needs, and
 * words the account state for display. Parsing is lenient: leadingInteger and leadingNumber read
 * the number at the front of a text and ignore what follows, while their callers supply the
 * fallback and clamp the range. A seed is one 32-bit value or four bytes, highest first;
 * seedOfBytes and seedBytes are the two directions, and a parameters file keeps its seed only as
 * long as they stay each other's inverse.
 */
#include "ai/GenerationValues.h"

#include "ai/AIRecords.h"
#include "platform/kit/CkJsonObject.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace orvik::generation {

namespace {

// The members of a parameters file in the order they are written.
constexpr const char* kVersion = "version";

std::optional<std::string> memberText(const kit::CkJsonObject& json, const char* name) {
    const int index = json.IndexOf(name);
    if (index < 0)
        return std::nullopt;
    return json.StringAt(index);
}

// A missing member gives the caller's default, but one that is present without a leading number
// gives 0: for the count, no member reads as 1 and "abc" as 0.
int64_t integerOr(const std::optional<std::string>& text, int64_t missing) {
    if (!text)
        return missing;
    return leadingInteger(*text).value_or(0);
}

} // namespace

// Reads an optional sign and the digits after it: "12abc" gives 12, while "abc", "-" and " 5" give
// nullopt, since blanks are not skipped.
std::optional<int64_t> leadingInteger(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return std::nullopt;
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        // Compares before multiplying, so the signed value cannot overflow. At 922337203685477580
        // a next digit 7 still fits and gives the maximum exactly; with 8 the bound drops by one
        // and the value sticks at the maximum, also for the digits that follow.
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<double> leadingNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a minus sign but no plus, so a plus is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which the finite check turns away; "1e999" fails as
    // out of range.
    if (ptr == begin || error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Wraps where leadingInteger would stick at its limit, and gives 0 for a text without digits.
// "4294967297" gives 1 and "-1" gives 4294967295.
uint32_t seedFromText(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint32_t value = 0; // arithmetic modulo 2^32 keeps exactly the low 32 bits
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    return negative ? 0u - value : value;
}

// Highest byte first: 16909060, which is 0x01020304, gives 1, 2, 3, 4.
std::array<int32_t, 4> seedBytes(uint32_t seed) {
    return {static_cast<int32_t>((seed >> 24) & 0xFFu), static_cast<int32_t>((seed >> 16) & 0xFFu),
            static_cast<int32_t>((seed >> 8) & 0xFFu), static_cast<int32_t>(seed & 0xFFu)};
}

// Keeps just the low 8 bits of each argument, so 256 counts as 0 and -1 as 255.
uint32_t seedOfBytes(int64_t b0, int64_t b1, int64_t b2, int64_t b3) {
    return (static_cast<uint32_t>(b0 & 0xFF) << 24) | (static_cast<uint32_t>(b1 & 0xFF) << 16) |
           (static_cast<uint32_t>(b2 & 0xFF) << 8) | static_cast<uint32_t>(b3 & 0xFF);
}

uint32_t diceSeed(const std::function<int()>& random) {
    // Separate statements fix the order of the calls. Written as function arguments they could run
    // in any order, and the same random sequence could give different seeds.
    const int64_t b0 = random() % 256;
    const int64_t b1 = random() % 256;
    const int64_t b2 = random() % 256;
    const int64_t b3 = random() % 256;
    return seedOfBytes(b0, b1, b2, b3);
}

int32_t presetCountForRequest(const std::string& text) {
    const int64_t count = leadingInteger(text).value_or(0);
    if (count < 0)
        return 1;
    return count > kMaxPresetCount ? kMaxPresetCount : static_cast<int32_t>(count);
}

double clampWeight(double weight) {
    // The negated test also catches NaN, for which >= is false.
    if (!(weight >= 0.0))
        return 0.0;
    return weight > kMaxWeight ? kMaxWeight : weight;
}

double weightForRequest(const std::string& text) { return clampWeight(leadingNumber(text).value_or(0.0)); }

double dnaQValue(const std::string& text) {
    const double value = leadingNumber(text).value_or(0.0);
    if (value >= kMaxWeight)
        return kMaxWeight;
    return value <= 0.0 ? 0.0 : value;
}

// The clamp comes before the cast and keeps huge values away from it; the fraction is dropped, not
// rounded.
int32_t dnaQFromText(const std::string& text) { return static_cast<int32_t>(dnaQValue(text)); }

std::string outputFolderName(const std::tm& t) {
    char name[32];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as 24 and 03.
    std::snprintf(name, sizeof name, "AI_%02d-%02d-%02d_%02d-%02d-%02d", (t.tm_year + 1900) % 100, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

std::string outputFolderNameNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return outputFolderName(local);
}

// Seconds appear just when the wait is under an hour. 90061 seconds are 1 day, 1 hour, 1 minute
// and 1 second, and the time reads "1d 1h 01m".
std::string pauseLine(int32_t s) {
    const int32_t days = s / 86400;
    const int32_t hours = (s / 3600) % 24;
    const int32_t minutes = (s / 60) % 60;
    const int32_t seconds = s % 60;
    std::string line = "You have reached the limit. Service will be resumed in ";
    if (days > 0)
        line += std::to_string(days) + "d";
    if (hours > 0)
        line += " " + std::to_string(hours) + "h";
    if (minutes > 0)
        line += (minutes < 10 ? " 0" : " ") + std::to_string(minutes) + "m";
    if (days == 0 && hours == 0 && seconds > 0)
        line += (seconds < 10 ? " 0" : " ") + std::to_string(seconds) + "s";
    return line;
}

std::string accountInformation(const AITokenInfo& info) {
    std::string text;
    auto line = [&text](const std::string& l) {
        if (!text.empty())
            text += "\n";
        text += l;
    };
    if (!info.status.empty())
        line("ID status: " + info.status);
    // -1 is the default of a count that was not reported, so a count of 0 is still shown.
    if (info.presetsLeft != -1)
        line("Presets left (total): " + std::to_string(info.presetsLeft));
    if (info.presetsLeftToday != -1)
        line("Presets left (today): " + std::to_string(info.presetsLeftToday));
    if (info.pauseUntilGeneration > 0)
        line(pauseLine(info.pauseUntilGeneration));
    if (!info.expirationDate.empty())
        line("Tolvar AI subscription expires on " + info.expirationDate);
    if (!info.infoConfigPage.empty())
        line(info.infoConfigPage);
    return text;
}

// The match is exact and case-sensitive; a status not listed gives an empty text.
std::string accountStateText(const std::string& status) {
    if (status == "expired")
        return "The ID has expired.\nOpen the online Account Page for more information.";
    if (status == "limit")
        return "You have reached the limit of presets for your ID.\nOpen the online Account Page for more information.";
    if (status == "day_limit")
        return "You have reached the daily limit of presets for your ID.";
    if (status == "waiting")
        return "You have sent too many requests. Service is paused and will be available later.";
    if (status == "blocked")
        return "Tolvar AI is blocked for this ID.";
    return {};
}

ImportedParameters readParametersFile(const kit::CkJsonObject& json, const std::function<int()>& random) {
    ImportedParameters out;
    out.params.net = memberText(json, "net").value_or("");
    out.params.model = memberText(json, "model").value_or("");
    out.params.corrector = memberText(json, "corrector").value_or("");
    out.params.timbre = memberText(json, "timbre").value_or("");
    out.params.mode = memberText(json, "mode").value_or("");

    const char* seedNames[4] = {"seed0", "seed1", "seed2", "seed3"};
    int64_t bytes[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto text = memberText(json, seedNames[i]);
        // A missing byte is drawn at random, while one that is present without a number is 0.
        // Either way seedOfBytes masks it to 8 bits.
        bytes[i] = text ? leadingInteger(*text).value_or(0) : random();
    }
    // The bits are kept but the sign may change: four bytes of 255 give -1.
    out.seed = static_cast<int32_t>(seedOfBytes(bytes[0], bytes[1], bytes[2], bytes[3]));

    const int64_t count = integerOr(memberText(json, "count"), 1);
    out.presetCount = count > 127 ? kMaxPresetCount : count <= 0 ? 0 : static_cast<int32_t>(count);
    const int64_t weight = integerOr(memberText(json, "weight"), 50);
    out.weight = weight > 99 ? 100 : weight <= 0 ? 0 : static_cast<int32_t>(weight);
    return out;
}

// Count, seed and weight come from the texts; the fields of choices that hold them are not read.
std::string writeParametersFile(const AIParams& choices, const std::string& countText, const std::string& seedText,
                                const std::string& weightText) {
    kit::CkJsonObject json;
    json.AppendString(kVersion, "1.0");
    json.AppendString("net", choices.net);
    json.AppendString("model", choices.model);
    json.AppendString("corrector", choices.corrector);
    // A text that AddNumberAt accepts is stored as given. When it is refused, the leading integer
    // is stored instead, or 0 when there is none.
    if (!json.AddNumberAt(-1, "count", countText))
        json.AppendInt("count", leadingInteger(countText).value_or(0));
    const auto bytes = seedBytes(seedFromText(seedText));
    json.AppendInt("seed0", bytes[0]);
    json.AppendInt("seed1", bytes[1]);
    json.AppendInt("seed2", bytes[2]);
    json.AppendInt("seed3", bytes[3]);
    json.AppendString("timbre", choices.timbre);
    json.AppendString("mode", choices.mode);
    if (!json.AddNumberAt(-1, "weight", weightText))
        json.AddNumberAt(-1, "weight", std::to_string(dnaQFromText(weightText)));
    return json.Emit();
}

} // namespace orvik::generation
