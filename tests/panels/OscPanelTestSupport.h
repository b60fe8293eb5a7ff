#pragma once

#include "PanelTestSupport.h"

#include "platform/gui/CControl.h"

namespace orvik::test {

// Where a press on a knob turns it (the frame's knobs follow the pointer's angle over
// 270 degrees): near its left edge, top and right edge.
struct KnobPress {
    double fx;
    double fy;
    float value;
};
inline constexpr KnobPress kKnobPresses[] = {{0.02, 0.5, 1.0f / 6.0f}, {0.5, 0.02, 0.5f}, {0.98, 0.5, 5.0f / 6.0f}};

// Drives the oscillator sections through the frame: a control is hit at a fraction of its
// own width and height, wherever the build placed it at the current theme and scale.
class OscPanelFixture : public PanelFixture {
protected:
    // The window is open, as a host shows it: the core tells the editor about host changes.
    OscPanelFixture() {
        bool rebuild = false;
        core->applyUIMessage(PluginBase::FromUI{FromUIMessage::EditorAttached, 0, 1.0}, rebuild);
    }
    vstgui::CPoint pointIn(Section* owner, vstgui::CView* control, double fx = 0.5, double fy = 0.5) {
        const vstgui::CRect s = owner->getViewSize();
        const vstgui::CRect c = control->getViewSize();
        return {s.left + c.left + fx * c.getWidth(), s.top + c.top + fy * c.getHeight()};
    }
    void clickAt(Section* owner, vstgui::CView* control, double fx = 0.5, double fy = 0.5) {
        const vstgui::CPoint p = pointIn(owner, control, fx, fy);
        click(p.x, p.y);
    }
    // The parameter-changed messages the editor queued for its next tick.
    std::vector<PluginBase::ToUI> takeParameterChanges() {
        std::vector<PluginBase::ToUI> changes;
        for (const auto& m : takeToEditor())
            if (m.kind == ToUIMessage::ParameterChanged)
                changes.push_back(m);
        return changes;
    }
};

} // namespace orvik::test
