/*
 * Builds the delay page purely from the layout tables, leaving FxPage to create the knobs,
 * ping-pong button and synced times.
 */
#include "panels/DelGUI.h"

#include "panels/DelGUILayout.h"

namespace orvik {

DelGUI::DelGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
       vstgui::CFrame* frame, vstgui::CBitmap* background)
    : FxPage(effect, slot, baseParameterIndex, rect, frame, background) {
    using namespace del_layout;
    addKnobs(kKnobs);
    addButton(kPingPong);
    addSync(kSync, kTimes);
}

} // namespace orvik
