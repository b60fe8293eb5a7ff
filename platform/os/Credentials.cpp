/*
 * Keeps credentials in one text file that is read and replaced as a whole. Writing, reading and
 * deleting each hand a small function to withStore, which takes the lock, loads and parses the
 * file, runs the function on the entries and, if asked, replaces the file before the lock is
 * released. Results are 0, an errno value or a kCredential code, and systemErrorText puts them
 * into words.
 */
#include "platform/os/Credentials.h"

#include "platform/os/KnownFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvik::os {

namespace {

using Entries = std::map<std::string, GenericCredential>;

// Hex keeps blanks and line breaks inside a value from being taken for separators.
std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Must be unsigned: a negative char would index before the start of digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes only the lower-case digits toHex writes: "4a" gives 4 * 16 + 10 = 74. out may be half
// filled on failure.
bool fromHex(const std::string& text, std::string& out) {
    if (text.size() % 2 != 0)
        return false;
    out.clear();
    auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = value(text[i]), lo = value(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// One line per entry: target, user name and secret, each hex-encoded, separated by spaces.
Entries parse(const std::string& text) {
    Entries entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        std::size_t a = line.find(' ');
        std::size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        // A line without three readable fields is skipped, so the next write leaves it out of the
        // file. An empty user name is fine and shows as two spaces in a row.
        if (b == std::string::npos)
            continue;
        std::string target;
        GenericCredential entry;
        if (fromHex(line.substr(0, a), target) && fromHex(line.substr(a + 1, b - a - 1), entry.userName)
            && fromHex(line.substr(b + 1), entry.secret))
            entries[target] = std::move(entry);
    }
    return entries;
}

std::string serialise(const Entries& entries) {
    std::string text;
    for (const auto& [target, entry] : entries)
        text += toHex(target) + " " + toHex(entry.userName) + " " + toHex(entry.secret) + "\n";
    return text;
}

// Holds an exclusive lock on the store's lock file, so instances in several processes
// never interleave a read-modify-write.
class StoreLock {
public:
    // The lock needs a file of its own because writeAll replaces the store by rename, which would
    // leave a lock on the old file. flock belongs to this one open, so two threads of a process
    // wait for each other too.
    explicit StoreLock(const std::string& lockPath) {
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~StoreLock() {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

int readAll(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // No file yet counts as an empty store, so the first write can start from nothing.
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    char buffer[4096];
    int error = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return error;
}

int writeAll(const std::string& path, const std::string& text) {
    // The temporary file lies beside the store, so rename stays within one file system and swaps
    // the whole file. A failure before that leaves the old store in place.
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC); // created 0600
    if (fd < 0)
        return errno;
    const char* data = text.data();
    std::size_t left = text.size();
    int error = 0;
    // write may take fewer bytes than asked, so data and left move on by what it took.
    while (left > 0 && error == 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // fsync comes before rename so that the new name can't reach the disk ahead of its contents.
    // The first error is the one kept, and close runs in either case.
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

// Runs change on the entries under the store lock and writes them back when it asks to.
template <typename Change>
int withStore(bool create, Change change) {
    std::string path = credentialStorePath();
    if (path.empty())
        return kCredentialNoStore;
    std::string folder = path.substr(0, path.rfind('/'));
    // Only a write creates the folder; for reading and deleting, a missing folder means there is
    // nothing to find.
    if (create ? !createPrivateFolders(folder) : access(folder.c_str(), F_OK) != 0)
        return create ? kCredentialNoStore : kCredentialNotFound;
    // Held until the function returns, so the read, the change and the replacement are one step to
    // other processes.
    StoreLock lock(path + ".lock");
    if (!lock.held())
        return errno != 0 ? errno : kCredentialNoStore;
    std::string text;
    // Stopping here keeps a partly read store from being written back as if it were complete.
    if (int error = readAll(path, text))
        return error;
    Entries entries = parse(text);
    bool write = false;
    int result = change(entries, write);
    // A change that fails, such as deleting an unknown target, leaves the file as it was.
    if (result == 0 && write)
        result = writeAll(path, serialise(entries));
    return result;
}

} // namespace

std::string credentialStorePath() {
    std::string folder = knownFolderPath(KnownFolder::ProgramData);
    // An empty path is passed on, and withStore reports it as kCredentialNoStore.
    return folder.empty() ? folder : folder + "/Tolvar/Credentials/generic";
}

int writeGenericCredential(const std::string& target, const std::string& userName, const std::string& secret) {
    return withStore(true, [&](Entries& entries, bool& write) {
        entries[target] = GenericCredential {userName, secret};
        write = true;
        return 0;
    });
}

int readGenericCredential(const std::string& target, GenericCredential& out) {
    return withStore(false, [&](Entries& entries, bool&) {
        auto it = entries.find(target);
        if (it == entries.end())
            return kCredentialNotFound;
        // out is set only when the target is found.
        out = it->second;
        return 0;
    });
}

int deleteGenericCredential(const std::string& target) {
    return withStore(false, [&](Entries& entries, bool& write) {
        if (entries.erase(target) == 0)
            return kCredentialNotFound;
        write = true;
        return 0;
    });
}

std::string systemErrorText(int code) {
    // The kCredential codes are matched first because strerror_r doesn't know them.
    switch (code) {
    case 0:
        return "The operation completed successfully.";
    case kCredentialNotFound:
        return "Element not found.";
    case kCredentialNoStore:
        return "No folder is available to keep credentials in.";
    default:
        break;
    }
    // strerror_r may return a fixed string and leave buffer unused, so the returned pointer is
    // what counts. It is copied into the std::string before buffer goes out of scope.
    char buffer[256];
    return strerror_r(code, buffer, sizeof buffer); // GNU form returns the text
}

} // namespace orvik::os
