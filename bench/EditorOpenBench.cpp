#include "formats/vst3/OrvikEditor.h"
#include "formats/vst3/PlugProcessor.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/DecodedPictures.h"
#include "platform/gui/OffscreenPlatformFrame.h"
#include "platform/vst3/HostObjects.h"
#include "presets/Chunk.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace orvik {
namespace {

namespace fs = std::filesystem;

// The settings, library and cache folders of the plug-in point into a temporary folder
// for the whole run, so nothing touches the real home folder.
class PrivateFolders {
public:
    PrivateFolders() {
        std::string pattern = (fs::temp_directory_path() / "orvik-editor-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root_ = pattern;
        for (const char* name : {"APPDATA", "LOCALAPPDATA", "PROGRAMDATA"}) {
            const fs::path folder = root_ / name;
            fs::create_directories(folder);
            setenv(name, folder.c_str(), 1);
        }
    }
    ~PrivateFolders() { fs::remove_all(root_); }

private:
    fs::path root_;
};

// A plug-in instance as a host holds it when the user opens the editor: initialised and
// active (so the engine and its wave tables exist), its editor view not yet made.
class Instance {
public:
    Instance() {
        static PrivateFolders folders;
        processor_->initialize(static_cast<vst3::IHostApplication*>(host_.get()));
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000.0};
        processor_->setupProcessing(setup);
        processor_->setActive(1);
    }
    ~Instance() {
        processor_->setActive(0);
        processor_->terminate();
        static_cast<vst3::IAudioProcessor*>(processor_)->release();
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    void setLook(int32_t theme, int32_t scale) {
        Chunk* chunk = processor_->getCore().getChunk();
        chunk->setThemeId(theme);
        chunk->setGuiScale(static_cast<uint8_t>(scale));
        chunk->setPerfPanelShown(1);
    }
    OrvikEditor* createEditor() { return static_cast<OrvikEditor*>(processor_->createView("editor")); }

private:
    vst3::IPtr<vst3::HostApplication> host_ = vst3::IPtr<vst3::HostApplication>::adopt(new vst3::HostApplication);
    PlugProcessor* processor_ = new PlugProcessor();
};

// Draws the whole window once, as its first paint does.
void firstPaint(OrvikEditor* editor) {
    vstgui::getOffscreenPlatformFrame(editor->getFrame())->render(true);
}

// From the host's request for the view to the first paint of the whole window, and
// closing it again, at a GUI scale (1: 100 %, 3: 200 %) given as the benchmark's argument.
// The process's CPU time counts, so work handed to other threads is not hidden.
void BM_EditorOpenToFirstPaint(benchmark::State& state) {
    Instance instance;
    instance.setLook(0, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        OrvikEditor* editor = instance.createEditor();
        editor->open(nullptr);
        firstPaint(editor);
        editor->close();
        editor->release();
    }
}
BENCHMARK(BM_EditorOpenToFirstPaint)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The first open in the process, as a user meets it: fonts and pictures not touched yet.
// Only the first benchmark a process runs is cold, so run it alone:
// --benchmark_filter=EditorFirstOpenInTheProcess (with --benchmark_repetitions, every
// repetition after the first is warm).
void BM_EditorFirstOpenInTheProcess(benchmark::State& state) { BM_EditorOpenToFirstPaint(state); }
BENCHMARK(BM_EditorFirstOpenInTheProcess)
    ->Arg(1)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// A theme change in the open editor: the idle tick rebuilds every view, then the window
// is painted again. Alternates between two themes, so every round builds anew; no
// decoded picture is kept once the views that showed it are gone, so every round also
// decodes what it shows, as a change to a theme not seen before in the process does.
void BM_EditorThemeChangeRebuild(benchmark::State& state) {
    vstgui::DecodedPictures::setBudget(0);
    Instance instance;
    instance.setLook(0, static_cast<int32_t>(state.range(0)));
    OrvikEditor* editor = instance.createEditor();
    editor->open(nullptr);
    firstPaint(editor);
    int32_t theme = 0;
    for (auto _ : state) {
        theme = theme == 0 ? 2 : 0;
        editor->postToEditor(ToUIMessage{ToUIMessage::SetTheme, 0, static_cast<float>(theme)});
        editor->onIdle();
        firstPaint(editor);
    }
    editor->close();
    editor->release();
    vstgui::DecodedPictures::setBudget(vstgui::DecodedPictures::kDefaultBudgetBytes);
}
BENCHMARK(BM_EditorThemeChangeRebuild)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One idle tick of an open editor nobody touches, as the host's timer runs it every
// 33 ms: the share of a core an idle editor costs is this time / 33 ms.
void BM_EditorIdleTick(benchmark::State& state) {
    Instance instance;
    instance.setLook(0, static_cast<int32_t>(state.range(0)));
    OrvikEditor* editor = instance.createEditor();
    editor->open(nullptr);
    firstPaint(editor);
    for (auto _ : state) {
        editor->onIdle();
        // Paints what the tick marked, as the window would.
        vstgui::getOffscreenPlatformFrame(editor->getFrame())->render();
    }
    editor->close();
    editor->release();
}
BENCHMARK(BM_EditorIdleTick)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
} // namespace orvik
