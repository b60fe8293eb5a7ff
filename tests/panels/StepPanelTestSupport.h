#pragma once

#include "PanelTestSupport.h"

#include "editor/IXyPad.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace orvik::test {

// Where a click lands on a control, as fractions of its rectangle. On a knob's dial
// straight up is the middle of its travel, the left and right ends of the horizontal
// are 1/6 and 5/6 of it.
struct Spot {
    double fx, fy;
};
inline constexpr Spot kTop{0.5, 0.0};
inline constexpr Spot kLeft{0.05, 0.5};
inline constexpr Spot kRight{0.95, 0.5};
inline constexpr Spot kMiddle{0.5, 0.5};

// The lower pages with the sequencer and arpeggiator panels on screen, driven through
// the window like a user would.
class StepPanelFixture : public PanelFixture {
protected:
    // pageA and pageB: the page each lower row shows.
    void showPages(int32_t pageA, int32_t pageB, int32_t scale, int32_t theme) {
        *panels->lowerPageAField() = pageA;
        *panels->lowerPageBField() = pageB;
        build(theme, scale);
        // The core tells an open editor about host changes.
        bool rebuild = false;
        core->applyUIMessage(PluginBase::FromUI{PluginBase::FromUI::EditorAttached, 0, 1.0}, rebuild);
    }
    // The control of a section under a tag, whatever its kind; null when there is none.
    static vstgui::CControl* control(Section* s, int32_t tag) {
        if (vstgui::CControl* c = s->getKnob(tag))
            return c;
        if (vstgui::CControl* c = s->getOnOffButton(tag))
            return c;
        if (vstgui::CControl* c = s->getKickButton(tag))
            return c;
        if (vstgui::CControl* c = s->getVerticalSwitch(tag))
            return c;
        if (IXyPad* pad = s->getXyPad(tag))
            return pad->padControl();
        return nullptr;
    }
    // A click at a spot of a control, in window pixels.
    void clickOn(vstgui::CView* view, Spot at, int32_t buttons = vstgui::kLButton) {
        ASSERT_NE(view, nullptr);
        const vstgui::CRect r = view->getViewSize();
        vstgui::CPoint p(r.left + r.getWidth() * at.fx, r.top + r.getHeight() * at.fy);
        view->getParentView()->localToFrame(p);
        click(p.x, p.y, buttons);
    }
    // The steps whose lamp (tags firstTag to firstTag + 15) is lit.
    static std::vector<int32_t> litLamps(Section* s, int32_t firstTag) {
        std::vector<int32_t> steps;
        for (int32_t k = 0; k < 16; ++k)
            if (s->getMovieBitmap(firstTag + k)->getValue() > 0.5f)
                steps.push_back(k);
        return steps;
    }
    // Renders the window; with ORVIK_RENDER_DIR set the picture goes there for a look.
    void keepRender(const std::string& name) {
        render();
        if (const char* dir = std::getenv("ORVIK_RENDER_DIR"))
            target()->writePNG(std::string(dir) + "/" + name + ".png");
    }
};

} // namespace orvik::test
