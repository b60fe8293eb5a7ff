/*
 * Gathers small services built on system calls: a monotonic clock, page locking, zeroed mappings,
 * and the machine and user names. The memory calls skip null or empty blocks, and the text
 * functions fall back from one source to the next before giving the empty text. The one piece of
 * state is the clock's start time.
 */
#include "platform/os/System.h"

#include "platform/os/Environment.h"

#include <chrono>
#include <fstream>
#include <pwd.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace orvik::os {

namespace {

// Taken during static initialisation, not at the first call; processClockMs counts from here.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

std::string firstLineOf(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    const char* space = " \t\r\n\v\f";
    std::size_t first = line.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    std::size_t last = line.find_last_not_of(space);
    // For " ab" and a carriage return, first is 1 and last is 2, so two characters remain.
    return line.substr(first, last - first + 1);
}

} // namespace

std::int64_t processClockMs() {
    auto elapsed = std::chrono::steady_clock::now() - processStart;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void lockMemory(const void* address, std::size_t size) {
    if (address != nullptr && size > 0)
        (void)mlock(address, size);
}

void unlockMemory(const void* address, std::size_t size) {
    if (address != nullptr && size > 0)
        (void)munlock(address, size);
}

void* allocateZeroedMemory(std::size_t size) {
    if (size == 0)
        return nullptr;
    // Anonymous pages are zero-filled by the kernel on first touch, so no memset is needed, which
    // would claim every page at once.
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null, so it is translated for the callers.
    if (address == MAP_FAILED)
        return nullptr;
    // Small pages: a first write takes 4 kB, never a 2 MB huge page to clear on the
    // audio thread (systems that give huge pages to every large mapping).
    (void)madvise(address, size, MADV_NOHUGEPAGE);
    return address;
}

// The mapping keeps no size of its own for the caller: a smaller size here would leave the
// remaining pages mapped.
void freeZeroedMemory(void* address, std::size_t size) {
    if (address != nullptr && size > 0)
        (void)munmap(address, size);
}

std::string machineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = firstLineOf(path);
        if (!id.empty())
            return id;
    }
    return {};
}

std::string userName() {
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit; 16384 bytes then serve.
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_name != nullptr && found->pw_name[0] != '\0')
        return found->pw_name;
    // Reached when the lookup fails or the user id has no entry.
    return getEnvironment("USER");
}

} // namespace orvik::os
