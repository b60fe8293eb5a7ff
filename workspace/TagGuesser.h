#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace orvik {

// Guesses one tag for a preset of the older formats, which carry none, from the
// words of its name ("Big Bass" -> "Bass"). JSON presets keep their own tags.
class TagGuesser {
public:
    // The keyword table: lower-case keyword -> tag, in ascending byte order.
    static const std::map<std::string, std::string>& keywords();

    // The tag of the keyword standing earliest in the name; "" when none matches.
    static std::string guessTag(std::string_view name);

    // Where keyword stands as a word in lowerName: at the start or after a blank or
    // punctuation with a blank after it, or as the name's last word; -1 otherwise.
    static int32_t keywordPosition(std::string_view lowerName, std::string_view keyword);
};

} // namespace orvik
