/*
 * Finds the maker's data folders and turns relative library paths into file-system paths under a
 * given root. Paths go through normalizePath first, so the later checks need to look for forward
 * slashes only. joinLibraryPath checks the text part by part and then, if the root exists,
 * compares the resolved locations. libraryEntryPath sends just the parent folder through
 * joinLibraryPath and appends the last name unresolved.
 */
#include "core/PathUtils.h"

#include "core/Constants.h"
#include "platform/kit/FileSystem.h"
#include "platform/os/KnownFolders.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace orvik {

namespace {

// The canonical form of the deepest part of the path that exists on disk, followed by the
// rest as it stands; empty when not even "/" resolves.
std::string canonicalPrefix(const std::string& path) {
    std::string existing = path;
    std::string rest;
    // realpath fails on a path that does not exist, so the last component moves to rest until the
    // remainder resolves. For /lib/a/b with only /lib on disk, rest grows from b to a/b and the
    // result is /lib/a/b again.
    for (;;) {
        char resolved[PATH_MAX];
        if (realpath(existing.c_str(), resolved) != nullptr)
            return normalizePath(std::string(resolved) + "/" + rest);
        std::size_t slash = existing.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return {};
        rest = existing.substr(slash + 1) + (rest.empty() ? "" : "/" + rest);
        existing.resize(slash);
    }
}

// The closing slash on both sides keeps /library/x from counting as inside /lib, while the root
// still counts as inside itself. Both texts must be non-empty because back is called on them.
bool isInside(const std::string& root, const std::string& path) {
    std::string base = root.back() == '/' ? root : root + "/";
    std::string candidate = path.back() == '/' ? path : path + "/";
    return candidate.compare(0, base.size(), base) == 0;
}

} // namespace

std::string normalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // Converted before the test for a repeated slash, so that a mixed run such as a\/b also
        // collapses, to a/b.
        if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return out;
}

std::string appDataMakerFolder() {
    std::string appData = os::knownFolderPath(os::KnownFolder::AppData);
    if (appData.empty())
        return {};
    return normalizePath(appData + "/" + makerFolderName + "/");
}

std::string defaultWorkspaceFolder() {
    std::string maker = appDataMakerFolder();
    return maker.empty() ? maker : maker + "Banks/";
}

std::optional<std::string> joinLibraryPath(std::string_view root, std::string_view relativePath) {
    // realpath takes a C string that ends at the first NUL, so the path checked on disk would
    // differ from the path returned.
    if (root.empty() || relativePath.find('\0') != std::string_view::npos || root.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string relative = normalizePath(relativePath);
    if (!relative.empty() && relative.front() == '/')
        return std::nullopt;
    if (relative.size() >= 2 && relative[1] == ':'
        && ((relative[0] >= 'A' && relative[0] <= 'Z') || (relative[0] >= 'a' && relative[0] <= 'z')))
        return std::nullopt;
    std::string joined = normalizePath(root);
    // A root of "/" keeps its slash, and the loop below then adds no second one.
    if (joined.size() > 1 && joined.back() == '/')
        joined.pop_back();
    const std::string rootPath = joined;
    std::size_t pos = 0;
    // The bound includes the end, so an empty path makes one pass with an empty part. For a/./b/
    // the parts are a, ".", b and an empty one, which appends a/b to the root.
    while (pos <= relative.size()) {
        std::size_t slash = relative.find('/', pos);
        std::string_view part = std::string_view(relative).substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".") {
            if (joined.back() != '/')
                joined += '/';
            joined += part;
        }
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    // A link inside the library may point anywhere: compare where both really are.
    if (kit::pathExists(rootPath)) {
        // The root is resolved as well: if it is itself reached through a link, its unresolved
        // text would not match the resolved entry.
        std::string realRoot = canonicalPrefix(rootPath);
        std::string realPath = canonicalPrefix(joined);
        if (realRoot.empty() || realPath.empty() || !isInside(realRoot, realPath))
            return std::nullopt;
    }
    return joined;
}

std::optional<std::string> libraryEntryPath(std::string_view root, std::string_view relativePath) {
    std::string relative = normalizePath(relativePath);
    while (!relative.empty() && relative.back() == '/')
        relative.pop_back();
    // Without this test, /x would split into an empty folder and the name x, and joinLibraryPath
    // would accept the empty folder as the root.
    if (!relative.empty() && relative.front() == '/')
        return std::nullopt;
    const std::size_t slash = relative.find_last_of('/');
    const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    // The name does not pass through joinLibraryPath, so these refusals are made here.
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
        return std::nullopt;
    const auto folder = joinLibraryPath(root, slash == std::string::npos ? std::string() : relative.substr(0, slash));
    if (!folder)
        return std::nullopt;
    return normalizePath(*folder + "/" + name);
}

} // namespace orvik
