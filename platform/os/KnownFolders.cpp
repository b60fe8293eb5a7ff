/*
 * Finds per-user base folders from environment variables and creates folder trees. The lookup
 * touches no disk, so a returned path may not exist until createPrivateFolders has made it. Both
 * functions drop closing slashes first.
 */
#include "platform/os/KnownFolders.h"

#include "platform/os/Environment.h"

#include <cerrno>
#include <string_view>
#include <sys/stat.h>

namespace orvik::os {

namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string withoutTrailingSlash(std::string path) {
    // Stops at one character so that "/" survives; "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string knownFolderPath(KnownFolder folder) {
    const char* own = "APPDATA";
    const char* xdg = "XDG_CONFIG_HOME";
    const char* underHome = "/.config";
    switch (folder) {
    case KnownFolder::AppData:
        break;
    case KnownFolder::LocalAppData:
        own = "LOCALAPPDATA";
        xdg = "XDG_CACHE_HOME";
        underHome = "/.cache";
        break;
    case KnownFolder::ProgramData:
        own = "PROGRAMDATA";
        xdg = "XDG_DATA_HOME";
        underHome = "/.local/share";
        break;
    }
    for (const char* name : {own, xdg}) {
        std::string value = getEnvironment(name);
        if (isAbsolute(value))
            return withoutTrailingSlash(value);
    }
    std::string home = withoutTrailingSlash(getEnvironment("HOME"));
    // An unset HOME arrives as the empty text and fails the absolute test.
    if (!isAbsolute(home) || home == "/")
        return {};
    return home + underHome;
}

bool createPrivateFolders(const std::string& path) {
    if (path.empty())
        return false;
    std::string folder = withoutTrailingSlash(path);
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // Create each missing component from the top down.
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        // Only whole components are cut: "/a/b" gives "/a" at 2 and "/a/b" at 4.
        if (pos != folder.size() && folder[pos] != '/')
            continue;
        std::string part = folder.substr(0, pos);
        // A doubled slash, as in "/a//b", gives "/a/", whose folder was handled one step earlier.
        if (part.back() == '/')
            continue;
        // Another process may create the same folder meanwhile, so EEXIST is no failure.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST also comes back for a plain file, so the final check decides.
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace orvik::os
