/*
 * Walks a directory listing taken in one go by BeginIterate; later changes on disk do not alter
 * the entries. The getters read the entry at position_ and return neutral values once it reaches
 * the end.
 */
#include "platform/kit/CkDirTree.h"

namespace orvik::kit {

bool CkDirTree::BeginIterate() {
    // Cleared before listing, so a failed call leaves the iterator done instead of on old entries.
    entries_.clear();
    position_ = 0;
    auto listed = listDirectory(baseDir_, recurse_);
    if (!listed)
        return false;
    entries_ = std::move(*listed);
    return true;
}

bool CkDirTree::AdvancePosition() {
    if (position_ < entries_.size())
        ++position_;
    return position_ < entries_.size();
}

std::string CkDirTree::get_RelativePath() const {
    return get_DoneIterating() ? std::string() : entries_[position_].relativePath;
}

std::string CkDirTree::get_FullPath() const {
    if (get_DoneIterating())
        return {};
    // Adds a slash only where baseDir_ lacks one.
    return baseDir_ + (baseDir_.empty() || baseDir_.back() == '/' ? "" : "/") + entries_[position_].relativePath;
}

bool CkDirTree::get_IsDirectory() const { return !get_DoneIterating() && entries_[position_].isFolder; }

std::int64_t CkDirTree::get_FileSize() const { return get_DoneIterating() ? -1 : fileSize(get_FullPath()); }

} // namespace orvik::kit
