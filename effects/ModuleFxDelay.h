#pragma once

#include "effects/ModuleFx.h"

#include <cstdint>

namespace orvik {

// Stereo echo: a 12-second line per side, times free or synced to the host
// tempo, an LFO pushing the two times apart, a colour filter (low-pass then
// high-pass) on the echoes, straight or ping-pong feedback, width and wet mix.
class ModuleFxDelay : public ModuleFx {
public:
    enum Local {
        kPingPong = 0,
        kSync = 1,
        kTimeL = 2,
        kTimeR = 3,
        kDivisionL = 4,
        kDivisionR = 5,
        kFeedback = 6,
        kRate = 7,
        kModulate = 8,
        kWide = 9,
        kColor = 10,
        kWet = 11,
        kMute = 12,
    };
    static constexpr float kLineSeconds = 12.0f;
    static constexpr float kLongestDelaySeconds = 10.0f;

    ModuleFxDelay();

    void setParameter(int local, float value) override;
    void process(int n, float** buffers) override;

    // Read-only views for tests and the editor's displays.
    int pingPong() const { return pingPong_; }
    int sync() const { return sync_; }
    int divisionLeft() const { return divisionL_; }
    int divisionRight() const { return divisionR_; }
    int mute() const { return mute_; }

private:
    enum Smoothed { sTimeL = 0, sTimeR, sFeedback, sRate, sModulate, sWide, sColor, sWet, sCount };

    void updateColour(float col, float invRate);

    Component component_;
    // Lines, owned by the pool through the component.
    float* lineL_ = nullptr;
    float* lineR_ = nullptr;
    int32_t writeL_ = 0;
    int32_t writeR_ = 0;

    // Decoded by setParameter and read by the block, both on the processing thread
    // (the core hands engine parameter changes to that thread).
    int32_t pingPong_ = 1;
    int32_t sync_ = 1;
    int32_t divisionL_ = 0;
    int32_t divisionR_ = 0;
    int32_t mute_ = 0;

    float lfoPhase_ = 0.0f;
    float lowL_ = 0.0f, slowL_ = 0.0f;
    float lowR_ = 0.0f, slowR_ = 0.0f;
    float lowCoef_ = 1.0f;
    float highCoef_ = 1.0f;
    float lastColour_ = -1.0f; // the colour the coefficients were made for
    float lastColourRate_ = 0.0f;
};

} // namespace orvik
