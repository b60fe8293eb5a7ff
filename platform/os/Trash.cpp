#include "platform/os/Trash.h"

#include <gio/gio.h>

namespace orvik::os {

bool moveToTrash(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error)
            *error = "no path";
        return false;
    }
    // The local file system's own implementation: no GIO modules are loaded and no
    // desktop service is asked, so this works the same inside any host.
    GFile* file = g_vfs_get_file_for_path(g_vfs_get_local(), path.c_str());
    if (!file) {
        if (error)
            *error = "no such path";
        return false;
    }
    GError* failure = nullptr;
    const bool moved = g_file_trash(file, nullptr, &failure) != FALSE;
    if (failure) {
        if (error)
            *error = failure->message ? failure->message : "trash failed";
        g_error_free(failure);
    }
    g_object_unref(file);
    return moved;
}

} // namespace orvik::os
