/*
 * Runs the preset generator as a separate process and judges it by its exit code and by what it
 * leaves on disk. One test runs the same command twice on a temporary folder, plants foreign and
 * stale files in between, and compares snapshots of paths and write times. The other passes
 * incomplete or unknown arguments and expects a non-zero exit code.
 */
#include "support/TestFolders.h"
#include "tools/presets/FactoryPreset.h"
#include "tools/presets/PresetBuilder.h"
#include "vst3/Run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// The generator as the build runs it.
std::string generator() { return "ASAN_OPTIONS=detect_leaks=0 " + shellQuote(ORVIK_PRESETS_EXE); }

// Keys are relative to root and values are write times, so one == between two maps finds presets
// added, removed or rewritten. Files with another extension are left out, which is why the readme
// needs its own check.
std::map<fs::path, fs::file_time_type> presetFiles(const fs::path& root) {
    std::map<fs::path, fs::file_time_type> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == factory::kPresetExtension)
            files[fs::relative(entry.path(), root)] = entry.last_write_time();
    return files;
}

// The build runs the generator after every change of it: the folder must end up holding
// exactly the library, without touching files that did not change or files of others.
TEST(PresetGenerator, KeepsAFolderHoldingExactlyTheLibrary) {
    TempFolder temp;
    const fs::path out = temp.path() / "Factory Presets";
    const std::string command = generator() + " --out " + shellQuote(out.string());
    CommandResult first = runCommand(command);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto written = presetFiles(out);
    ASSERT_EQ(written.size(), factory::factoryLibrary().size());
    for (const auto& preset : factory::factoryLibrary())
        EXPECT_TRUE(written.count(fs::relative(factory::presetFilePath(out.string(), preset), out))) << preset.name;

    fs::create_directories(out / "Old Folder");
    // The unnamed stream closes its file at the end of the statement, before the generator runs
    // again.
    std::ofstream(out / "Old Folder" / "Renamed Long Ago.opf2") << "{}";
    std::ofstream(out / "Readme.txt") << "not a preset";
    CommandResult second = runCommand(command);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(presetFiles(out), written) << "stale presets removed, unchanged ones left as they were";
    EXPECT_FALSE(fs::exists(out / "Old Folder"));
    EXPECT_TRUE(fs::exists(out / "Readme.txt"));
}

TEST(PresetGenerator, RefusesABadCommandLine) {
    for (const char* arguments : {"", " --out", " --frobnicate"})
        EXPECT_NE(runCommand(generator() + arguments).exitCode, 0) << arguments;
}

} // namespace
} // namespace orvik::test
