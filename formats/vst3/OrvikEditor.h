#pragma once

#include "editor/EditorBase.h"
#include "editor/OrvikFrame.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"
#include "platform/vst3/FObject.h"
#include "platform/vst3/IPlugView.h"

#include <memory>

namespace vstgui {
class CVSTGUITimer;
}

namespace orvik {

class GenerationClientTick;
class IEventBus;
class PlugProcessor;
class ViewRunLoop;

// The editor as a VST 3 host sees it: a view embedded in the host's X11 window, served by
// the run loop the host's plug frame offers (no thread of its own). Lives from the
// controller's createView until the host releases it; between attached and removed it has
// a frame. Host UI thread only.
class OrvikEditor : public vst3::FObject,
                    public vst3::IPlugView,
                    public vst3::IPlugViewContentScaleSupport,
                    public vstgui::VSTGUIEditorInterface,
                    public EditorBase {
public:
    static constexpr const char* kPlatformType = "X11EmbedWindowID";
    static constexpr uint32_t kIdleMilliseconds = 33;

    OrvikEditor(PluginBase* core, PlugProcessor* processor);
    ~OrvikEditor() override;

    // A new editor with its EffectBase for the view name "editor"; null for any other name.
    static OrvikEditor* create(const char* name, PluginBase* core, PlugProcessor* processor);

    VST3_FUNKNOWN_METHODS
    bool queryObject(const vst3::TUID iid, void** obj) override;
    const char* className() const override { return "OrvikEditor"; }

    // IPlugView
    vst3::tresult isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult attached(void* parent, vst3::FIDString type) override;
    vst3::tresult removed() override;
    vst3::tresult onWheel(float distance) override;
    vst3::tresult onKeyDown(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) override;
    vst3::tresult onKeyUp(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) override;
    vst3::tresult getSize(vst3::ViewRect* size) override;
    vst3::tresult onSize(vst3::ViewRect* newSize) override;
    vst3::tresult onFocus(vst3::TBool state) override;
    vst3::tresult setFrame(vst3::IPlugFrame* frame) override;
    vst3::tresult canResize() override;
    vst3::tresult checkSizeConstraint(vst3::ViewRect* rect) override;

    // The window follows the editor's own GUI scale, not the host's content scale.
    vst3::tresult setContentScaleFactor(float factor) override;

    // VSTGUIEditorInterface: the frame's outermost gestures go to the host.
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    // The knobs turn the way the host asked (setKnobMode); linear unless it asked otherwise.
    int32_t getKnobMode() const override;

    // EditorBase
    bool rebuildViews(vstgui::CFrame* frame) override;
    bool isOpen() override { return frame != nullptr; }
    vstgui::CFrame* getFrame() const override { return frame; }
    void resizeHostView(vstgui::CFrame* frame, const vstgui::CRect& rect) override;
    Section* newSection(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                        vstgui::CFrame* frame, vstgui::CBitmap* background) override;

    // Opens the frame in the parent window; false when the window cannot be made.
    bool open(void* parent);
    void close();
    // The idle timer; null while closed.
    vstgui::CVSTGUITimer* idleTimer() const { return idleTimer_.get(); }
    // The toolkit's side of the host's run loop; null while closed.
    ViewRunLoop* runLoop() const { return runLoop_.get(); }

private:
    vst3::ViewRect currentRect();

    PlugProcessor* processor_;
    vst3::IPtr<vst3::IPlugFrame> plugFrame_;
    std::unique_ptr<ViewRunLoop> runLoop_;
    vstgui::SharedPointer<vstgui::CVSTGUITimer> idleTimer_;
    std::unique_ptr<GenerationClientTick> generationTick_;
};

} // namespace orvik
