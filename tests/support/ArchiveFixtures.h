#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvik::test {

// One entry of a hand-made archive. unixMode, when not 0, is stored as the entry's Unix
// file type and permissions (a link: S_IFLNK | 0777).
struct RawZipEntry {
    std::string name;
    std::string data;
    std::uint32_t unixMode = 0;
    bool stored = false; // no compression, so the data can be found in the file
};

// Writes an archive holding exactly these entries, their names taken as they are
// (hostile names included).
void writeRawZip(const std::filesystem::path& file, const std::vector<RawZipEntry>& entries);

// Every file, folder and link under root, one sorted line each: its path relative to
// root and its size (files), "/" (folders) or "-> target" (links).
std::vector<std::string> treeListing(const std::filesystem::path& root);

} // namespace orvik::test
