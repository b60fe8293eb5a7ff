#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvik::test {

// One entry of a tar archive written byte by byte, so tests can make any entry a hostile
// archive may hold: links, devices, absolute or ".." names, long names.
struct TarEntry {
    TarEntry(std::string name, char type = '0', std::string data = {}, std::string linkName = {},
             std::string prefix = {}, bool damageChecksum = false)
        : name(std::move(name)), type(type), data(std::move(data)), linkName(std::move(linkName)),
          prefix(std::move(prefix)), damageChecksum(damageChecksum) {}

    std::string name;       // the header's name field (at most 100 bytes are written)
    char type;              // '0' file, '5' folder, '2' symbolic link, '1' hard link, 'L' long name, 'x' pax ...
    std::string data;
    std::string linkName;
    std::string prefix;     // the ustar prefix field
    bool damageChecksum;
};

// The archive: ustar headers with correct checksums, the data padded to blocks, and the
// two closing zero blocks.
std::string buildTar(const std::vector<TarEntry>& entries);
// A pax extended header entry carrying "path" (it applies to the entry after it).
TarEntry paxPathEntry(const std::string& path);

} // namespace orvik::test
