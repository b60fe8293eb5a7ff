/*
 * Distorts a stereo block in the wet buffers and blends it with the dry input. process picks one
 * of three routes: the crusher without a shape, the shape on an 8x stream, or the shape at the
 * base rate. The stages overwrite the wet buffers in turn, so their order decides the sound, and
 * they share scratch buffers that hold a value only until the next stage needs them. Filter
 * states, the crusher's counter and its held samples last from block to block.
 */
#include "effects/ShaperComponent.h"

#include "effects/ShaperCurves.h"
#include "engine/common/EngineDsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvik {

namespace {

constexpr float kHighCutDamping = 1.2f;
constexpr float kLowCutDamping = 2.0f;
// The low-cut's two-step state-variable loop (damping 2) is stable only while
// f^2 + 4f < 4, that is f below about 0.83; the table reaches 1.02 at 32 kHz.
constexpr float kLowCutMaxCoefficient = 0.8f;

// The image low-pass is designed at the base rate and run on the 8x stream, so
// its corner lands at 8 x 1378.125 = 11025 Hz of the base rate, whatever the rate.
constexpr float kImageHz = 1378.125f;
constexpr float kImageQ = 1.0259684f;
// A wide lift at the top of the band restores the brilliance the averaging takes.
constexpr float kPresenceHz = 20200.0f;
constexpr float kPresenceQ = 0.26072958f;
constexpr float kPresenceDb = 5.7690516f;

// How curveStage reads one table. The drive curve's value times pre, plus offset, is the gain into
// the table, so offset is the gain left when that value is 0. fold wraps positions that leave the
// table, and outGain sets the level afterwards.
struct CurveShape {
    const float* curve;
    int size;
    float pre;
    float offset;
    bool fold;
    float outGain;
};

// The shapes read from one table; tube3 and the clipper have their own stages.
bool curveShape(int mode, CurveShape& s) {
    using C = ShaperComponent;
    switch (mode) {
    case C::kSoft: s = {shaperSoftCurve.data(), shaperCurveSize, 60.0f, 1.0f, false, 0.4f}; return true;
    case C::kWarm: s = {shaperWarmCurve.data(), shaperCurveSize, 150.0f, 1.0f, false, 0.4f}; return true;
    case C::kHard: s = {shaperHardCurve.data(), shaperCurveSize, 150.0f, 1.0f, false, 0.4f}; return true;
    case C::kClip: s = {shaperClipCurve.data(), shaperCurveSize, 500.0f, 1.0f, false, 0.42f}; return true;
    case C::kTube1: s = {shaperTube1Curve.data(), shaperCurveSize, 200.0f, 1.0f, false, 0.4f}; return true;
    case C::kTube2: s = {shaperTube2Curve.data(), 32, 60.0f, 1.0f, false, 0.4f}; return true;
    // The fold shapes wrap the scaled input around the curve instead of clamping;
    // an offset of about 1/(2 pi) turns the sine shapes into sin(x) at drive 0.
    case C::kFoldTriangle: s = {shaperFoldTriangleCurve.data(), 5, 62.38f, 0.74f, true, 0.4f}; return true;
    case C::kFoldSine: s = {shaperFoldSineCurve.data(), shaperCurveSize, 79.6178f, 0.1592f, true, 0.4f}; return true;
    case C::kFoldSteps9: s = {shaperFoldSteps9Curve.data(), 9, 79.6178f, 0.1592f, true, 0.4f}; return true;
    case C::kFoldSteps17: s = {shaperFoldSteps17Curve.data(), 17, 79.6178f, 0.1592f, true, 0.4f}; return true;
    case C::kFoldSineTable: s = {fxSineTable(), fxSineTableSize, 10.6178f, 0.1592f, true, 0.4f}; return true;
    // False tells shape to try the stages that do not fit this scheme; s is left as it was.
    default: return false;
    }
}

void mapThrough(float* buffer, const float* table, int size, int count) {
    // Works in place: each entry goes in as a position, with 0..1 spanning the table, and comes
    // out as the interpolated value there.
    interpolateTable(buffer, table, static_cast<uint32_t>(size), static_cast<uint64_t>(count));
}

template <std::size_t Size>
void mapThrough(float* buffer, const std::array<float, Size>& table, int count) {
    mapThrough(buffer, table.data(), static_cast<int>(Size), count);
}

// Rounds to L levels per unit: a count taken with a +0.5 bias and truncated,
// then halved rounding down (an arithmetic shift). The count is held inside the
// integer range so a loud sample cannot overflow it; NaN counts as silence.
float quantise(float x, float levels) {
    // With 4 levels, 0.3 scales to 2.9, truncates to 2 and halves to 1, giving 0.25; -0.3 scales
    // to -1.9, truncates to -1 and stays -1 in the shift, giving -0.25. levels must not be 0.
    float scaled = 2.0f * levels * x + 0.5f;
    // The test is negated on purpose: a comparison with NaN is false, so NaN enters this branch
    // too, along with infinities. Converting any of them to an integer directly would be
    // undefined.
    if (!(std::fabs(scaled) < 2.0e9f))
        scaled = std::isnan(scaled) ? 0.0f : std::copysign(2.0e9f, scaled);
    const auto k = static_cast<std::int32_t>(scaled);
    return static_cast<float>(k >> 1) / levels;
}

} // namespace

