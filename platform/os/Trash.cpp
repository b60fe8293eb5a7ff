#include "platform/os/Trash.h"

#include "platform/os/SystemLibrary.h"

#include <gio/gio.h>

namespace orvik::os {

namespace {

// The GIO calls a move to the trash makes, taken from the library at the first
// move: a plug-in that deletes nothing never loads GIO, GObject and GLib.
struct GioApi {
    GVfs* (*vfsGetLocal)() = nullptr;
    GFile* (*vfsGetFileForPath)(GVfs*, const char*) = nullptr;
    gboolean (*fileTrash)(GFile*, GCancellable*, GError**) = nullptr;
    void (*errorFree)(GError*) = nullptr;
    void (*objectUnref)(gpointer) = nullptr;
    std::string error;

    bool complete() const { return vfsGetLocal && vfsGetFileForPath && fileTrash && errorFree && objectUnref; }
};

GioApi loadGio() {
    static SystemLibrary library("libgio-2.0.so.0");
    GioApi api;
    if (!library.open()) {
        api.error = library.error();
        return api;
    }
    // GLib's and GObject's calls are found through GIO, which depends on both.
    api.vfsGetLocal = library.symbol<decltype(api.vfsGetLocal)>("g_vfs_get_local");
    api.vfsGetFileForPath = library.symbol<decltype(api.vfsGetFileForPath)>("g_vfs_get_file_for_path");
    api.fileTrash = library.symbol<decltype(api.fileTrash)>("g_file_trash");
    api.errorFree = library.symbol<decltype(api.errorFree)>("g_error_free");
    api.objectUnref = library.symbol<decltype(api.objectUnref)>("g_object_unref");
    if (!api.complete())
        api.error = "libgio-2.0.so.0 lacks a call the trash needs";
    return api;
}

} // namespace

bool moveToTrash(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error)
            *error = "no path";
        return false;
    }
    // Loaded once, on the first move's thread; read-only afterwards.
    static const GioApi gio = loadGio();
    if (!gio.complete()) {
        if (error)
            *error = gio.error;
        return false;
    }
    // The local file system's own implementation: no GIO modules are loaded and no
    // desktop service is asked, so this works the same inside any host.
    GFile* file = gio.vfsGetFileForPath(gio.vfsGetLocal(), path.c_str());
    if (!file) {
        if (error)
            *error = "no such path";
        return false;
    }
    GError* failure = nullptr;
    const bool moved = gio.fileTrash(file, nullptr, &failure) != FALSE;
    if (failure) {
        if (error)
            *error = failure->message ? failure->message : "trash failed";
        gio.errorFree(failure);
    }
    gio.objectUnref(file);
    return moved;
}

} // namespace orvik::os
