/*
 * Wraps POSIX file calls behind paths that may use either separator: a path is turned to slashes
 * before it reaches the system. Reads share one template that fills the container directly and
 * holds to a size limit. Whole-file writes go through AtomicFileWriter, whose calls run open,
 * write, commit, with discard as the way out. Listings descend through open folder descriptors
 * instead of repeated full paths, and are sorted once the walk is complete. System errors come
 * back as false, nullopt or -1.
 */
#include "platform/kit/FileSystem.h"

#include "platform/os/KnownFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvik::kit {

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
    // Forgets the number after closing, so that the destructor cannot close it again once the
    // system has given it to another file. Closing an empty holder counts as success.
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

// Matches either character of the set, so for "a\b/c" it finds the slash and for "a/b\c" the
// backslash.
std::size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

} // namespace

std::string toSlashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

namespace {

// Reads a whole regular file into a byte container (a vector or a string), straight
// into its storage: preset files are read by the thousand in a library scan.
template <typename Container>
std::optional<Container> readWhole(const std::string& path, std::size_t maxSize) {
    std::string native = toSlashes(path);
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    struct stat info {};
    // Links were followed by open, so this judges the file behind them. A file of exactly maxSize
    // bytes still passes.
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > maxSize)
        return std::nullopt;
    Container data;
    // One byte more than the size, so that a file grown since fstat shows at once.
    data.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        // A full buffer means the file is longer than fstat said. With maxSize 10 and a reported
        // size of 3 the buffer goes 4, 8, 11; once all 11 bytes are filled the limit is exceeded
        // and the read fails. The cap at maxSize + 1 leaves room for just the one byte that proves
        // it.
        if (filled == data.size()) {
            if (data.size() > maxSize)
                return std::nullopt;
            data.resize(std::min(maxSize + 1, data.size() * 2));
        }
        ssize_t got = ::read(fd.get(), data.data() + filled, data.size() - filled);
        if (got < 0) {
            // A signal arrived before any data was read; the same read is simply repeated.
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxSize)
        return std::nullopt;
    // Drops the spare byte and any room left from doubling, so the container's size is the number
    // of bytes read.
    data.resize(filled);
    return data;
}

} // namespace

std::optional<Bytes> readFile(const std::string& path, std::size_t maxSize) {
    return readWhole<Bytes>(path, maxSize);
}

std::optional<std::string> readTextFile(const std::string& path, std::size_t maxSize) {
    return readWhole<std::string>(path, maxSize);
}

bool writeToDescriptor(int fd, const void* bytes, std::size_t size) {
    auto data = static_cast<const std::uint8_t*>(bytes);
    // A null pointer is accepted only with size 0, as an empty span may carry one; the loop then
    // writes nothing and the call succeeds.
    if (data == nullptr && size > 0)
        return false;
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take fewer bytes than asked: of 100 bytes with 60 taken, the next round
        // offers the remaining 40 from where this one stopped.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Prepares a temporary file beside the target without touching the target itself. A write still in
// progress on this object is dropped first, so one writer can be reused for several files in turn.
bool AtomicFileWriter::open(const std::string& path) {
    discard();
    std::string native = toSlashes(path);
    std::string name = fileNameOf(native);
    std::string folder = directoryNameOf(native);
    if (name.empty() || (!folder.empty() && !createFolders(folder)))
        return false;
    // For "a/b/x.json" this gives "a/b/.x.json.XXXXXX". It has to be in the target's folder
    // because rename cannot move a file across file systems. mkostemp replaces the six X in place,
    // so the string holds the real name afterwards.
    std::string temporary = folder + "." + name + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat existing {};
    // mkostemp creates the file owner-only, so the final mode must be set explicitly: the
    // permission bits of the existing target, or 0644 for a new one.
    mode_t mode = stat(native.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    fd_ = fd;
    target_ = native;
    temporary_ = temporary;
    // A mode that could not be set does not fail open, but it marks the writer as failed: write
    // then reports false and commit removes the temporary file.
    failed_ = fchmod(fd, mode) != 0;
    return true;
}

bool AtomicFileWriter::write(const void* data, std::size_t size) {
    if (fd_ < 0)
        return false;
    // The failure sticks: once a piece is lost, later writes return false even if they reach the
    // disk, and commit will not publish a file with a gap.
    if (!writeToDescriptor(fd_, data, size))
        failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0)
        return false;
    // The data is forced to disk before the rename, so that after a crash the target's name does
    // not point at content that was never stored.
    bool ok = !failed_ && fsync(fd_) == 0;
    // close stands on the left of && so that it runs even when an earlier step failed; its own
    // error counts too, as some file systems report lost data only there.
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    // rename swaps the name in one step. If anything before it failed it is skipped, and the
    // temporary file is removed instead.
    ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok)
        ::unlink(temporary_.c_str());
    target_.clear();
    temporary_.clear();
    return ok;
}

// Does nothing once the descriptor is gone, so the destructor's call after a commit, successful or
// not, has no effect.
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

// Uses lstat, so a link counts even when what it points to is gone, whereas fileExists would say
// false for it.
bool pathExists(const std::string& path) {
    struct stat info {};
    return lstat(toSlashes(path).c_str(), &info) == 0;
}

bool createFolders(const std::string& path) { return os::createPrivateFolders(toSlashes(path)); }