// Keeps the fractional part, counted upward from the integer below: 2.3 gives 0.3 and -0.3 gives
// 0.7. Values already inside pass unchanged. A negative whole number such as -1 gives 1 rather
// than 0, so the upper end can occur in the result.
void wrapToUnit(float* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        const float x = buffer[i];
        if (x >= 1.0f)
            buffer[i] = x - std::trunc(x);
        else if (x < 0.0f)
            buffer[i] = 1.0f - (-x - std::trunc(-x));
    }
}

// Leaves plain sums in the first n entries, which the caller must scale; entries past n keep stale
// data from the longer stream.
void sumGroups(int n, int factor, float* left, float* right) {
    // Group i starts at i x factor >= i, so each group is read before entry i is written.
    for (float* side : {left, right}) {
        for (int i = 0; i < n; ++i) {
            const float* group = side + static_cast<std::ptrdiff_t>(i) * factor;
            float sum = 0.0f;
            for (int j = 0; j < factor; ++j)
                sum += group[j];
            side[i] = sum;
        }
    }
}

ShaperComponent::ShaperComponent() {
    // The 8x routes write n x 8 samples into the wet, repeated and curve buffers, so their room
    // has to cover a block times this factor.
    oversampling = kOversampling;
    for (float** b : {&work_, &curveValue_, &wetLeft_, &wetRight_, &upLeft_, &upRight_, &restLeft_, &restRight_,
                      &scratch_, &crushLevels_, &crushHold_, &drive8_, &bit8_, &rate8_})
        addInput(b);
    initFxNoiseAndSineTable(crusher_);
}

void ShaperComponent::lowCut(int n, float* left, float* right) {
    // Both channels in one pass so their recursions overlap; the states live in
    // locals, which the samples cannot alias.
    LowCutState l = lowCutLeft_, r = lowCutRight_;
    const float q = kLowCutDamping;
    // One step of the filter. low moves by the old band, high uses the new low, and band then
    // moves by the new high; another order would be a different filter with another stability
    // limit.
    const auto iterate = [q](LowCutState& s, float in, float f) {
        s.notch = in - q * s.band;
        s.low += f * s.band;
        s.high = s.notch - s.low;
        s.band += f * s.high;
        return s.high;
    };
    for (int i = 0; i < n; ++i) {
        // bandFilters has left one coefficient per sample in work_, so the corner can move within
        // the block.
        const float f = work_[i];
        const float inL = left[i], inR = right[i];
        // Each sample is fed in twice and the two outputs are averaged, which runs the loop at
        // twice the sample rate and leaves more room for high corners.
        const float firstL = iterate(l, inL, f);
        const float firstR = iterate(r, inR, f);
        const float secondL = iterate(l, inL, f);
        const float secondR = iterate(r, inR, f);
        left[i] = 0.5f * firstL + 0.5f * secondL;
        right[i] = 0.5f * firstR + 0.5f * secondR;
    }
    // Without this write-back the next block would start from stale states and click.
    lowCutLeft_ = l;
    lowCutRight_ = r;
}

