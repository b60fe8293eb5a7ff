#pragma once

#include "PanelTestSupport.h"

#include "editor/CSymbolDisplay.h"
#include "platform/gui/CControl.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CSlider.h"
#include "platform/gui/menus/COptionMenu.h"

#include <algorithm>
#include <string>

namespace orvik::test {

// Drives the envelope and LFO panels' controls the way a user does, through the frame.
class ModulatorPanelFixture : public PanelFixture {
protected:
    // Builds the window with one lower page shown (the others hidden).
    template <class Panel>
    Panel* open(int32_t slot, int32_t theme, int32_t scale) {
        build(theme, scale);
        for (int32_t page = 9; page <= 19; ++page)
            if (Section* s = section(page))
                s->setVisible(page == slot);
        return panel<Panel>(slot);
    }

    // The window position of a point of a view's own rectangle (fractions of its size).
    vstgui::CPoint at(vstgui::CView* view, double fx = 0.5, double fy = 0.5) {
        vstgui::CRect r = view->getViewSize();
        view->localToFrame(r);
        return vstgui::CPoint(r.left + r.getWidth() * fx, r.top + r.getHeight() * fy);
    }

    // A knob is grabbed at its right edge (a new value, whatever the old one), a slider's
    // handle is dragged 10 pixels towards its maximum, anything else is clicked.
    void operate(vstgui::CControl* control) {
        if (dynamic_cast<vstgui::CAnimKnob*>(control)) {
            const vstgui::CPoint p = at(control, 0.95, 0.5);
            click(p.x, p.y);
        } else if (auto* slider = dynamic_cast<vstgui::CSlider*>(control)) {
            vstgui::CRect handle = slider->getHandleRect();
            slider->getParentView()->localToFrame(handle);
            const vstgui::CPoint p = handle.getCenter();
            const bool horizontal = slider->getStyle() & vstgui::kHorizontal;
            down(p.x, p.y);
            move(p.x + (horizontal ? 10 : 0), p.y - (horizontal ? 0 : 10));
            up(p.x + (horizontal ? 10 : 0), p.y - (horizontal ? 0 : 10));
        } else {
            const vstgui::CPoint p = at(control);
            click(p.x, p.y);
        }
    }

    // The entry at a position counted over the real entries (no separators, no submenu
    // titles, first-level submenus walked), as the panels number them; null for none.
    static vstgui::CMenuItem* entry(vstgui::COptionMenu* menu, int32_t position,
                                    vstgui::COptionMenu** holder = nullptr, int32_t* index = nullptr) {
        int32_t n = 0;
        auto visit = [&](vstgui::COptionMenu* m, int32_t i) {
            vstgui::CMenuItem* item = m->getEntry(i);
            if (item->isSeparator() || n++ != position)
                return static_cast<vstgui::CMenuItem*>(nullptr);
            if (holder)
                *holder = m;
            if (index)
                *index = i;
            return item;
        };
        for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
            vstgui::COptionMenu* sub = menu->getEntry(i)->getSubmenu();
            for (int32_t j = 0; sub && j < sub->getNbEntries(); ++j)
                if (vstgui::CMenuItem* found = visit(sub, j))
                    return found;
            if (!sub)
                if (vstgui::CMenuItem* found = visit(menu, i))
                    return found;
        }
        return nullptr;
    }
    // Chooses that entry as a user does in the open list.
    static void choose(vstgui::COptionMenu* menu, int32_t position) {
        vstgui::COptionMenu* holder = nullptr;
        int32_t index = -1;
        ASSERT_NE(entry(menu, position, &holder, &index), nullptr) << "no entry " << position;
        menu->choose(holder, index);
    }

    // A list value as the engine reads it back.
    static int32_t item(float value) { return static_cast<int32_t>(value * 999.99f); }
    static float listValue(int32_t item) { return static_cast<float>(item * 0.001001001); }

    // The text a read-out shows ("_" shows as a blank).
    static std::string text(Section* section, int32_t displayTag) {
        CSymbolDisplay* display = section->getSymbolDisplay(displayTag);
        std::string shown = display ? display->getText() : "<no display>";
        std::replace(shown.begin(), shown.end(), '_', ' ');
        return shown;
    }
};

} // namespace orvik::test
