#pragma once

#include "panels/FxPage.h"

namespace orvik {

// The delay page: the two times (free or tempo-synced), rate, feedback, width, modulation, color and mix, ping-pong and sync.
class DelGUI : public FxPage {
public:
    DelGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect, vstgui::CFrame* frame,
       vstgui::CBitmap* background);
};

} // namespace orvik