void ShaperComponent::bandFilters(int n, int sampleRate, const float* inLeft, const float* inRight,
                                  const float* hicut, const float* lowcut) {
    // The high-cut is given work_ first, and the low-cut's coefficients go into it only
    // afterwards, so one buffer serves both. The input may be the wet buffers themselves, as when
    // the filters follow the crusher.
    highCut_.process(n, sampleRate, inLeft, inRight, wetLeft_, wetRight_, work_, hicut, kHighCutDamping,
                     SvfStage::LowPass);
    std::copy(lowcut, lowcut + n, work_);
    mapThrough(work_, svfCutoffTable, n);
    const float scale = cutoffRateScale(sampleRate);
    for (int i = 0; i < n; ++i)
        work_[i] = rateScaledCutoff(work_[i], scale, kLowCutMaxCoefficient);
    lowCut(n, wetLeft_, wetRight_);
}

void ShaperComponent::driveAmount(int count, const float* drive) {
    std::copy(drive, drive + count, scratch_);
    mapThrough(scratch_, shaperDriveCurve, count);
    // The curve value is kept twice because the stages rescale scratch_ into a gain, while process
    // still needs the plain value to weigh the part the filters removed.
    std::copy(scratch_, scratch_ + count, curveValue_);
}

void ShaperComponent::curveStage(int count, const float* curve, int size, float pre, float outGain, bool fold,
                                 float offset, const float* drive) {
    // Near silence the curves' small offset at the centre would leave a DC step.
    const bool silent[2] = {isSilent(wetLeft_, static_cast<uint64_t>(count)),
                            isSilent(wetRight_, static_cast<uint64_t>(count))};
    // The silence test above has to come before the wet buffers change. Here the drive becomes a
    // gain per sample: for kSoft, a curve value of 0.5 gives 0.5 x 60 + 1 = 31.
    driveAmount(count, drive);
    for (int i = 0; i < count; ++i)
        scratch_[i] = scratch_[i] * pre + offset;
    float* sides[2] = {wetLeft_, wetRight_};
    for (int c = 0; c < 2; ++c) {
        float* w = sides[c];
        // Adding 0.5 puts silence at the middle of the table. With a gain of 31, a sample of 0.01
        // reads at 0.81.
        for (int i = 0; i < count; ++i)
            w[i] = w[i] * scratch_[i] + 0.5f;
        // Wrapping must come before the lookup: a position of 1.3 then reads at 0.3 instead of at
        // the table's end.
        if (fold)
            wrapToUnit(w, count);
        mapThrough(w, curve, size, count);
        // The divisor takes the plain drive control, not its curve, so full drive halves the level
        // to offset the added loudness.
        for (int i = 0; i < count; ++i)
            w[i] = outGain * w[i] / (1.0f + drive[i]);
        if (silent[c])
            std::fill(w, w + count, 0.0f);
    }
}

void ShaperComponent::tube3Stage(int count, const float* drive) {
    driveAmount(count, drive);
    for (int i = 0; i < count; ++i)
        scratch_[i] = scratch_[i] * 180.0f + 1.0f;
    // The repeat buffers are free here, as upsampleWet has already copied their content into the
    // wet buffers.
    float* positive = upLeft_;
    float* negative = upRight_;
    for (float* w : {wetLeft_, wetRight_}) {
        for (int i = 0; i < count; ++i) {
            // Each half of the wave reads its own table, with the other half held at its resting
            // position. At a gain of 1, a sample of 0.2 gives positions 0.7 and 1, and -0.2 gives
            // 0.5 and 0.95. The limit of 10 bounds the input before the gain.
            positive[i] = std::min(std::max(w[i], 0.0f), 10.0f) * scratch_[i] + 0.5f;
            negative[i] = std::min(std::max(w[i], -10.0f), 0.0f) * scratch_[i] * 0.25f + 1.0f;
        }
        mapThrough(positive, shaperClipCurve, count);
        mapThrough(negative, shaperTube3Curve, count);
        // Both lookups are added for every sample, so the resting value of the idle half is part
        // of the output.
        for (int i = 0; i < count; ++i)
            w[i] = (positive[i] + negative[i]) * 0.42f / (1.0f + drive[i]);
    }
}

void ShaperComponent::clipperStage(int count, const float* drive) {
    driveAmount(count, drive);
    for (float* w : {wetLeft_, wetRight_}) {
        for (int i = 0; i < count; ++i) {
            const float g = scratch_[i] * 60.0f + 1.0f;
            // The make-up factor cancels the gain up to g = 2 and then stays at 0.5. With g = 4,
            // an input of 0.1 becomes 0.4 and leaves as 0.2, while 0.5 hits the limit and leaves
            // as 0.5.
            w[i] = std::min(std::max(g * w[i], -1.0f), 1.0f) * std::max(1.0f / g, 0.5f);
        }
    }
}

