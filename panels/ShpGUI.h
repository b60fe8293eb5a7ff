#pragma once

#include "panels/FxPage.h"

namespace orvik {

// The shaper page: drive, bit depth, sample rate, the cut filters and the mix, the mode list, the band and high-quality switches.
class ShpGUI : public FxPage {
public:
    ShpGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect, vstgui::CFrame* frame,
       vstgui::CBitmap* background);
};

} // namespace orvik
