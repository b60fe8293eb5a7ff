#include "formats/vst2_au/OrvikEditor.h"

#include "core/PluginBase.h"
#include "core/events/IEventBus.h"
#include "editor/EffectBase.h"
#include "editor/GenerationClientTick.h"
#include "editor/OrvikFrame.h"
#include "formats/vst2_au/Orvik.h"
#include "formats/vst2_au/ThemeModule.h"
#include "formats/vst2_au/VST2_EffectBaseImpl.h"
#include "panels/PanelFactory.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/IMouseObserver.h"
#include "platform/gui/menus/MenuLook.h"
#include "presets/Chunk.h"

namespace orvik {

OrvikEditor::OrvikEditor(Orvik* plugin) : AEffGUIEditor(plugin), EditorBase(plugin) {
    setEffect(new VST2_EffectBaseImpl(plugin, this));
    readGuiSettings();
    updateRect();
    // The theme file is read when a themed editor is first built (rebuildViews), not
    // here: a plug-in loaded without its window (a scan, an offline render) neither
    // waits for nor holds its pictures.
}

OrvikEditor::~OrvikEditor() {
    // A plug-in deleted with its window open still lets go of the frame and the run loop.
    close();
}

Orvik* OrvikEditor::plugin() const { return static_cast<Orvik*>(effectX); }

bool OrvikEditor::loadThemeResourceModule() { return loadThemeModuleBesidePlugin(); }

void OrvikEditor::updateRect() {
    const vstgui::CRect size = getEditorSize();
    setRect(static_cast<int>(size.getWidth()), static_cast<int>(size.getHeight()));
}

bool OrvikEditor::getRect(vst2::ERect** out) {
    if (!isOpen()) {
        readGuiSettings();
        updateRect();
    }
    return AEffGUIEditor::getRect(out);
}

bool OrvikEditor::open(void* parentWindow) {
    if (isOpen() || !parentWindow || !core)
        return false;
    if (!AEffGUIEditor::open(parentWindow))
        return false;
    readGuiSettings();
    auto* newFrame = new OrvikFrame(getEditorSize(), this, core->getEventBus());
    frame = newFrame;
    rebuildViews(newFrame);
    updateRect();
    if (!newFrame->open(parentWindow)) {
        close();
        return false;
    }
    generationTick_ = std::make_unique<GenerationClientTick>(core);
    return true;
}

void OrvikEditor::close() {
    if (!isOpen())
        return;
    generationTick_.reset();
    postToCore(FromUIMessage{FromUIMessage::EditorAttached, 0, 0.0});
    // The closed editor answers nothing on the bus: the browser model serves preset
    // loads while no window is open.
    core->getEventBus()->unsubscribeAll(static_cast<EditorBase*>(this));
    if (vstgui::CFrame* old = frame) {
        frame = nullptr;
        if (knobDragObserver) {
            old->unregisterMouseObserver(knobDragObserver.get());
            knobDragObserver.reset();
        }
        // The sections belong to the frame and go with it.
        init(nullptr);
        vstgui::MenuLook::clearForFrame(old);
        old->close();
        old->forget();
    }
    AEffGUIEditor::close();
}

void OrvikEditor::idle() {
    if (!isOpen() || inIdle)
        return;
    // A host may close the window from inside one of our calls to it.
    vstgui::SharedPointer<vstgui::CFrame> keep(frame);
    inIdle = true;
    serveRunLoop();
    if (isOpen())
        onIdle();
    inIdle = false;
}

void OrvikEditor::beginEdit(int32_t index) {
    EffectBase* edits = EditorBase::getEffect();
    if (edits && index >= 0 && index < kParameterCount)
        edits->recordParameterUndo(index);
    AEffGUIEditor::beginEdit(index);
}

void OrvikEditor::valueChanged(vstgui::CControl*) {}

bool OrvikEditor::rebuildViews(vstgui::CFrame* target) {
    Chunk* chunk = getChunk();
    // A host that closed the window from inside our request to resize it gets no views
    // built into the closed frame.
    if (!chunk || !target || !isOpen())
        return false;
    // The Windows build told its platform frame here to resize only its own window in one
    // host that sizes the editor's parent itself. An X11 child window is sized by the frame
    // and the host's window by the host when asked, in every host: nothing to tell.

    // Themes 1 to 4 are drawn only from the theme file: without it (missing or damaged)
    // the editor shows theme 0, and the host state keeps theme 0, rather than an editor
    // without its pictures.
    if (chunk->themeId() > 0 && !loadThemeResourceModule()) {
        theme = 0;
        chunk->setThemeId(0);
    }
    postToCore(FromUIMessage{FromUIMessage::EditorAttached, 0, 1.0});
    buildViews(target, chunk->isPerfPanelShown() != 0, chunk->themeId(), chunk->getGuiScale());
    setDefaultKnobMode();
    frame = target;
    return true;
}

void OrvikEditor::resizeHostView(vstgui::CFrame*, const vstgui::CRect& size) {
    setZoom(zoomForScale(guiScale));
    const int width = static_cast<int>(size.right);
    const int height = static_cast<int>(size.bottom);
    setRect(width, height);
    // The frame has resized its own window already; the host sizes the window it gave us.
    plugin()->sizeWindow(width, height);
}

Section* OrvikEditor::newSection(EffectBase* sectionEffect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                                 vstgui::CFrame* target, vstgui::CBitmap* background) {
    if (Section* panel = createPanel(*this, sectionEffect, slot, baseTag, rect, target, background))
        return panel;
    return EditorBase::newSection(sectionEffect, slot, baseTag, rect, target, background);
}

} // namespace orvik
