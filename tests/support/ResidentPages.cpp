/*
 * Asks the kernel how much of this process's memory is resident: mincore for a range of addresses,
 * /proc/self/status for the anonymous total.
 */
#include "support/ResidentPages.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace orvik::test {

int residentPages(const void* address, std::size_t bytes) {
    if (address == nullptr || bytes == 0)
        return 0;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // mincore needs a page-aligned start, so round down. With 4096-byte pages, address 4100 and
    // 4096 bytes give first 4096, end 8196 and two entries.
    const uintptr_t first = reinterpret_cast<uintptr_t>(address) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(address) + bytes;
    std::vector<unsigned char> resident((end - first + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0)
        return -1;
    int count = 0;
    // The lowest bit of an entry says resident; the other bits are reserved.
    for (unsigned char r : resident)
        count += r & 1;
    return count;
}

} // namespace orvik::test

namespace orvik::test {

long residentAnonymousKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::strtol(line.c_str() + 8, nullptr, 10);
    return -1;
}

} // namespace orvik::test
