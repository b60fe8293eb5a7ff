/*
 * Builds the shaper page from its layout tables through the FxPage helpers: knobs first, then the
 * mode list, then the two switches.
 */
#include "panels/ShpGUI.h"

#include "panels/ShpGUILayout.h"

namespace orvik {

ShpGUI::ShpGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
       vstgui::CFrame* frame, vstgui::CBitmap* background)
    : FxPage(effect, slot, baseParameterIndex, rect, frame, background) {
    using namespace shp_layout;
    addKnobs(kKnobs);
    addList(kMode);
    for (const ControlPlace& button : kButtons)
        addButton(button);
}

} // namespace orvik
