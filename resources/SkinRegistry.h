#pragma once

#include <cstddef>
#include <cstdint>

namespace orvik::resources {

// The PNG bytes of one skin picture, or nothing (data null) when there is none.
struct SkinPicture {
    const unsigned char* data = nullptr;
    std::size_t size = 0;

    explicit operator bool() const { return data != nullptr; }
};

// A set of pictures held in one blob: entries sorted by resource id, each naming its
// bytes in the blob. The build generates two (theme 0 with the browser's pictures, and
// themes 1 to 4); a theme module can hand over another.
struct SkinEntry {
    int32_t resourceId;
    uint32_t offset;
    uint32_t size;
};

struct SkinTable {
    const SkinEntry* entries;
    std::size_t count;
    const unsigned char* blob;
    std::size_t blobSize;
};

constexpr int32_t kSkinThemeCount = 5;
constexpr int32_t kSkinScaleCount = 3;
constexpr int32_t kFirstBrowserSkin = 900;
constexpr int32_t kLastSkinBase = 915;

// The resource id of a base id (1 to 915) in a theme (0 to 4) and GUI scale (1 to 3):
// base + (theme x 10 + scale - 1) x 1000 below 900; base + (scale - 1) x 1000 from 900,
// the browser's pictures being the same in every theme. -1 for arguments out of range.
int32_t skinResourceId(int32_t baseId, int32_t theme, int32_t scale);

// The picture of a resource id, from the tables in use (the built-in theme 0 table
// first, then the added ones in the order they were added). GUI thread.
SkinPicture findSkin(int32_t resourceId);
SkinPicture findSkin(int32_t baseId, int32_t theme, int32_t scale);

// Makes another table's pictures findable (the other themes, built in or read from a
// theme module) until it is removed; adding the same table twice adds it once. The
// table must outlive its use.
void addSkinTable(const SkinTable& table);
void removeSkinTable(const SkinTable& table);

// Looks a resource id up in one table; what a theme module's own lookup uses.
SkinPicture findInTable(const SkinTable& table, int32_t resourceId);

// The generated tables: theme 0 and the browser's pictures (always present), and themes
// 1 to 4 (present where the themes library is linked in, which also adds it).
const SkinTable& coreSkinTable();
const SkinTable& themeSkinTable();

} // namespace orvik::resources
