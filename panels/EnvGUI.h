#pragma once

#include "panels/ModulatorPanel.h"

#include <array>
#include <cstdint>

namespace orvik {

// The panel of one of the four envelopes: six time and level sliders, four segment curves
// that a click steps through, and the two modulation targets with their amounts.
// GUI thread only.
class EnvGUI : public ModulatorPanel {
public:
    // Tags of the controls the panel makes itself.
    static constexpr int32_t kFirstSliderTag = 4;
    static constexpr int32_t kFirstCurveAreaTag = 14;
    static constexpr int32_t kFirstCurvePictureTag = 18;
    static constexpr int32_t kTargetMenuTags[2] = {10, 11};
    static constexpr int32_t kTargetDisplayTags[2] = {12, 13};

    EnvGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;

    // The curve (0, 1 or 2) a segment (attack, decay, slope, release) shows.
    int32_t curveOf(int32_t segment) const { return curves.at(static_cast<std::size_t>(segment)); }

private:
    void showCurve(int32_t segment, float value);

    // One per segment; a click continues from the one shown.
    std::array<int32_t, 4> curves{};
};

} // namespace orvik
