#pragma once

#include "platform/kit/Codec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::kit {

// File access for the system's own paths. Every function accepts "\" as a separator as
// well as "/" (paths the system builds Windows-style work unchanged).

// Largest file the readers take unless told otherwise.
inline constexpr std::size_t kDefaultReadLimit = 512u * 1024u * 1024u;

std::string toSlashes(std::string_view path);

// The whole file; nullopt when it cannot be read or is larger than maxSize.
std::optional<Bytes> readFile(const std::string& path, std::size_t maxSize = kDefaultReadLimit);
std::optional<std::string> readTextFile(const std::string& path, std::size_t maxSize = kDefaultReadLimit);

// Replaces the file as a whole: the data goes to a temporary file in the same folder,
// which then takes the file's place, so a reader sees the old or the new content, never
// a torn one. Missing folders are created (owner-only). An existing file keeps its mode.
bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> data);

// Writes all bytes to an open descriptor, retrying short writes; false on an error.
bool writeToDescriptor(int fd, const void* data, std::size_t size);

// The writer behind writeFileAtomic, for data written in pieces: open, write, commit.
// Without a successful commit (a failed write, or destruction first) the target stays as
// it was and the temporary file is removed.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter() { discard(); }
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open(const std::string& path);
    bool write(const void* data, std::size_t size);
    bool commit();
    void discard();
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    bool failed_ = false;
};

bool writeFileAtomic(const std::string& path, std::string_view text);

bool fileExists(const std::string& path);   // a regular file (links followed)
bool folderExists(const std::string& path);
bool pathExists(const std::string& path);   // anything at all
// Creates the folder and its missing parents, owner-only; true when it exists afterwards.
bool createFolders(const std::string& path);
// Creates the folders above a file path.
bool createParentFolders(const std::string& filePath);
std::int64_t fileSize(const std::string& path);              // -1 when unknown
std::int64_t fileModifiedUnixTime(const std::string& path);  // seconds; -1 when unknown
bool removeFile(const std::string& path);
bool renamePath(const std::string& from, const std::string& to);
bool copyFile(const std::string& from, const std::string& to, bool overwrite);

// What tells one state of a regular file from another: its size, modification and
// change times (nanoseconds) and inode.
struct FileStat {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::int64_t inode = 0;
    bool operator==(const FileStat&) const = default;
};

// The state of the regular file at path (links followed); nullopt for anything else or
// when it cannot be read.
std::optional<FileStat> fileStat(const std::string& path);

// One entry of a folder walk: its path relative to the walked folder, "/"-separated.
struct DirectoryEntry {
    std::string relativePath;
    bool isFolder = false;
    // With a listing that asks for it: the state of an entry that is a regular file
    // (links followed).
    std::optional<FileStat> stat;
};

// The entries under a folder, sorted by relative path, parents before their contents.
// Links to folders are listed but not entered. A folder removed while it is walked is
// left out; nullopt when the folder, or any part of it, cannot be read (a listing is
// never silently partial). withStats takes each file's state as it is listed.
std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& folder, bool recursive,
                                                         bool withStats = false);

// Path parts, by text alone (nothing is read from disk):
// "a/b/name.tar.gz" -> fileName "name.tar.gz", extension ".gz", stem "name.tar",
// directoryName "a/b/" (with its closing separator; empty for a bare name).
std::string fileNameOf(std::string_view path);
std::string extensionOf(std::string_view path);
std::string fileNameWithoutExtensionOf(std::string_view path);
std::string directoryNameOf(std::string_view path);

} // namespace orvik::kit
