#pragma once

namespace orvik {

// One gain stage of the compressor: a level detector (peak envelope with an
// instant attack and an exponential release, then a smoothing pole) and a gain
// that moves the band towards its threshold by the amount. The upward stage
// lifts a band below its threshold, the downward stage cuts one above it.
class CompressorDetector {
public:
    // Recomputes the coefficients unless all three equal the last ones.
    void setTimes(float sampleRate, float smoothingMs, float releaseMs);

    // In place on n samples of the band: input gain, detection, gain. amount holds
    // n values 0..1; work is scratch space of n floats.
    void process(int n, bool upward, float inputGain, float outputGain, float threshold, float amountScale,
                 const float* amount, float* work, float* left, float* right);

    double smoothingCoefficient() const { return smoothing_; }
    double releaseCoefficient() const { return release_; }
    float peakEnvelope() const { return peak_; }
    float smoothedEnvelope() const { return smoothed_; }

private:
    float keyRate_ = 0.0f;
    float keySmoothingMs_ = 0.0f;
    float keyReleaseMs_ = 0.0f;
    double smoothing_ = 0.0;
    double release_ = 0.0;
    float peak_ = 0.0f;
    float smoothed_ = 0.0f;
    float rectified_ = 0.0f;
};

} // namespace orvik
