/*
 * Collects entries and writes them as a zip archive through libzip, or opens an archive and
 * unpacks it within limits. For writing, appended entries pass through addPending, which makes
 * names unique, and WriteZipAndClose turns the list into an archive in one go. For reading,
 * OpenZip must succeed first; Unzip then lets checkEntries judge the whole archive before it
 * creates anything, and readEntry inflates for Unzip and for single entries alike. These steps
 * share the archive handle, the last error text and the limits, which must be set before the step
 * that uses them.
 */
#include "platform/kit/CkZip.h"

#include "platform/kit/FileSystem.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvik::kit {

namespace {

constexpr std::size_t kReadChunk = 64u * 1024u;

// The end-of-central-directory record alone: a valid zip file without entries.
constexpr std::uint8_t kEmptyArchive[22] = {0x50, 0x4B, 0x05, 0x06};

std::string zipQuoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control characters.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// "a/b/name.ext" numbered n: "a/b/name (n).ext"; the extension is that of the last component.
std::string zipNumberedName(const std::string& name, int n) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot in a folder name, or directly after the last slash, starts no extension: "a.b/readme"
    // gives "a.b/readme (1)" and "a/.profile" gives "a/.profile (1)".
    const std::size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? dot
                                                                                                         : name.size();
    return name.substr(0, cut) + " (" + std::to_string(n) + ")" + name.substr(cut);
}

