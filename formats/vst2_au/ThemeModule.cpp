/*
 * Reads the archive of theme pictures lying beside the plug-in and registers it with the skins, at
 * most once per process. Each entry is checked against the pictures this build expects, and a
 * single failure refuses the whole file. Accepted pictures are sorted by id and packed into one
 * byte block with an index, and a table pointing into both is what gets registered. The result
 * sits behind one lock for the process; a failed load leaves its reason there and the next call
 * tries again.
 */
#include "formats/vst2_au/ThemeModule.h"

#include "platform/gui/CBitmap.h"
#include "platform/kit/CkZip.h"
#include "platform/os/Module.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <set>

namespace orvik {

namespace {

// Returns false in every case, so a check can record its reason and leave in one statement; the
// caller may pass null when it wants no reason.
bool refuse(std::string* why, std::string reason)
{
    if (why)
        *why = std::move(reason);
    return false;
}

// The resource id an entry name "<id>.png" gives; -1 for any other name.
int32_t resourceIdOfName(const std::string& name)
{
    constexpr std::string_view suffix = ".png";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const char* first = name.data();
    const char* last = name.data() + name.size() - suffix.size();
    // The first character must be 1 to 9, which gives each id a single spelling: "0101.png" and
    // "-5.png" are refused. The length test above guarantees that there is a character to look at.
    if (*first < '1' || *first > '9')
        return -1;
    int32_t id = -1;
    const auto [end, error] = std::from_chars(first, last, id);
    // The digits must reach up to the suffix, so "12a.png" fails, and a number too large for
    // int32_t fails through the error code.
    return error == std::errc() && end == last ? id : -1;
}

// A binary search: expected must be sorted by ascending resourceId. The result points into the
// caller's span, null when the id is not in it.
const ThemePictureSize* findExpected(std::span<const ThemePictureSize> expected, int32_t id)
{
    const auto it = std::lower_bound(expected.begin(), expected.end(), id,
                                     [](const ThemePictureSize& p, int32_t wanted) { return p.resourceId < wanted; });
    return it != expected.end() && it->resourceId == id ? &*it : nullptr;
}

struct Picture {
    int32_t id;
    std::string bytes;
};

// Fills pictures in archive order. After a failure it may hold the entries read so far, which the
// caller discards.
bool readPictures(const std::string& path, std::span<const ThemePictureSize> expected, std::vector<Picture>& pictures,
                  std::string* why)
{
    kit::CkZip zip;
    // The limits are set before OpenZip so that they already apply while the archive is being
    // opened.
    zip.put_MaxEntries(expected.size());
    zip.put_MaxEntrySize(ThemeModule::kMaxPictureBytes);
    zip.put_MaxUncompressedSize(ThemeModule::kMaxTotalBytes);
    if (!zip.OpenZip(path))
        return refuse(why, zip.LastErrorText());
    const int count = zip.get_NumEntries();
    // An equal count, together with the checks below that each id is expected and none comes
    // twice, proves that no picture is missing: three distinct known ids out of three expected are
    // the full set.
    if (count < 0 || static_cast<std::size_t>(count) != expected.size())
        return refuse(why, "it holds " + std::to_string(count) + " entries where this build draws " +
                               std::to_string(expected.size()) + " pictures");
    std::set<int32_t> seen;
    std::uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<kit::CkZipEntry> entry = zip.GetEntryByIndex(i);
        if (!entry)
            return refuse(why, "entry " + std::to_string(i) + " cannot be read");
        const std::string name = entry->get_FileName();
        // Only plain names of this build's pictures: no folders, no "..", nothing else.
        const std::optional<std::string> safe = kit::safeArchivePath(name);
        const int32_t id = safe && *safe == name ? resourceIdOfName(name) : -1;
        const ThemePictureSize* wanted = id > 0 ? findExpected(expected, id) : nullptr;
        if (!wanted)
            return refuse(why, "the entry \"" + name + "\" is not a picture of this build");
        if (!seen.insert(id).second)
            return refuse(why, "the picture \"" + name + "\" is there twice");
        // The stated length is added before the entry is unpacked, so passing the limit stops the
        // read without unpacking that entry.
        total += entry->get_UncompressedLength();
        if (total > ThemeModule::kMaxTotalBytes)
            return refuse(why, "its pictures are larger than " + std::to_string(ThemeModule::kMaxTotalBytes) + " bytes");
        Picture picture{id, {}};
        if (!entry->UnzipToString(0, "utf-8", picture.bytes))
            return refuse(why, zip.LastErrorText());
        int32_t width = 0;
        int32_t height = 0;
        if (!vstgui::CBitmap::readPNGSize(picture.bytes.data(), picture.bytes.size(), width, height))
            return refuse(why, "the entry \"" + name + "\" is not a PNG picture");
        if (width != wanted->width || height != wanted->height)
            return refuse(why, "the picture \"" + name + "\" is " + std::to_string(width) + " x " +
                                   std::to_string(height) + " where this build draws it " +
                                   std::to_string(wanted->width) + " x " + std::to_string(wanted->height));
        pictures.push_back(std::move(picture));
    }
    return true;
}

// The process's theme file. Its pictures stay registered with the skins from the load to
// the library's unload; at unload nothing looks skins up any more, so the table is not
// taken back from the registry (which may already be gone by then).
struct LoadedModule {
    std::mutex lock;
    std::unique_ptr<ThemeModule> module; // guarded by lock; set once, never replaced
    std::string error;                   // guarded by lock
    std::string reported;                // guarded by lock: the last reason written out
};

LoadedModule& loadedModule()
{
    static LoadedModule loaded;
    return loaded;
}

} // namespace

