/*
 * Loads a library at most once per object and remembers the outcome: a failed open is not retried.
 * Until a load succeeds, address gives null.
 */
#include "platform/os/SystemLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace orvik::os {

namespace {

std::mutex& openMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

// Keeps the pointer, not a copy, so the text must outlive the object.
SystemLibrary::SystemLibrary(const char* soname) : soname_(soname) {}

bool SystemLibrary::open() {
    std::lock_guard<std::mutex> lock(openMutex());
    if (!tried_) {
        tried_ = true;
        // Local: its symbols resolve only what it and its own dependencies need.
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            // dlerror clears its message when read, so it is fetched just once.
            const char* why = dlerror();
            error_ = std::string("cannot load ") + soname_ + (why ? std::string(": ") + why : std::string());
        }
    }
    return handle_ != nullptr;
}

void* SystemLibrary::address(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

} // namespace orvik::os
