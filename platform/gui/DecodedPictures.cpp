/*
 * Shares decoded PNG pictures, so that asking again for the same bytes gives the same cairo
 * surface without decoding. Pictures are found by the address and size of their data, with a
 * checksum to notice changed content. Callers get a counted reference of their own, and cairo's
 * count tells the store which pictures are still in use. Unused ones stay up to a budget, the
 * least recently used going first.
 */
#include "platform/gui/DecodedPictures.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/PlainPng.h"

#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace vstgui {

namespace {

using Key = std::pair<const unsigned char*, std::size_t>;

struct Entry {
    cairo_surface_t* surface = nullptr; // the store's own reference
    std::size_t bytes = 0;
    uint64_t lastUse = 0;
    uint32_t checksum = 0; // of the PNG bytes
};

struct Store {
    std::mutex mutex;
    std::map<Key, Entry> entries;
    std::size_t budget = DecodedPictures::kDefaultBudgetBytes;
    // Counts uses, not time: each acquire() that succeeds takes the next value, so no two entries
    // share a lastUse.
    uint64_t clock = 0;
    uint64_t decodes = 0;

    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // At the process's exit, or when a host unloads the plug-in: the store's references
    // go; bitmaps still alive keep their own.
    ~Store() {
        for (auto& [id, e] : entries)
            cairo_surface_destroy(e.surface);
    }

    // Only the store's reference is left: no bitmap shows the picture.
    static bool unheld(const Entry& e) { return cairo_surface_get_reference_count(e.surface) == 1; }

    // Under the lock.
    void trim() {
        // Only unheld pictures count against the budget. With a budget of 100 and idle sizes 60,
        // 50 and 30 from oldest to newest, the sum is 140; dropping the 60 leaves 80, and the rest
        // stay.
        std::size_t idle = 0;
        std::vector<std::pair<uint64_t, Key>> candidates;
        for (const auto& [id, e] : entries)
            if (unheld(e)) {
                idle += e.bytes;
                candidates.emplace_back(e.lastUse, id);
            }
        if (idle <= budget)
            return;
        std::sort(candidates.begin(), candidates.end());
        for (const auto& [lastUse, key] : candidates) {
            if (idle <= budget)
                break;
            auto it = entries.find(key);
            idle -= it->second.bytes;
            cairo_surface_destroy(it->second.surface);
            entries.erase(it);
        }
    }
};

Store& store() {
    static Store s;
    return s;
}

// The stride includes any padding at the end of a row, so this is the memory really used.
std::size_t surfaceBytes(cairo_surface_t* s) {
    return std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
}

} // namespace

// The caller owns the returned reference and must destroy it. Null means no data or a picture that
// neither decoder could read.
cairo_surface_t* DecodedPictures::acquire(const unsigned char* data, std::size_t size) {
    if (!data || size == 0)
        return nullptr;
    Store& s = store();
    const Key key(data, size);
    const uint32_t checksum = uint32_t(crc32(crc32(0, nullptr, 0), data, uInt(size)));
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.entries.find(key);
        if (it != s.entries.end() && it->second.checksum == checksum) {
            it->second.lastUse = ++s.clock;
            return cairo_surface_reference(it->second.surface);
        }
    }
    // Decoded outside the lock; another thread that decoded the same picture meanwhile wins.
    cairo_surface_t* surface = decodePlainPng(data, size);
    if (!surface) {
        SharedPointer<CBitmap> decoded = CBitmap::fromPNG(data, size);
        if (!decoded)
            return nullptr;
        // The bitmap gives up its reference at the end of this block; the extra one keeps the
        // surface alive.
        surface = cairo_surface_reference(decoded->getSurface());
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.decodes;
    auto [it, inserted] = s.entries.try_emplace(key);
    if (inserted || it->second.checksum != checksum) {
        // Other bytes where a picture was: bitmaps showing the old one keep their own reference.
        if (!inserted)
            cairo_surface_destroy(it->second.surface);
        it->second.surface = surface;
        it->second.bytes = surfaceBytes(surface);
        it->second.checksum = checksum;
    } else {
        // An equal picture is already stored, so this thread's copy goes and the caller shares the
        // stored one.
        cairo_surface_destroy(surface);
    }
    it->second.lastUse = ++s.clock;
    // Taken before trimming: with a second reference the picture counts as held, so even a budget
    // of 0 cannot drop it here.
    cairo_surface_t* result = cairo_surface_reference(it->second.surface);
    s.trim();
    return result;
}

// Takes effect at once; 0 drops each picture that no one holds.
void DecodedPictures::setBudget(std::size_t bytes) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.budget = bytes;
    s.trim();
}

// Includes pictures still in use, so the total can exceed the budget.
std::size_t DecodedPictures::keptBytes() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::size_t total = 0;
    for (const auto& [id, e] : s.entries)
        total += e.bytes;
    return total;
}

uint64_t DecodedPictures::decodeCount() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.decodes;
}

} // namespace vstgui