std::unique_ptr<ThemeModule> ThemeModule::read(const std::string& path, std::span<const ThemePictureSize> expected,
                                               std::string* why)
{
    if (expected.empty()) {
        refuse(why, "this build has no theme pictures to read");
        return nullptr;
    }
    std::vector<Picture> pictures;
    pictures.reserve(expected.size());
    if (!readPictures(path, expected, pictures, why))
        return nullptr;
    // The archive may list its entries in any order; sorting makes the index ascend by id.
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) { return a.id < b.id; });
    auto module = std::unique_ptr<ThemeModule>(new ThemeModule);
    std::size_t size = 0;
    for (const Picture& p : pictures)
        size += p.bytes.size();
    module->blob_.reserve(size);
    module->entries_.reserve(pictures.size());
    for (const Picture& p : pictures) {
        // The offset is the block's size before the bytes are appended: pictures of 100 and 250
        // bytes get offsets 0 and 100 in a block of 350.
        module->entries_.push_back(resources::SkinEntry{p.id, static_cast<uint32_t>(module->blob_.size()),
                                                        static_cast<uint32_t>(p.bytes.size())});
        module->blob_.insert(module->blob_.end(), p.bytes.begin(), p.bytes.end());
    }
    // The table holds bare pointers into the module's two vectors, so it is made after the last
    // append, and the module must outlive any use of it.
    module->table_ = resources::SkinTable{module->entries_.data(), module->entries_.size(), module->blob_.data(),
                                          module->blob_.size()};
    if (why)
        why->clear();
    return module;
}

bool loadThemeModuleBesidePlugin()
{
    LoadedModule& loaded = loadedModule();
    // Held through the whole read, so of two editors built at once the second waits and then finds
    // the module loaded.
    std::lock_guard<std::mutex> guard(loaded.lock);
    if (loaded.module)
        return true;
    const std::string pluginFile = os::moduleFilePath();
    const std::size_t slash = pluginFile.rfind('/');
    if (slash == std::string::npos) {
        loaded.error = "the plug-in's own file cannot be found, so neither can its theme file";
    } else {
        const std::string path = pluginFile.substr(0, slash + 1) + ThemeModule::kFileName;
        std::string why;
        loaded.module = ThemeModule::read(path, themeFilePictureSizes(), &why);
        if (loaded.module) {
            loaded.error.clear();
            loaded.reported.clear();
            // Registered only after a complete read; the module stays in the static afterwards,
            // which keeps the table's pointers valid.
            resources::addSkinTable(loaded.module->table());
            return true;
        }
        loaded.error = "the theme file " + path + " cannot be used: " + why;
    }
    // Told once per reason: the load is tried again at every editor build.
    if (loaded.error != loaded.reported) {
        loaded.reported = loaded.error;
        std::fprintf(stderr, "Orvik: %s; themes 1 to 4 show as theme 0\n", loaded.error.c_str());
    }
    return false;
}

// Returns a copy made under the lock; it is empty before the first attempt and after a successful
// load.
std::string themeModuleError()
{
    LoadedModule& loaded = loadedModule();
    std::lock_guard<std::mutex> guard(loaded.lock);
    return loaded.error;
}

} // namespace orvik
