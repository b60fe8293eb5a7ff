#pragma once

#include "platform/gui/CControl.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/COffscreenContext.h"
#include "platform/gui/IControlListener.h"
#include "platform/gui/OffscreenPlatformFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"

#include <string>
#include <vector>

namespace guitest {

using namespace vstgui;

// Every event a view receives, as "name:view" lines, shared by the views of one test.
struct EventLog {
    std::vector<std::string> lines;
    void add(const std::string& what, const std::string& who) { lines.push_back(what + ":" + who); }
    void clear() { lines.clear(); }
};

// A view that fills itself with a colour and logs what reaches it.
class ProbeView : public CView {
public:
    ProbeView(const CRect& r, std::string name, EventLog* log, CColor color = kRedCColor,
              CMouseEventResult downResult = kMouseEventHandled)
        : CView(r), name_(std::move(name)), log_(log), color_(color), downResult_(downResult) {}

    void draw(CDrawContext* c) override {
        c->setFillColor(color_);
        c->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override {
        lastWhere = where;
        log_->add("down", name_);
        return downResult_;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override {
        lastWhere = where;
        log_->add("moved", name_);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override {
        log_->add("up", name_);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override {
        log_->add("entered", name_);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override {
        log_->add("exited", name_);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseCancel() override {
        log_->add("cancel", name_);
        return kMouseEventHandled;
    }
    int32_t onKeyDown(VstKeyCode& key) override {
        log_->add("key", name_);
        return keyResult == -2 ? -1 : (lastKey = key, keyResult);
    }
    void onIdle() override { log_->add("idle", name_); }
    void takeFocus() override { log_->add("focus", name_); }
    void looseFocus() override { log_->add("blur", name_); }

    CPoint lastWhere;
    VstKeyCode lastKey;
    int32_t keyResult = -2; // -2: log only, not handled
    std::string name_;

private:
    EventLog* log_;
    CColor color_;
    CMouseEventResult downResult_;
};

// Records the gestures a frame passes to its editor.
class RecordingEditor : public VSTGUIEditorInterface {
public:
    void beginEdit(int32_t index) override { events.push_back("begin " + std::to_string(index)); }
    void endEdit(int32_t index) override { events.push_back("end " + std::to_string(index)); }
    std::vector<std::string> events;
};

// A plain control for the base-class behaviour.
class TestControl : public CControl {
public:
    using CControl::CControl;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState& buttons) override {
        if (checkDefaultValue(buttons))
            return kMouseEventHandled;
        beginEdit();
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override {
        endEdit();
        return kMouseEventHandled;
    }
};

// An offscreen frame of the given size with a recording editor.
struct OffscreenFrame {
    explicit OffscreenFrame(CCoord w = 200, CCoord h = 100) : frame(new CFrame(CRect(0, 0, w, h), &editor)) {
        frame->open(nullptr, PlatformType::kOffscreen);
    }
    ~OffscreenFrame() { frame->forget(); }
    OffscreenPlatformFrame* target() const { return getOffscreenPlatformFrame(frame); }
    CColor pixel(int x, int y) const { return target()->getPixel(x, y); }
    void render() { target()->render(); }

    RecordingEditor editor;
    CFrame* frame;
};

// PNG bytes of a small picture drawn with the toolkit itself.
std::vector<unsigned char> makePNG(int w, int h, const std::vector<CColor>& bandColors);

// Tests that need a real X server run themselves again under xvfb-run. Call it first in
// the test: it answers true in that child process (go on with the test there), and false
// in the parent, after it has waited for the child and reported its result (or skipped
// the test when xvfb-run is missing).
bool runsUnderXvfb(const char* testFilter);

} // namespace guitest