// Each of the three stages runs driveAmount, so curveValue_ matches this block when process adds
// the filtered-out part afterwards.
void ShaperComponent::shape(int mode, int count, const float* drive) {
    CurveShape s{};
    if (curveShape(mode, s))
        curveStage(count, s.curve, s.size, s.pre, s.outGain, s.fold, s.offset, drive);
    else if (mode == kTube3)
        tube3Stage(count, drive);
    else if (mode == kClipper)
        clipperStage(count, drive);
}

void ShaperComponent::crush(int count, int factor, const float* bit, const float* rate, float* wl, float* wr) {
    std::copy(bit, bit + count, crushLevels_);
    mapThrough(crushLevels_, shaperBitCurve, count);
    std::copy(rate, rate + count, crushHold_);
    mapThrough(crushHold_, shaperRateCurve, count);
    // On the 8x stream a hold must span eight times as many samples to last as long. With
    // holdScale_ at 220, a curve value of 0.1 holds 23 samples at the base rate and 177 at 8x.
    const float scale = holdScale_ * static_cast<float>(factor);
    // The added 1 makes the shortest hold one sample, so a curve value of 0 quantises every sample
    // without skipping.
    for (int i = 0; i < count; ++i)
        crushHold_[i] = crushHold_[i] * scale + 1.0f;
    FxCrusherState& s = crusher_;
    for (int i = 0; i < count; ++i) {
        // One counter serves both channels, so they step together and the stereo image holds
        // still. It carries over between blocks, and a hold can therefore span a block boundary.
        ++s.counter;
        if (s.counter >= static_cast<int>(crushHold_[i])) {
            s.counter = 0;
            s.heldLeft = quantise(wl[i], crushLevels_[i]);
            s.heldRight = quantise(wr[i], crushLevels_[i]);
        }
        wl[i] = s.heldLeft;
        wr[i] = s.heldRight;
    }
}

void ShaperComponent::upsampleWet(int n, float sampleRate) {
    const int m = n * kOversampling;
    // The repeat goes to separate buffers because sample i spreads over entries 8i to 8i + 7,
    // where the source still holds unread samples. The result is copied back since the later
    // stages work on the wet buffers.
    repeatSamples(n, kOversampling, wetLeft_, upLeft_);
    repeatSamples(n, kOversampling, wetRight_, upRight_);
    std::copy(upLeft_, upLeft_ + m, wetLeft_);
    std::copy(upRight_, upRight_ + m, wetRight_);
    imageFilter_.process(m, sampleRate, Biquad::LowPass, kImageHz, kImageQ, 0.0f, 0, wetLeft_, wetRight_);
}

void ShaperComponent::downsampleWet(int n) {
    sumGroups(n, kOversampling, wetLeft_, wetRight_);
    for (int i = 0; i < n; ++i) {
        // One eighth turns the sum of eight samples into their average.
        wetLeft_[i] *= 0.125f;
        wetRight_[i] *= 0.125f;
    }
}

void ShaperComponent::crushOversampled(int n, float sampleRate, const float* bit, const float* rate) {
    upsampleWet(n, sampleRate);
    // The crusher reads one control value per sample, so the controls are stretched to the length
    // of the 8x stream.
    repeatSamples(n, kOversampling, bit, bit8_);
    repeatSamples(n, kOversampling, rate, rate8_);
    crush(n * kOversampling, kOversampling, bit8_, rate8_, wetLeft_, wetRight_);
    downsampleWet(n);
    // Runs after the reduction, hence with n samples at the base rate.
    presenceFilter_.process(n, sampleRate, Biquad::Peaking, kPresenceHz, kPresenceQ, kPresenceDb, 0, wetLeft_,
                            wetRight_);
}

