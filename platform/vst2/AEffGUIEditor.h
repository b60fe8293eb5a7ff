#pragma once

// The editor base of VST 2 plug-ins whose editor is drawn with the view toolkit. It
// registers itself as its effect's editor, answers the host's rectangle question, keeps
// the host's window while open, passes the frame's gestures to the host
// (audioMasterBeginEdit and audioMasterEndEdit) and gives the host's keys to the frame.
//
// A VST 2 host offers no run loop: it only calls effEditIdle, at a rate of its own (often
// 20 to 30 times a second). While at least one editor of this library is open, one shared
// run loop carries the toolkit's timers and the X connections, and every open editor's
// idle pumps it without waiting. The last editor to close takes it away, so nothing of
// the toolkit runs while no editor is open.
//
// Threads: the host's UI thread only, except isOpen (any thread).

#include "platform/gui/VSTGUIEditorInterface.h"
#include "platform/vst2/AEffEditor.h"

#include <cstddef>

namespace vst2 {

class AudioEffectX;

class AEffGUIEditor : public AEffEditor, public vstgui::VSTGUIEditorInterface {
public:
    explicit AEffGUIEditor(AudioEffectX* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    // Records the host's window and offers the shared run loop; false for no window.
    bool open(void* parentWindow) override;
    // Forgets the window; the run loop goes with the last open editor. Whoever derives
    // must have closed its frame before.
    void close() override;
    // The run loop, then the frame's idle; not re-entered from inside either.
    void idle() override;
    bool onKeyDown(VstKeyCode& key) override;
    bool onKeyUp(VstKeyCode& key) override;
    bool setKnobMode(VstInt32 mode) override;

    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;

    // The SDK's hooks for a changed parameter and for drawing the window. The frame
    // draws itself and every section follows its own parameters, so both do nothing.
    virtual void setParameter(VstInt32 index, float value)
    {
        (void)index;
        (void)value;
    }
    virtual void draw(ERect* area) { (void)area; }

    AudioEffectX* getEffectX() const { return effectX; }

    // Timers and descriptor handlers on the shared run loop (0 while no editor is open).
    static std::size_t runLoopRegistrations();
    // Whether the shared run loop is offered to the toolkit now.
    static bool runLoopActive();

protected:
    // One round of the shared run loop, without waiting: X events, due timers.
    void serveRunLoop();
    // The knob mode of a new build: linear, unless the host chose one (effSetEditKnobMode).
    void setDefaultKnobMode();
    void setRect(int width, int height);

    AudioEffectX* effectX;
    // The rectangle the host reads (effEditGetRect).
    ERect rect{};
    // Set while idle runs: a host that idles again from inside one of our calls to it
    // gets nothing done twice.
    bool inIdle = false;
    int32_t knobMode = vstgui::kCircularMode;

private:
    bool usesLoop_ = false;
    bool hostChoseKnobMode_ = false;
};

} // namespace vst2
