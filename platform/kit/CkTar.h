#pragma once

#include "platform/kit/Codec.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::kit {

// What an archive may hold before it is refused as a whole: archives come from outside
// (a remote service), so every count and size is bounded before anything is written.
struct TarLimits {
    std::size_t maxEntries = 4096;
    std::size_t maxFileBytes = 4u * 1024u * 1024u;
    std::size_t maxTotalBytes = 128u * 1024u * 1024u;
};

// Longest name of one file or folder the file systems the library lives on allow, and
// longest relative path taken from outside.
inline constexpr std::size_t kMaxNameBytes = 255;
inline constexpr std::size_t kMaxRelativePathBytes = 1024;

// Why safeRelativePath refused a path.
enum class PathRefusal {
    Outside,     // absolute, a ".." component, "\" or a NUL byte
    NameTooLong, // a component longer than kMaxNameBytes
    PathTooLong, // longer than kMaxRelativePathBytes
};

// The normalised form of a relative path that came from outside: "." and empty
// components dropped ("a//./b/" is "a/b"). nullopt when refused (why, when given,
// says why).
std::optional<std::string> safeRelativePath(std::string_view path, PathRefusal* why = nullptr);

// One regular file of an archive: its normalised relative path ("/"-separated, no "."
// or empty components) and its content.
struct TarFile {
    std::string path;
    Bytes data;
};

// Reads a tar archive (ustar, with GNU long names and pax "path" and "size" records) from
// memory. Folder entries are checked and skipped (folders come from the file paths).
// The whole archive is refused (nullopt, error set) for: a damaged or truncated header,
// an entry that is not a regular file or a folder (links, devices, pipes, sparse files),
// a path that is absolute or holds "..", "\" or a NUL byte, a file whose path is also
// used as a folder, and anything beyond the limits.
std::optional<std::vector<TarFile>> readTar(std::span<const std::uint8_t> archive, const TarLimits& limits,
                                            std::string& error);

// Writes files below root/relativeFolder. The folders on the way (relativeFolder's own
// and the files') are created owner-only or opened without following links, so nothing
// is written outside the root; files are always created new, and a name that is taken
// gets " (n)" before its extension. relativeFolder must be a normalised relative path
// ("" for root itself). False (error set) when a folder cannot be made or a file written;
// the files written before stay.
bool writeFilesUnder(const std::string& root, std::string_view relativeFolder, const std::vector<TarFile>& files,
                     std::string& error);

// Names of the folders writeFilesAtomically stages files in; they live in the root for
// the time of one call, and the library's scan passes over them.
inline constexpr char kStagingFolderPrefix[] = ".orvik-incoming-";

// As writeFilesUnder, but all or nothing: the files are written into a new staging
// folder inside root first, then moved into place one by one (never replacing a file:
// a name that is taken gets " (n)"), and a failure at any point removes every file and
// folder the call made. So a second try after a failure finds nothing of the first.
// Staging folders left by a process that died in the middle are removed when they are
// an hour old.
bool writeFilesAtomically(const std::string& root, std::string_view relativeFolder,
                          const std::vector<TarFile>& files, std::string& error);

// The kit's tar object as the system uses it: limits, then UntarFromMemory.
class CkTar {
public:
    void put_MaxEntries(std::size_t count) { limits_.maxEntries = count; }
    void put_MaxFileSize(std::size_t bytes) { limits_.maxFileBytes = bytes; }
    void put_MaxTotalSize(std::size_t bytes) { limits_.maxTotalBytes = bytes; }
    // Checks the whole archive first and writes nothing when it is refused.
    bool UntarFromMemory(std::span<const std::uint8_t> archive, const std::string& root,
                         std::string_view relativeFolder);
    const std::string& lastErrorText() const { return lastError_; }

private:
    TarLimits limits_;
    std::string lastError_;
};

} // namespace orvik::kit
