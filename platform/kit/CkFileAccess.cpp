/*
 * Offers reading and writing through one open file, plus whole-file and path helpers that leave
 * the open file alone. An open file is held either by fd_, for reading and read-write, or by
 * writer_, for write-only use; each open call closes the previous one first, so the two are not in
 * use together. FileWrite2 and FileClose ask writer_ first and then fall back to fd_.
 */
#include "platform/kit/CkFileAccess.h"

#include "platform/kit/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvik::kit {

// Destruction counts as closing: a write still open is committed, and its result is dropped.
CkFileAccess::~CkFileAccess() { FileClose(); }

bool CkFileAccess::OpenForRead(const std::string& path) {
    FileClose();
    fd_ = ::open(toSlashes(path).c_str(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

bool CkFileAccess::OpenForWrite(const std::string& path) {
    FileClose();
    return writer_.open(path);
}

bool CkFileAccess::OpenForReadWrite(const std::string& path) {
    FileClose();
    std::string native = toSlashes(path);
    // O_CREAT makes only the file itself, so the folders must exist before the open.
    if (!createParentFolders(native))
        return false;
    // Without O_TRUNC existing content is kept, and writing starts at offset 0 over it.
    fd_ = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

// Reads until maxBytes are there or the file ends. With 30 bytes left, a request for 100 gives 30
// and true, and the next call gives an empty out and still true, so the end shows in the size, not
// the result. A file opened with OpenForWrite has no fd_ and gives false.
bool CkFileAccess::FileRead(std::size_t maxBytes, Bytes& out) {
    out.clear();
    if (fd_ < 0)
        return false;
    out.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        ssize_t n = ::read(fd_, out.data() + got, maxBytes - got);
        // A signal interrupted the read before any data arrived; it is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
}

bool CkFileAccess::FileWrite2(const void* data, std::size_t size) {
    if (writer_.isOpen())
        return writer_.write(data, size);
    return fd_ >= 0 && writeToDescriptor(fd_, data, size);
}

bool CkFileAccess::FileClose() {
    // The data of a write-only file is completed by commit, so this result tells whether the write
    // succeeded.
    if (writer_.isOpen())
        return writer_.commit();
    if (fd_ < 0)
        return false;
    bool ok = ::close(fd_) == 0;
    // Reset even when close fails, so the same number is not closed again after the system may
    // have reused it.
    fd_ = -1;
    return ok;
}

bool CkFileAccess::ReadEntireFile(const std::string& path, Bytes& out) const {
    auto data = readFile(path);
    if (!data)
        return false;
    out = std::move(*data);
    return true;
}

bool CkFileAccess::ReadEntireTextFile(const std::string& path, std::string& out) const {
    auto text = readTextFile(path);
    if (!text)
        return false;
    out = std::move(*text);
    return true;
}

bool CkFileAccess::WriteEntireFile(const std::string& path, const Bytes& data) const {
    return writeFileAtomic(path, std::span<const std::uint8_t>(data));
}

bool CkFileAccess::WriteEntireTextFile(const std::string& path, std::string_view text, std::string_view charset,
                                       bool includePreamble) const {
    // No conversion takes place, so any other charset is refused before the file is touched.
    if (charset != "utf-8" && charset != "UTF-8" && charset != "utf8")
        return false;
    if (!includePreamble)
        return writeFileAtomic(path, text);
    // The three bytes are the UTF-8 byte order mark.
    return writeFileAtomic(path, std::string("\xEF\xBB\xBF") + std::string(text));
}

bool CkFileAccess::FileExists(const std::string& path) const { return fileExists(path); }

// Gives 1 for anything that exists, folders included, 0 when it is absent and -1 when that cannot
// be determined, for example for lack of permission on a parent folder.
int CkFileAccess::FileExists3(const std::string& path) const {
    struct stat info {};
    if (::stat(toSlashes(path).c_str(), &info) == 0)
        return 1;
    // ENOTDIR means a leading part of the path is a plain file, so nothing can exist beneath it.
    return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
}

bool CkFileAccess::DirExists(const std::string& path) const { return folderExists(path); }
bool CkFileAccess::DirAutoCreate(const std::string& path) const { return createFolders(path); }
std::int64_t CkFileAccess::FileSize(const std::string& path) const { return fileSize(path); }
std::int64_t CkFileAccess::FileModifiedUnixTime(const std::string& path) const { return fileModifiedUnixTime(path); }
bool CkFileAccess::FileDelete(const std::string& path) const { return removeFile(path); }
bool CkFileAccess::FileRename(const std::string& from, const std::string& to) const { return renamePath(from, to); }

bool CkFileAccess::FileCopy(const std::string& from, const std::string& to, bool failIfExists) const {
    // The flag is passed on inverted: failIfExists true arrives as false.
    return copyFile(from, to, !failIfExists);
}

std::string CkFileAccess::GetExtension(std::string_view path) const { return extensionOf(path); }
std::string CkFileAccess::GetFileNameWithoutExtension(std::string_view path) const {
    return fileNameWithoutExtensionOf(path);
}
std::string CkFileAccess::GetDirectoryName(std::string_view path) const { return directoryNameOf(path); }
std::string CkFileAccess::GetFileName(std::string_view path) const { return fileNameOf(path); }

} // namespace orvik::kit
