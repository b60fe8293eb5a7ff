/*
 * Keeps a stamp per file path, made of the file's identity and the entries read from it, so that
 * an unchanged file's entries can be reused. Stored rows are read on first use. unchanged() and
 * record() mark a path as met, and save() deletes the rows of paths not met before writing the new
 * stamps. A caller must therefore pass every file it still has through one of these two before
 * saving; matches() and size() mark nothing.
 */
#include "workspace/FileStamps.h"

#include "workspace/SqliteConnection.h"
#include "workspace/WorkspaceSql.h"

#include <sqlite3.h>

#include <charconv>
#include <string_view>

namespace orvik {

namespace {

// The record's layout: a version, then "N" (the file gave nothing) or "P", the entry
// count and the entries; each entry its favourite mark ("0" or "1"), name, author, tag
// count and tags. Texts are written as their length, ":" and their bytes, counts as
// digits and ";".
constexpr char kVersion = '1';

void putCount(std::string& out, std::size_t n) {
    out += std::to_string(n);
    out += ';';
}

// The length in front lets a text hold any byte, separators included: "a;b" becomes "3:a;b".
void putText(std::string& out, const std::string& text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Reads a record from the front, dropping what it has consumed. take() consumes only on a match,
// so alternatives can be tried in turn; a failed number() or text() may have consumed part, so the
// caller must give up.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    bool take(char c) {
        if (rest_.empty() || rest_.front() != c)
            return false;
        rest_.remove_prefix(1);
        return true;
    }
    std::optional<std::size_t> number(char end) {
        std::size_t value = 0;
        const auto [next, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        // Also refuses a sign, leading blanks and a number too large for size_t.
        if (error != std::errc() || next == rest_.data())
            return std::nullopt;
        rest_.remove_prefix(static_cast<std::size_t>(next - rest_.data()));
        if (!take(end))
            return std::nullopt;
        return value;
    }
    std::optional<std::string> text() {
        const auto length = number(':');
        // Checked first because substr would silently shorten a text that runs past the end.
        if (!length || *length > rest_.size())
            return std::nullopt;
        std::string out(rest_.substr(0, *length));
        rest_.remove_prefix(*length);
        return out;
    }
    bool atEnd() const { return rest_.empty(); }
    std::size_t remaining() const { return rest_.size(); }

private:
    std::string_view rest_;
};

} // namespace

FileStamps::FileStamps(SqliteConnection& connection, int32_t isFactory, int64_t settledBeforeNs)
    : connection_(connection), isFactory_(isFactory), settledBeforeNs_(settledBeforeNs) {}

void FileStamps::load(bool withEntries) {
    // Rows loaded without entries are read again once entries are wanted; rows with entries serve
    // both needs.
    if (loaded_ && (entriesLoaded_ || !withEntries))
        return;
    loaded_ = true;
    entriesLoaded_ = withEntries;
    stored_.clear();
    // The optional column comes last, so the other column numbers hold for both queries.
    SqliteStatement s(connection_, workspaceSql(std::string("SELECT `path`, `size`, `mtime_ns`, `ctime_ns`, `inode`") +
                                                (withEntries ? ", `entries`" : "") +
                                                " FROM `{p}file_stamp` WHERE `is_factory` = ?;"));
    s.bind(1, isFactory_);
    while (s.step() == SQLITE_ROW)
        stored_.emplace(s.columnText(0), Stamp{{s.columnInt(1), s.columnInt(2), s.columnInt(3), s.columnInt(4)},
                                               withEntries ? s.columnText(5) : std::string()});
}

// Has two levels of empty: no value means the file must be read again, while a value holding empty
// Entries means the file is known and gave nothing. A damaged record counts as unknown.
std::optional<FileStamps::Entries> FileStamps::unchanged(const std::string& path, const Identity& identity) {
    load(true);
    met_.insert(path);
    const auto known = stored_.find(path);
    if (known == stored_.end() || !(known->second.identity == identity))
        return std::nullopt;
    return decode(known->second.entries);
}

bool FileStamps::matches(const std::string& path, const Identity& identity) {
    load(false);
    const auto known = stored_.find(path);
    return known != stored_.end() && known->second.identity == identity;
}

// Counts the rows as loaded; stamps recorded since are not included.
std::size_t FileStamps::size() {
    load(false);
    return stored_.size();
}

void FileStamps::record(const std::string& path, const Identity& identity, const Entries& entries) {
    met_.insert(path);
    // Both times must lie strictly before the limit. A file touched later could change again
    // without its times showing it, so its identity proves too little.
    const bool settled = identity.modifiedNs < settledBeforeNs_ && identity.changedNs < settledBeforeNs_;
    // An empty stamp is kept on purpose: it tells save() to remove the older row. Recording a path
    // again replaces the earlier result.
    fresh_[path] = settled ? std::optional<Stamp>(Stamp{identity, encode(entries)}) : std::nullopt;
}

void FileStamps::save() {
    // Only the stored paths matter here, so the entries need not be loaded. If no path was met,
    // every stored row of this is_factory value is deleted.
    load(false);
    SqliteStatement remove(connection_,
                           workspaceSql("DELETE FROM `{p}file_stamp` WHERE `is_factory` = ? AND `path` = ?;"));
    const auto forget = [&](const std::string& path) {
        remove.bind(1, isFactory_);
        remove.bind(2, path);
        remove.step();
        // SQLite refuses new bindings on a stepped statement until it is reset.
        remove.reset();
    };
    for (const auto& [path, stamp] : stored_)
        if (met_.count(path) == 0)
            forget(path);
    SqliteStatement write(connection_, workspaceSql("INSERT OR REPLACE INTO `{p}file_stamp` (`is_factory`, `path`, "
                                                    "`size`, `mtime_ns`, `ctime_ns`, `inode`, `entries`) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?);"));
    for (const auto& [path, stamp] : fresh_) {
        if (!stamp) {
            // The first loop spared this path because record() marked it as met, so its outdated
            // row has to go here.
            if (stored_.count(path) != 0)
                forget(path);
            continue;
        }
        write.bind(1, isFactory_);
        write.bind(2, path);
        write.bind(3, stamp->identity.size);
        write.bind(4, stamp->identity.modifiedNs);
        write.bind(5, stamp->identity.changedNs);
        write.bind(6, stamp->identity.inode);
        write.bind(7, stamp->entries);
        write.step();
        write.reset();
    }
}

// A favourite "Pad" with no author and the tag "warm" gives "1P1;13:Pad0:1;4:warm"; a file that
// gave nothing gives "1N".
std::string FileStamps::encode(const Entries& entries) {
    std::string out(1, kVersion);
    if (!entries) {
        out += 'N';
        return out;
    }
    out += 'P';
    putCount(out, entries->size());
    for (const IndexedEntry& entry : *entries) {
        out += entry.favourite ? '1' : '0';
        putText(out, entry.name);
        putText(out, entry.author);
        putCount(out, entry.tags.size());
        for (const std::string& tag : entry.tags)
            putText(out, tag);
    }
    return out;
}

// Accepts only what encode() writes in the current version; a deviation in the layout gives no
// value, and unchanged() then reports the file as unknown.
std::optional<FileStamps::Entries> FileStamps::decode(const std::string& text) {
    Reader in(text);
    if (!in.take(kVersion))
        return std::nullopt;
    if (in.take('N'))
        return in.atEnd() ? std::optional<Entries>(Entries()) : std::nullopt;
    if (!in.take('P'))
        return std::nullopt;
    const auto count = in.number(';');
    // Every entry takes at least a few bytes: a count beyond that is a damaged record.
    if (!count || *count > in.remaining())
        return std::nullopt;
    std::vector<IndexedEntry> entries(*count);
    for (IndexedEntry& entry : entries) {
        if (in.take('1'))
            entry.favourite = true;
        else if (!in.take('0'))
            return std::nullopt;
        auto name = in.text();
        auto author = in.text();
        const auto tags = in.number(';');
        // One test covers all three reads, since a failure in any of them rejects the whole
        // record.
        if (!name || !author || !tags || *tags > in.remaining())
            return std::nullopt;
        entry.name = std::move(*name);
        entry.author = std::move(*author);
        for (std::size_t t = 0; t < *tags; ++t) {
            auto tag = in.text();
            if (!tag)
                return std::nullopt;
            entry.tags.push_back(std::move(*tag));
        }
    }
    // Bytes left over mean the counts do not match the contents.
    if (!in.atEnd())
        return std::nullopt;
    return Entries(std::move(entries));
}

} // namespace orvik
