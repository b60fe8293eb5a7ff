/*
 * Connects a VST 2 host's editor calls to the toolkit's frame. Opening stores the window and joins
 * a run loop shared through a user count, idling pumps that loop and then the frame, and closing
 * leaves the loop. Keys travel from host to frame, edit gestures from the editor to the effect.
 * The count has no lock, so opening, closing and idling must stay on one thread.
 */
#include "platform/vst2/AEffGUIEditor.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/RunLoop.h"
#include "platform/gui/VstKeyCode.h"
#include "platform/vst2/AudioEffectX.h"

#include <algorithm>
#include <limits>

namespace vst2 {

namespace {

// The run loop the open editors of this library share, and how many use it. Host UI
// thread only, as is the toolkit's run loop registry.
struct SharedLoop {
    vstgui::SimpleRunLoop loop;
    int users = 0;
    bool pumping = false;
};

SharedLoop& sharedLoop()
{
    static SharedLoop shared;
    return shared;
}

// ERect holds 16-bit edges: 40000 becomes 32767 and a negative size 0, where a bare cast would
// wrap.
VstInt16 toRectEdge(int value)
{
    return static_cast<VstInt16>(std::clamp(value, 0, static_cast<int>(std::numeric_limits<VstInt16>::max())));
}

vstgui::VstKeyCode toolkitKey(const VstKeyCode& key)
{
    vstgui::VstKeyCode code;
    code.character = key.character;
    code.virt = key.virt;
    code.modifier = key.modifier;
    return code;
}

} // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffectX* effect) : AEffEditor(effect), effectX(effect)
{
    // The Windows toolkit set up OLE for the thread here (drag and drop, the clipboard);
    // on X11 the frame's own connection serves both, so there is nothing to prepare.
    if (effect)
        effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor()
{
    // Still counted means nobody closed the editor; without this the shared loop would stay
    // registered with no editor left.
    if (usesLoop_)
        AEffGUIEditor::close();
    // Clears the effect's pointer only while it names this editor, so a successor is left alone.
    if (effectX && effectX->getEditor() == this)
        effectX->setEditor(nullptr);
}

bool AEffGUIEditor::getRect(ERect** out)
{
    if (!out)
        return false;
    *out = &rect;
    return true;
}

void AEffGUIEditor::setRect(int width, int height)
{
    rect.top = 0;
    rect.left = 0;
    rect.right = toRectEdge(width);
    rect.bottom = toRectEdge(height);
}

bool AEffGUIEditor::open(void* parentWindow)
{
    // A second open is refused and leaves the first window in place.
    if (!parentWindow || isOpen())
        return false;
    systemWindow = parentWindow;
    if (!usesLoop_) {
        usesLoop_ = true;
        SharedLoop& shared = sharedLoop();
        // Only the step from 0 to 1 registers the loop; later editors just raise the count.
        if (shared.users++ == 0)
            vstgui::RunLoop::add(&shared.loop);
    }
    return true;
}

void AEffGUIEditor::close()
{
    systemWindow = nullptr;
    if (!usesLoop_)
        return;
    // Cleared before the count drops, so a repeated close cannot take away another editor's share.
    usesLoop_ = false;
    SharedLoop& shared = sharedLoop();
    if (--shared.users == 0)
        vstgui::RunLoop::remove(&shared.loop);
}

void AEffGUIEditor::serveRunLoop()
{
    SharedLoop& shared = sharedLoop();
    // The pumping flag is common to all editors, whereas inIdle guards one: a handler that idles a
    // second editor must not enter the loop again.
    if (!usesLoop_ || shared.pumping)
        return;
    shared.pumping = true;
    shared.loop.pump(0);
    shared.pumping = false;
}

void AEffGUIEditor::idle()
{
    if (!isOpen() || inIdle)
        return;
    inIdle = true;
    serveRunLoop();
    // Tested after the pump, whose handlers may have changed the frame.
    if (frame)
        frame->idle();
    inIdle = false;
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& key)
{
    if (!frame || !isOpen())
        return false;
    vstgui::VstKeyCode code = toolkitKey(key);
    // Any result but -1 tells the host that the key was used.
    return frame->onKeyDown(code) != -1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& key)
{
    if (!frame || !isOpen())
        return false;
    vstgui::VstKeyCode code = toolkitKey(key);
    return frame->onKeyUp(code) != -1;
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode)
{
    knobMode = mode;
    // From now on setDefaultKnobMode leaves the host's mode alone.
    hostChoseKnobMode_ = true;
    return true;
}

void AEffGUIEditor::setDefaultKnobMode()
{
    if (!hostChoseKnobMode_)
        knobMode = vstgui::kLinearMode;
}

void AEffGUIEditor::beginEdit(int32_t index)
{
    if (effectX)
        effectX->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index)
{
    if (effectX)
        effectX->endEdit(index);
}

std::size_t AEffGUIEditor::runLoopRegistrations() { return sharedLoop().loop.registeredCount(); }

bool AEffGUIEditor::runLoopActive() { return sharedLoop().users > 0; }

} // namespace vst2
