#pragma once

#include "platform/kit/FileSystem.h"

#include <string>
#include <vector>

namespace orvik::kit {

// The kit's directory iterator: BaseDir and Recurse, then BeginIterate and
// AdvancePosition until DoneIterating. Entries come in path order (a folder before its
// contents), with their path relative to BaseDir using "/".
class CkDirTree {
public:
    void put_Utf8(bool) {}
    void put_BaseDir(const std::string& folder) { baseDir_ = toSlashes(folder); }
    const std::string& get_BaseDir() const { return baseDir_; }
    void put_Recurse(bool recurse) { recurse_ = recurse; }
    bool get_Recurse() const { return recurse_; }

    // False when the base folder cannot be read; an empty folder gives true and
    // DoneIterating at once.
    bool BeginIterate();
    // Moves to the next entry; false at the end (DoneIterating then turns true).
    bool AdvancePosition();
    bool get_DoneIterating() const { return position_ >= entries_.size(); }

    std::string get_RelativePath() const;
    std::string get_FullPath() const;
    bool get_IsDirectory() const;
    std::int64_t get_FileSize() const;

private:
    std::string baseDir_;
    bool recurse_ = true;
    std::vector<DirectoryEntry> entries_;
    std::size_t position_ = 0;
};

} // namespace orvik::kit
