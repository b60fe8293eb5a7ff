#pragma once

#include "effects/Biquad.h"
#include "effects/EffectTables.h"
#include "effects/SvfStage.h"
#include "engine/common/Component.h"

namespace orvik {

// The shaper's DSP: a high-cut and a low-cut around the signal, one of the
// transfer shapes, a bit and sample-rate crusher and the dry/wet mix. In the
// high-quality path the shaping and crushing run on an 8x stream made by
// repeating samples, between a fixed image low-pass and a group average.
class ShaperComponent : public Component {
public:
    static constexpr int kOversampling = 8;

    // Shape codes; 0-10 are the items of the mode list, 11-14 further shapes.
    enum Mode {
        kSoft = 0,
        kWarm = 1,
        kHard = 2,
        kClip = 3,
        kTube1 = 4,
        kTube2 = 5,
        kTube3 = 6,
        kFoldTriangle = 7,
        kFoldSine = 8,
        kFilterCrush = 9,
        kCrush = 10,
        kFoldSteps9 = 11,
        kFoldSteps17 = 12,
        kFoldSineTable = 13,
        kClipper = 14,
        kModeCount = 15,
    };

    // The per-sample controls, each n values 0..1 after the matrix.
    struct Controls {
        const float* drive;
        const float* bit;
        const float* rate;
        const float* hicut;
        const float* lowcut;
        const float* wet;
    };

    ShaperComponent();

    // The whole effect on n samples in place. n must not exceed the block size;
    // engineRate is the engine's sample rate, which sets the crusher's hold.
    void process(int n, float sampleRate, float engineRate, float* left, float* right, int mode, int band, int hq,
                 const Controls& controls);

    const FxCrusherState& crusher() const { return crusher_; }

private:
    struct LowCutState {
        float low = 0.0f, band = 0.0f, high = 0.0f, notch = 0.0f;
    };

    // High cut then low cut from the inputs into wetLeft and wetRight (n samples).
    void bandFilters(int n, int sampleRate, const float* inLeft, const float* inRight, const float* hicut,
                     const float* lowcut);
    void lowCut(int n, float* left, float* right);
    // The mode's transfer shape on count samples of wetLeft and wetRight; writes curveValue.
    void shape(int mode, int count, const float* drive);
    void curveStage(int count, const float* curve, int size, float pre, float outGain, bool fold, float offset,
                    const float* drive);
    void tube3Stage(int count, const float* drive);
    void clipperStage(int count, const float* drive);
    // drive through the drive curve into scratch and curveValue.
    void driveAmount(int count, const float* drive);
    void crush(int count, int factor, const float* bit, const float* rate, float* wl, float* wr);
    // The crusher alone on the 8x stream of wetLeft and wetRight.
    void crushOversampled(int n, float sampleRate, const float* bit, const float* rate);
    // wetLeft and wetRight to the 8x stream (repeated, then the image low-pass).
    void upsampleWet(int n, float sampleRate);
    // Back to the base rate: the mean of each group of 8.
    void downsampleWet(int n);

    float* work_ = nullptr;
    float* curveValue_ = nullptr;
    float* wetLeft_ = nullptr;
    float* wetRight_ = nullptr;
    float* upLeft_ = nullptr;
    float* upRight_ = nullptr;
    float* restLeft_ = nullptr;
    float* restRight_ = nullptr;
    float* scratch_ = nullptr;
    float* crushLevels_ = nullptr;
    float* crushHold_ = nullptr;
    float* drive8_ = nullptr;
    float* bit8_ = nullptr;
    float* rate8_ = nullptr;

    LowCutState lowCutLeft_, lowCutRight_;
    SvfStage highCut_;
    FxCrusherState crusher_;
    float holdScale_ = 220.0f; // 220 x 44100 / engine rate, set per block
    Biquad imageFilter_;
    Biquad presenceFilter_;
};

// In place: folds every value into 0..1 by its fractional part; a negative whole
// number becomes 1.
void wrapToUnit(float* buffer, int count);

// In place: entry i becomes the sum of entries i x factor .. i x factor + factor - 1.
void sumGroups(int n, int factor, float* left, float* right);

} // namespace orvik
