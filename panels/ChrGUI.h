#pragma once

#include "panels/FxPage.h"

namespace orvik {

// The chorus page: delay, feedback, rate, depth, width, the cut filters and the mix, and the mode menu with its two-character text.
class ChrGUI : public FxPage {
public:
    ChrGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect, vstgui::CFrame* frame,
       vstgui::CBitmap* background);
};

} // namespace orvik
