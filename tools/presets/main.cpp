// orvik-presets: writes the factory library from its descriptions into one or more
// "Factory Presets" folders. Files whose text is unchanged are left alone, and preset
// files that no description makes any more are removed, so each folder holds exactly
// the library.

#include "platform/kit/FileSystem.h"
#include "presets/JsonPresetFile.h"
#include "presets/Preset.h"
#include "tools/presets/FactoryPreset.h"
#include "tools/presets/PresetBuilder.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orvik::factory {
namespace {

constexpr const char* kUsage =
    "usage: orvik-presets --out FOLDER [--out FOLDER]...\n"
    "       orvik-presets --list\n"
    "Writes every factory preset into each FOLDER (a \"Factory Presets\" folder), or lists\n"
    "the library (folder, name, tags).\n";

struct Counts {
    int written = 0;
    int removed = 0;
};

// Preset files below root that the library does not hold, then folders left empty.
void removeStale(const fs::path& root, const std::set<fs::path>& keep, Counts& counts) {
    // Paths are gathered first and deleted after the walk, because changing a folder while a
    // recursive iterator is inside it leaves what the iterator sees next unspecified.
    std::vector<fs::path> stale;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory())
            folders.push_back(entry.path());
        else if (entry.path().extension() == kPresetExtension && !keep.count(entry.path().lexically_normal()))
            stale.push_back(entry.path());
    }
    for (const fs::path& file : stale) {
        fs::remove(file);
        ++counts.removed;
    }
    // The walk lists a folder before what it holds, so going backwards reaches the deepest first:
    // with Bass and Bass/Deep both empty of files, Bass/Deep goes, then Bass is empty and goes
    // too. A folder still holding a file of another kind stays.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        if (fs::is_empty(*it))
            fs::remove(*it);
}

bool writeLibrary(const std::string& root, const PresetBuilder& builder,
                  const std::vector<std::unique_ptr<Preset>>& presets) {
    const auto& library = factoryLibrary();
    std::set<fs::path> keep;
    Counts counts;
    // presets[i] must be the built form of library[i]; run fills the vector in library order to
    // keep the two in step.
    for (std::size_t i = 0; i < library.size(); ++i) {
        // Normalised here and again in removeStale, so that out/./Bass/a.opf2 and out/Bass/a.opf2
        // count as one path. Otherwise a file just written could look stale and be deleted.
        const fs::path path = fs::path(presetFilePath(root, library[i])).lexically_normal();
        // Added before the text is compared, since an unchanged file must survive removeStale as
        // well.
        keep.insert(path);
        const std::string text = jsonPresetText(*presets[i], builder.bank(), false);
        const auto existing = kit::readTextFile(path.string(), kMaxJsonPresetFileSize);
        if (existing && *existing == text)
            continue;
        fs::create_directories(path.parent_path());
        if (!writeJsonPresetFile(path.string(), *presets[i], builder.bank())) {
            std::cerr << "orvik-presets: cannot write " << path << "\n";
            return false;
        }
        ++counts.written;
    }
    // Reached only once every preset is in place; a failed write returns earlier and leaves the
    // stale files alone.
    removeStale(root, keep, counts);
    std::cout << "orvik-presets: " << library.size() << " presets in " << root << " (" << counts.written
              << " written, " << counts.removed << " removed)\n";
    return true;
}

int run(int argc, char** argv) {
    std::vector<std::string> roots;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // With --out as the last argument there is no folder to take, so it falls through to the
        // usage text and exit code 1.
        if (arg == "--out" && i + 1 < argc) {
            roots.emplace_back(argv[++i]);
        } else if (arg == "--list") {
            list = true;
        } else {
            std::cerr << kUsage;
            return 1;
        }
    }
    if (roots.empty() && !list) {
        std::cerr << kUsage;
        return 1;
    }
    const auto& library = factoryLibrary();
    PresetBuilder builder;
    std::vector<std::unique_ptr<Preset>> presets;
    // The whole library is checked and built before a folder is touched, so a faulty description
    // ends with exit code 2 and the disk as it was.
    try {
        checkLibrary(library);
        for (const FactoryPreset& description : library)
            presets.push_back(builder.build(description));
    } catch (const BuildError& e) {
        std::cerr << "orvik-presets: " << e.what() << "\n";
        return 2;
    }
    if (list) {
        for (const FactoryPreset& p : library) {
            std::cout << p.folder << '\t' << p.name << '\t';
            for (std::size_t t = 0; t < p.tags.size(); ++t)
                std::cout << (t != 0 ? ", " : "") << p.tags[t];
            std::cout << '\n';
        }
    }
    // Roots are handled in order and the first failure ends the run with 3; folders finished
    // before it keep their new files.
    for (const std::string& root : roots) {
        try {
            fs::create_directories(root);
            if (!writeLibrary(root, builder, presets))
                return 3;
        } catch (const fs::filesystem_error& e) {
            std::cerr << "orvik-presets: " << e.what() << "\n";
            return 3;
        }
    }
    return 0;
}

} // namespace
} // namespace orvik::factory

int main(int argc, char** argv) { return orvik::factory::run(argc, argv); }
