#include "workspace/MetadataStorage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>

namespace orvik {
namespace {

namespace fs = std::filesystem;

// A library of 10,000 JSON presets in 200 folders (four groups of 50), each file the
// size of a real preset (722 parameters), generated once per run in a temporary folder.
class GeneratedLibrary {
public:
    static constexpr int kFolders = 200;
    static constexpr int kPresetsPerFolder = 50;

    GeneratedLibrary() {
        std::string pattern = (fs::temp_directory_path() / "orvik-scan-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root_ = pattern;
        const char* tags[] = {"Bass", "Lead", "Pad", "Keys", "FX", "Pluck", "Synth"};
        for (int f = 0; f < kFolders; ++f) {
            const fs::path folder = user() / ("Group " + std::to_string(f % 4)) / ("Folder " + std::to_string(f));
            fs::create_directories(folder);
            for (int p = 0; p < kPresetsPerFolder; ++p) {
                std::ofstream out(folder / ("Preset " + std::to_string(p) + ".opf2"));
                out << "{\n  \"author\": \"Author " << (p % 13) << "\",\n  \"vendor\": \"\",\n  \"bank\": \"\",\n"
                    << "  \"notes\": \"\",\n  \"icon\": \"\",\n  \"favorite\": \"" << (p % 10 == 0 ? "yes" : "no")
                    << "\",\n  \"tags\": [\"" << tags[p % 7] << "\", \"" << tags[(p + f) % 7] << "\"],\n"
                    << "  \"parameters\": {\n";
                for (int i = 0; i < 722; ++i)
                    out << "    \"param_" << i << "\": 0." << ((i * 7919 + p) % 1000) << (i < 721 ? ",\n" : "\n");
                out << "  }\n}\n";
            }
        }
        fs::create_directories(factory());
    }
    ~GeneratedLibrary() { fs::remove_all(root_); }

    fs::path user() const { return root_ / "user"; }
    fs::path factory() const { return root_ / "factory"; }

private:
    fs::path root_;
};

GeneratedLibrary& library() {
    static GeneratedLibrary generated;
    return generated;
}

// A fresh workspace: the database is created and the whole library scanned into it.
void BM_WorkspaceFullScanFromScratch(benchmark::State& state) {
    GeneratedLibrary& lib = library();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(lib.user() / MetadataStorage::kDatabaseFileName);
        state.ResumeTiming();
        MetadataStorage storage;
        benchmark::DoNotOptimize(storage.setWorkspace(nullptr, lib.user().string(), lib.factory().string()));
    }
    state.SetItemsProcessed(state.iterations() * GeneratedLibrary::kFolders * GeneratedLibrary::kPresetsPerFolder);
}
BENCHMARK(BM_WorkspaceFullScanFromScratch)->Unit(benchmark::kMillisecond)->Iterations(2);

// A rescan of an unchanged library, scanned before: every row is found again, nothing
// inserted, no file read again.
void BM_WorkspaceRescanUnchanged(benchmark::State& state) {
    GeneratedLibrary& lib = library();
    MetadataStorage storage;
    storage.setWorkspace(nullptr, lib.user().string(), lib.factory().string());
    // The files were written moments ago; a library is rescanned long after it was saved.
    storage.setFileSettleTime(0);
    storage.reindex(true, true, "");
    for (auto _ : state)
        benchmark::DoNotOptimize(storage.reindex(true, true, "").code);
    state.SetItemsProcessed(state.iterations() * GeneratedLibrary::kFolders * GeneratedLibrary::kPresetsPerFolder);
}
BENCHMARK(BM_WorkspaceRescanUnchanged)->Unit(benchmark::kMillisecond)->Iterations(12);

// A rescan after one file of each folder was saved again: those files are read, the
// others are not.
void BM_WorkspaceRescanAfterEdits(benchmark::State& state) {
    GeneratedLibrary& lib = library();
    MetadataStorage storage;
    storage.setWorkspace(nullptr, lib.user().string(), lib.factory().string());
    storage.setFileSettleTime(0);
    storage.reindex(true, true, "");
    for (auto _ : state) {
        state.PauseTiming();
        for (int f = 0; f < GeneratedLibrary::kFolders; ++f)
            fs::last_write_time(lib.user() / ("Group " + std::to_string(f % 4)) / ("Folder " + std::to_string(f)) /
                                    "Preset 0.opf2",
                                fs::file_time_type::clock::now());
        state.ResumeTiming();
        benchmark::DoNotOptimize(storage.reindex(true, true, "").code);
    }
    state.SetItemsProcessed(state.iterations() * GeneratedLibrary::kFolders * GeneratedLibrary::kPresetsPerFolder);
}
BENCHMARK(BM_WorkspaceRescanAfterEdits)->Unit(benchmark::kMillisecond)->Iterations(6);

// An instance opening a library indexed before: the schema checks and the recount that
// finds the counts right.
void BM_WorkspaceOpenIndexed(benchmark::State& state) {
    GeneratedLibrary& lib = library();
    for (auto _ : state) {
        MetadataStorage storage;
        benchmark::DoNotOptimize(storage.setWorkspace(nullptr, lib.user().string(), lib.factory().string()));
    }
}
BENCHMARK(BM_WorkspaceOpenIndexed)->Unit(benchmark::kMillisecond)->Iterations(12);

// The scanned library with the user root's folder id, shared by the listing benchmarks.
struct ScannedLibrary {
    MetadataStorage storage;
    int32_t userRoot = -1;
    ScannedLibrary() {
        GeneratedLibrary& lib = library();
        storage.setWorkspace(nullptr, lib.user().string(), lib.factory().string());
        std::list<FolderRow> roots;
        storage.getChildFolders(roots, false, -1);
        if (!roots.empty())
            userRoot = roots.front().id;
    }
};

ScannedLibrary& scanned() {
    static ScannedLibrary library;
    return library;
}

// The whole user library listed with its sub-folders and sorted: the browser's "all
// presets" view.
void BM_WorkspaceListWholeLibrary(benchmark::State& state) {
    ScannedLibrary& lib = scanned();
    for (auto _ : state) {
        std::list<PresetRow> rows;
        benchmark::DoNotOptimize(lib.storage.getFolderPresets(rows, lib.userRoot, false, true, "").code);
    }
    state.SetItemsProcessed(state.iterations() * GeneratedLibrary::kFolders * GeneratedLibrary::kPresetsPerFolder);
}
BENCHMARK(BM_WorkspaceListWholeLibrary)->Unit(benchmark::kMillisecond);

// The global search as the user types: a text found in a tenth of the names.
void BM_WorkspaceSearch(benchmark::State& state) {
    ScannedLibrary& lib = scanned();
    for (auto _ : state) {
        std::vector<PresetRow> rows;
        benchmark::DoNotOptimize(lib.storage.searchPresets(rows, "et 1").code);
    }
}
BENCHMARK(BM_WorkspaceSearch)->Unit(benchmark::kMillisecond);

// A favourite toggled: the flag and the recount of every folder's counts.
void BM_WorkspaceToggleFavourite(benchmark::State& state) {
    ScannedLibrary& lib = scanned();
    std::list<PresetRow> rows;
    lib.storage.getFolderPresets(rows, lib.userRoot, false, true, "");
    const std::vector<int32_t> ids{rows.empty() ? -1 : rows.front().id};
    bool on = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.storage.setFavorite(ids, on = !on).code);
}
BENCHMARK(BM_WorkspaceToggleFavourite)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvik
