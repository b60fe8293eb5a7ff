/*
 * Builds the phaser page by passing the tables of its layout header to the FxPage helpers; the
 * placement data lives there, not here.
 */
#include "panels/PhsGUI.h"

#include "panels/PhsGUILayout.h"

namespace orvik {

PhsGUI::PhsGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
       vstgui::CFrame* frame, vstgui::CBitmap* background)
    : FxPage(effect, slot, baseParameterIndex, rect, frame, background) {
    using namespace phs_layout;
    addKnobs(kKnobs);
    for (const ControlPlace& button : kButtons)
        addButton(button);
    addList(kStages);
}

} // namespace orvik
