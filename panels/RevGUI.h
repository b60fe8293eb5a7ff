#pragma once

#include "panels/FxPage.h"

namespace orvik {

// The reverb page: pre-delay (free or tempo-synced), damping, width, decay, color and mix, the mode list and sync.
class RevGUI : public FxPage {
public:
    RevGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect, vstgui::CFrame* frame,
       vstgui::CBitmap* background);
};

} // namespace orvik
