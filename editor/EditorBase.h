#pragma once

#include "core/Mutex.h"
#include "core/events/IEventProcessor.h"
#include "core/queues/DisplayBlock.h"
#include "core/queues/MessageQueue.h"
#include "core/queues/UIMessages.h"
#include "editor/ParameterClipboard.h"
#include "platform/gui/CRect.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace vstgui {
class CBitmap;
class CFrame;
class IMouseObserver;
} // namespace vstgui

namespace orvik {

class Chunk;
class Config;
class EffectBase;
class PluginBase;
class Preset;
class Section;

// The host-independent half of the plug-in editor, alive while the host shows the
// window: the state that outlives a rebuild of the views (theme, GUI scale,
// performance panel, selected pages), the table of the 40 sections, the skin bitmap
// cache, the link to the core's queues and display block, and the editor lock. The host
// adapters' editor classes derive from it and give it a frame. GUI thread only; the
// queues are the only things shared with the processing thread.
class EditorBase : public IEventProcessor {
public:
    static constexpr int32_t kSectionCount = 40;
    static constexpr int32_t kParameterCount = 725;
    static constexpr double kEditorHeight = 535.0;
    static constexpr double kWidthWithPerformancePanel = 1024.0;
    static constexpr double kWidthWithoutPerformancePanel = 912.0;

    explicit EditorBase(PluginBase* core);
    EditorBase(const EditorBase&) = delete;
    EditorBase& operator=(const EditorBase&) = delete;

    // The bus events the editor subscribes to when it builds its views.
    int process(IEvent* event) override;
    ~EditorBase() override;
    // The host state's theme.
    virtual int32_t getTheme();
    virtual Config* getConfig();
    virtual Chunk* getChunk();
    // (0, 0, width x z, 535 x z) with z from the GUI scale field: 1, 1.5 or 2.
    virtual vstgui::CRect getEditorSize();
    // Takes the GUI scale and the performance-panel flag from the host state, which sizes
    // the window before a build.
    void readGuiSettings();
    // The cached bitmap of a base id or null; no reference is added.
    virtual vstgui::CBitmap* getBitmap(int32_t baseId);
    virtual void releaseBitmaps();
    // A new bitmap of the skin picture; cached under the base id, or the caller's.
    virtual vstgui::CBitmap* loadBitmap(int32_t baseId, int32_t theme, int32_t scale, bool cache);
    // Every skin the controls and sections take from the cache.
    virtual void preloadBitmaps(int32_t theme, int32_t scale);
    // Null outside 0-39 and in empty slots.
    virtual Section* getSection(int32_t slot);
    virtual Section* getCommonBar();
    // Asks the common bar to show a parameter's name and value.
    virtual void showParameter(int32_t index);
    // Removes and releases every view of the frame and empties the section table.
    virtual void init(vstgui::CFrame* frame);
    virtual bool buildViews(vstgui::CFrame* frame, bool performancePanel, int32_t theme, int32_t scale);
    // Makes the section of a slot on its rectangle (x, y, width, height at 100 %; a width
    // of 0 takes the background picture's size), files it in the section table and, when
    // asked, puts it on top of the frame.
    virtual Section* createSection(EffectBase* effect, int32_t slot, int32_t baseTag, vstgui::CFrame* frame,
                                   float zoom, bool performancePanel, double x, double y, int32_t backgroundId,
                                   bool putIntoFrame, double width, double height, bool isDialog);
    // The section object of a slot on its zoomed rectangle: the panel, browser or dialog
    // class the slot shows. Here a plain section; the host adapters' editors make the panels.
    virtual Section* newSection(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                                vstgui::CFrame* frame, vstgui::CBitmap* background);
    // The host adapters build with the host state's panel flag, theme and scale.
    virtual bool rebuildViews(vstgui::CFrame* frame);
    virtual bool isOpen() = 0;
    virtual vstgui::CFrame* getFrame() const = 0;
    virtual void onIdle();
    // The host adapters ask the host to resize its window.
    virtual void resizeHostView(vstgui::CFrame* frame, const vstgui::CRect& rect);
    virtual void postToCore(const FromUIMessage& message);
    // The editor's own deferred work for its next idle tick.
    virtual void postToEditor(const ToUIMessage& message);
    virtual void setZoom(float zoom);
    virtual float getZoom();
    // A note was played: the loaded preset enters the history once.
    virtual void notePlayed();
    // Makes the preset the current sound: into the bank, the engine and the controls.
    void applyLoadedPreset(const Preset& preset);

