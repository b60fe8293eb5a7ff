#pragma once

#include "platform/kit/FileSystem.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvik {

class SqliteConnection;

// What a preset file gave the index: one entry per preset in it (one for a preset
// file, one per slot for a bank file), with what the index keeps of each.
struct IndexedEntry {
    std::string name;
    bool favourite = false;
    std::string author;
    std::vector<std::string> tags;
};

// What a full scan remembers of each preset file of one library between scans: the
// file's identity on disk and what it gave the index. A file whose identity has not
// changed is not read again; the scan indexes what it gave last time, which is what
// reading it would give.
//
// The identity is the size, the modification and change times (nanoseconds) and the
// inode, taken before the file is read. An edit changes the change time even when it
// keeps the size and sets the modification time back, and a replaced file is a new
// inode. Times have a coarse grain on some file systems, so a file changed shortly
// before the scan could change again within one grain unseen: such a file gets no
// stamp until it has settled, and is read at every scan until then.
class FileStamps {
public:
    // What a file gave the index; nullopt when it gave nothing (not a preset).
    using Entries = std::optional<std::vector<IndexedEntry>>;

    // The file's identity (kit::FileStat): size, modification and change times, inode.
    using Identity = kit::FileStat;

    // settledBeforeNs: files changed at or after this time (Unix nanoseconds) are not
    // stamped.
    FileStamps(SqliteConnection& connection, int32_t isFactory, int64_t settledBeforeNs);

    // The file's identity now (links followed); nullopt when it cannot be read.
    static std::optional<Identity> identityOf(const std::string& absolutePath) { return kit::fileStat(absolutePath); }

    // What the file (relative path) gave when its identity is the same, else nullopt
    // (not known, changed, or the record cannot be read). Notes the file as met.
    std::optional<Entries> unchanged(const std::string& path, const Identity& identity);
    // Whether the file's stamp records this identity, and how many files have a stamp.
    bool matches(const std::string& path, const Identity& identity);
    std::size_t size();
    // What the file gave now, kept for save.
    void record(const std::string& path, const Identity& identity, const Entries& entries);
    // Writes the stamps of files read this scan and deletes those of files not met.
    // Only for a scan that walked the whole library.
    void save();

    // The text form of a file's entries (also what the database keeps), and back.
    static std::string encode(const Entries& entries);
    static std::optional<Entries> decode(const std::string& text);

private:
    struct Stamp {
        Identity identity;
        std::string entries;
    };
    // The stamps of the library; with entries, what each file gave as well (only a scan
    // that indexes files needs that).
    void load(bool withEntries);

    SqliteConnection& connection_;
    int32_t isFactory_;
    int64_t settledBeforeNs_;
    bool loaded_ = false;
    bool entriesLoaded_ = false;
    std::unordered_map<std::string, Stamp> stored_;
    std::set<std::string> met_;
    // Files read this scan: their new stamp, or none when the file has not settled.
    std::unordered_map<std::string, std::optional<Stamp>> fresh_;
};

} // namespace orvik
