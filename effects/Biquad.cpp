#include "effects/Biquad.h"

#include "effects/EffectTables.h"
#include "engine/common/EngineTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvik {

Biquad::Biquad() {
    computeCoefficients(keySampleRate_, keyType_, keyFrequency_, keyQ_, keyGain_, keyBandwidth_);
}

bool Biquad::sameKey(float sampleRate, int type, float frequency, float q, float gainDb, int bandwidthFlag) const {
    return sampleRate == keySampleRate_ && type == keyType_ && static_cast<double>(frequency) == keyFrequency_ &&
           static_cast<double>(q) == keyQ_ && static_cast<double>(gainDb) == keyGain_ &&
           bandwidthFlag == keyBandwidth_;
}

void Biquad::storeKey(float sampleRate, int type, float frequency, float q, float gainDb, int bandwidthFlag) {
    keySampleRate_ = sampleRate;
    keyType_ = type;
    keyFrequency_ = frequency;
    keyQ_ = q;
    keyGain_ = gainDb;
    keyBandwidth_ = bandwidthFlag;
}

void Biquad::design(float sampleRate, int type, float frequency, float q, float gainDb, int bandwidthFlag) {
    if (sameKey(sampleRate, type, frequency, q, gainDb, bandwidthFlag))
        return;
    storeKey(sampleRate, type, frequency, q, gainDb, bandwidthFlag);
    computeCoefficients(sampleRate, type, frequency, q, gainDb, bandwidthFlag);
}

void Biquad::designFromControls(float sampleRate, int type, float frequencyControl, float qControl,
                                float gainControl, int bandwidthFlag) {
    if (sameKey(sampleRate, type, frequencyControl, qControl, gainControl, bandwidthFlag))
        return;
    storeKey(sampleRate, type, frequencyControl, qControl, gainControl, bandwidthFlag);
    const float hz = wrappedRead(noteFrequencyTable, frequencyControl);
    const float q = wrappedRead(eqQTable, qControl);
    const float gain = wrappedRead(eqGainTable, gainControl);
    computeCoefficients(sampleRate, type, hz, q, gain, bandwidthFlag);
}

