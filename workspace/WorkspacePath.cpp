/*
 * Turns a library-relative path into its prefixed text or an absolute path, the kind choosing both
 * prefix and root.
 */
#include "workspace/WorkspacePath.h"

#include "core/Config.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "presets/Preset.h"

namespace orvik {

WorkspacePath::WorkspacePath(const std::string& text, int32_t pathKind) : kind(pathKind) {
    // "//Bass/a" becomes "Bass/a"; a text that is empty or only slashes gives an empty path, the
    // root itself.
    const std::size_t first = text.find_first_not_of('/');
    path = first == std::string::npos ? std::string() : text.substr(first);
}

std::string WorkspacePath::toText() const {
    return std::string(isFactory() ? factoryPathPrefix : userPathPrefix) + path;
}

std::string WorkspacePath::absolutePath(const Config& config) const {
    const std::string root = isFactory() ? getFactoryPresetsFolder() : config.workspaceDir;
    return normalizePath(root + "/" + path);
}

} // namespace orvik
