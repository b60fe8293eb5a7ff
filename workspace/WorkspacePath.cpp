#include "workspace/WorkspacePath.h"

#include "core/Config.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "presets/Preset.h"

#include <cstring>

namespace orvik {

WorkspacePath::WorkspacePath(const std::string& text, int32_t pathKind) : kind(pathKind) {
    const std::size_t first = text.find_first_not_of('/');
    path = first == std::string::npos ? std::string() : text.substr(first);
}

std::string WorkspacePath::toText() const {
    return std::string(isFactory() ? factoryPathPrefix : userPathPrefix) + path;
}

bool WorkspacePath::fromText(const std::string& text) {
    const std::size_t prefixLength = std::strlen(userPathPrefix);
    if (text.compare(0, prefixLength, userPathPrefix) == 0)
        *this = WorkspacePath(text.substr(prefixLength), 0);
    else if (text.compare(0, std::strlen(factoryPathPrefix), factoryPathPrefix) == 0)
        *this = WorkspacePath(text.substr(std::strlen(factoryPathPrefix)), 1);
    else
        return false;
    return true;
}

std::string WorkspacePath::absolutePath(const Config& config) const {
    const std::string root = normalizePath(isFactory() ? getFactoryPresetsFolder() : config.workspaceDir);
    return joinLibraryPath(root, path).value_or(std::string());
}

} // namespace orvik
