/*
 * Measures a band's level and turns its distance from the threshold into a gain, applied in place.
 * setTimes must run first to set the pole coefficients; process then carries the envelopes from
 * block to block.
 */
#include "effects/CompressorDetector.h"

#include <cmath>

namespace orvik {

namespace {

// At 44100 Hz and 10 ms this is exp(-1/441), about 0.9977. A time of zero returns 0, which makes
// the pole follow its input at once and avoids the division.
double timeCoefficient(float sampleRate, float ms) {
    const double samples = static_cast<double>(sampleRate) * static_cast<double>(ms);
    return samples > 0.0 ? std::exp(-1000.0 / samples) : 0.0;
}

} // namespace

void CompressorDetector::setTimes(float sampleRate, float smoothingMs, float releaseMs) {
    if (sampleRate == keyRate_ && smoothingMs == keySmoothingMs_ && releaseMs == keyReleaseMs_)
        return;
    keyRate_ = sampleRate;
    keySmoothingMs_ = smoothingMs;
    keyReleaseMs_ = releaseMs;
    smoothing_ = timeCoefficient(sampleRate, smoothingMs);
    release_ = timeCoefficient(sampleRate, releaseMs);
}

void CompressorDetector::process(int n, bool upward, float inputGain, float outputGain, float threshold,
                                 float amountScale, const float* amount, float* work, float* left, float* right) {
    for (int i = 0; i < n; ++i) {
        left[i] *= inputGain;
        right[i] *= inputGain;
        work[i] = amount[i] * amountScale;
    }
    const double r = release_;
    const double s = smoothing_;
    const double thr = threshold;
    for (int i = 0; i < n; ++i) {
        float level;
        if (upward) {
            level = std::fabs((left[i] + right[i]) * 0.5f);
        } else {
            // A slow rectifier: the downward stage reacts to the average, not to single peaks.
            level = rectified_ + (std::fabs((left[i] + right[i]) * 0.97f) - rectified_) * 0.01f;
        }
        rectified_ = level;
        if (level > peak_)
            peak_ = level;
        else
            peak_ = static_cast<float>((1.0 - r) * level + peak_ * r);
        smoothed_ = static_cast<float>((1.0 - s) * peak_ + smoothed_ * s);

        const double w = work[i];
        // On the other side of the threshold m stays 1. With threshold 0.5 and w = 0.5, an upward
        // peak of 0.25 gives 0.5 / 0.375 = 1.33, and a downward envelope of 1 gives 0.5 / 0.75 =
        // 0.67.
        double m = 1.0;
        // Both denominators stay above threshold x (1 - w) > 0 while w < 1, and at
        // w = 1 the downward one is the envelope itself, above the threshold.
        if (upward && peak_ < threshold)
            m = thr / ((1.0 - w) * thr + peak_ * w);
        else if (!upward && smoothed_ > threshold)
            m = thr / ((1.0 - w) * thr + smoothed_ * w);
        // Detection has already read this sample, so the gain never feeds back into the envelopes.
        const double g = outputGain * m;
        left[i] = static_cast<float>(left[i] * g);
        right[i] = static_cast<float>(right[i] * g);
    }
}

} // namespace orvik