bool createParentFolders(const std::string& filePath) {
    std::string native = toSlashes(filePath);
    std::size_t slash = native.rfind('/');
    // A bare name has no folder to create, and for "/name" the parent is the root, which exists.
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

// Unlike fileSize this also answers for folders and other kinds of entry.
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
    // A dangling link at the destination also counts as present here.
    if (!overwrite && pathExists(to))
        return false;
    // The content passes through memory, so a source above kDefaultReadLimit is not copied. The
    // source's mode is not carried over: the copy keeps the mode of the file it replaces or gets
    // the default for new files.
    auto data = readFile(from);
    return data && writeFileAtomic(to, std::span<const std::uint8_t>(*data));
}

namespace {

// One open folder of a walk, closed with its stream.
class FolderStream {
public:
    // Takes over the descriptor in every case: on success it belongs to the stream and is closed
    // by closedir, and if fdopendir fails it is closed here. Callers must not close it themselves.
    explicit FolderStream(int fd) : dir_(fd >= 0 ? fdopendir(fd) : nullptr) {
        if (fd >= 0 && dir_ == nullptr)
            ::close(fd);
    }
    ~FolderStream() {
        if (dir_ != nullptr)
            closedir(dir_);
    }
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;
    DIR* get() const { return dir_; }
    int fd() const { return dirfd(dir_); }

private:
    DIR* dir_;
};

// Vanished lets the walk carry on, while Unknown makes the whole listing fail.
enum class EntryKind { Folder, Other, Vanished, Unknown };

EntryKind kindOf(int folderFd, const struct dirent& entry) {
    if (entry.d_type == DT_DIR)
        return EntryKind::Folder;
    // Some file systems do not fill in d_type; only their entries cost the extra fstatat below.
    if (entry.d_type != DT_UNKNOWN)
        return EntryKind::Other; // links included: a link to a folder is listed, not entered
    struct stat info {};
    if (fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? EntryKind::Vanished : EntryKind::Unknown;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

// O_NOFOLLOW keeps the walk from entering a link that took a folder's place after it was listed.
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Lists one open folder into entries (paths prefixed with prefix) and, when recursive,
// every folder below it. False when some part could not be read; a folder removed
// while it is walked is left out, as if the walk had come a moment later.
std::optional<FileStat> statOf(const struct stat& info) {
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    // Seconds and the nanosecond part become one number: 2 s and 500 ns give 2000000500.
    const auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStat{static_cast<std::int64_t>(info.st_size), ns(info.st_mtim), ns(info.st_ctim),
                    static_cast<std::int64_t>(info.st_ino)};
}

// Owns folderFd from the call on, through its stream. Files are added while reading; subfolder
// names are gathered and handled after the stream has ended. The stream stays open during the
// descent because openat starts from it, so a recursive walk holds one descriptor per level of
// depth.
bool walkFolder(int folderFd, const std::string& prefix, bool recursive, bool withStats,
                std::vector<DirectoryEntry>& entries) {
    FolderStream stream(folderFd);
    if (stream.get() == nullptr)
        return false;
    std::vector<std::string> folders;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno tells them apart, and
        // it is not reset on success.
        errno = 0;
        const struct dirent* entry = readdir(stream.get());
        if (entry == nullptr) {
            if (errno != 0)
                return false;
            break;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        switch (kindOf(stream.fd(), *entry)) {
        case EntryKind::Folder:
            folders.emplace_back(name);
            break;
        case EntryKind::Other: {
            DirectoryEntry file{prefix + std::string(name), false, std::nullopt};
            struct stat info {};
            // Relative to the open folder: no walk along the whole path per file.
            if (withStats && fstatat(stream.fd(), entry->d_name, &info, 0) == 0)
                file.stat = statOf(info);
            entries.push_back(std::move(file));
            break;
        }
        case EntryKind::Vanished:
            break;
        case EntryKind::Unknown:
            return false;
        }
    }
    for (const std::string& name : folders) {
        const std::string path = prefix + name;
        if (!recursive) {
            entries.push_back({path, true, std::nullopt});
            continue;
        }
        const int fd = openat(stream.fd(), name.c_str(), kFolderOpenFlags);
        // Without a descriptor the reason decides: a vanished folder is skipped, one replaced by
        // something else is listed as a non-folder, and anything else, such as missing permission,
        // fails the listing.
        if (fd < 0) {
            if (errno == ENOENT)
                continue; // removed since it was listed
            if (errno == ENOTDIR || errno == ELOOP) {
                entries.push_back({path, false, std::nullopt}); // replaced by a file or a link
                continue;
            }
            return false;
        }
        entries.push_back({path, true, std::nullopt});
        if (!walkFolder(fd, path + "/", true, withStats, entries))
            return false;
    }
    return true;
}

} // namespace

std::optional<FileStat> fileStat(const std::string& path) {
    struct stat info {};
    if (::stat(toSlashes(path).c_str(), &info) != 0)
        return std::nullopt;
    return statOf(info);
}

std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& folder, bool recursive, bool withStats) {
    // Without O_NOFOLLOW, so the starting folder itself may be given as a link, unlike the folders
    // below it.
    const int fd = ::open(toSlashes(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::vector<DirectoryEntry> entries;
    if (!walkFolder(fd, std::string(), recursive, withStats, entries))
        return std::nullopt;
    // A parent's path is a prefix of its contents' paths and so sorts ahead of them, though not
    // always directly: "a", "a.txt", "a/b", since "." comes before "/".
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
    // A leading dot counts like any other: ".profile" is all extension and has an empty stem. A
    // name without a dot has an empty extension.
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