std::string realFolder(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

bool isBelow(const std::string& root, const std::string& path) {
    // An empty path comes from a failed realFolder and is never below. The added slash keeps
    // siblings out: with root "/out", "/out/a" matches but "/output/a" does not.
    return !root.empty() && !path.empty() && (path == root || path.compare(0, root.size() + 1, root + "/") == 0);
}

// What Unzip created, removed again unless the unpacking completes.
class CreatedPaths {
public:
    // Files go first because rmdir removes only empty folders; folders go newest first, so
    // "out/a/b" is gone before "out/a".
    ~CreatedPaths() {
        if (keep_)
            return;
        for (auto it = files_.rbegin(); it != files_.rend(); ++it)
            ::unlink(it->c_str());
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
            ::rmdir(it->c_str());
    }
    void file(std::string path) { files_.push_back(std::move(path)); }
    void folder(std::string path) { folders_.push_back(std::move(path)); }
    void keep() { keep_ = true; }

    // Creates every missing folder of path (which lies below an existing root), noting each.
    bool makeFolders(const std::string& root, const std::string& relative) {
        // With root "out" and relative "a/b" this makes "out/a", then "out/a/b"; an empty relative
        // makes nothing and succeeds.
        std::string path = root;
        std::size_t pos = 0;
        while (pos < relative.size()) {
            std::size_t slash = relative.find('/', pos);
            if (slash == std::string::npos)
                slash = relative.size();
            path += "/" + relative.substr(pos, slash - pos);
            struct stat info {};
            // Only a folder that mkdir really made is noted, so the cleanup leaves older ones
            // alone. lstat examines the entry itself, so a link to a folder does not pass as a
            // folder.
            if (::mkdir(path.c_str(), 0700) == 0)
                folder(path);
            else if (errno != EEXIST || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
                return false; // never descend through a link or into a file
            pos = slash + 1;
        }
        return true;
    }

private:
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
    bool keep_ = false;
};

// Owns one descriptor and closes it when the scope ends; -1 from a failed open is left alone.
// Copies are barred because two owners would close the same number twice.
class ZipDescriptor {
public:
    explicit ZipDescriptor(int fd) : fd_(fd) {}
    ~ZipDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ZipDescriptor(const ZipDescriptor&) = delete;
    ZipDescriptor& operator=(const ZipDescriptor&) = delete;
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        // Cleared before closing, so the destructor does not close the number again even when
        // close reports an error.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

} // namespace

std::optional<std::string> safeArchivePath(std::string_view entryName, std::string* why) {
    auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        if (why != nullptr)
            *why = "the entry " + zipQuoted(entryName) + " " + reason;
        return std::nullopt;
    };
    std::string name = toSlashes(entryName);
    if (name.empty())
        return refuse("has no name");
    for (unsigned char c : name)
        if (isControl(c))
            return refuse("has a control character in its name");
    if (name.front() == '/')
        return refuse("has an absolute path");
    if (name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return refuse("starts with a drive");
    std::string out;
    std::size_t pos = 0;
    // Joins the non-empty components: "a//b/" splits into "a", "", "b" and "", and ends as "a/b".
    // pos may equal the size, where substr yields an empty last part; the next step takes it past
    // the size.
    while (pos <= name.size()) {
        std::size_t slash = name.find('/', pos);
        if (slash == std::string::npos)
            slash = name.size();
        const std::string_view part = std::string_view(name).substr(pos, slash - pos);
        // Refused rather than resolved, so even "a/../b", which would stay inside, is turned down.
        if (part == "." || part == "..")
            return refuse("has a \".\" or \"..\" component");
        if (!part.empty())
            out += (out.empty() ? "" : "/") + std::string(part);
        pos = slash + 1;
    }
    if (out.empty())
        return refuse("has no name");
    return out;
}

bool CkZipEntry::get_IsDirectory() const { return !name_.empty() && (name_.back() == '/' || name_.back() == '\\'); }

bool CkZipEntry::UnzipToString(int, std::string_view, std::string& out) const {
    std::string text;
    // Pieces gather in a local string, so out changes only once the whole entry was read. The
    // limit is the archive's current one, not the one in force when the entry was fetched.
    const bool read = zip_.readEntry(index_, zip_.maxEntrySize_, [&text](const char* data, std::size_t size) {
        text.append(data, size);
        return true;
    });
    if (read)
        out = std::move(text);
    return read;
}

CkZip::CkZip() = default;

CkZip::~CkZip() { CloseZip(); }

// Returns false so that bool methods can record the reason and leave in one statement; the others
// call it and return their own failure value. Being const, with lastError_ mutable, it also serves
// the const readers.
bool CkZip::fail(std::string why) const {
    lastError_ = std::move(why);
    return false;
}

bool CkZip::NewZip(const std::string& path) {
    CloseZip();
    pending_.clear();
    pendingNames_.clear();
    outputPath_ = toSlashes(path);
    lastError_.clear();
    return !outputPath_.empty() || fail("no archive path");
}

bool CkZip::addPending(Pending entry) {
    if (entry.name.empty())
        return fail("an entry has no name");
    std::string name = entry.name;
    // Each try numbers the given name, not the previous try: a third "a.txt" becomes "a (2).txt",
    // not "a (1) (2).txt". A number already taken by another entry is skipped.
    for (int n = 1; pendingNames_.count(name) != 0; ++n)
        name = zipNumberedName(entry.name, n);
    entry.name = name;
    pendingNames_.insert(name);
    pending_.push_back(std::move(entry));
    return true;
}

bool CkZip::AppendFiles(const std::string& pattern, bool recurse) {
    const std::string path = toSlashes(pattern);
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string match = slash == std::string::npos ? path : path.substr(slash + 1);
    // A plain name without recurse skips the listing and must exist, so a missing file is an error
    // here while a pattern without matches is not.
    if (match.find_first_of("*?[") == std::string::npos && !recurse) {
        if (!fileExists(path))
            return fail("cannot read " + zipQuoted(path));
        return addPending({match, {}, path});
    }
    const auto entries = listDirectory(folder, recurse);
    if (!entries)
        return fail("cannot read the folder " + zipQuoted(folder));
    for (const DirectoryEntry& entry : *entries) {
        const std::string source = folder + "/" + entry.relativePath;
        // Only the last component is matched, so with recurse "*.txt" also takes "sub/a.txt",
        // stored under that relative path.
        if (entry.isFolder || fnmatch(match.c_str(), fileNameOf(entry.relativePath).c_str(), 0) != 0
            || !fileExists(source))
            continue;
        if (!addPending({entry.relativePath, {}, source}))
            return false;
    }
    return true;
}

bool CkZip::AppendString2(std::string_view name, std::string_view text, std::string_view charset) {
    if (charset != "utf-8")
        return fail("unsupported charset " + zipQuoted(charset));
    return addPending({std::string(name), std::string(text), {}});
}

bool CkZip::AppendData(std::string_view name, std::span<const std::uint8_t> data) {
    // The bytes are copied, so the caller's buffer may go away before the archive is written. The
    // empty source path makes WriteZipAndClose use the data, even if that is empty too.
    return addPending({std::string(name), std::string(data.begin(), data.end()), {}});
}

int CkZip::get_NumEntries() const {
    // While an archive is open its entries are counted, even if others have been collected for
    // writing.
    if (archive_ != nullptr)
        return static_cast<int>(zip_get_num_entries(archive_, 0));
    return static_cast<int>(pending_.size());
}

std::vector<std::string> CkZip::pendingEntryNames() const {
    std::vector<std::string> names;
    for (const Pending& entry : pending_)
        names.push_back(entry.name);
    return names;
}

bool CkZip::WriteZipAndClose() {
    if (outputPath_.empty())
        return fail("no archive path");
    // libzip leaves no file behind for an archive without entries, so the empty one is written
    // directly from its 22 bytes.
    if (pending_.empty()) {
        if (!writeFileAtomic(outputPath_, std::span<const std::uint8_t>(kEmptyArchive)))
            return fail("cannot write " + zipQuoted(outputPath_));
        lastError_.clear();
        return true;
    }
    int code = 0;
    ::zip* out = zip_open(outputPath_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (out == nullptr)
        return fail("cannot create " + zipQuoted(outputPath_));
    for (const Pending& entry : pending_) {
        // The buffer source only points at entry.data, and its last argument keeps libzip from
        // freeing it, so pending_ must stay unchanged until zip_close has read it.
        zip_source_t* source = entry.sourcePath.empty()
                                   ? zip_source_buffer(out, entry.data.data(), entry.data.size(), 0)
                                   : zip_source_file(out, entry.sourcePath.c_str(), 0, -1);
        // zip_file_add takes over the source only on success; after a failure it is still ours to
        // free. The message is copied first because it belongs to the archive that zip_discard
        // destroys.
        if (source == nullptr || zip_file_add(out, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            const std::string why = zip_strerror(out);
            if (source != nullptr)
                zip_source_free(source);
            zip_discard(out);
            return fail("cannot add " + zipQuoted(entry.name) + ": " + why);
        }
    }
    // libzip writes to a temporary file beside the target and renames it at the end.
    if (zip_close(out) != 0) {
        const std::string why = zip_strerror(out);
        // A failed zip_close leaves the handle open, so it must still be discarded.
        zip_discard(out);
        return fail("cannot write " + zipQuoted(outputPath_) + ": " + why);
    }
    // Cleared only on success: after a failed write the entries are still collected and the call
    // can be repeated.
    pending_.clear();
    pendingNames_.clear();
    lastError_.clear();
    return true;
}

bool CkZip::OpenZip(const std::string& path) {
    CloseZip();
    int code = 0;
    archive_ = zip_open(toSlashes(path).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive_ == nullptr) {
        // Without a handle to ask, the code is turned into text through a temporary error object,
        // and the text is copied before zip_error_fini frees it.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return fail("not a readable zip archive (" + why + ")");
    }
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    // Exactly maxEntries_ entries still pass. The handle is closed before failing, so later calls
    // cannot read a refused archive.
    if (count < 0 || static_cast<std::uint64_t>(count) > maxEntries_) {
        CloseZip();
        return fail("the archive has more than " + std::to_string(maxEntries_) + " entries");
    }
    lastError_.clear();
    return true;
}

void CkZip::CloseZip() {
    // Discarding frees the handle without writing. The null pointer makes repeated calls harmless
    // and tells the readers that nothing is open; collected entries are kept.
    if (archive_ != nullptr)
        zip_discard(archive_);
    archive_ = nullptr;
}

std::unique_ptr<CkZipEntry> CkZip::GetEntryByIndex(int index) const {
    if (archive_ == nullptr || index < 0 || index >= get_NumEntries())
        return nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
    if (name == nullptr || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return nullptr;
    const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    return std::unique_ptr<CkZipEntry>(new CkZipEntry(*this, static_cast<std::uint64_t>(index), name, size));
}

bool CkZip::readEntry(std::uint64_t index, std::uint64_t limit,
                      const std::function<bool(const char*, std::size_t)>& sink) const {
    if (archive_ == nullptr)
        return fail("no archive is open");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0)
        return fail("an entry cannot be read");
    const std::string name = (stat.valid & ZIP_STAT_NAME) != 0 ? stat.name : "?";
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)
        return fail("the entry " + zipQuoted(name) + " is encrypted");
    // An unknown size counts as 0, so the loop below then refuses any byte that comes out.
    const std::uint64_t declared = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    if (declared > limit)
        return fail("the entry " + zipQuoted(name) + " is too large");
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (file == nullptr)
        return fail("the entry " + zipQuoted(name) + " cannot be read: " + zip_strerror(archive_));
    std::vector<char> buffer(kReadChunk);
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        // An entry of 100000 bytes may arrive as 65536, then 34464, then 0 for the end. Errors
        // leave the loop by break, not return, so that zip_fclose is reached.
        const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
        if (got < 0) {
            ok = fail("the entry " + zipQuoted(name) + " is damaged: " + zip_file_strerror(file));
            break;
        }
        if (got == 0)
            break;
        total += static_cast<std::uint64_t>(got);
        // The stored size is checked as well: a stream that inflates beyond it is not trusted.
        if (total > declared || total > limit) {
            ok = fail("the entry " + zipQuoted(name) + " inflates beyond its size");
            break;
        }
        if (!sink(buffer.data(), static_cast<std::size_t>(got))) {
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    // Catches a stream that ends early; one that runs too long was already refused in the loop.
    if (ok && total != declared)
        return fail("the entry " + zipQuoted(name) + " is damaged");
    return ok;
}

std::optional<std::vector<CkZip::Checked>> CkZip::checkEntries(const EntryFilter& filter) {
    std::vector<Checked> checked;
    std::set<std::string> seen;
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        const char* raw = zip_get_name(archive_, index, ZIP_FL_ENC_GUESS);
        if (raw == nullptr || zip_stat_index(archive_, index, 0, &stat) != 0) {
            fail("an entry cannot be read");
            return std::nullopt;
        }
        const std::string name = raw;
        std::string why;
        const auto path = safeArchivePath(name, &why);
        if (!path) {
            fail(why);
            return std::nullopt;
        }
        const bool directory = name.back() == '/' || name.back() == '\\';
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX) {
            // Archives made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 gives mode
            // 0120777 and type 0120000, a symbolic link, which is refused. Type 0 means none was
            // recorded and passes.
            const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR) {
                fail("the entry " + zipQuoted(name) + " is a link or a special file");
                return std::nullopt;
            }
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
            fail("the entry " + zipQuoted(name) + " is encrypted");
            return std::nullopt;
        }
        const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
        EntryRule rule;
        rule.unpack = true;
        rule.maxSize = maxEntrySize_;
        if (filter && !directory) {
            rule = filter(*path, size);
            // The caller's rule can lower the entry limit but not raise it.
            rule.maxSize = std::min(rule.maxSize, maxEntrySize_);
        }
        // What is passed over is never read, so its size does not matter.
        const bool kept = filter ? (rule.unpack && !directory) : true;
        // Without a filter an oversized entry refuses the whole archive; with one it is only
        // passed over, for a limit of 1000 as "larger than 1000 bytes".
        if (kept && size > rule.maxSize) {
            if (!filter) {
                fail("the entry " + zipQuoted(name) + " is too large");
                return std::nullopt;
            }
            rule.unpack = false;
            rule.reason = "larger than " + std::to_string(rule.maxSize) + " bytes";
        }
        if (kept && rule.unpack)
            total += size;
        // With the default limits, 32 entries of 16 MB make exactly 512 MB and pass; one more byte
        // refuses the archive.
        if (total > maxTotalSize_) {
            fail("the archive unpacks to more than " + std::to_string(maxTotalSize_ / (1024 * 1024)) + " MB");
            return std::nullopt;
        }
        // Cleaned paths are compared, so "a//b" and "a/b" collide, and entries passed over count
        // as well. Folders may repeat.
        if (!directory && !seen.insert(*path).second) {
            fail("the archive holds two entries named " + zipQuoted(*path));
            return std::nullopt;
        }
        checked.push_back({index, *path, directory, std::move(rule)});
    }
    return checked;
}

int CkZip::Unzip(const std::string& folder, const EntryFilter& filter, std::vector<PassedOver>* passedOver) {
    if (archive_ == nullptr) {
        fail("no archive is open");
        return -1;
    }
    const auto entries = checkEntries(filter);
    if (!entries)
        return -1;

    std::string root = toSlashes(folder);
    // Trailing slashes go so that rfind below finds the parent: "x/out/" would yield "x/out"
    // instead of "x".
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // Each failing return below runs its destructor, which removes what was noted so far; only
    // keep() at the end prevents that.
    CreatedPaths created;
    std::string realRoot;
    // The folder itself, made when the first file or folder goes into it.
    const auto makeRoot = [&]() -> bool {
        // A filled realRoot marks the work as done. A folder that already existed is not noted, so
        // it survives a failure.
        if (!realRoot.empty())
            return true;
        if (!folderExists(root)) {
            const std::size_t slash = root.rfind('/');
            if ((slash != std::string::npos && slash > 0 && !createFolders(root.substr(0, slash)))
                || ::mkdir(root.c_str(), 0700) != 0)
                return fail("cannot create the folder " + zipQuoted(root));
            created.folder(root);
        }
        realRoot = realFolder(root);
        return !realRoot.empty() || fail("cannot open the folder " + zipQuoted(root));
    };
    const auto passOver = [&](const std::string& path, std::string reason) {
        if (passedOver != nullptr)
            passedOver->push_back({path, std::move(reason)});
    };

    int files = 0;
    for (const Checked& entry : *entries) {
        if (filter && entry.directory)
            continue; // folders come with the files below them
        if (!entry.rule.unpack) {
            passOver(entry.path, entry.rule.reason);
            continue;
        }
        // With a check the entry is read whole first: nothing is written for bytes it refuses.
        std::string bytes;
        if (!entry.directory && entry.rule.check) {
            const bool read = readEntry(entry.index, entry.rule.maxSize, [&](const char* data, std::size_t size) {
                bytes.append(data, size);
                return true;
            });
            // A damaged entry ends the whole call, whereas bytes the check refuses only pass over
            // their own entry.
            if (!read)
                return -1;
            if (std::string why = entry.rule.check(bytes); !why.empty()) {
                passOver(entry.path, std::move(why));
                continue;
            }
        }
        // For "a/b/c.txt" the parent is "a/b"; for "c.txt" it is empty and stands for the root; a
        // folder entry is its own parent.
        const std::size_t slash = entry.path.rfind('/');
        const std::string parent = entry.directory ? entry.path
                                                   : (slash == std::string::npos ? "" : entry.path.substr(0, slash));
        if (!makeRoot())
            return -1;
        if (!created.makeFolders(root, parent)) {
            fail("cannot create the folder for " + zipQuoted(entry.path));
            return -1;
        }
        // A folder that already existed may be a link: the file must still land below the root.
        if (!isBelow(realRoot, realFolder(parent.empty() ? root : root + "/" + parent))) {
            fail("the entry " + zipQuoted(entry.path) + " would be written outside the folder");
            return -1;
        }
        if (entry.directory)
            continue;
        const std::string target = root + "/" + entry.path;
        ZipDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (out.get() < 0) {
            fail("cannot create " + zipQuoted(target));
            return -1;
        }
        // Noted only after open has created it: if open fails because a file was already there,
        // the cleanup must not delete that file.
        created.file(target);
        const auto write = [&](const char* data, std::size_t size) {
            return writeToDescriptor(out.get(), data, size) || fail("cannot write " + zipQuoted(target));
        };
        // Checked bytes are written from memory, exactly as the check saw them; other entries are
        // streamed in chunks and never held whole.
        const bool written = entry.rule.check ? write(bytes.data(), bytes.size())
                                              : readEntry(entry.index, entry.rule.maxSize, write);
        // Closing is part of writing, since some errors show up only then. When written is false,
        // the reason is already set and the destructor closes the descriptor.
        if (!written || !out.close()) {
            if (written)
                fail("cannot write " + zipQuoted(target));
            return -1;
        }
        ++files;
    }
    created.keep();
    lastError_.clear();
    return files;
}

} // namespace orvik::kit
