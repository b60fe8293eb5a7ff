/*
 * Builds the page from the layout tables alone, knobs before the mode list, and leaves event
 * handling to FxPage.
 */
#include "panels/ChrGUI.h"

#include "panels/ChrGUILayout.h"

namespace orvik {

ChrGUI::ChrGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
       vstgui::CFrame* frame, vstgui::CBitmap* background)
    : FxPage(effect, slot, baseParameterIndex, rect, frame, background) {
    using namespace chr_layout;
    addKnobs(kKnobs);
    addList(kMode);
}

} // namespace orvik
