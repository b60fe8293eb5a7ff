#pragma once

// The VST 2 plug-in's editor. The plug-in makes it in its constructor and deletes it in
// its destructor; in between the host opens and closes its window any number of times
// (effEditOpen with the host's X11 window, effEditClose). Each open builds a new frame and
// new sections. What the user chose (theme, scale, performance panel, the shown pages) and
// the undo and redo histories (held by its EffectBase) outlive the window.
//
// The host's idle calls (effEditIdle) drive it: each serves the toolkit's run loop (the X
// connection, timers), drains the core's messages and repaints. Nothing of it runs while
// the window is closed: the closed editor has no frame, no timer, no X connection and
// listens to nothing on the core's bus.
//
// Threads: the host's UI thread, except isOpen, which the processing thread asks (MIDI
// program changes) through the window pointer's atomic.

#include "editor/EditorBase.h"
#include "platform/gui/IControlListener.h"
#include "platform/vst2/AEffGUIEditor.h"

#include <memory>

namespace orvik {

class GenerationClientTick;
class Orvik;

class OrvikEditor : public vst2::AEffGUIEditor, public vstgui::IControlListener, public EditorBase {
public:
    explicit OrvikEditor(Orvik* plugin);
    ~OrvikEditor() override;

    // The rectangle of the window: while closed it follows the host state, which the host
    // may have restored since the last question.
    bool getRect(vst2::ERect** rect) override;
    // Builds the frame and its sections into the host's window; false when the window
    // cannot be made (no display, no such window), leaving the editor closed.
    bool open(void* parentWindow) override;
    void close() override;
    bool isOpen() override { return AEffGUIEditor::isOpen(); }
    void idle() override;
    // A gesture's first begin records the parameter's undo entry, then tells the host.
    void beginEdit(int32_t index) override;

    // Every section listens to its own controls: what reaches the editor is ignored.
    void valueChanged(vstgui::CControl* control) override;

    bool rebuildViews(vstgui::CFrame* frame) override;
    vstgui::CFrame* getFrame() const override { return frame; }
    void resizeHostView(vstgui::CFrame* frame, const vstgui::CRect& rect) override;
    Section* newSection(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                        vstgui::CFrame* frame, vstgui::CBitmap* background) override;

    Orvik* plugin() const;

    // Loads the theme file beside the plug-in once per process; true when it is loaded.
    static bool loadThemeResourceModule();

private:
    // The rectangle the host reads, from the editor's scale and panel flag.
    void updateRect();

    std::unique_ptr<GenerationClientTick> generationTick_;
};

} // namespace orvik
