// The preset browser on a large library: opening it onto a folder of 2,000 presets in a
// library of 10,000, redrawing the preset list after a sideways scroll at 200 %, a global
// search over the whole library, and filtering the big folder keystroke by keystroke.

#include "browser/CGlobalSearchBrowserDelegate.h"
#include "browser/CRightDataBrowserDelegate.h"
#include "browser/IdleWorkers.h"
#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/PluginBase.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "editor/EditorBase.h"
#include "editor/EffectBaseImpl.h"
#include "editor/SectionTable.h"
#include "panels/PanelFactory.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/OffscreenPlatformFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/text/CTextEdit.h"
#include "presets/Chunk.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <thread>

namespace orvik {
namespace {

namespace fs = std::filesystem;

constexpr int kBigFolder = 2000;
constexpr int kOtherFolders = 160;
constexpr int kPresetsPerOtherFolder = 50;

// Settings and library in a temporary application-data folder; the user library holds
// one folder of 2,000 presets and 160 of 50 (10,000 in all), indexed once per run.
class BrowserLibrary {
public:
    BrowserLibrary() {
        std::string pattern = (fs::temp_directory_path() / "orvik-browser-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        for (const char* variable : {"APPDATA", "LOCALAPPDATA", "PROGRAMDATA"}) {
            const fs::path folder = root / variable;
            fs::create_directories(folder);
            setenv(variable, folder.c_str(), 1);
        }
        Config settings;
        settings.load(true);
        user = settings.workspaceDir;
        write(user / "Big", kBigFolder, "Patch ");
        for (int f = 0; f < kOtherFolders; ++f)
            write(user / ("Group " + std::to_string(f % 8)) / ("Folder " + std::to_string(f)), kPresetsPerOtherFolder,
                  "Sound ");
    }
    ~BrowserLibrary() { fs::remove_all(root); }

