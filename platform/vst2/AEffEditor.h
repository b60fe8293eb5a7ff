#pragma once

// The editor a VST 2 effect may own: the host asks for its rectangle, opens it
// into a window of its own (an X11 window id on Linux), drives its idle, hands it
// the keys it does not want itself and closes it.

#include "platform/vst2/AEffect.h"

#include <atomic>

namespace vst2 {

class AudioEffect;

// A key the host passes on with effEditKeyDown and effEditKeyUp: the character
// (index), the virtual key (value) and the modifier bits (opt).
struct VstKeyCode {
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // The rectangle stays owned by the editor; false when there is none.
    virtual bool getRect(ERect** rect)
    {
        if (rect)
            *rect = nullptr;
        return false;
    }
    virtual bool open(void* parentWindow)
    {
        systemWindow = parentWindow;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow.load() != nullptr; }
    virtual void idle() {}
    // True when the editor used the key.
    virtual bool onKeyDown(VstKeyCode& key)
    {
        (void)key;
        return false;
    }
    virtual bool onKeyUp(VstKeyCode& key)
    {
        (void)key;
        return false;
    }
    virtual bool onWheel(float distance)
    {
        (void)distance;
        return false;
    }
    // 0 circular, 1 relative circular, 2 linear.
    virtual bool setKnobMode(VstInt32 mode)
    {
        (void)mode;
        return false;
    }

    AudioEffect* getEffect() const { return effect; }

protected:
    AudioEffect* effect;
    // The host's window while open. Written by the host's UI thread at open and close;
    // the processing thread reads it (whether the window is open) through the atomic.
    std::atomic<void*> systemWindow{nullptr};
};

} // namespace vst2
