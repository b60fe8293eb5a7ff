// A folder row of the browser turned into paths on disk, and its waiting-for-results mark.

#include "core/Config.h"
#include "core/PathUtils.h"
#include "platform/kit/FileSystem.h"
#include "workspace/WorkspacePath.h"
#include "workspace/WorkspaceRecords.h"

namespace orvik {

namespace {

constexpr char kInProgressText[] = " (in progress)";

bool isSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

std::string FolderItem::absolutePath(Config& settings, bool reloadSettings) const {
    if (reloadSettings)
        settings.load(false);
    return WorkspacePath(path, isFactory ? 1 : 0).absolutePath(settings);
}

std::string FolderItem::saveFolderPath(Config& settings) const {
    settings.load(false);
    std::string folder = settings.workspaceDir;
    if (!isFactory) {
        // A bank file is no folder: its presets go beside it.
        folder += "/";
        folder += isBank ? trimPathSeparators(kit::directoryNameOf(path)) : path;
    }
    return normalizePath(folder);
}

void FolderItem::setPending(bool flag) {
    if (flag == pending)
        return;
    pending = flag;
    label = name + (pending ? std::string(kInProgressText) : countText(favouriteCounts));
}

std::string trimPathSeparators(const std::string& path) {
    std::string text = path;
    if (!text.empty() && isSeparator(text.front()))
        text.erase(0, 1);
    if (!text.empty() && isSeparator(text.back()))
        text.pop_back();
    return text;
}

} // namespace orvik
