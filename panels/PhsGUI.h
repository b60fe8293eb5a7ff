#pragma once

#include "panels/FxPage.h"

namespace orvik {

// The phaser page: frequency, feedback, spread, rate, depth and mix, the pre switch and the stages list.
class PhsGUI : public FxPage {
public:
    PhsGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect, vstgui::CFrame* frame,
       vstgui::CBitmap* background);
};

} // namespace orvik
