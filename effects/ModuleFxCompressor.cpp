/*
 * Splits the stereo signal into three bands, runs an upward and then a downward stage on each, and
 * writes the scaled sum back over the input. process cuts the block into pieces that fit the
 * component's buffers, renders the amount for each piece and calls processBlock, which does the
 * split, the detectors and the sum. Filters and detectors are members that live on from piece to
 * piece, so the pieces must run in order.
 */
#include "effects/ModuleFxCompressor.h"

#include "effects/FlushToZero.h"
#include "engine/common/EngineDsp.h"
#include "engine/common/ParamDecode.h"

#include <algorithm>

namespace orvik {

namespace {

// Crossover sections: a bandwidth of 2 octaves (about Q 0.67), gain unused.
constexpr float kSplitBandwidth = 2.0f;
constexpr float kSplitGain = 1.0f;
constexpr int kBandwidthForm = 1;

} // namespace

// The curve rises slowly at first: entry 16 of the 32 is 0.1064, so around the middle of the table
// the depth is only about a tenth.
const std::array<float, 32> compressorAmountCurve = {
    0.0000f, 0.0027f, 0.0056f, 0.0087f, 0.0120f, 0.0156f, 0.0197f, 0.0242f, 0.0294f, 0.0352f, 0.0418f,
    0.0493f, 0.0579f, 0.0677f, 0.0789f, 0.0918f, 0.1064f, 0.1231f, 0.1422f, 0.1642f, 0.1895f, 0.2184f,
    0.2517f, 0.2902f, 0.3346f, 0.3866f, 0.4473f, 0.5188f, 0.6042f, 0.7080f, 0.8367f, 1.0000f};

// The upward stages leave their output unscaled and the downward stages take
// their input as it comes; the make-up gains sit on the other side of each.
const std::array<ModuleFxCompressor::BandSettings, 3> ModuleFxCompressor::bands = {{
    {2.455761f, 0.00912f, 0.760192f, 6.821032f, 0.020417f, 0.985008f, 15.936f, 70.5f},
    {2.455761f, 0.008128f, 0.760192f, 2.927525f, 0.030549f, 0.985008f, 7.304f, 70.5f},
    {2.819701f, 0.02884f, 0.760192f, 3.06538f, 0.016788f, 1.0f, 15.0f, 60.0f},
}};

ModuleFxCompressor::ModuleFxCompressor() : ModuleFx(component_, 8, false) {
    // Starts switched off: an amount of exactly 0 skips the effect.
    addSmoothed(0, kAmount, 0.0f);
    // Registers the addresses of eight pointers: three bands by two sides, then amount and work.
    // They are null until the buffers are handed out, which is why process checks buffersReady()
    // first.
    for (auto& b : band_)
        for (float*& side : b)
            component_.addInput(&side);
    component_.addInput(&amount_);
    component_.addInput(&work_);
}

void ModuleFxCompressor::setParameter(int local, float value) {
    if (local == kAmount)
        smoothed_[0].setTarget(finiteOrZero(value));
}

void ModuleFxCompressor::process(int n, float** buffers) {
    if (!buffers || !buffers[0] || !buffers[1] || !buffersReady() || n <= 0)
        return;
    // Only the target counts: a modulation route cannot switch it on while it is 0.
    if (smoothed_[0].target == 0.0f)
        return;
    // This method does not go through shouldRun, so it has to switch flush-to-zero on itself.
    enableFlushToZero();
    // At least 1, so the loop moves forward even with a block size of 0. With a block size of 256
    // and n = 600 the pieces are 256, 256 and 88 samples.
    const int most = std::max(1, component_.blockSize);
    for (int offset = 0; offset < n; offset += most) {
        const int len = std::min(most, n - offset);
        runSmoother(0, len);
        processBlock(len, buffers[0] + offset, buffers[1] + offset, modulated(0, len));
    }
}

void ModuleFxCompressor::split(int n, const float* left, const float* right) {
    const float rate = sampleRate_;
    const auto from = [&](float* const* to) {
        std::copy(left, left + n, to[0]);
        std::copy(right, right + n, to[1]);
    };
    const auto run = [&](Biquad& b, int type, float hz, float* const* side) {
        b.process(n, rate, type, hz, kSplitBandwidth, kSplitGain, kBandwidthForm, side[0], side[1]);
    };
    // Each band starts from its own copy of the input and is filtered in that copy, so left and
    // right stay whole until processBlock writes the sum.
    from(band_[kLow]);
    run(lowSplit_[0], Biquad::LowPass, kLowCrossoverHz, band_[kLow]);
    run(lowSplit_[1], Biquad::LowPass, kLowCrossoverHz, band_[kLow]);
    from(band_[kHigh]);
    run(highSplit_[0], Biquad::HighPass, kHighCrossoverHz, band_[kHigh]);
    run(highSplit_[1], Biquad::HighPass, kHighCrossoverHz, band_[kHigh]);
    from(band_[kMid]);
    run(midSplit_[0], Biquad::HighPass, kLowCrossoverHz, band_[kMid]);
    run(midSplit_[1], Biquad::HighPass, kLowCrossoverHz, band_[kMid]);
    run(midSplit_[2], Biquad::LowPass, kHighCrossoverHz, band_[kMid]);
    run(midSplit_[3], Biquad::LowPass, kHighCrossoverHz, band_[kMid]);
}

void ModuleFxCompressor::processBlock(int n, float* left, float* right, const float* amount) {
    split(n, left, right);
    std::copy(amount, amount + n, amount_);
    // Replaces the control values in amount_ by the curve's depth, in place. The detectors and the
    // final gain below work from this depth, not from the control.
    interpolateTable(amount_, compressorAmountCurve.data(), static_cast<uint32_t>(compressorAmountCurve.size()),
                     static_cast<uint64_t>(n));
    for (int b = 0; b < 3; ++b) {
        const BandSettings& s = bands[static_cast<std::size_t>(b)];
        // Even indices are upward and odd ones downward, the layout detector() relies on. The
        // downward stage runs second on the same l and r, so it sees what the upward stage left
        // there.
        CompressorDetector& up = detectors_[b * 2];
        CompressorDetector& down = detectors_[b * 2 + 1];
        up.setTimes(sampleRate_, s.smoothingMs, s.releaseMs);
        down.setTimes(sampleRate_, s.smoothingMs, s.releaseMs);
        float* l = band_[b][0];
        float* r = band_[b][1];
        up.process(n, true, s.upInputGain, 1.0f, s.upThreshold, s.upAmountScale, amount_, work_, l, r);
        down.process(n, false, 1.0f, s.downOutputGain, s.downThreshold, s.downAmountScale, amount_, work_, l, r);
    }
    for (int i = 0; i < n; ++i) {
        // The output gain follows the depth after the curve: 0.25 at depth 0, 0.3 at 0.1 and 0.75
        // at 1.
        const float gain = 0.25f + 0.5f * amount_[i];
        left[i] = (band_[kLow][0][i] + band_[kMid][0][i] + band_[kHigh][0][i]) * gain;
        right[i] = (band_[kLow][1][i] + band_[kMid][1][i] + band_[kHigh][1][i]) * gain;
    }
}

} // namespace orvik
