#pragma once

#include "platform/kit/FileSystem.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvik::kit {

// The kit's file-access object: one open file at a time plus whole-file and path-part
// helpers. Paths are UTF-8 and may use "\" as separator. A file opened for writing is
// written to a temporary file beside it and takes the target's place at FileClose (or
// destruction), unless a write failed, so an interrupted save never leaves a torn file.
class CkFileAccess {
public:
    CkFileAccess() = default;
    ~CkFileAccess();
    CkFileAccess(const CkFileAccess&) = delete;
    CkFileAccess& operator=(const CkFileAccess&) = delete;

    void put_Utf8(bool) {}

    bool OpenForRead(const std::string& path);
    bool OpenForWrite(const std::string& path);
    // Opens for reading and writing in place, creating an empty file when missing.
    bool OpenForReadWrite(const std::string& path);
    // Up to maxBytes from the current position; false on an error (end of file gives true
    // with fewer or no bytes).
    bool FileRead(std::size_t maxBytes, Bytes& out);
    bool FileWrite(const Bytes& data) { return FileWrite2(data.data(), data.size()); }
    bool FileWrite2(const void* data, std::size_t size);
    // Closes the open file; for a file opened with OpenForWrite, true when its content
    // is in place.
    bool FileClose();

    // Whole files.
    bool ReadEntireFile(const std::string& path, Bytes& out) const;
    bool ReadEntireTextFile(const std::string& path, std::string& out) const;
    bool WriteEntireFile(const std::string& path, const Bytes& data) const;
    // The charset must be "utf-8"; with a preamble the UTF-8 byte-order mark goes first.
    bool WriteEntireTextFile(const std::string& path, std::string_view text, std::string_view charset,
                             bool includePreamble) const;

    bool FileExists(const std::string& path) const;
    // 1 when a file or folder exists, 0 when not, -1 when it cannot be told (e.g. a
    // folder on the way cannot be searched).
    int FileExists3(const std::string& path) const;
    bool DirExists(const std::string& path) const;
    // Creates every missing folder of the path (owner-only); true when it exists afterwards.
    bool DirAutoCreate(const std::string& path) const;
    bool DirCreate(const std::string& path) const { return DirAutoCreate(path); }
    // Size in bytes; -1 when there is no such file.
    std::int64_t FileSize(const std::string& path) const;
    std::int64_t FileModifiedUnixTime(const std::string& path) const;
    bool FileDelete(const std::string& path) const;
    bool FileRename(const std::string& from, const std::string& to) const;
    bool FileCopy(const std::string& from, const std::string& to, bool failIfExists) const;

    // Path parts by text: ".ext" with its dot, the name without folder and extension, the
    // folder part with its closing separator, the name with its extension.
    std::string GetExtension(std::string_view path) const;
    std::string GetFileNameWithoutExtension(std::string_view path) const;
    std::string GetDirectoryName(std::string_view path) const;
    std::string GetFileName(std::string_view path) const;

private:
    int fd_ = -1;              // a file opened for reading, or for reading and writing
    AtomicFileWriter writer_;  // a file opened with OpenForWrite, until FileClose
};

} // namespace orvik::kit
