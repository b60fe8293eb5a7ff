/*
 * Renders the reverb in place over one block, one sample at a time. The input is folded to mono,
 * filtered, pre-delayed and diffused, then sent round a loop of two branches, each fed by the
 * other's end. Apart from the pre-delay, line lengths and gains come from the loaded mode record,
 * and the decay, damping and size controls act on those. The line helpers share one contract: a
 * line is read first and then written once per sample, because the write moves its index.
 */
#include "effects/ComponentRever.h"

#include "effects/DelayLine.h"
#include "effects/EffectTables.h"
#include "engine/common/EngineTables.h"

#include <algorithm>
#include <cmath>

namespace orvik {

namespace {

// 1 / 29761: the reference rate the mode table's lengths are given at.
constexpr float kReferenceRateInverse = 3.36010198e-5f;
// The fixed high-pass corner of the colour filter (note table at 23.8).
constexpr float kColourHighPassHz = 81.48186f;

} // namespace

ComponentRever::ComponentRever() {
    // The registration order has to match the Line enum, because process pairs delayLines[i] with
    // buffers_[i] and state_[i] by index.
    addDelayLine(&buffers_[kPreDelay], kPreDelaySeconds);
    for (int i = 1; i < kLineCount; ++i)
        addDelayLine(&buffers_[i], 1.0f);
}

void ComponentRever::loadReverbMode(int mode) { reverbModeTable().load(mode, record_); }

// The clamp keeps the delay at length - 2 or less, so one added length is enough to wrap. With
// length 1000, write position 10 and delay 50, p is -40 and becomes 960. Delay 1 is the sample
// written last.
float ComponentRever::plainRead(int line, int delay) {
    ReverbDelayLine& s = state_[line];
    delay = static_cast<int>(clampDelayDistance(static_cast<float>(delay), s.length));
    int p = s.writePosition - delay;
    if (p < 0)
        p += s.length;
    s.lastOutput = buffers_[line][p];
    return s.lastOutput;
}

float ComponentRever::cubicRead(int line, float delay) {
    ReverbDelayLine& s = state_[line];
    s.lastOutput = readCubic(buffers_[line], s.length, s.writePosition, delay);
    return s.lastOutput;
}

void ComponentRever::write(int line, float x) {
    ReverbDelayLine& s = state_[line];
    buffers_[line][s.writePosition] = x;
    s.writePosition = advanceWriteIndex(s.writePosition, s.length);
}

// The stored value is the input minus g times the output, which gives a flat magnitude response.
// With g = 0.5, an impulse of 1 yields 0.5 at once and stores 0.75, which comes out after the
// delay.
float ComponentRever::allpass(int line, int delay, float g, float input) {
    const float z = plainRead(line, delay);
    const float y = g * input + z;
    write(line, input - g * y);
    return y;
}

// All six tapSource_ entries must already hold this sample's values. The source index comes from
// the mode table as a float, so it is clamped to the array before use.
float ComponentRever::outputTaps(int firstLine, const float (&rows)[7][3], float scale) {
    float y = 0.0f;
    for (int k = 0; k < 7; ++k) {
        const float tap = plainRead(firstLine + k, static_cast<int>(scale * rows[k][1]));
        write(firstLine + k, tapSource_[std::clamp(static_cast<int>(rows[k][0]), 0, 5)]);
        y += rows[k][2] * tap;
    }
    return y;
}

// Between 0.49 and 0.51 both corners keep their defaults. Below that the low-pass comes down, with
// 0.25 reading note index 59.5; above it the high-pass goes up, with 0.75 reading index 71.4 and 1
// reading 119.
void ComponentRever::updateColour(float col, float invRate) {
    if (col == lastColour_ && invRate == lastColourRate_)
        return;
    lastColour_ = col;
    lastColourRate_ = invRate;
    float lowHz = 20000.0f, highHz = kColourHighPassHz;
    if (col < 0.49f)
        lowHz = noteFrequencyAt(col * 238.0f);
    else if (col >= 0.51f)
        highHz = noteFrequencyAt((col - 0.5f) * 190.4f + 23.8f);
    lowCoef_ = onePoleCoefficientAt(lowHz * invRate);
    highCoef_ = onePoleCoefficientAt(highHz * invRate);
}

void ComponentRever::process(int n, float sampleRate, float engineRate, float tempo, float* left, float* right,
                             int mode, int sync, int division, const Controls& c) {
    blockSize = n;
    // Each line's length follows the rate, never beyond what was allocated for it;
    // a write position left beyond a shorter line wraps back in.
    for (int i = 0; i < kLineCount; ++i) {
        const float seconds = i == kPreDelay ? kPreDelaySeconds : 1.0f;
        state_[i].length = std::min(static_cast<int>(sampleRate * seconds), delayLines[i].length);
        state_[i].writePosition = wrapWriteIndex(state_[i].writePosition, state_[i].length);
    }
    // currentMode_ starts at -1, so the first valid mode is loaded. It is stored even for an
    // unknown mode, which is therefore tried once and not again every block.
    if (mode != currentMode_) {
        currentMode_ = mode;
        loadReverbMode(mode);
    }
    const ReverbModeRecord& R = record_;
    const float S = engineRate;
    const float I = 1.0f / engineRate;
    for (int k = 0; k < 4; ++k)
        lfo_[k].increment = I * R.lfoDelta[k];
    // trr stretches the all-pass, diffuser and output-tap lengths, while inv cancels it for the
    // early taps and the modulated delays. At 48000 Hz with trr = 1, scale is about 1.613, so a
    // table length of 1000 becomes 1612 samples.
    const float trr = static_cast<float>(std::max(1, R.trr));
    const float scale = S * kReferenceRateInverse * trr;
    const float inv = 1.0f / trr;
    const float insideA = inv * R.dlyInside[0];
    const float insideB = inv * R.dlyInside[1];
    // An entry of 60 at tempo 120 gives 0.5 seconds. The division must be a valid table index and
    // the tempo positive, as this line relies on both.
    const float syncedPreDelay = delaySyncTable[static_cast<std::size_t>(division)] / tempo * S;
    const bool earlyTaps = R.useMtDfTlPd[0] != 0 && R.dlyMTCount > 0;
    const bool diffusers = R.useMtDfTlPd[1] != 0 && R.dlyDFCount > 0;
    const bool useOutputTaps = R.useMtDfTlPd[2] != 0 && R.useMtDfTlPd[3] != 0;
    // The equalizer's key does not change within a block.
    for (int e = 0; e < 2; ++e)
        notch_[e].design(sampleRate, Biquad::Peaking, R.notch[e][0], wrappedRead(eqQTable, R.notch[e][1]),
                         R.notch[e][2], 0);

    // Controls usually hold still over a block: their curve reads are redone
    // only when a value changes.
    float lastDecay = -1.0f, sizeTap = 0.0f, sizeDiff = 0.0f, decTail = 0.0f;
    // -1 lies outside the controls' range, so the first sample of a block computes the derived
    // values afresh, including after a mode change.
    float lastDamp = -1.0f;
    for (int i = 0; i < n; ++i) {
        for (ReverbRandomLfo& lfo : lfo_)
            lfo.step();

        float x = (left[i] + right[i]) * 0.5f;

        updateColour(c.color[i], I);
        lowState_ += (x - lowState_) * lowCoef_;
        highState_ += (lowState_ - highState_) * highCoef_;
        x = lowState_ - highState_;

        // Pre-delay; a free time of exactly 0 bypasses the line altogether.
        if (sync || c.pretime[i] != 0.0f) {
            const float D = sync ? syncedPreDelay : S * c.pretime[i];
            ReverbDelayLine& pre = state_[kPreDelay];
            // Unlike the other lines, this one is written before it is read, so a distance of 0
            // returns the current sample.
            buffers_[kPreDelay][pre.writePosition] = x;
            x = readLinear(buffers_[kPreDelay], pre.length, pre.writePosition, D);
            pre.lastOutput = x;
            pre.writePosition = advanceWriteIndex(pre.writePosition, pre.length);
        }

        if (c.decay[i] != lastDecay) {
            lastDecay = c.decay[i];
            const float J = wrappedRead(reverbSizeCurve, lastDecay);
            sizeTap = R.rngSizeMt[0] + J * R.rngSizeMt[1];
            sizeDiff = R.rngSizeDiff[0] + J * R.rngSizeDiff[1];
            decTail = R.rngDecTail[0] + J * R.rngDecTail[1];
        }

        float v = x;
        if (earlyTaps) {
            for (int k = 0; k < R.dlyMTCount; ++k) {
                const int D = static_cast<int>(inv * sizeTap * (scale * R.dlyMT[k][0]));
                const float tap = plainRead(kTap0 + k, D);
                write(kTap0 + k, x);
                v += R.dlyMT[k][1] * tap;
            }
        }
        if (diffusers) {
            for (int k = 0; k < R.dlyDFCount; ++k)
                v = allpass(kDiffuser0 + k, static_cast<int>(scale * R.dlyDF[k][0] * sizeDiff), R.dlyDF[k][1], v);
        }

        if (c.damp[i] != lastDamp) {
            lastDamp = c.damp[i];
            const float t = wrappedRead(reverbDampCurve, lastDamp);
            dampCoef_ = onePoleCoefficientAt(noteFrequencyAt((1.0f - t) * 119.0f) * I);
        }

        // Left branch, fed by the right branch's end of the previous sample.
        float a = decTail * rightEnd_ + v;
        const float s0 = allpass(kAllpassL0, static_cast<int>(scale * R.dlyAP_L[0][0]), R.dlyAP_L[0][1], a);
        tapSource_[0] = s0;
        // Only the base length is scaled to the rate; the LFO term is added as a distance in
        // samples.
        float read = cubicRead(kDelayL0, scale * R.dlyWG_L[0][0] * insideA + lfo_[2].value * R.dlyWG_L[0][1]);
        write(kDelayL0, s0);
        dampLeft_ += (read - dampLeft_) * dampCoef_;
        const float s1 = dampLeft_;
        tapSource_[1] = s1;
        // The decay gain acts at each branch's entry and again here, so a full trip through both
        // branches applies it four times. With decTail = 0.8 that leaves about 0.41, before
        // damping.
        const float s2 = allpass(kAllpassL1, static_cast<int>(scale * R.dlyAP_L[1][0]), R.dlyAP_L[1][1], s1 * decTail);
        tapSource_[2] = s2;
        leftEnd_ = cubicRead(kDelayL1, scale * R.dlyWG_L[1][0] * insideB + lfo_[1].value * R.dlyWG_L[1][1] -
                                           lfo_[2].value * R.dlyWG_L[1][2]);
        write(kDelayL1, s2);

        // Right branch, fed by this sample's left end.
        a = decTail * leftEnd_ + v;
        const float s3 = allpass(kAllpassR0, static_cast<int>(scale * R.dlyAP_R[0][0]), R.dlyAP_R[0][1], a);
        tapSource_[3] = s3;
        read = cubicRead(kDelayR0, scale * R.dlyWG_R[0][0] * insideA + lfo_[0].value * R.dlyWG_R[0][1]);
        write(kDelayR0, s3);
        dampRight_ += (read - dampRight_) * dampCoef_;
        const float s4 = dampRight_;
        tapSource_[4] = s4;
        const float s5 = allpass(kAllpassR1, static_cast<int>(scale * R.dlyAP_R[1][0]), R.dlyAP_R[1][1], s4 * decTail);
        tapSource_[5] = s5;
        rightEnd_ = cubicRead(kDelayR1, scale * R.dlyWG_R[1][0] * insideB + lfo_[3].value * R.dlyWG_R[1][1]);
        write(kDelayR1, s5);

        float yL = 0.0f, yR = 0.0f;
        if (useOutputTaps) {
            yL = outputTaps(kOutL0, R.dlyCL_L, scale);
            yR = outputTaps(kOutR0, R.dlyCL_R, scale);
        } else {
            yL = (s1 + s2) * 0.6f;
            yR = (s4 + s5) * 0.6f;
        }

        for (Biquad& section : notch_) {
            yL = section.stepLeft(yL);
            yR = section.stepRight(yR);
        }

        // Width 1 gives w = 1 and keeps the sides apart; width 0 gives w = 0.5, the same mix on
        // both sides.
        const float w = (c.wide[i] + 1.0f) * 0.5f;
        const float oL = yL * w + yR * (1.0f - w);
        const float oR = yR * w + yL * (1.0f - w);

        const float m = wrappedRead(reverbWetCurve, c.wet[i]);
        if (m < 0.7f) {
            left[i] += m * 1.43f * oL;
            right[i] += m * 1.43f * oR;
        } else {
            // Below 0.7 the dry signal stays at full level while the wet gain climbs to about 1.
            // From there the wet gain holds and the dry one falls: 1 at m = 0.7, 0.5 at 0.85, 0 at
            // 1.
            const float dryGain = (0.3f - (m - 0.7f)) * 3.3333f;
            left[i] = dryGain * left[i] + oL;
            right[i] = dryGain * right[i] + oR;
        }
    }
}

} // namespace orvik
