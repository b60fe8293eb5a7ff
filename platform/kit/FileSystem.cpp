#include "platform/kit/FileSystem.h"

#include "platform/os/KnownFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace orvik::kit {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close() {
        if (fd_ < 0)
            return true;
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

std::size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

} // namespace

std::string toSlashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::optional<Bytes> readFile(const std::string& path, std::size_t maxSize) {
    std::string native = toSlashes(path);
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    struct stat info {};
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > maxSize)
        return std::nullopt;
    Bytes data;
    data.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (data.size() + static_cast<std::size_t>(got) > maxSize)
            return std::nullopt;
        data.insert(data.end(), buffer, buffer + got);
    }
    return data;
}

std::optional<std::string> readTextFile(const std::string& path, std::size_t maxSize) {
    auto data = readFile(path, maxSize);
    if (!data)
        return std::nullopt;
    return asText(*data);
}

bool writeToDescriptor(int fd, const void* bytes, std::size_t size) {
    auto data = static_cast<const std::uint8_t*>(bytes);
    if (data == nullptr && size > 0)
        return false;
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::open(const std::string& path) {
    discard();
    std::string native = toSlashes(path);
    std::string name = fileNameOf(native);
    std::string folder = directoryNameOf(native);
    if (name.empty() || (!folder.empty() && !createFolders(folder)))
        return false;
    std::string temporary = folder + "." + name + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat existing {};
    mode_t mode = stat(native.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    fd_ = fd;
    target_ = native;
    temporary_ = temporary;
    failed_ = fchmod(fd, mode) != 0;
    return true;
}

bool AtomicFileWriter::write(const void* data, std::size_t size) {
    if (fd_ < 0)
        return false;
    if (!writeToDescriptor(fd_, data, size))
        failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0)
        return false;
    bool ok = !failed_ && fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok)
        ::unlink(temporary_.c_str());
    target_.clear();
    temporary_.clear();
    return ok;
}

void AtomicFileWriter::discard() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    target_.clear();
    temporary_.clear();
}

bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> data) {
    AtomicFileWriter writer;
    return writer.open(path) && writer.write(data.data(), data.size()) && writer.commit();
}

bool writeFileAtomic(const std::string& path, std::string_view text) { return writeFileAtomic(path, asBytes(text)); }

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(toSlashes(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool folderExists(const std::string& path) {
    struct stat info {};
    return stat(toSlashes(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return lstat(toSlashes(path).c_str(), &info) == 0;
}

bool createFolders(const std::string& path) { return os::createPrivateFolders(toSlashes(path)); }

bool createParentFolders(const std::string& filePath) {
    std::string native = toSlashes(filePath);
    std::size_t slash = native.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    return createFolders(native.substr(0, slash));
}

std::int64_t fileSize(const std::string& path) {
    struct stat info {};
    if (stat(toSlashes(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<std::int64_t>(info.st_size);
}

std::int64_t fileModifiedUnixTime(const std::string& path) {
    struct stat info {};
    if (stat(toSlashes(path).c_str(), &info) != 0)
        return -1;
    return static_cast<std::int64_t>(info.st_mtime);
}

bool removeFile(const std::string& path) { return ::unlink(toSlashes(path).c_str()) == 0; }

bool renamePath(const std::string& from, const std::string& to) {
    return ::rename(toSlashes(from).c_str(), toSlashes(to).c_str()) == 0;
}

bool copyFile(const std::string& from, const std::string& to, bool overwrite) {
    if (!overwrite && pathExists(to))
        return false;
    auto data = readFile(from);
    return data && writeFileAtomic(to, std::span<const std::uint8_t>(*data));
}

std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& folder, bool recursive) {
    fs::path root(toSlashes(folder));
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        return std::nullopt;
    std::vector<DirectoryEntry> entries;
    auto add = [&](const fs::directory_entry& entry) {
        std::error_code entryError;
        DirectoryEntry item;
        item.relativePath = entry.path().lexically_relative(root).generic_string();
        item.isFolder = entry.is_directory(entryError) && !entry.is_symlink(entryError);
        entries.push_back(std::move(item));
    };
    auto walk = [&](auto it) {
        if (ec)
            return false;
        for (; it != decltype(it)(); it.increment(ec)) {
            if (ec)
                return false;
            add(*it);
        }
        return true;
    };
    const auto options = fs::directory_options::skip_permission_denied;
    bool complete = recursive ? walk(fs::recursive_directory_iterator(root, options, ec))
                              : walk(fs::directory_iterator(root, options, ec));
    if (!complete)
        return std::nullopt;
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.relativePath < b.relativePath; });
    return entries;
}

std::string fileNameOf(std::string_view path) {
    std::size_t slash = lastSeparator(path);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string extensionOf(std::string_view path) {
    std::string name = fileNameOf(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string fileNameWithoutExtensionOf(std::string_view path) {
    std::string name = fileNameOf(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string directoryNameOf(std::string_view path) {
    std::size_t slash = lastSeparator(path);
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

} // namespace orvik::kit
