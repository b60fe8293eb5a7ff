#include "presets/SafeFileName.h"

namespace orvik {

std::string makeSafeFileName(std::string_view name) {
    std::string safe(name);
    for (char& c : safe)
        if (c == '?' || c == '*' || c == '\\' || c == '/')
            c = '_';

    static constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = safe.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return "init";
    safe = safe.substr(first, safe.find_last_not_of(kBlanks) - first + 1);

    auto isControl = [](char c) { return static_cast<unsigned char>(c) < 32; };
    std::size_t begin = 0;
    std::size_t end = safe.size();
    while (begin < end && isControl(safe[begin]))
        ++begin;
    while (end > begin && isControl(safe[end - 1]))
        --end;
    safe = safe.substr(begin, end - begin);
    // Inside the name a control character (NUL, a line break, an escape) stands for
    // nothing a file name may hold.
    for (char& c : safe)
        if (isControl(c) || c == 0x7F)
            c = '_';

    // "." and ".." would name the folder itself or its parent.
    if (safe.empty() || safe == "." || safe == "..")
        return "init";
    return safe;
}

std::string utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t cut = maxBytes;
    // Step back over continuation bytes to the lead byte of the character that
    // would be cut; that character is dropped whole. A UTF-8 character has at most
    // three continuation bytes: a longer run is not text, and is cut where it stands.
    int steps = 0;
    while (cut > 0 && steps < 4 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
        ++steps;
    }
    if (steps == 4)
        cut = maxBytes;
    return std::string(text.substr(0, cut));
}

} // namespace orvik
