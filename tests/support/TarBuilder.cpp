/*
 * Builds tar archives in memory. Each entry becomes a 512-byte header filled field by field at
 * fixed offsets, then its data and padding; the checksum comes last because it covers the other
 * fields.
 */
#include "support/TarBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvik::test {

namespace {

// Text longer than the field is cut; shorter text leaves the header's zero bytes after it.
void putText(std::string& block, std::size_t offset, std::size_t size, const std::string& text) {
    std::memcpy(block.data() + offset, text.data(), std::min(size, text.size()));
}

// Writes size - 1 zero-padded octal digits and leaves the field's last byte as the zero it was:
// 420 in a field of 8 becomes "0000644".
void putOctal(std::string& block, std::size_t offset, std::size_t size, unsigned long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llo", static_cast<int>(size - 1), value);
    std::memcpy(block.data() + offset, text, size - 1);
}

} // namespace

std::string buildTar(const std::vector<TarEntry>& entries) {
    std::string archive;
    for (const TarEntry& entry : entries) {
        std::string header(512, '\0');
        putText(header, 0, 100, entry.name);
        putOctal(header, 100, 8, entry.type == '5' ? 0755 : 0644);
        putOctal(header, 108, 8, 0);
        putOctal(header, 116, 8, 0);
        putOctal(header, 124, 12, entry.data.size());
        putOctal(header, 136, 12, 1700000000);
        header[156] = entry.type;
        putText(header, 157, 100, entry.linkName);
        putText(header, 257, 6, std::string("ustar", 6));
        putText(header, 263, 2, "00");
        putText(header, 345, 155, entry.prefix);
        // The checksum is defined with its own field read as eight spaces. Six digits and a zero
        // byte then replace seven of them, and the eighth stays a space.
        std::memset(header.data() + 148, ' ', 8);
        unsigned sum = 0;
        for (unsigned char c : header)
            sum += c;
        if (entry.damageChecksum)
            sum += 1;
        char text[8];
        std::snprintf(text, sizeof text, "%06o", sum);
        std::memcpy(header.data() + 148, text, 7);
        archive += header;
        archive += entry.data;
        // 700 bytes leave 188 in the last block, so 324 zeros follow; the outer remainder makes
        // whole blocks and empty data add none.
        archive.append((512 - entry.data.size() % 512) % 512, '\0');
    }
    archive.append(1024, '\0');
    return archive;
}

TarEntry paxPathEntry(const std::string& path) {
    const std::string body = " path=" + path + "\n";
    // The record's length counts its own digits.
    std::size_t length = body.size() + 1;
    // For the path "abc" body has 10 bytes: 11 fails, since two digits and 10 make 12, and 12
    // fits.
    while (std::to_string(length).size() + body.size() != length)
        ++length;
    return TarEntry {"PaxHeader", 'x', std::to_string(length) + body, "", "", false};
}

} // namespace orvik::test
