/*
 * Builds the reverb page from its layout tables, handing the sync switch and the time knob table
 * to FxPage together.
 */
#include "panels/RevGUI.h"

#include "panels/RevGUILayout.h"

namespace orvik {

RevGUI::RevGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
       vstgui::CFrame* frame, vstgui::CBitmap* background)
    : FxPage(effect, slot, baseParameterIndex, rect, frame, background) {
    using namespace rev_layout;
    addKnobs(kKnobs);
    addList(kMode);
    addSync(kSync, kTimes);
}

} // namespace orvik
