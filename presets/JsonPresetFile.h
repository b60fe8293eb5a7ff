#pragma once

#include <string>
#include <string_view>

namespace orvik {

class Bank;
class Preset;

// The preset file of the current format (".opf2"): one JSON object in UTF-8 that
// names every parameter by its key. Members, in the order written: "author",
// "vendor", "bank", "notes", "icon", "favorite" (only where the favourite mark is
// kept with the file), "tags" and "parameters" (every parameter but the pitch wheel
// and the two global pitch and rate offsets). The preset's name is the file name
// without its extension. The bank gives the key names and, when reading, the values
// of parameters the file does not carry or carries out of range.

// Largest preset file read: anything bigger is not a preset.
inline constexpr std::size_t kMaxJsonPresetFileSize = 4u * 1024u * 1024u;

// Reads a preset file into a new Preset owned by the caller, named after the file
// (at most 24 bytes, cut at a whole character). A file that is missing, too large or
// not a JSON object gives null and appends "Error loading preset" to errorText.
// Parameters the file leaves out or gives out of range take the bank's current values,
// or the 725 values of `fallback` when one is given (the browser loads presets over
// the init sound rather than over whatever is playing).
Preset* loadJsonPresetFile(const std::string& path, Bank& bank, std::string& errorText,
                           const float* fallback = nullptr);

// The describing members of a preset file (favourite mark, author, vendor, bank, notes,
// tags) in a new Preset named as loadJsonPresetFile names it; its values and icon keep
// their defaults. Null for exactly the files loadJsonPresetFile refuses: the whole text
// is checked, but no document is built, so a library scan stays quick.
Preset* loadJsonPresetMetadata(const std::string& path);
// The same from a text in memory, named `name`.
Preset* parseJsonPresetMetadata(const std::string& text, std::string_view name);

// The same from a document already in memory (an archive entry), named `name`;
// null for text that is not a JSON object (errorText as above).
Preset* parseJsonPresetText(std::string_view text, std::string_view name, Bank& bank, std::string& errorText,
                            const float* fallback = nullptr);

// The document of a preset, pretty-printed with two-space indentation and LF line
// ends; withFavorite adds the "favorite" member ("yes" or "no").
std::string jsonPresetText(const Preset& preset, Bank& bank, bool withFavorite);

// Writes the document without "favorite" as the whole file at path (the old content
// stays until the new one is complete). False when it cannot be written.
bool writeJsonPresetFile(const std::string& path, const Preset& preset, Bank& bank);

// As writeJsonPresetFile, with the "favorite" member: the form the browser keeps in
// the library for a preset at its own path.
bool writeJsonPresetFileWithFavorite(const std::string& path, const Preset& preset, Bank& bank);

} // namespace orvik
