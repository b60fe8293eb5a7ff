/*
 * Turns a base id, theme and scale into one resource id and finds its PNG bytes by binary search,
 * first in the built-in table, then in the added ones. Pictures are returned as pointers into a
 * table's blob, not as copies, so they last only as long as that blob.
 */
#include "resources/SkinRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace orvik::resources {

namespace {

// Tables added besides the built-in one. Written at start-up and by theme module
// loading, read by bitmap loading; the mutex makes either thread safe.
struct Registry {
    std::mutex lock;
    std::vector<const SkinTable*> tables;
};

Registry& registry()
{
    // Built on first use, so tables can be added from constructors of static objects in whatever
    // order these run.
    static Registry r;
    return r;
}

} // namespace

int32_t skinResourceId(int32_t baseId, int32_t theme, int32_t scale)
{
    if (baseId < 1 || baseId > kLastSkinBase || theme < 0 || theme >= kSkinThemeCount ||
        scale < 1 || scale > kSkinScaleCount)
        return -1;
    // Base 905 at scale 2 gives 1905, whichever valid theme is asked for.
    if (baseId >= kFirstBrowserSkin)
        return baseId + (scale - 1) * 1000;
    // Base 100 in theme 2 at scale 3 gives 100 + 22 x 1000 = 22100.
    return baseId + (theme * 10 + scale - 1) * 1000;
}

SkinPicture findInTable(const SkinTable& table, int32_t resourceId)
{
    const SkinEntry* end = table.entries + table.count;
    const SkinEntry* it = std::lower_bound(
        table.entries, end, resourceId,
        [](const SkinEntry& e, int32_t id) { return e.resourceId < id; });
    if (it == end || it->resourceId != resourceId)
        return {};
    // An entry that reaches past the blob's end counts as not found.
    if (std::size_t(it->offset) + it->size > table.blobSize)
        return {};
    return {table.blob + it->offset, it->size};
}

SkinPicture findSkin(int32_t resourceId)
{
    if (SkinPicture p = findInTable(coreSkinTable(), resourceId))
        return p;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const SkinTable* t : r.tables)
        if (SkinPicture p = findInTable(*t, resourceId))
            return p;
    return {};
}

SkinPicture findSkin(int32_t baseId, int32_t theme, int32_t scale)
{
    int32_t id = skinResourceId(baseId, theme, scale);
    return id < 0 ? SkinPicture{} : findSkin(id);
}

void addSkinTable(const SkinTable& table)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Tables are told apart by address, not by content.
    if (std::find(r.tables.begin(), r.tables.end(), &table) == r.tables.end())
        r.tables.push_back(&table);
}

void removeSkinTable(const SkinTable& table)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.tables.erase(std::remove(r.tables.begin(), r.tables.end(), &table), r.tables.end());
}

} // namespace orvik::resources
