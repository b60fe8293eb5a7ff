/*
 * Unpacks a tar archive held in memory and writes its files below a root folder. readTar first
 * checks the whole archive and turns it into a list of files with cleaned relative paths; only
 * then does one of two writers touch the disk. writeFilesUnder writes straight into the target
 * folder, while writeFilesAtomically fills a staging folder first and then moves the files over,
 * undoing the moves on failure. Below the root, both open each folder relative to its parent's
 * descriptor and follow no links, and a taken file name leads to a numbered one, never to an
 * overwrite.
 */
#include "platform/kit/CkTar.h"

#include "platform/kit/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace orvik::kit {

namespace {

constexpr std::size_t kBlock = 512;
// Longest extended header read for one entry.
constexpr std::size_t kMaxExtendedHeaderBytes = 64u * 1024u;

// A closed-on-scope descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // The source is left with -1, so its destructor closes nothing and each descriptor has one
    // owner.
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        // Without this test a self-assignment would close the descriptor and then keep its dead
        // number.
        if (this != &other) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The field may fill all its bytes without a closing NUL, so the size bounds the scan too.
std::string fieldText(const std::uint8_t* field, std::size_t size) {
    std::size_t length = 0;
    while (length < size && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

// An octal number field (leading blanks, digits, then NUL or blank). Base-256 forms (the
// high bit set) only appear for sizes far beyond any limit, so they read as too large.
std::optional<std::uint64_t> octalField(const std::uint8_t* field, std::size_t size) {
    if ((field[0] & 0x80) != 0)
        return UINT64_MAX;
    std::size_t i = 0;
    while (i < size && field[i] == ' ')
        ++i;
    std::uint64_t value = 0;
    bool digits = false;
    for (; i < size && field[i] >= '0' && field[i] <= '7'; ++i) {
        // Above this bound the next step would overflow. Below it, value * 8 fits and ends in
        // three zero bits, which leaves room for a digit up to 7.
        if (value > (UINT64_MAX >> 3))
            return std::nullopt;
        // The text "0000644" gives 6 * 64 + 4 * 8 + 4 = 420.
        value = value * 8 + static_cast<std::uint64_t>(field[i] - '0');
        digits = true;
    }
    // Only NULs and blanks may follow the digits, so "12x" and "19" are refused instead of being
    // read as 12 and 1.
    for (; i < size; ++i)
        if (field[i] != 0 && field[i] != ' ')
            return std::nullopt;
    if (!digits)
        return std::nullopt;
    return value;
}

bool checksumMatches(const std::uint8_t* header) {
    const auto stored = octalField(header + 148, 8);
    if (!stored)
        return false;
    std::uint64_t unsignedSum = 0;
    std::int64_t signedSum = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        // The checksum's own 8 bytes count as blanks, as they did when the sum was made. They
        // alone add 8 * 32 = 256.
        const std::uint8_t byte = (i >= 148 && i < 156) ? ' ' : header[i];
        unsignedSum += byte;
        signedSum += static_cast<std::int8_t>(byte);
    }
    // Some old tar programs added the bytes as signed values, so either sum is accepted. The two
    // differ only when a byte is 128 or more.
    return *stored == unsignedSum || static_cast<std::int64_t>(*stored) == signedSum;
}

bool allZero(const std::uint8_t* block) {
    for (std::size_t i = 0; i < kBlock; ++i)
        if (block[i] != 0)
            return false;
    return true;
}

} // namespace

// Cleans a path from an archive: "a//./b/" becomes "a/b". Any ".." is refused, even in "a/../b",
// which would stay inside. The result can be empty, for "" or "./", and the caller decides whether
// that is allowed. why may be null and is written only on a refusal.
std::optional<std::string> safeRelativePath(std::string_view raw, PathRefusal* why) {
    const auto refuse = [why](PathRefusal reason) -> std::optional<std::string> {
        if (why != nullptr)
            *why = reason;
        return std::nullopt;
    };
    // A NUL would cut the name short in system calls, and a backslash is refused because the kit's
    // paths may use it as a separator.
    if (raw.find('\0') != std::string_view::npos || raw.find('\\') != std::string_view::npos
        || (!raw.empty() && raw.front() == '/'))
        return refuse(PathRefusal::Outside);
    if (raw.size() > kMaxRelativePathBytes)
        return refuse(PathRefusal::PathTooLong);
    std::string out;
    std::size_t start = 0;
    // The bound includes raw.size(), so a path with a closing slash takes one more turn with an
    // empty part, which is skipped.
    while (start <= raw.size()) {
        std::size_t end = raw.find('/', start);
        if (end == std::string_view::npos)
            end = raw.size();
        const std::string_view part = raw.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return refuse(PathRefusal::Outside);
        if (part.size() > kMaxNameBytes)
            return refuse(PathRefusal::NameTooLong);
        if (!out.empty())
            out += '/';
        out += part;
    }
    return out;
}

namespace {

// Records of a pax extended header: "<length> <key>=<value>\n" each.
bool readPaxRecords(std::string_view text, std::string& path, std::optional<std::uint64_t>& size) {
    while (!text.empty()) {
        std::size_t space = text.find(' ');
        if (space == std::string_view::npos || space == 0 || space > 20)
            return false;
        std::uint64_t length = 0;
        for (std::size_t i = 0; i < space; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            length = length * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
        // The length counts its own digits, the blank and the line end. In "13 path=a/bc\n" that
        // is 2 + 1 + 9 + 1 = 13, so the record is 13 - 2 - 2 = 9 characters. The first test keeps
        // that subtraction from going below zero, the second keeps the read of the last character
        // inside the text.
        if (length <= space + 1 || length > text.size() || text[length - 1] != '\n')
            return false;
        std::string_view record = text.substr(space + 1, length - space - 2);
        text.remove_prefix(length);
        // The first "=" ends the key, so a path may contain more of them.
        const std::size_t equals = record.find('=');
        if (equals == std::string_view::npos)
            return false;
        const std::string_view key = record.substr(0, equals), value = record.substr(equals + 1);
        if (key == "path") {
            path.assign(value);
        } else if (key == "size") {
            std::uint64_t n = 0;
            // Any 19 digits fit into 64 bits, so the sum below cannot overflow.
            if (value.empty() || value.size() > 19)
                return false;
            for (char c : value) {
                if (c < '0' || c > '9')
                    return false;
                n = n * 10 + static_cast<std::uint64_t>(c - '0');
            }
            size = n;
        }
    }
    return true;
}

// Puts the number before the last extension: "a.tar.gz" with 2 gives "a.tar (2).gz". A dot at the
// very start does not begin an extension, so ".cfg" gives ".cfg (2)".
std::string numberedName(const std::string& name, int n) {
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    return stem + " (" + std::to_string(n) + ")" + extension;
}

// A folder a call made, to be removed again when the call fails: its parent (held
// open, so nothing else can be removed in its place) and its name.
struct MadeFolder {
    Descriptor parent;
    std::string name;
};

// Opens (creating when missing) the folder name below parent, never through a link.
// A folder it creates is noted in made, when given.
Descriptor openChildFolder(int parent, const std::string& name, std::string& error,
                           std::vector<MadeFolder>* made = nullptr) {
    // Creating first and accepting EEXIST leaves no gap between a check and the creation. What
    // exists there may still be a file or a link; the open below refuses both.
    if (::mkdirat(parent, name.c_str(), 0700) == 0) {
        // Noted before the folder is opened, so it can be taken back even when that open fails.
        if (made != nullptr)
            made->push_back({Descriptor(::dup(parent)), name});
    } else if (errno != EEXIST) {
        error = "A folder for the files cannot be created: " + std::string(std::strerror(errno)) + ".";
        return Descriptor();
    }
    Descriptor child(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (child.get() < 0)
        error = "A folder for the files cannot be opened: " + std::string(std::strerror(errno)) + ".";
    return child;
}

// Walks the path one folder at a time and creates what is missing. The result is a descriptor of
// its own, so base stays open and untouched; an empty path gives a duplicate of base.
Descriptor openFolderPath(int base, std::string_view relative, std::string& error,
                          std::vector<MadeFolder>* made = nullptr) {
    Descriptor current(::dup(base));
    std::size_t start = 0;
    while (current.get() >= 0 && start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        const std::string part(relative.substr(start, end - start));
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        // The target folder given by a caller does not pass through safeRelativePath, so ".." has
        // to be caught here as well.
        if (part == "..") {
            error = "A folder path leaves its root.";
            return Descriptor();
        }
        // The child is opened while its parent is still held; the assignment then closes the
        // parent. A failure leaves -1, which ends the loop.
        current = openChildFolder(current.get(), part, error, made);
    }
    return current;
}

// The name of the file written below folder (name, else the first free "name (n)").
std::optional<std::string> writeNewFile(int folder, const std::string& name, const Bytes& data, std::string& error) {
    // Tries the plain name, then "name (1)" up to "name (999)".
    for (int n = 0; n < 1000; ++n) {
        const std::string candidate = n == 0 ? name : numberedName(name, n);
        // O_EXCL makes the check for a free name and the creation one step, so a file that appears
        // at the same moment is not overwritten.
        Descriptor file(::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 0600));
        if (file.get() < 0) {
            if (errno == EEXIST)
                continue;
            error = "A file cannot be created: " + std::string(std::strerror(errno)) + ".";
            return std::nullopt;
        }
        // The data must have reached the disk before the file counts as written. On failure the
        // message is built before the half-written file is removed, because the removal could
        // change errno.
        if (!writeToDescriptor(file.get(), data.data(), data.size()) || ::fsync(file.get()) != 0) {
            error = "A file cannot be written: " + std::string(std::strerror(errno)) + ".";
            ::unlinkat(folder, candidate.c_str(), 0);
            return std::nullopt;
        }
        return candidate;
    }
    error = "No free file name is left for a file.";
    return std::nullopt;
}

// Moves a file between folders without replacing anything: the name it got in to (name,
// else the first free "name (n)").
std::optional<std::string> moveToFreeName(int fromFolder, const std::string& fromName, int toFolder,
                                          const std::string& name, std::string& error) {
    for (int n = 0; n < 1000; ++n) {
        const std::string candidate = n == 0 ? name : numberedName(name, n);
        if (::renameat2(fromFolder, fromName.c_str(), toFolder, candidate.c_str(), RENAME_NOREPLACE) == 0)
            return candidate;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: a new link fails the same way
            // when the name is taken.
            if (::linkat(fromFolder, fromName.c_str(), toFolder, candidate.c_str(), 0) == 0) {
                ::unlinkat(fromFolder, fromName.c_str(), 0);
                return candidate;
            }
            if (errno == EEXIST)
                continue;
        }
        // After a failed link, errno is that of the link and no longer that of the rename.
        error = "A file cannot be moved into its folder: " + std::string(std::strerror(errno)) + ".";
        return std::nullopt;
    }
    error = "No free file name is left for a file.";
    return std::nullopt;
}

// Removes a folder below parent with everything in it, without following links.
void removeTree(int parent, const std::string& name) {
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR* dir = ::fdopendir(fd)) {
            // The names are collected before anything is removed, because changing a folder while
            // readdir walks it can make it skip or repeat entries.
            std::vector<std::pair<std::string, bool>> children;
            while (const dirent* entry = ::readdir(dir)) {
                const std::string child = entry->d_name;
                if (child == "." || child == "..")
                    continue;
                struct stat info {};
                // A link to a folder is not a folder here, so the link itself is removed and its
                // target is left alone.
                const bool folder = ::fstatat(fd, child.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
                                    && S_ISDIR(info.st_mode);
                children.emplace_back(child, folder);
            }
            // fd now belongs to dir but stays valid until closedir, so the children can still be
            // removed through it.
            for (const auto& [child, folder] : children) {
                if (folder)
                    removeTree(fd, child);
                else
                    ::unlinkat(fd, child.c_str(), 0);
            }
            ::closedir(dir); // closes fd
        } else {
            ::close(fd);
        }
    }
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

std::string stagingName() {
    std::random_device random;
    static const char kHex[] = "0123456789abcdef";
    std::string name = kStagingFolderPrefix;
    // 16 hex digits give 64 random bits. Should the name be taken all the same, mkdirat fails and
    // the call ends with an error.
    for (int i = 0; i < 16; ++i)
        name += kHex[random() % 16];
    return name;
}

// Staging folders of calls that never finished (the process died): gone after an hour.
void removeAbandonedStaging(int root) {
    // closedir closes the descriptor it was given, so it gets a duplicate and the caller's root
    // stays open.
    const int fd = ::dup(root);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    const std::string prefix = kStagingFolderPrefix;
    // A younger staging folder may belong to a call that is still running, so it is left alone.
    const time_t hourAgo = ::time(nullptr) - 3600;
    std::vector<std::string> abandoned;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name.compare(0, prefix.size(), prefix) == 0
            && ::fstatat(root, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)
            && info.st_mtime < hourAgo)
            abandoned.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : abandoned)
        removeTree(root, name);
}

} // namespace

