#pragma once

#include "ai/AIParams.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace orvik {

struct AITokenInfo;

namespace kit {
class CkJsonObject;
}

// The rules by which the generation dialog reads its fields, names its output folders,
// words the account state and reads a parameters file. Pure functions.
namespace generation {

inline constexpr int32_t kMaxPresetCount = 128;
inline constexpr double kMaxWeight = 100.0;

// The leading decimal integer of a text (optional sign, then digits); none when the text
// does not start with one. Saturates at the 64-bit range.
std::optional<int64_t> leadingInteger(const std::string& text);
// The leading decimal number of a text (sign, digits, point, exponent), read the same in
// every locale; none when the text does not start with one or it is not finite.
std::optional<double> leadingNumber(const std::string& text);

// The seed field: the leading integer reduced to its low 32 bits; 0 for empty text or
// text that does not start with a number.
uint32_t seedFromText(const std::string& text);
// Bits 31-24, 23-16, 15-8 and 7-0.
std::array<int32_t, 4> seedBytes(uint32_t seed);
// The seed a request's four bytes make (each byte taken modulo 256).
uint32_t seedOfBytes(int64_t b0, int64_t b1, int64_t b2, int64_t b3);
// Dice: four calls of random, each modulo 256, as one 32-bit value.
uint32_t diceSeed(const std::function<int()>& random);

// The amount field at Generate: 0 for empty or non-numeric text; negative gives 1, above
// 128 gives 128.
int32_t presetCountForRequest(const std::string& text);
// The strength field at Generate: its number, 0 for empty or non-numeric text, then
// clamped to 0-100 (not-a-number gives 0).
double weightForRequest(const std::string& text);
double clampWeight(double weight);
// The strength field after an edit: its number clamped to 0-100 (for the knob), and the
// whole number the field then shows (the fraction is dropped).
double dnaQValue(const std::string& text);
int32_t dnaQFromText(const std::string& text);

// "AI_yy-mm-dd_HH-MM-SS" for a local time.
std::string outputFolderName(const std::tm& localTime);
std::string outputFolderNameNow();

// "You have reached the limit. Service will be resumed in ..." for a pause in seconds.
std::string pauseLine(int32_t seconds);
// The account's information lines, joined by "\n".
std::string accountInformation(const AITokenInfo& info);
// The Config page's text for an account that cannot be used (empty for "active" and
// for states the service may add later).
std::string accountStateText(const std::string& status);

// What a parameters file gives the dialog.
struct ImportedParameters {
    AIParams params;        // net, model, corrector, timbre, mode: the menus' choices
    int32_t presetCount = 1;
    int32_t seed = 0;       // shown signed
    int32_t weight = 50;
};
// Reads a parameters file's object with the file's clamps: "count" 0-128 (missing: 1),
// "weight" a whole number 0-100 (missing: 50), missing seed bytes from random.
ImportedParameters readParametersFile(const kit::CkJsonObject& json, const std::function<int()>& random);
// A parameters file's text from the dialog's choices and field texts. "count" and
// "weight" keep the field's text when it is a number, else the number the dialog reads
// from it, so the file stays valid JSON.
std::string writeParametersFile(const AIParams& choices, const std::string& countText, const std::string& seedText,
                                const std::string& weightText);

} // namespace generation
} // namespace orvik
