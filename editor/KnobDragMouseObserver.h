#pragma once

#include "editor/DragDropHiglightView.h"
#include "platform/gui/IMouseObserver.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vstgui {
class CControl;
class CFrame;
} // namespace vstgui

namespace orvik {

class EffectBase;

// Wires the modulation matrix by dragging: a right-button drag (or Alt with the left
// button) that starts on a knob or slider standing for a modulation source or target
// draws a line to the pointer and lights the matrix selectors that can take it;
// dropping on a lit selector sets that selector to the source or target in one undoable
// step. Registered with the frame, it sees every mouse event before the views. The
// editor makes one per view build; the frame owns the overlay.
class KnobDragMouseObserver : public vstgui::IMouseObserver {
public:
    // Parameter index of a control -> modulation source id / target id of the matrix menus.
    static const std::map<int32_t, int32_t>& sourceIds();
    static const std::map<int32_t, int32_t>& targetIds();
    // The section slot of the preset browser: no drag starts while it is shown.
    static constexpr int32_t kPresetBrowserSlot = 34;

    // Adds the hidden overlay to the frame as its top-most child.
    KnobDragMouseObserver(vstgui::CFrame* frame, EffectBase* effect);
    ~KnobDragMouseObserver() override;
    KnobDragMouseObserver(const KnobDragMouseObserver&) = delete;
    KnobDragMouseObserver& operator=(const KnobDragMouseObserver&) = delete;

    void onMouseEntered(vstgui::CView*, vstgui::CFrame*) override {}
    void onMouseExited(vstgui::CView*, vstgui::CFrame*) override {}
    vstgui::CMouseEventResult onMouseMoved(vstgui::CFrame* frame, const vstgui::CPoint& where,
                                           const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseDown(vstgui::CFrame* frame, const vstgui::CPoint& where,
                                          const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseUp(vstgui::CFrame* frame, const vstgui::CPoint& where,
                                        const vstgui::CButtonState& buttons) override;
    // Puts the overlay below every other view of the frame.
    virtual void moveOverlayToBottom();
    // Takes the overlay out of the frame and stops observing it.
    virtual void detach();
    // Right button alone, or left button alone with Alt; never a double-click.
    virtual bool isDragGesture(const vstgui::CButtonState& buttons) const;

    DragDropHiglightView* getOverlay() const { return overlay; }
    const std::vector<LitArea>& getLitAreas() const { return litAreas; }
    vstgui::CControl* getDraggedControl() const { return dragged; }

private:
    // Lights the selectors of one kind that a drag can reach; false when none.
    template <class Kind>
    bool lightSelectors();

    vstgui::CControl* dragged = nullptr;
    DragDropHiglightView* overlay;
    vstgui::CFrame* frame;
    EffectBase* effect;
    std::vector<LitArea> litAreas;
    vstgui::CPoint start;
};

} // namespace orvik