    // Takes ownership of the editor's EffectBase implementation.
    void setEffect(EffectBase* effect);
    EffectBase* getEffect() const { return effect.get(); }
    PluginBase* getCore() const { return core; }
    Mutex& getEditorLock() { return editorLock; }
    int32_t getGuiScale() const { return guiScale; }
    int32_t getEditorTheme() const { return theme; }
    bool isPerformancePanelShown() const { return performancePanel; }
    Section* getSectionForParameter(int32_t index) const;

    // What the page selectors switch: the section table (kSectionCount slots) and the page
    // choices that outlive a rebuild. GUI thread only, like the rest of the editor.
    Section** sectionTable() { return sections.data(); }
    int32_t* oscPageField() { return &selectedOscPage; }
    int32_t* lowerPageAField() { return &selectedLowerPageA; }
    int32_t* lowerPageBField() { return &selectedLowerPageB; }
    int32_t* matrixPageField() { return &selectedMatrixPage; }
    int32_t* effectPageField() { return &selectedEffectPage; }
    bool* matrixModeField() { return &matrixMode; }
    // The copy and paste buffers of the oscillator and lower-page selectors.
    ParameterClipboard* oscClipboardField() { return &oscClipboard; }
    ParameterClipboard* lowerPageClipboardField() { return &lowerPageClipboard; }

    // The zoom of a GUI scale (1, 2, 3): 1, 1.5, 2. Everything drawn at a scale is sized
    // by this factor, never by the scale number itself.
    static float zoomForScale(int32_t guiScale) { return static_cast<float>((guiScale - 1) * 0.5 + 1.0); }
    // The skin sets preloaded for a build, in loading order.
    static const std::vector<int32_t>& preloadedBaseIds();

protected:
    int32_t theme = 0;
    int32_t guiScale = 1;
    bool performancePanel = true;
    std::unique_ptr<EffectBase> effect;
    PluginBase* core = nullptr;
    // The core's queues and display block; the processing thread uses them at the same time.
    ToUIQueue* coreToEditor = nullptr;
    FromUIQueue* editorToCore = nullptr;
    DisplayBlock* displayBlock = nullptr;
    // Held by the idle tick and the destructor.
    Mutex editorLock;
    // One reference per entry; empty between builds.
    std::map<int32_t, vstgui::CBitmap*> bitmapCache;
    bool matrixMode = false;
    std::array<Section*, kSectionCount> sections{};
    // The page selectors change these in place, so a rebuild shows the same pages.
    int32_t selectedOscPage = 0;
    int32_t selectedLowerPageA = 0;
    int32_t selectedLowerPageB = 0;
    int32_t selectedMatrixPage = 0;
    int32_t selectedEffectPage = 0;
    // What the selectors copied; pasted after any number of rebuilds.
    ParameterClipboard oscClipboard;
    ParameterClipboard lowerPageClipboard;
    std::unique_ptr<vstgui::IMouseObserver> knobDragObserver;
    bool historyFlag = false;
    // Set by scale, theme and panel messages within one idle tick.
    bool rebuildRequested = false;
    float zoom = 1.0f;
    std::array<Section*, kParameterCount> sectionByParameter{};

private:
    void handleMessage(const ToUIMessage& message);
    void refreshAllParameters();
    void rebuildNow(vstgui::CFrame* frame);
    // Hands the display block to the panels that show it: the steps the engine plays to
    // the sequencer and arpeggiator pages, the routing to the performance panel.
    void showDisplayBlock(const DisplayBlock& block);
    void storeHistory();
    // Guards the common bar's show-parameter against coming back here.
    bool showingParameter = false;
};

// Held while the views are rebuilt: the editor lock first, then the frame's lock, so idle
// work never meets a half-torn-down editor and a paint that only tries the frame lock
// skips the half-built views. Released in the opposite order. GUI thread.
class ViewRebuildLock {
public:
    ViewRebuildLock(EditorBase& editor, vstgui::CFrame* frame);
    ~ViewRebuildLock();
    ViewRebuildLock(const ViewRebuildLock&) = delete;
    ViewRebuildLock& operator=(const ViewRebuildLock&) = delete;

private:
    Mutex& editorLock_;
    vstgui::CFrame* frame_;
};

} // namespace orvik
