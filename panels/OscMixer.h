#pragma once

#include "editor/Section.h"

#include <cstdint>

namespace orvik {

// The four oscillator levels, each with a lamp telling silent, barely audible or playing
// apart, and the four mute buttons. GUI thread only.
class OscMixer : public Section {
public:
    static constexpr int32_t kFirstLevelTag = 0;
    static constexpr int32_t kFirstMuteTag = 4;
    static constexpr int32_t kFirstLampKey = 8;
    static constexpr int32_t kFirstLevelParameter = 21;
    static constexpr int32_t kFirstMuteParameter = 438;

    OscMixer(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
             vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;

    // The lamp's value for a level: 0 off, at most 0.03 the last frame, louder the middle one.
    static float lampValue(float level);

private:
    void showLamp(int32_t oscillator, float level, bool redrawNow);
};

} // namespace orvik