void Biquad::computeCoefficients(double sampleRate, int type, double frequency, double q, double gainDb,
                                 int bandwidthFlag) {
    // A corner at or above Nyquist (the fixed 18.8 kHz low-pass or a 19.9 kHz
    // shelf at 32 kHz) would turn the section unstable: keep it just below.
    frequency = std::clamp(frequency, 0.01, 0.49 * sampleRate);
    const double w0 = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double sn = std::sin(w0);
    const double cs = std::cos(w0);
    if (bandwidthFlag == 0)
        alpha_ = sn / (2.0 * q);
    else
        alpha_ = sn * std::sinh(std::numbers::ln2 / 2.0 * q * w0 / sn);
    const double alpha = alpha_;

    switch (type) {
    case LowPass:
        b0_ = b2_ = (1.0 - cs) / 2.0;
        b1_ = 1.0 - cs;
        break;
    case HighPass:
        b0_ = b2_ = (1.0 + cs) / 2.0;
        b1_ = -(1.0 + cs);
        break;
    case BandPassSkirt:
        b0_ = sn / 2.0;
        b1_ = 0.0;
        b2_ = -sn / 2.0;
        break;
    case BandPassPeak:
        b0_ = alpha;
        b1_ = 0.0;
        b2_ = -alpha;
        break;
    case Notch:
        b0_ = b2_ = 1.0;
        b1_ = -2.0 * cs;
        break;
    case AllPass:
        b0_ = 1.0 - alpha;
        b1_ = -2.0 * cs;
        b2_ = 1.0 + alpha;
        break;
    default:
        break;
    }
    // The raw coefficients before any rounding, for the precise form.
    double exact[6] = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    if (type >= LowPass && type <= AllPass) {
        a0_ = 1.0 + alpha;
        a1_ = -2.0 * cs;
        a2_ = 1.0 - alpha;
        exact[0] = b0_, exact[1] = b1_, exact[2] = b2_, exact[3] = a0_, exact[4] = a1_, exact[5] = a2_;
    } else if (type >= Peaking && type <= HighShelf) {
        const double A = std::pow(10.0, gainDb / 40.0);
        // The shelves always take their slope from the Q form.
        const double beta = std::sqrt(A) * sn / q;
        double b0, b1, b2, a0, a1, a2;
        if (type == Peaking) {
            b0 = 1.0 + alpha * A;
            b1 = -2.0 * cs;
            b2 = 1.0 - alpha * A;
            a0 = 1.0 + alpha / A;
            a1 = -2.0 * cs;
            a2 = 1.0 - alpha / A;
        } else if (type == LowShelf) {
            b0 = A * ((A + 1.0) - (A - 1.0) * cs + beta);
            b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cs);
            b2 = A * ((A + 1.0) - (A - 1.0) * cs - beta);
            a0 = (A + 1.0) + (A - 1.0) * cs + beta;
            a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cs);
            a2 = (A + 1.0) + (A - 1.0) * cs - beta;
        } else {
            b0 = A * ((A + 1.0) + (A - 1.0) * cs + beta);
            b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cs);
            b2 = A * ((A + 1.0) + (A - 1.0) * cs - beta);
            a0 = (A + 1.0) - (A - 1.0) * cs + beta;
            a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cs);
            a2 = (A + 1.0) - (A - 1.0) * cs - beta;
        }
        b0_ = static_cast<float>(b0);
        b1_ = static_cast<float>(b1);
        b2_ = static_cast<float>(b2);
        a0_ = static_cast<float>(a0);
        a1_ = static_cast<float>(a1);
        a2_ = static_cast<float>(a2);
        exact[0] = b0, exact[1] = b1, exact[2] = b2, exact[3] = a0, exact[4] = a1, exact[5] = a2;
    } else {
        // Unknown types keep the previous raw coefficients.
        exact[0] = pb0_, exact[1] = pb1_, exact[2] = pb2_, exact[4] = pa1_, exact[5] = pa2_;
    }

    nb0_ = static_cast<float>(b0_ / a0_);
    nb1_ = static_cast<float>(b1_ / a0_);
    nb2_ = static_cast<float>(b2_ / a0_);
    na1_ = static_cast<float>(a1_ / a0_);
    na2_ = static_cast<float>(a2_ / a0_);
    pb0_ = exact[0] / exact[3];
    pb1_ = exact[1] / exact[3];
    pb2_ = exact[2] / exact[3];
    pa1_ = exact[4] / exact[3];
    pa2_ = exact[5] / exact[3];
    // Single precision while rounding the feedback coefficients moves the section's
    // distance from instability (the nearest side of the stability triangle of a1
    // and a2) by less than half; else the poles are too close to the unit circle
    // for it, and the section runs in double precision.
    auto margin = [](double a1, double a2) { return std::min({1.0 + a1 + a2, 1.0 - a1 + a2, 1.0 - a2}); };
    const double distance = margin(pa1_, pa2_);
    precise_ = !(std::abs(margin(na1_, na2_) - distance) < 0.5 * distance);
}

template <bool Precise>
void Biquad::run(int n, float* left, float* right) {
    // Both channels in one pass so their recursions overlap, the histories in
    // locals (the samples could alias them, making every step wait for a store
    // and a reload). Each channel sees the same arithmetic as on its own.
    History l = history_[0], r = history_[1];
    for (int i = 0; i < n; ++i) {
        const float xl = left[i], xr = right[i];
        if constexpr (Precise) {
            left[i] = stepPrecise(xl, l);
            right[i] = stepPrecise(xr, r);
        } else {
            left[i] = stepSingle(xl, l);
            right[i] = stepSingle(xr, r);
        }
    }
    history_[0] = l;
    history_[1] = r;
}

void Biquad::process(int n, float sampleRate, int type, float frequency, float q, float gainDb,
                     int bandwidthFlag, float* left, float* right) {
    design(sampleRate, type, frequency, q, gainDb, bandwidthFlag);
    if (precise_)
        run<true>(n, left, right);
    else
        run<false>(n, left, right);
}

void Biquad::processControls(int n, float sampleRate, int type, const float* frequencyControls,
                             const float* qControls, const float* gainControls, int bandwidthFlag, float* left,
                             float* right) {
    for (int i = 0; i < n; ++i) {
        designFromControls(sampleRate, type, frequencyControls[i], qControls[i], gainControls[i], bandwidthFlag);
        left[i] = step(left[i], history_[0]);
        right[i] = step(right[i], history_[1]);
    }
}

} // namespace orvik
