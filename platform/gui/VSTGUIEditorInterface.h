#pragma once

#include "platform/gui/CRect.h"

namespace vstgui {

class CFrame;

// What a frame needs of the plug-in editor that owns it: the host's edit gestures, the
// knob mode and a say in size changes. The host adapters' editor classes implement it.
class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;

    // A gesture on a parameter starts or ends (outermost only; the frame counts nesting).
    virtual void beginEdit(int32_t index) { (void)index; }
    virtual void endEdit(int32_t index) { (void)index; }
    virtual int32_t getKnobMode() const { return kCircularMode; }
    // Asked before the frame changes size; false keeps the old size.
    virtual bool beforeSizeChange(const CRect& newSize, const CRect& oldSize) {
        (void)newSize;
        (void)oldSize;
        return true;
    }
    virtual CFrame* getFrame() const { return frame; }

protected:
    CFrame* frame = nullptr;
};

} // namespace vstgui
