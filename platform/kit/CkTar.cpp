#include "platform/kit/CkTar.h"

#include "platform/kit/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace orvik::kit {

namespace {

constexpr std::size_t kBlock = 512;
// Longest path an entry may carry, and longest extended header read for one.
constexpr std::size_t kMaxPathBytes = 1024;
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
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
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
        if (value > (UINT64_MAX >> 3))
            return std::nullopt;
        value = value * 8 + static_cast<std::uint64_t>(field[i] - '0');
        digits = true;
    }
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
        const std::uint8_t byte = (i >= 148 && i < 156) ? ' ' : header[i];
        unsignedSum += byte;
        signedSum += static_cast<std::int8_t>(byte);
    }
    return *stored == unsignedSum || static_cast<std::int64_t>(*stored) == signedSum;
}

bool allZero(const std::uint8_t* block) {
    for (std::size_t i = 0; i < kBlock; ++i)
        if (block[i] != 0)
            return false;
    return true;
}

} // namespace

std::optional<std::string> safeRelativePath(std::string_view raw) {
    if (raw.size() > kMaxPathBytes || raw.find('\0') != std::string_view::npos
        || raw.find('\\') != std::string_view::npos || (!raw.empty() && raw.front() == '/'))
        return std::nullopt;
    std::string out;
    std::size_t start = 0;
    while (start <= raw.size()) {
        std::size_t end = raw.find('/', start);
        if (end == std::string_view::npos)
            end = raw.size();
        const std::string_view part = raw.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == ".." || part.size() > 255)
            return std::nullopt;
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
        if (length <= space + 1 || length > text.size() || text[length - 1] != '\n')
            return false;
        std::string_view record = text.substr(space + 1, length - space - 2);
        text.remove_prefix(length);
        const std::size_t equals = record.find('=');
        if (equals == std::string_view::npos)
            return false;
        const std::string_view key = record.substr(0, equals), value = record.substr(equals + 1);
        if (key == "path") {
            path.assign(value);
        } else if (key == "size") {
            std::uint64_t n = 0;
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

std::string numberedName(const std::string& name, int n) {
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    return stem + " (" + std::to_string(n) + ")" + extension;
}

// Opens (creating when missing) the folder name below parent, never through a link.
Descriptor openChildFolder(int parent, const std::string& name, std::string& error) {
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "A folder for the files cannot be created: " + std::string(std::strerror(errno)) + ".";
        return Descriptor();
    }
    Descriptor child(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (child.get() < 0)
        error = "A folder for the files cannot be opened: " + std::string(std::strerror(errno)) + ".";
    return child;
}

Descriptor openFolderPath(int base, std::string_view relative, std::string& error) {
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
        if (part == "..") {
            error = "A folder path leaves its root.";
            return Descriptor();
        }
        current = openChildFolder(current.get(), part, error);
    }
    return current;
}

bool writeNewFile(int folder, const std::string& name, const Bytes& data, std::string& error) {
    for (int n = 0; n < 1000; ++n) {
        const std::string candidate = n == 0 ? name : numberedName(name, n);
        Descriptor file(::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 0600));
        if (file.get() < 0) {
            if (errno == EEXIST)
                continue;
            error = "A file cannot be created: " + std::string(std::strerror(errno)) + ".";
            return false;
        }
        if (!writeToDescriptor(file.get(), data.data(), data.size()) || ::fsync(file.get()) != 0) {
            error = "A file cannot be written: " + std::string(std::strerror(errno)) + ".";
            ::unlinkat(folder, candidate.c_str(), 0);
            return false;
        }
        return true;
    }
    error = "No free file name is left for a file.";
    return false;
}

} // namespace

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
        if (allZero(header))
            break;
        if (!checksumMatches(header))
            return refuse("The archive has a damaged entry header.");
        if (++entries > limits.maxEntries)
            return refuse("The archive holds too many entries.");

        const auto headerSize = octalField(header + 124, 12);
        if (!headerSize)
            return refuse("The archive has a damaged entry header.");
        const char type = static_cast<char>(header[156]);
        const bool extension = type == 'L' || type == 'K' || type == 'x' || type == 'g';
        const std::uint64_t size = (!extension && nextSize) ? *nextSize : *headerSize;
        const std::uint64_t padded = (size + kBlock - 1) / kBlock * kBlock;
        if (size > archive.size() || padded > archive.size() - offset)
            return refuse("The archive is truncated.");
        const std::uint8_t* data = archive.data() + offset;
        offset += static_cast<std::size_t>(padded);

        if (extension) {
            if (size > kMaxExtendedHeaderBytes)
                return refuse("The archive has an oversized entry header.");
            const std::string text(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
            if (type == 'L') {
                nextPath = text.substr(0, text.find_last_not_of('\0') + 1);
                if (nextPath.empty())
                    return refuse("The archive has an entry without a name.");
            } else if (type == 'x') {
                if (!readPaxRecords(text, nextPath, nextSize))
                    return refuse("The archive has a damaged extended header.");
            }
            continue; // 'K' (a link's long target) and 'g' (global records) change no path
        }

        std::string rawPath = nextPath;
        nextPath.clear();
        nextSize.reset();
        if (rawPath.empty()) {
            rawPath = fieldText(header, 100);
            const bool ustar = std::memcmp(header + 257, "ustar", 5) == 0;
            const std::string prefix = ustar ? fieldText(header + 345, 155) : std::string();
            if (!prefix.empty())
                rawPath = prefix + "/" + rawPath;
        }
        const auto path = safeRelativePath(rawPath);
        if (!path)
            return refuse("The archive holds a path outside its folder.");

        if (type == '5') {
            if (!path->empty())
                folderPaths.insert(*path);
            continue;
        }
        if (type != '0' && type != '\0' && type != '7')
            return refuse("The archive holds an entry that is not a regular file.");
        if (path->empty())
            return refuse("The archive has an entry without a name.");
        if (size > limits.maxFileBytes)
            return refuse("The archive holds a file that is too large.");
        total += static_cast<std::size_t>(size);
        if (total > limits.maxTotalBytes)
            return refuse("The archive's files are too large together.");
        files.push_back(TarFile {*path, Bytes(data, data + size)});
        filePaths.insert(*path);
    }

    if (!nextPath.empty() || nextSize)
        return refuse("The archive ends inside an entry.");
    // A path used both for a file and as a folder would fail halfway through writing.
    for (const TarFile& file : files) {
        if (folderPaths.count(file.path) != 0)
            return refuse("The archive uses one path for a file and a folder.");
        for (std::size_t slash = file.path.find('/'); slash != std::string::npos;
             slash = file.path.find('/', slash + 1))
            if (filePaths.count(file.path.substr(0, slash)) != 0)
                return refuse("The archive uses one path for a file and a folder.");
    }
    return files;
}

bool writeFilesUnder(const std::string& root, std::string_view relativeFolder, const std::vector<TarFile>& files,
                     std::string& error) {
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

bool CkTar::UntarFromMemory(std::span<const std::uint8_t> archive, const std::string& root,
                            std::string_view relativeFolder) {
    lastError_.clear();
    const auto files = readTar(archive, limits_, lastError_);
    return files && writeFilesUnder(root, relativeFolder, *files, lastError_);
}

} // namespace orvik::kit
