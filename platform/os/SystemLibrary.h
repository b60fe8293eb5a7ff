#pragma once

#include <string>

namespace orvik::os {

// A system library opened on first use rather than at load: a plug-in that never
// makes a request or trashes a file neither maps nor relocates the library and
// everything it pulls in. The library stays open for the life of the process.
// Thread safe; open it off the audio thread.
class SystemLibrary {
public:
    // `soname`: the library's versioned name (e.g. "libcurl.so.4"), found by the
    // dynamic linker's ordinary search.
    explicit SystemLibrary(const char* soname);
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // Opens the library once; false (with error() saying why) when it cannot be.
    bool open();
    // The address of `name` in the opened library, cast to F; null when it lacks it
    // or was not opened.
    template <class F>
    F symbol(const char* name) const {
        return reinterpret_cast<F>(address(name));
    }
    const std::string& error() const { return error_; }

private:
    void* address(const char* name) const;

    const char* soname_;
    // Written once by the first open(), under a process-wide lock; read by callers
    // whose own open() has returned, which took that lock after the write.
    void* handle_ = nullptr;
    std::string error_;
    bool tried_ = false;
};

} // namespace orvik::os
