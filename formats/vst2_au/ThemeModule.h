#pragma once

// The theme file "orvik.othm" beside the VST 2 plug-in file. The plug-in file carries only
// the pictures of theme 0 (and the browser's); those of themes 1 to 4 come from this file,
// which the build writes with the plug-in: a zip archive with one entry "<resource id>.png"
// per picture. It is data only, read with the kit's zip reader under its caps, and checked
// whole before any of its pictures is used: exactly the pictures this build draws, each
// once, nothing else, each a PNG of exactly the size this build draws it. A file that fails
// any check is not used at all, and themes above 0 fall back to theme 0.

#include "resources/SkinRegistry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvik {

// One picture the theme file must hold: its resource id and its size in pixels.
struct ThemePictureSize {
    int32_t resourceId;
    int32_t width;
    int32_t height;
};

// The pictures of this build's theme file, sorted by resource id (written by the build).
std::span<const ThemePictureSize> themeFilePictureSizes();

class ThemeModule {
public:
    static constexpr const char* kFileName = "orvik.othm";
    // Caps on reading: no picture of this build comes near them.
    static constexpr std::uint64_t kMaxPictureBytes = 16u * 1024u * 1024u;
    static constexpr std::uint64_t kMaxTotalBytes = 128u * 1024u * 1024u;

    // Reads and checks a theme file against the pictures expected of it. Null, with the
    // reason in why, when it cannot be used.
    static std::unique_ptr<ThemeModule> read(const std::string& path, std::span<const ThemePictureSize> expected,
                                             std::string* why = nullptr);

    // The pictures, findable through the skin registry once the table is added there.
    const resources::SkinTable& table() const { return table_; }
    std::size_t pictureCount() const { return entries_.size(); }

private:
    ThemeModule() = default;

    std::vector<resources::SkinEntry> entries_;
    std::vector<unsigned char> blob_;
    resources::SkinTable table_{};
};

// The theme file beside the plug-in file, loaded at most once per process and kept (its
// pictures registered with the skins) until the library is unloaded. A failed load is
// tried again at the next call. True when a theme file is loaded, now or before. Safe
// from any thread.
bool loadThemeModuleBesidePlugin();

// Why the last attempt failed ("" while loaded or not yet tried).
std::string themeModuleError();

} // namespace orvik
