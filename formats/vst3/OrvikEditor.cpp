/*
 * Embeds the editor in a host's X11 window and serves it from the host's own run loop. The host
 * must call setFrame before attached, because attached finds the loop through the plug frame; it
 * registers that loop and lets open build the frame, the views and the idle timer. close takes all
 * of it down again and serves removed, a failed open and the destructor alike. The size comes from
 * the editor, never from the host.
 */
#include "formats/vst3/OrvikEditor.h"

#include "core/PluginBase.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "editor/GenerationClientTick.h"
#include "formats/vst3/PlugProcessor.h"
#include "formats/vst3/VST3_EffectBaseImpl.h"
#include "formats/vst3/ViewRunLoop.h"
#include "panels/PanelFactory.h"
#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/IMouseObserver.h"
#include "platform/gui/menus/MenuLook.h"
#include "platform/vst3/EditController.h"
#include "presets/Chunk.h"

#include <cstring>

namespace orvik {

OrvikEditor::OrvikEditor(PluginBase* core, PlugProcessor* processor) : EditorBase(core), processor_(processor) {}

OrvikEditor::~OrvikEditor() {
    // A host that releases the view without removing it first still gets its run loop back.
    close();
}

OrvikEditor* OrvikEditor::create(const char* name, PluginBase* core, PlugProcessor* processor) {
    if (!name || std::strcmp(name, "editor") != 0 || !core)
        return nullptr;
    auto* editor = new OrvikEditor(core, processor);
    auto* effect = new VST3_EffectBaseImpl(core, editor, processor);
    // PlugProcessor::beginEdit posts this event on its core's bus, which is how the effect hears
    // that a gesture starts.
    core->getEventBus()->subscribe(BeginEditEvent::kId, effect);
    editor->setEffect(effect);
    return editor;
}

bool OrvikEditor::queryObject(const vst3::TUID iid, void** obj) {
    // Several bases lead to FUnknown, so the cast names one of them; the host then gets the same
    // FUnknown pointer at each query and can compare identities.
    return vst3::offerInterface<vst3::IPlugView>(iid, this, obj) ||
           vst3::offerInterface<vst3::IPlugViewContentScaleSupport>(iid, this, obj) ||
           vst3::offerInterface<vst3::FUnknown>(iid, static_cast<vst3::IPlugView*>(this), obj);
}

vst3::tresult OrvikEditor::isPlatformTypeSupported(vst3::FIDString type) {
    return type && std::strcmp(type, kPlatformType) == 0 ? vst3::kResultTrue : vst3::kResultFalse;
}

vst3::tresult OrvikEditor::attached(void* parent, vst3::FIDString type) {
    if (frame || !parent || isPlatformTypeSupported(type) != vst3::kResultTrue)
        return vst3::kResultFalse;
    // Without the host's run loop nothing would ever serve the window: refuse at once.
    auto hostLoop = vst3::queryInterface<vst3::IRunLoop>(plugFrame_.get());
    if (!hostLoop)
        return vst3::kResultFalse;
    runLoop_ = std::make_unique<ViewRunLoop>(hostLoop.get());
    vstgui::RunLoop::add(runLoop_.get());
    // A failed open has already set frame and sent the attached message, so close is needed to
    // undo both and to take the loop back.
    if (!open(parent)) {
        close();
        return vst3::kResultFalse;
    }
    return vst3::kResultOk;
}

vst3::tresult OrvikEditor::removed() {
    close();
    return vst3::kResultOk;
}

bool OrvikEditor::open(void* parent) {
    postToCore(FromUIMessage{FromUIMessage::EditorAttached, 0, 1.0});
    auto* newFrame = new OrvikFrame(getEditorSize(), this, core->getEventBus());
    // Set before the views are built, so isOpen and getFrame already answer for the new frame
    // during rebuildViews.
    frame = newFrame;
    rebuildViews(newFrame);
    if (!newFrame->open(parent))
        return false;
    idleTimer_ = vstgui::SharedPointer<vstgui::CVSTGUITimer>(
        new vstgui::CVSTGUITimer([this](vstgui::CVSTGUITimer*) {
            if (!frame)
                return;
            onIdle();
            // What processing noted for the host (a reload of every value) goes out here too.
            if (processor_)
                processor_->reportPendingRestart();
        }, kIdleMilliseconds, true),
        false);
    generationTick_ = std::make_unique<GenerationClientTick>(core);
    return true;
}

void OrvikEditor::close() {
    // The timer stops first so that no tick runs into the teardown below.
    if (idleTimer_)
        idleTimer_->stop();
    idleTimer_ = nullptr;
    generationTick_.reset();
    // attached sets runLoop_ before it calls open, so either pointer means an attach was begun.
    // After a finished close both are null, and a second close, as from the destructor after
    // removed, sends nothing.
    if (runLoop_ || frame)
        postToCore(FromUIMessage{FromUIMessage::EditorAttached, 0, 0.0});
    if (vstgui::CFrame* old = frame) {
        // Cleared before the window comes down: whatever the teardown calls back already finds
        // isOpen false.
        frame = nullptr;
        if (knobDragObserver) {
            old->unregisterMouseObserver(knobDragObserver.get());
            knobDragObserver.reset();
        }
        vstgui::MenuLook::clearForFrame(old);
        old->close();
        old->forget();
    }
    init(nullptr);
    if (runLoop_) {
        // The loop outlasts the frame and the timer made under it, and is removed from the toolkit
        // before it is freed.
        vstgui::RunLoop::remove(runLoop_.get());
        runLoop_.reset();
    }
}

vst3::tresult OrvikEditor::onWheel(float) { return vst3::kResultFalse; }
vst3::tresult OrvikEditor::onKeyDown(vst3::char16, vst3::int16, vst3::int16) { return vst3::kResultFalse; }
vst3::tresult OrvikEditor::onKeyUp(vst3::char16, vst3::int16, vst3::int16) { return vst3::kResultFalse; }
vst3::tresult OrvikEditor::onFocus(vst3::TBool) { return vst3::kResultOk; }

vst3::ViewRect OrvikEditor::currentRect() {
    // Before the first build the editor's size comes from the host state.
    if (!frame)
        readGuiSettings();
    const vstgui::CRect size = getEditorSize();
    vst3::ViewRect rect;
    rect.right = static_cast<vst3::int32>(size.getWidth());
    rect.bottom = static_cast<vst3::int32>(size.getHeight());
    return rect;
}

vst3::tresult OrvikEditor::getSize(vst3::ViewRect* size) {
    if (!size)
        return vst3::kInvalidArgument;
    *size = currentRect();
    return vst3::kResultOk;
}

vst3::tresult OrvikEditor::onSize(vst3::ViewRect* newSize) {
    if (!newSize)
        return vst3::kInvalidArgument;
    // The size follows the GUI scale; the host only confirms a resize we asked for.
    return vst3::kResultOk;
}

vst3::tresult OrvikEditor::setFrame(vst3::IPlugFrame* hostFrame) {
    plugFrame_ = vst3::IPtr<vst3::IPlugFrame>::share(hostFrame);
    return vst3::kResultOk;
}

vst3::tresult OrvikEditor::canResize() { return vst3::kResultFalse; }

vst3::tresult OrvikEditor::checkSizeConstraint(vst3::ViewRect* rect) {
    if (!rect)
        return vst3::kInvalidArgument;
    const vst3::ViewRect wanted = currentRect();
    // The host's left and top are kept and the far edges recomputed: with left 10 and a wanted
    // width of 800, right becomes 810 whatever was proposed.
    rect->right = rect->left + wanted.getWidth();
    rect->bottom = rect->top + wanted.getHeight();
    return vst3::kResultTrue;
}

vst3::tresult OrvikEditor::setContentScaleFactor(float) { return vst3::kResultOk; }

void OrvikEditor::beginEdit(int32_t index) {
    // A negative tag is no parameter; cast to the unsigned ParamID, -1 would become the id
    // 4294967295.
    if (processor_ && index >= 0)
        processor_->beginEdit(static_cast<vst3::ParamID>(index));
}

void OrvikEditor::endEdit(int32_t index) {
    if (processor_ && index >= 0)
        processor_->endEdit(static_cast<vst3::ParamID>(index));
}

int32_t OrvikEditor::getKnobMode() const {
    // Read at every press, so a change of mode applies from the next gesture on.
    switch (vst3::EditController::getHostKnobMode()) {
    // The host and the toolkit each have their own constants, so the modes are matched by name;
    // anything but relative circular and linear counts as circular.
    case vst3::kRelativCircularMode:
        return vstgui::kRelativCircularMode;
    case vst3::kLinearMode:
        return vstgui::kLinearMode;
    default:
        return vstgui::kCircularMode;
    }
}

Section* OrvikEditor::newSection(EffectBase* sectionEffect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                                 vstgui::CFrame* target, vstgui::CBitmap* background) {
    if (Section* panel = createPanel(*this, sectionEffect, slot, baseTag, rect, target, background))
        return panel;
    return EditorBase::newSection(sectionEffect, slot, baseTag, rect, target, background);
}

bool OrvikEditor::rebuildViews(vstgui::CFrame* target) {
    Chunk* chunk = getChunk();
    if (!chunk)
        return false;
    // Panel, theme and scale are read from the chunk at each build, so a rebuild shows what it
    // holds now.
    buildViews(target, chunk->isPerfPanelShown() != 0, chunk->themeId(), chunk->getGuiScale());
    return true;
}

void OrvikEditor::resizeHostView(vstgui::CFrame*, const vstgui::CRect& rect) {
    if (!plugFrame_)
        return;
    vst3::ViewRect size;
    size.left = static_cast<vst3::int32>(rect.left);
    size.top = static_cast<vst3::int32>(rect.top);
    size.right = static_cast<vst3::int32>(rect.right);
    size.bottom = static_cast<vst3::int32>(rect.bottom);
    // This only asks: the host resizes its window and may answer with onSize, which changes
    // nothing here.
    plugFrame_->resizeView(this, &size);
}

} // namespace orvik
