/*
 * Reads a file whole into memory and passes the bytes to the derived class's parse, whose result
 * becomes its own.
 */
#include "core/DataHolder.h"

#include <fstream>
#include <iterator>

namespace orvik {

DataHolder::~DataHolder() = default;

bool DataHolder::loadFile(const std::string& path, int index, int count) {
    // Opened at the end, so tellg gives the size before anything is allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileSize)
        return false;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    return parse(bytes.data(), bytes.size(), index, count, path);
}

} // namespace orvik
