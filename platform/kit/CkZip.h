#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace orvik::kit {

class CkZip;

// The path an archive entry names, made safe to join to a folder: "\" becomes "/",
// repeated and trailing "/" collapse. Refused (nullopt, with the reason in why): an empty
// name, an absolute path or drive prefix, NUL or control characters, and any "." or ".."
// component, so the entry can only name something below the folder it is unpacked into.
std::optional<std::string> safeArchivePath(std::string_view entryName, std::string* why = nullptr);

// One entry of an archive opened with CkZip::OpenZip; valid while that archive is open.
class CkZipEntry {
public:
    // The name as stored (UTF-8), directories with their closing "/".
    std::string get_FileName() const { return name_; }
    bool get_IsDirectory() const;
    std::uint64_t get_UncompressedLength() const { return size_; }
    // Inflates the entry as text. The line-ending behaviour and source charset are taken
    // as the system passes them (keep line ends, "utf-8"): the bytes come back as they
    // are. False for a damaged or encrypted entry or one above the archive's MaxEntrySize.
    bool UnzipToString(int lineEndingBehavior, std::string_view srcCharset, std::string& out) const;

private:
    friend class CkZip;
    CkZipEntry(const CkZip& zip, std::uint64_t index, std::string name, std::uint64_t size)
        : zip_(zip), index_(index), name_(std::move(name)), size_(size) {}

    const CkZip& zip_;
    std::uint64_t index_;
    std::string name_;
    std::uint64_t size_;
};

// The kit's zip archive, over libzip. Two uses:
// - writing: NewZip, then Append* collect entries in memory (files are read when the
//   archive is written), then WriteZipAndClose writes the whole archive at once, through a
//   temporary file, so a failed write leaves no torn archive. Entry names are UTF-8.
// - reading: OpenZip, then the entries by index, or Unzip into a folder.
// Reading is bounded: archives with more than MaxEntries entries are refused at open, and
// no entry inflates beyond MaxEntrySize nor all together beyond MaxUncompressedSize.
class CkZip {
public:
    static constexpr std::size_t kDefaultMaxEntries = 20000;
    static constexpr std::uint64_t kDefaultMaxEntrySize = 16u * 1024u * 1024u;
    static constexpr std::uint64_t kDefaultMaxUncompressedSize = 512u * 1024u * 1024u;

    CkZip();
    ~CkZip();
    CkZip(const CkZip&) = delete;
    CkZip& operator=(const CkZip&) = delete;

    // Entry names are always UTF-8 here; the code page is accepted for the callers' sake.
    void put_OemCodePage(int) {}
    void put_MaxEntries(std::size_t count) { maxEntries_ = count; }
    void put_MaxEntrySize(std::uint64_t bytes) { maxEntrySize_ = bytes; }
    void put_MaxUncompressedSize(std::uint64_t bytes) { maxTotalSize_ = bytes; }
    // Why the last failed call failed, fit to show the user; "" after a success.
    const std::string& LastErrorText() const { return lastError_; }

    // --- writing ---
    // Starts a new, empty archive that WriteZipAndClose will write to path.
    bool NewZip(const std::string& path);
    // The files matching the pattern's last component ("*" and "?" wildcards, or a plain
    // file name) in the pattern's folder, and with recurse in every folder below it; each
    // is named by its path relative to that folder. A pattern that matches nothing
    // appends nothing and succeeds; a folder that cannot be read fails.
    bool AppendFiles(const std::string& pattern, bool recurse);
    // An entry holding the text; the charset must be "utf-8" (the text is stored as is).
    bool AppendString2(std::string_view name, std::string_view text, std::string_view charset);
    bool AppendData(std::string_view name, std::span<const std::uint8_t> data);
    // Number of entries collected (writing) or in the open archive (reading).
    int get_NumEntries() const;
    // The names of the entries collected so far, in order.
    std::vector<std::string> pendingEntryNames() const;
    // Writes every collected entry. A name given twice is numbered (" (1)" before its
    // extension), since most unpackers keep only one of two entries with the same name.
    // An archive without entries is still written (an empty zip file).
    bool WriteZipAndClose();

    // --- reading ---
    // False (LastErrorText says why) for a missing, damaged or non-zip file, and for one
    // with more than MaxEntries entries.
    bool OpenZip(const std::string& path);
    void CloseZip();
    std::unique_ptr<CkZipEntry> GetEntryByIndex(int index) const;
    // What Unzip does with one file entry, chosen by the caller from the entry's safe
    // path and stored size: unpack it (at most maxSize bytes, and only when check finds
    // nothing wrong with them), or pass over it for the reason given.
    struct EntryRule {
        bool unpack = false;
        std::uint64_t maxSize = 0;
        std::string reason;
        // Why the inflated bytes are not to be written; "" when they are.
        std::function<std::string(std::string_view bytes)> check;
    };
    using EntryFilter = std::function<EntryRule(const std::string& path, std::uint64_t size)>;
    // An entry Unzip did not write, and why.
    struct PassedOver {
        std::string path;
        std::string reason;
    };

    // Unpacks the entries below folder, keeping their sub-folders; folder and the
    // sub-folders are created when the first file (or, without a filter, folder entry)
    // needs them, so nothing at all is created when nothing is written. Every entry is
    // checked before anything is written: names that safeArchivePath refuses, links and
    // other special entries, encrypted entries, duplicate names and sizes beyond the
    // limits refuse the whole archive. Files are created new (an existing file is never
    // overwritten or followed), and a failure part way removes everything this call
    // created. With a filter, only the file entries it keeps are unpacked (folder
    // entries are not written, and the total size counts only what is kept); the others,
    // and those whose bytes its check refuses, are listed in passedOver. The number of
    // files written, or -1.
    int Unzip(const std::string& folder, const EntryFilter& filter = {}, std::vector<PassedOver>* passedOver = nullptr);

private:
    friend class CkZipEntry;
    struct Pending {
        std::string name;
        std::string data;       // the entry's bytes, or
        std::string sourcePath; // the file read when the archive is written
    };
    struct Checked {
        std::uint64_t index;
        std::string path;
        bool directory;
        EntryRule rule;
    };

    bool fail(std::string why) const;
    bool addPending(Pending entry);
    // Checks every entry of the open archive for Unzip; nullopt (and the reason set) when
    // the archive must be refused.
    std::optional<std::vector<Checked>> checkEntries(const EntryFilter& filter);
    // Inflates one entry piece by piece into sink, refusing more than limit bytes or more
    // than the entry declares; false (the reason set) on any failure or when sink fails.
    bool readEntry(std::uint64_t index, std::uint64_t limit,
                   const std::function<bool(const char* data, std::size_t size)>& sink) const;

    ::zip* archive_ = nullptr;
    std::string outputPath_;
    std::vector<Pending> pending_;
    std::set<std::string> pendingNames_;
    std::size_t maxEntries_ = kDefaultMaxEntries;
    std::uint64_t maxEntrySize_ = kDefaultMaxEntrySize;
    std::uint64_t maxTotalSize_ = kDefaultMaxUncompressedSize;
    mutable std::string lastError_;
};

} // namespace orvik::kit