    fs::path root;
    fs::path user;

private:
    // Small JSON presets: the listing reads names and places, not the sounds.
    static void write(const fs::path& folder, int count, const std::string& stem) {
        fs::create_directories(folder);
        for (int p = 0; p < count; ++p) {
            std::ofstream out(folder / (stem + std::to_string(p) + " " + std::string(p % 17, 'x') + ".opf2"));
            out << "{\"author\": \"Bench\", \"favorite\": \"" << (p % 9 == 0 ? "yes" : "no")
                << "\", \"tags\": [\"Bass\"], \"parameters\": {}}\n";
        }
    }
};

class BenchEditor : public EditorBase {
public:
    using EditorBase::EditorBase;
    bool isOpen() override { return frame != nullptr; }
    vstgui::CFrame* getFrame() const override { return frame; }
    Section* newSection(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                        vstgui::CFrame* target, vstgui::CBitmap* background) override {
        if (Section* panel = createPanel(*this, effect, slot, baseTag, rect, target, background))
            return panel;
        return EditorBase::newSection(effect, slot, baseTag, rect, target, background);
    }
    vstgui::CFrame* frame = nullptr;
};

// The plug-in with its editor built offscreen at a scale, the browser's folder set to
// the big one (as the model keeps it between openings).
class OpenEditor {
public:
    explicit OpenEditor(int32_t scale) {
        static BrowserLibrary library;
        core = std::make_unique<PluginBase>();
        core->init();
        editor = std::make_unique<BenchEditor>(core.get());
        editor->setEffect(new EffectBaseImpl<PluginBase, EditorBase>(core.get(), editor.get()));
        bool rebuild = false;
        core->applyUIMessage(PluginBase::FromUI{FromUIMessage::EditorAttached, 0, 1.0}, rebuild);
        // The first instance of a run indexes the new library in the background: wait
        // for the big folder, so that a case run alone measures the same list.
        for (int attempt = 0; attempt < 600 && !selectBigFolder(); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        core->getChunk()->setGuiScale(static_cast<uint8_t>(scale));
        frame = new vstgui::CFrame(vstgui::CRect(0, 0, 100, 100), &host);
        frame->open(nullptr, vstgui::PlatformType::kOffscreen);
        editor->frame = frame;
        editor->buildViews(frame, false, 0, scale);
        vstgui::getOffscreenPlatformFrame(frame)->render(true);
    }
    ~OpenEditor() {
        editor->init(frame);
        editor->frame = nullptr;
        frame->forget();
        editor.reset();
        core.reset();
    }
    bool selectBigFolder() {
        std::list<FolderRow> roots;
        core->getMetadataStorage()->getChildFolders(roots, false, -1);
        std::list<FolderRow> children;
        if (!roots.empty())
            core->getMetadataStorage()->getChildFolders(children, false, roots.front().id);
        for (const FolderRow& row : children)
            if (row.name == "Big") {
                core->getPresetManagerModel()->selectedFolder = FolderItem::fromRow(row, false);
                return true;
            }
        return false;
    }
    PresetManager* browser() { return dynamic_cast<PresetManager*>(editor->getSection(kBrowserSlot)); }
    void show(bool visible) {
        SetPresetManagerVisibilityEvent event(visible);
        core->getEventBus()->post(&event);
    }
    vstgui::CRect render() { return vstgui::getOffscreenPlatformFrame(frame)->render(false); }

    vstgui::VSTGUIEditorInterface host;
    std::unique_ptr<PluginBase> core;
    std::unique_ptr<BenchEditor> editor;
    vstgui::CFrame* frame = nullptr;
};

// The argument 0 draws the synthesizer panels under the browser as well (as the first
// version did), 1 skips them where the opaque browser covers them.
void coverPanels(OpenEditor& open, const benchmark::State& state) {
    open.browser()->setOpaque(state.range(0) != 0);
}

// The common bar's browse button: the tree and the folder's list are read from the
// database, laid out and drawn.
void BM_BrowserOpenOnABigFolder(benchmark::State& state) {
    OpenEditor open(1);
    coverPanels(open, state);
    for (auto _ : state) {
        state.PauseTiming();
        open.show(false);
        open.render();
        state.ResumeTiming();
        open.show(true);
        open.render();
    }
    state.counters["presets"] = static_cast<double>(open.browser()->presetRows.size());
}
BENCHMARK(BM_BrowserOpenOnABigFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One column further right at 200 %, then the invalid area drawn: only the rows shown.
void BM_BrowserListRedrawAfterScroll(benchmark::State& state) {
    OpenEditor open(3);
    coverPanels(open, state);
    open.show(true);
    open.render();
    vstgui::CDataBrowser* list = open.browser()->getPresetList();
    CRightDataBrowserDelegate* delegate = open.browser()->getPresetListDelegate();
    int32_t column = 0;
    for (auto _ : state) {
        column = (column + 1) % std::max(1, list->getNumColumns() - 6);
        delegate->scrollToColumn(column + 5, column + 4, list->getNumColumns(), list);
        open.frame->idle();
        benchmark::DoNotOptimize(open.render());
    }
    state.counters["columns"] = static_cast<double>(list->getNumColumns());
}
BENCHMARK(BM_BrowserListRedrawAfterScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The delay worker's text searched over the 10,000 presets and the result swapped in.
void BM_BrowserGlobalSearch(benchmark::State& state) {
    OpenEditor open(1);
    open.show(true);
    CGlobalSearchBrowserDelegate* search = open.browser()->getGlobalSearchDelegate();
    vstgui::CDataBrowser* list = open.browser()->getGlobalSearchList();
    const std::string texts[] = {"Sound 1", "Patch 19", "xxx", "ound 4"};
    std::size_t n = 0;
    int32_t rows = 0;
    for (auto _ : state) {
        std::string text = texts[n++ % 4];
        UpdatePresetGlobalFilterEvent event(&text);
        open.core->getEventBus()->post(&event);
        rows = search->dbGetNumRows(list);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BrowserGlobalSearch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One keystroke in the search field over the folder of 2,000: the field's change, the
// idle ticks until its delay worker applies the filter, and (argument 1) the browser drawn
// again.
void BM_BrowserFilterKeystroke(benchmark::State& state) {
    OpenEditor open(1);
    open.browser()->setOpaque(true);
    open.show(true);
    open.render();
    PresetManager* browser = open.browser();
    vstgui::CTextEdit* field = browser->getSearchField();
    const std::string texts[] = {"P", "Pa", "Pat", "Patc", "Patch", "Patch 1", "Patch 1x", "Patch 1", "Patch", ""};
    std::size_t n = 0;
    for (auto _ : state) {
        field->setText(texts[n++ % 10]);
        browser->valueChanged(field);
        for (int32_t tick = 0; tick <= SearchDelayWorker::kTicks; ++tick)
            browser->onIdle();
        if (state.range(0) != 0)
            benchmark::DoNotOptimize(open.render());
    }
    state.counters["shown"] = static_cast<double>(browser->presetRows.size());
}
BENCHMARK(BM_BrowserFilterKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
} // namespace orvik
