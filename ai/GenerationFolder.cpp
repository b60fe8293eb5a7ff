/*
 * Finds a free folder name by trying to create it: mkdir is both the test and the claim, so there
 * is no moment between looking and making in which another process could take the name. Numbering
 * runs from the bare base up to the limit.
 */
#include "ai/GenerationFolder.h"

#include "platform/kit/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace orvik::generation {

std::optional<std::string> makeOutputFolder(const std::string& parentFolder, const std::string& base,
                                            const std::function<bool(const std::string& name)>& reserved,
                                            std::string& errorText) {
    const std::string parent = kit::toSlashes(parentFolder);
    if (parent.empty()) {
        errorText = "the library folder is not known";
        return std::nullopt;
    }
    if (!kit::createFolders(parent)) {
        errorText = std::strerror(errno);
        return std::nullopt;
    }
    const std::string prefix = parent.back() == '/' ? parent : parent + "/";
    for (int n = 1; n <= kMaxOutputFolderTries; ++n) {
        const std::string name = n == 1 ? base : base + "_" + std::to_string(n);
        // Asked before mkdir, because a waiting job's folder may be absent from the disk and mkdir
        // would then succeed.
        if (reserved && reserved(name))
            continue;
        // Owner-only, as every folder the library makes.
        if (::mkdir((prefix + name).c_str(), 0700) == 0)
            return name;
        // A name already taken leads to the next number; any other error ends the search.
        if (errno != EEXIST) {
            errorText = std::strerror(errno);
            return std::nullopt;
        }
    }
    errorText = "every name of the form is taken";
    return std::nullopt;
}

} // namespace orvik::generation