// Walks the archive header by header. An extension entry only leaves a path or size for the next
// real entry, which uses them up. The first problem refuses the whole archive, so a caller never
// gets a partial list. One path given twice is not refused; the writers number the second file.
std::optional<std::vector<TarFile>> readTar(std::span<const std::uint8_t> archive, const TarLimits& limits,
                                            std::string& error) {
    std::vector<TarFile> files;
    std::set<std::string> filePaths, folderPaths;
    std::size_t offset = 0, entries = 0, total = 0;
    std::string nextPath;                    // from a GNU long name or pax header
    std::optional<std::uint64_t> nextSize;   // from a pax header
    auto refuse = [&](const std::string& why) -> std::optional<std::vector<TarFile>> {
        error = why;
        return std::nullopt;
    };

    while (true) {
        if (offset + kBlock > archive.size()) {
            // An archive may end without its closing blocks, but not inside a header.
            if (offset == archive.size())
                break;
            return refuse("The archive is truncated.");
        }
        const std::uint8_t* header = archive.data() + offset;
        offset += kBlock;
        // One zero block is enough to end the archive, and whatever follows it is not read.
        if (allZero(header))
            break;
        if (!checksumMatches(header))
            return refuse("The archive has a damaged entry header.");
        // Folders and extension entries count too, so a long run of headers without files also
        // meets the limit.
        if (++entries > limits.maxEntries)
            return refuse("The archive holds too many entries.");

        const auto headerSize = octalField(header + 124, 12);
        if (!headerSize)
            return refuse("The archive has a damaged entry header.");
        const char type = static_cast<char>(header[156]);
        const bool extension = type == 'L' || type == 'K' || type == 'x' || type == 'g';
        // A size from a pax header describes the real entry after it, so an extension entry in
        // between still uses the size in its own header.
        const std::uint64_t size = (!extension && nextSize) ? *nextSize : *headerSize;
        // Data fills whole blocks: 0 bytes take 0, 1 byte takes 512 and 513 bytes take 1024.
        const std::uint64_t padded = (size + kBlock - 1) / kBlock * kBlock;
        // The plain size has to be tested first. For UINT64_MAX, which octalField gives for
        // base-256 sizes, the rounding wraps and padded is 0, so the second test alone would let
        // it through.
        if (size > archive.size() || padded > archive.size() - offset)
            return refuse("The archive is truncated.");
        const std::uint8_t* data = archive.data() + offset;
        offset += static_cast<std::size_t>(padded);

        if (extension) {
            if (size > kMaxExtendedHeaderBytes)
                return refuse("The archive has an oversized entry header.");
            const std::string text(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
            if (type == 'L') {
                // Cuts the closing NULs. For a text of nothing but NULs, find_last_not_of gives
                // npos, and npos + 1 is 0, so the path is empty and refused below.
                nextPath = text.substr(0, text.find_last_not_of('\0') + 1);
                if (nextPath.empty())
                    return refuse("The archive has an entry without a name.");
            } else if (type == 'x') {
                if (!readPaxRecords(text, nextPath, nextSize))
                    return refuse("The archive has a damaged extended header.");
            }
            continue; // 'K' (a link's long target) and 'g' (global records) change no path
        }

        // Both values are cleared even when the entry turns out to be a folder, so they cannot
        // slip on to a later file.
        std::string rawPath = nextPath;
        nextPath.clear();
        nextSize.reset();
        if (rawPath.empty()) {
            rawPath = fieldText(header, 100);
            // Only a header with this mark has a prefix field. With prefix "a/b" and name "c.txt"
            // the path is "a/b/c.txt".
            const bool ustar = std::memcmp(header + 257, "ustar", 5) == 0;
            const std::string prefix = ustar ? fieldText(header + 345, 155) : std::string();
            if (!prefix.empty())
                rawPath = prefix + "/" + rawPath;
        }
        PathRefusal why = PathRefusal::Outside;
        const auto path = safeRelativePath(rawPath, &why);
        if (!path)
            return refuse(why == PathRefusal::Outside ? "The archive holds a path outside its folder."
                                                      : "The archive holds a name longer than the file system "
                                                        "allows.");

        // Folders are kept only for the conflict check below. The writers create folders from the
        // file paths, so an empty folder in the archive does not appear on disk. An entry for "./"
        // is skipped.
        if (type == '5') {
            if (!path->empty())
                folderPaths.insert(*path);
            continue;
        }
        // '0' and the older NUL mark regular files, and '7' is read like one. Links and devices
        // are refused here.
        if (type != '0' && type != '\0' && type != '7')
            return refuse("The archive holds an entry that is not a regular file.");
        if (path->empty())
            return refuse("The archive has an entry without a name.");
        // Both limits are tested before the data is copied into the list.
        if (size > limits.maxFileBytes)
            return refuse("The archive holds a file that is too large.");
        total += static_cast<std::size_t>(size);
        if (total > limits.maxTotalBytes)
            return refuse("The archive's files are too large together.");
        files.push_back(TarFile {*path, Bytes(data, data + size)});
        filePaths.insert(*path);
    }

    // A long name or pax header has to be followed by the entry it describes.
    if (!nextPath.empty() || nextSize)
        return refuse("The archive ends inside an entry.");
    // A path used both for a file and as a folder would fail halfway through writing.
    for (const TarFile& file : files) {
        if (folderPaths.count(file.path) != 0)
            return refuse("The archive uses one path for a file and a folder.");
        // Tests every folder above the file: for "a/b/c" these are "a" and "a/b". This finds
        // conflicts even when the archive has no entry for the folder itself.
        for (std::size_t slash = file.path.find('/'); slash != std::string::npos;
             slash = file.path.find('/', slash + 1))
            if (filePaths.count(file.path.substr(0, slash)) != 0)
                return refuse("The archive uses one path for a file and a folder.");
    }
    return files;
}

// Writes each file straight into its folder. When one fails, those written before it stay, unlike
// in writeFilesAtomically.
bool writeFilesUnder(const std::string& root, std::string_view relativeFolder, const std::vector<TarFile>& files,
                     std::string& error) {
    // The root itself may be reached through a link, as O_NOFOLLOW is left out here; the folders
    // below it may not.
    Descriptor rootFd(::open(toSlashes(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.get() < 0) {
        error = "The library folder cannot be opened: " + std::string(std::strerror(errno)) + ".";
        return false;
    }
    Descriptor folder = openFolderPath(rootFd.get(), relativeFolder, error);
    if (folder.get() < 0)
        return false;
    for (const TarFile& file : files) {
        const std::size_t slash = file.path.rfind('/');
        Descriptor parent = slash == std::string::npos
                                ? Descriptor(::dup(folder.get()))
                                : openFolderPath(folder.get(), std::string_view(file.path).substr(0, slash), error);
        if (parent.get() < 0)
            return false;
        if (!writeNewFile(parent.get(), slash == std::string::npos ? file.path : file.path.substr(slash + 1),
                          file.data, error))
            return false;
    }
    return true;
}

// Either all files end up in the target folder or the moved files and newly made folders are taken
// back. Staging lies inside the root, so the moves normally stay on one file system and need no
// copying.
bool writeFilesAtomically(const std::string& root, std::string_view relativeFolder,
                          const std::vector<TarFile>& files, std::string& error) {
    Descriptor rootFd(::open(toSlashes(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.get() < 0) {
        error = "The library folder cannot be opened: " + std::string(std::strerror(errno)) + ".";
        return false;
    }
    removeAbandonedStaging(rootFd.get());
    const std::string staging = stagingName();
    if (::mkdirat(rootFd.get(), staging.c_str(), 0700) != 0) {
        error = "A folder for the files cannot be created: " + std::string(std::strerror(errno)) + ".";
        return false;
    }
    // Whatever happens below, the staging folder goes at the end.
    struct Staging {
        // Borrowed from rootFd, which is declared earlier and therefore closed later, so it is
        // still open when the destructor removes the tree.
        int root;
        std::string name;
        ~Staging() { removeTree(root, name); }
    } cleanup{rootFd.get(), staging};
    Descriptor stagingFd(::openat(rootFd.get(), staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (stagingFd.get() < 0) {
        error = "A folder for the files cannot be opened: " + std::string(std::strerror(errno)) + ".";
        return false;
    }

    // Every file written whole first, where nobody looks.
    struct Staged {
        std::string folder; // relative to the staging folder and to the target
        std::string stagedName;
        std::string name;
    };
    std::vector<Staged> staged;
    for (const TarFile& file : files) {
        const std::size_t slash = file.path.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : file.path.substr(0, slash);
        const std::string name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
        Descriptor parent = openFolderPath(stagingFd.get(), folder, error);
        if (parent.get() < 0)
            return false;
        const auto written = writeNewFile(parent.get(), name, file.data, error);
        if (!written)
            return false;
        // Both names are kept because they can differ: a second "a.txt" is staged as "a (1).txt"
        // but asks for "a.txt" again when moved, and gets whatever number is free in the target.
        staged.push_back({folder, *written, name});
    }

    // Then moved into place; a failure takes back every move and every folder made.
    std::vector<MadeFolder> made;
    // The folder stays open until the end, so undo removes the file from that very folder even if
    // its path has changed meanwhile.
    struct Moved {
        Descriptor folder;
        std::string name;
    };
    std::vector<Moved> moved;
    // Goes backwards: files first, since a folder must be empty to be removed, then folders from
    // the innermost out. For a new "a/b", b goes before a. A folder that someone else has put a
    // file into is not empty and stays. Returns false so that callers can return its result
    // directly.
    const auto undo = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            ::unlinkat(it->folder.get(), it->name.c_str(), 0);
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            ::unlinkat(it->parent.get(), it->name.c_str(), AT_REMOVEDIR);
        return false;
    };
    Descriptor target = openFolderPath(rootFd.get(), relativeFolder, error, &made);
    // Some folders of the path may already have been made when a deeper one fails, so even this
    // early exit has to undo.
    if (target.get() < 0)
        return undo();
    for (const Staged& file : staged) {
        // No list of made folders is passed here, because the cleanup removes everything in
        // staging anyway.
        Descriptor from = openFolderPath(stagingFd.get(), file.folder, error);
        Descriptor to = from.get() < 0 ? Descriptor() : openFolderPath(target.get(), file.folder, error, &made);
        if (to.get() < 0)
            return undo();
        // The name actually given is recorded, since undo would otherwise remove a file that was
        // there before.
        const auto name = moveToFreeName(from.get(), file.stagedName, to.get(), file.name, error);
        if (!name)
            return undo();
        moved.push_back({std::move(to), *name});
    }
    return true;
}

bool CkTar::UntarFromMemory(std::span<const std::uint8_t> archive, const std::string& root,
                            std::string_view relativeFolder) {
    lastError_.clear();
    // The whole archive is checked before anything is written, so a refused one leaves the disk as
    // it was.
    const auto files = readTar(archive, limits_, lastError_);
    return files && writeFilesUnder(root, relativeFolder, *files, lastError_);
}

} // namespace orvik::kit
