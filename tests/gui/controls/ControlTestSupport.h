#pragma once

#include "../GuiTestSupport.h"

#include "platform/gui/CBitmap.h"

#include <string>
#include <vector>

namespace controltest {

using namespace vstgui;

// What a control tells its listener: values as they are reported, and the gestures.
struct Recorder : IControlListener {
    void valueChanged(CControl* c) override { values.push_back(c->getValue()); }
    void controlBeginEdit(CControl*) override { gestures.push_back("begin"); }
    void controlEndEdit(CControl*) override { gestures.push_back("end"); }
    void clear() {
        values.clear();
        gestures.clear();
    }
    std::vector<float> values;
    std::vector<std::string> gestures;
};

// An editor whose knob mode a test chooses.
class KnobModeEditor : public guitest::RecordingEditor {
public:
    int32_t getKnobMode() const override { return mode; }
    int32_t mode = kLinearMode;
};

// An offscreen frame with a black background and an editor of a chosen knob mode.
struct Frame {
    explicit Frame(CCoord w = 200, CCoord h = 120);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Adds the control (the frame takes the reference) and returns it.
    template <class T> T* add(T* control) {
        frame->addView(control);
        return control;
    }
    void press(CPoint p, int32_t buttons = kLButton) { frame->platformOnMouseDown(p, buttons); }
    void move(CPoint p, int32_t buttons = kLButton) { frame->platformOnMouseMoved(p, buttons); }
    void release(CPoint p, int32_t buttons = kLButton) { frame->platformOnMouseUp(p, buttons); }
    // A press, moves through the points, and the release at the last one.
    void drag(const std::vector<CPoint>& points, int32_t buttons = kLButton);
    int32_t key(unsigned char virt, unsigned char modifier = 0);
    int32_t keyUp(unsigned char virt, unsigned char modifier = 0);
    bool wheel(CPoint p, float distance, int32_t buttons = 0);
    // Draws everything and reads a pixel.
    CColor pixel(int x, int y);

    KnobModeEditor editor;
    CFrame* frame;
};

// A film strip of `frames` images of w x h, each filled with stripColor(i).
SharedPointer<CBitmap> makeStrip(int w, int h, int frames);
CColor stripColor(int frame);
// The strip image whose colour the pixel has, -1 for none.
int frameOfColor(const CColor& c, int frames);

} // namespace controltest
