/*
 * Asks the dynamic linker which file holds a function of this module, then derives the folder from
 * that path.
 */
#include "platform/os/Module.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

namespace orvik::os {

namespace {

// Any address inside this module serves as the anchor for dladdr.
void moduleAnchor() {}

} // namespace

std::string moduleFilePath() {
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&moduleAnchor), &info) == 0 || info.dli_fname == nullptr)
        return {};
    char resolved[PATH_MAX];
    // Follows links to the real file; if that fails, the linker's own name is returned, which may
    // be relative.
    if (realpath(info.dli_fname, resolved) != nullptr)
        return resolved;
    return info.dli_fname;
}

std::string moduleFolder() {
    std::string path = moduleFilePath();
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A file directly under the root has its slash at 0 and yields "/".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace orvik::os
