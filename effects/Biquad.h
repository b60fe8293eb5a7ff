#pragma once

#include <cstdint>

namespace orvik {

// One second-order section for a stereo pair (cookbook designs). The design is
// keyed by its arguments: asking again with the same key costs one comparison,
// so a section can be redesigned per sample while a control moves and stays put
// otherwise. History survives redesigns; only construction clears it.
//
// The section runs in single precision wherever that is sound. A corner very far
// below the rate (the 5 Hz high-pass of "warm" at 192 kHz and up) puts the poles so
// close to z = 1 that rounding the coefficients to float moves them onto or past
// the unit circle: the output then climbs without bound. Such a section runs in
// double precision instead.
class Biquad {
public:
    enum Type : std::int32_t {
        LowPass = 0,
        HighPass = 1,
        BandPassSkirt = 2, // peak gain = Q
        BandPassPeak = 3,  // 0 dB peak
        Notch = 4,
        AllPass = 5,
        Peaking = 6,
        LowShelf = 7,
        HighShelf = 8,
    };

    Biquad();

    // Q form when bandwidthFlag is 0, otherwise q is a bandwidth in octaves.
    void design(float sampleRate, int type, float frequency, float q, float gainDb, int bandwidthFlag);

    // Equalizer controls 0..1 mapped through the frequency, Q and gain tables;
    // keyed by the controls themselves.
    void designFromControls(float sampleRate, int type, float frequencyControl, float qControl,
                            float gainControl, int bandwidthFlag);

    // design, then filter n samples of both channels in place.
    void process(int n, float sampleRate, int type, float frequency, float q, float gainDb, int bandwidthFlag,
                 float* left, float* right);

    // Per sample: designFromControls with that sample's controls, then one step.
    void processControls(int n, float sampleRate, int type, const float* frequencyControls,
                         const float* qControls, const float* gainControls, int bandwidthFlag, float* left,
                         float* right);

    float stepLeft(float x) { return step(x, history_[0]); }
    float stepRight(float x) { return step(x, history_[1]); }

    // True when the current design runs in double precision.
    bool precise() const { return precise_; }

    // Normalised coefficients b0, b1, b2, a1, a2 (all divided by a0).
    float b0() const { return nb0_; }
    float b1() const { return nb1_; }
    float b2() const { return nb2_; }
    float a1() const { return na1_; }
    float a2() const { return na2_; }
    double alpha() const { return alpha_; }

private:
    // Kept in double for the precise form; the single-precision form stores and
    // reads back floats, which a double holds exactly.
    struct History {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    void computeCoefficients(double sampleRate, int type, double frequency, double q, double gainDb,
                             int bandwidthFlag);
    bool sameKey(float sampleRate, int type, float frequency, float q, float gainDb, int bandwidthFlag) const;
    void storeKey(float sampleRate, int type, float frequency, float q, float gainDb, int bandwidthFlag);

    float step(float x, History& h) const { return precise_ ? stepPrecise(x, h) : stepSingle(x, h); }

    float stepSingle(float x, History& h) const {
        const float y = nb0_ * x + nb1_ * static_cast<float>(h.x1) + nb2_ * static_cast<float>(h.x2) -
                        na1_ * static_cast<float>(h.y1) - na2_ * static_cast<float>(h.y2);
        h.x2 = h.x1;
        h.y2 = h.y1;
        h.x1 = x;
        h.y1 = y;
        return y;
    }

    float stepPrecise(float x, History& h) const {
        const double y = pb0_ * x + pb1_ * h.x1 + pb2_ * h.x2 - pa1_ * h.y1 - pa2_ * h.y2;
        h.x2 = h.x1;
        h.y2 = h.y1;
        h.x1 = x;
        h.y1 = y;
        return static_cast<float>(y);
    }

    template <bool Precise>
    void run(int n, float* left, float* right);

    double alpha_ = 0.0;
    double a0_ = 1.0, a1_ = 0.0, a2_ = 0.0, b0_ = 1.0, b1_ = 0.0, b2_ = 0.0;
    float nb0_ = 1.0f, nb1_ = 0.0f, nb2_ = 0.0f, na1_ = 0.0f, na2_ = 0.0f;
    // The same normalised coefficients in double, for the precise form.
    double pb0_ = 1.0, pb1_ = 0.0, pb2_ = 0.0, pa1_ = 0.0, pa2_ = 0.0;
    bool precise_ = false;

    std::int32_t keyType_ = 0;
    float keySampleRate_ = 44100.0f;
    double keyFrequency_ = 440.0;
    double keyQ_ = 1.0;
    double keyGain_ = 0.0;
    std::int32_t keyBandwidth_ = 1;

    History history_[2];
};

} // namespace orvik
