/*
 * Guesses a tag by looking up each keyword of a fixed table in the lower-cased name. The match
 * that starts earliest wins, and a name without a match gives an empty string.
 */
#include "workspace/TagGuesser.h"

#include <vector>
#include <utility>

namespace orvik {

namespace {

bool isAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isWhiteSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A printable ASCII character that is neither a letter, a digit nor the blank.
bool isAsciiPunctuation(unsigned char c) { return c > ' ' && c < 0x7f && !isAsciiAlnum(c); }

} // namespace

const std::map<std::string, std::string>& TagGuesser::keywords() {
    // Built once: the table never changes, and every scan and indexer consults it.
    static const std::map<std::string, std::string> table = [] {
        const std::pair<const char*, std::vector<const char*>> groups[] = {
            {"Bass", {"sub", "bass", "bs", "ba"}},
            {"FX", {"riser", "drone", "sfx", "fx"}},
            {"Keys", {"lv", "str", "organ", "org", "keys", "key"}},
            {"Lead", {"lead", "ld"}},
            {"Pad", {"pa", "pad", "pd"}},
            {"Pluck", {"pluck", "plk", "pl"}},
            {"Synth", {"acid", "stab", "psy", "drive", "synth", "sy", "sn"}},
            {"Chord", {"chord", "chd"}},
            {"Atmosphere", {"tex", "atmos", "atm", "amb"}},
            {"Drum", {"tom", "cymb", "hat", "snare", "clap", "kick", "perc", "drum", "dr"}},
            {"Arpeggio", {"arp", "ar"}},
            {"Sequenced", {"gate", "gt", "acidseq", "basseq", "bsq", "seq", "sq"}},
        };
        std::map<std::string, std::string> map;
        for (const auto& [tag, words] : groups)
            for (const char* word : words)
                map.emplace(word, tag);
        return map;
    }();
    return table;
}

// Expects a name already in lower case. In "big bass", "bass" ends the name after a blank and
// gives 4, while "ba" is followed by "ss" and gives -1.
int32_t TagGuesser::keywordPosition(std::string_view lowerName, std::string_view keyword) {
    if (lowerName == keyword)
        return 0;
    const std::string withBlank = std::string(keyword) + " ";
    std::size_t pos = lowerName.find(withBlank);
    if (pos != std::string_view::npos) {
        if (pos == 0)
            return 0;
        // Position 0 has returned above, so pos - 1 stays inside the name.
        const auto before = static_cast<unsigned char>(lowerName[pos - 1]);
        if (isWhiteSpace(before) || isAsciiPunctuation(before))
            return static_cast<int32_t>(pos);
    }
    // The last word has no blank after it, so it needs its own test. In "bass-2" the keyword is
    // followed by "-", which neither test accepts.
    pos = lowerName.find(keyword);
    if (pos != std::string_view::npos && pos > 0 && pos + keyword.size() == lowerName.size() &&
        !isAsciiAlnum(static_cast<unsigned char>(lowerName[pos - 1])))
        return static_cast<int32_t>(pos);
    return -1;
}

std::string TagGuesser::guessTag(std::string_view name) {
    std::string lowerName(name);
    // Only ASCII letters change, so the bytes of UTF-8 characters stay intact and the locale plays
    // no part.
    for (char& c : lowerName)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // One past the last possible position, so the first match is always taken.
    auto best = static_cast<int32_t>(lowerName.size());
    std::string result;
    for (const auto& [keyword, tag] : keywords()) {
        const int32_t p = keywordPosition(lowerName, keyword);
        // Ties cannot occur: a match ends at a blank or at the name's end, and no keyword contains
        // a blank.
        if (p != -1 && p < best) {
            result = tag;
            best = p;
        }
    }
    return result;
}

} // namespace orvik
