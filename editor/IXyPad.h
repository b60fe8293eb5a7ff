#pragma once

namespace vstgui {
class CControl;
}

namespace orvik {

// What the editor framework needs of an XY pad (the control itself lives with the
// editor's own controls): its two values and a way to put it somewhere. Sections keep
// their pads under this face, so the undo history can move a pad back.
class IXyPad {
public:
    virtual ~IXyPad() = default;
    // The pad as a control: its listener, tag and redraw.
    virtual vstgui::CControl* padControl() = 0;
    // 0 at the left edge, 1 at the right.
    virtual float getXValue() const = 0;
    // 0 at the bottom edge, 1 at the top.
    virtual float getYValue() const = 0;
    // Moves the handle without telling the listener.
    virtual void setPosition(float x, float y) = 0;
};

} // namespace orvik