void ShaperComponent::process(int n, float sampleRate, float engineRate, float* left, float* right, int mode,
                              int band, int hq, const Controls& k) {
    // The work buffers are sized for one block, so a longer call is refused, not split; the caller
    // does the splitting. A refused call leaves the audio as it came.
    if (n <= 0 || n > blockSize || !left || !right || mode < 0 || mode >= kModeCount)
        return;
    // Covers a call made before the buffers have been assigned: one null pointer is enough to
    // leave the audio untouched.
    for (int i = 0; i < inputCount; ++i)
        if (!*inputs[i])
            return;
    const int rate = static_cast<int>(sampleRate);
    // Set before the routes split, because each of them reaches crush, which reads it. An engine
    // rate of 0 or less falls back to 220 instead of dividing by it.
    holdScale_ = 220.0f * (engineRate > 0.0f ? 44100.0f / engineRate : 1.0f);
    float* wl = wetLeft_;
    float* wr = wetRight_;
    const auto copyDry = [&] {
        std::copy(left, left + n, wl);
        std::copy(right, right + n, wr);
    };

    if (mode == kFilterCrush || mode == kCrush) {
        // The crusher alone; with the band switch off the filters follow it.
        const bool filterFirst = mode == kFilterCrush && band;
        if (filterFirst)
            bandFilters(n, rate, left, right, k.hicut, k.lowcut);
        else
            copyDry();
        if (hq)
            crushOversampled(n, sampleRate, k.bit, k.rate);
        else
            crush(n, 1, k.bit, k.rate, wl, wr);
        // Input and output are the same buffers here, so the filters also smooth the steps the
        // crusher made.
        if (mode == kFilterCrush && !band)
            bandFilters(n, rate, wl, wr, k.hicut, k.lowcut);
    } else if (hq) {
        const int m = n * kOversampling;
        // The filters run before the stream is repeated, so they cost n samples instead of 8n and
        // their corners refer to the base rate.
        bandFilters(n, rate, left, right, k.hicut, k.lowcut);
        upsampleWet(n, sampleRate);
        repeatSamples(n, kOversampling, k.drive, drive8_);
        repeatSamples(n, kOversampling, k.bit, bit8_);
        repeatSamples(n, kOversampling, k.rate, rate8_);
        if (!band) {
            // What the band filters took away, added back around the shape.
            repeatSamples(n, kOversampling, left, restLeft_);
            repeatSamples(n, kOversampling, right, restRight_);
            for (int i = 0; i < m; ++i) {
                // Taken before the shape overwrites the wet buffers: repeated dry minus filtered
                // signal is what the shape will not see.
                restLeft_[i] -= wl[i];
                restRight_[i] -= wr[i];
            }
        }
        shape(mode, m, drive8_);
        if (!band) {
            for (int i = 0; i < m; ++i) {
                // The bypassed part is raised along with the drive to keep up with the shaped
                // part: a curve value of 0 gives a gain of 1, and 0.5 gives 2.
                const float g = 2.0f * curveValue_[i] + 1.0f;
                wl[i] += g * restLeft_[i];
                wr[i] += g * restRight_[i];
            }
        }
        // Comes after the sum, so with the band switch off the bypassed part is crushed too.
        crush(m, kOversampling, bit8_, rate8_, wl, wr);
        downsampleWet(n);
        if (band)
            presenceFilter_.process(n, sampleRate, Biquad::Peaking, kPresenceHz, kPresenceQ, kPresenceDb, 0, wl,
                                    wr);
    } else {
        bandFilters(n, rate, left, right, k.hicut, k.lowcut);
        if (!band) {
            for (int i = 0; i < n; ++i) {
                // The same split as on the 8x stream, but against the dry input directly, as both
                // signals have n samples here.
                restLeft_[i] = left[i] - wl[i];
                restRight_[i] = right[i] - wr[i];
            }
        }
        shape(mode, n, k.drive);
        if (!band) {
            for (int i = 0; i < n; ++i) {
                const float g = 2.0f * curveValue_[i] + 1.0f;
                wl[i] += g * restLeft_[i];
                wr[i] += g * restRight_[i];
            }
        }
        crush(n, 1, k.bit, k.rate, wl, wr);
    }

    // left and right still hold the dry input, since the routes write only to the wet buffers. A
    // wet of 0.25 keeps three quarters of the dry signal.
    for (int i = 0; i < n; ++i) {
        const float w = k.wet[i];
        left[i] = left[i] * (1.0f - w) + wl[i] * w;
        right[i] = right[i] * (1.0f - w) + wr[i] * w;
    }
}

} // namespace orvik
