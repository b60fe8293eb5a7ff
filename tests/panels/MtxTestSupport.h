#pragma once

#include "PanelTestSupport.h"

#include "platform/gui/CControl.h"
#include "platform/gui/menus/COptionMenu.h"

namespace orvik::test {

// Where a view's centre lies in the window.
inline vstgui::CPoint windowCentre(const vstgui::CView* view) {
    vstgui::CPoint centre = view->getViewSize().getCenter();
    return view->localToFrame(centre);
}

// A knob or slider moved to a value as a drag leaves it: the control reports to its
// listener inside one gesture.
inline void moveControl(vstgui::CControl* control, float value) {
    control->beginEdit();
    control->setValue(value);
    control->valueChanged();
    control->endEdit();
}

// A menu entry picked from the open list: entry top of the menu, or entry sub of the
// submenu there.
inline void pickEntry(vstgui::COptionMenu* menu, int32_t top, int32_t sub = -1) {
    if (sub < 0)
        menu->choose(menu, top);
    else
        menu->choose(menu->getEntry(top)->getSubmenu(), sub);
}

// The core tells an attached editor about the host's changes only; the offscreen build
// never sends the attach message a host adapter's editor sends when it opens.
inline void attachEditor(PluginBase& core) {
    bool rebuild = false;
    core.applyUIMessage(PluginBase::FromUI{PluginBase::FromUI::EditorAttached, 0, 1.0}, rebuild);
}

// A list item as the registry holds it.
inline float listValue(int32_t item) { return static_cast<float>(item * 0.001001001); }

} // namespace orvik::test
