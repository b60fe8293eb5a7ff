/*
 * Produces a stereo echo from two delay lines whose read positions move with an LFO. For each
 * sample, process works out both delay times in seconds, reads the echoes, filters them, writes
 * input plus feedback into the lines, and then mixes width and wet level into the chain buffers.
 * Reading comes before writing, and the filters sit inside the feedback loop, so each repeat is
 * coloured again. Write positions, LFO phase and filter states carry over between blocks.
 */
#include "effects/ModuleFxDelay.h"

#include "effects/DelayLine.h"
#include "effects/EffectTables.h"
#include "engine/common/EngineTables.h"
#include "engine/common/ParamDecode.h"

#include <algorithm>
#include <cmath>

namespace orvik {

ModuleFxDelay::ModuleFxDelay() : ModuleFx(component_, 1, true) {
    addSmoothed(sTimeL, kTimeL, 0.5f);
    addSmoothed(sTimeR, kTimeR, 0.5f);
    addSmoothed(sFeedback, kFeedback, 0.5f);
    addSmoothed(sRate, kRate, 0.5f);
    addSmoothed(sModulate, kModulate, 0.5f);
    addSmoothed(sWide, kWide, 0.0f);
    addSmoothed(sColor, kColor, 1.0f);
    addSmoothed(sWet, kWet, 1.0f);
    // The order matters: process takes the left length from delayLines[0] and the right one from
    // delayLines[1]. The 12-second lines leave room above the 10 seconds a read is clamped to.
    component_.addDelayLine(&lineL_, kLineSeconds);
    component_.addDelayLine(&lineR_, kLineSeconds);
}

void ModuleFxDelay::setParameter(int local, float value) {
    value = finiteOrZero(value);
    // The division locals sit between the times and the feedback, so locals and smoothed values
    // have no constant offset and each one is matched by name.
    switch (local) {
    case kPingPong: pingPong_ = decodeSwitch(value); break;
    case kSync: sync_ = decodeSwitch(value); break;
    // process indexes delaySyncTable with this value unchecked, so the item count given here must
    // stay the table's size.
    case kDivisionL: divisionL_ = decodeItem1000(value, static_cast<int>(delaySyncTable.size())); break;
    case kDivisionR: divisionR_ = decodeItem1000(value, static_cast<int>(delaySyncTable.size())); break;
    case kMute: mute_ = decodeSwitch(value); break;
    case kTimeL: smoothed_[sTimeL].setTarget(value); break;
    case kTimeR: smoothed_[sTimeR].setTarget(value); break;
    case kFeedback: smoothed_[sFeedback].setTarget(value); break;
    case kRate: smoothed_[sRate].setTarget(value); break;
    case kModulate: smoothed_[sModulate].setTarget(value); break;
    case kWide: smoothed_[sWide].setTarget(value); break;
    case kColor: smoothed_[sColor].setTarget(value); break;
    case kWet: smoothed_[sWet].setTarget(value); break;
    default: break;
    }
}

// Colour filter corners from the control: open around the middle, the
// high-pass rising above it and the low-pass falling below it.
void ModuleFxDelay::updateColour(float col, float invRate) {
    // process calls this for each sample, so the coefficients are worked out again only when the
    // colour or the rate has moved. The starting values of -1 and 0 make the first call compute
    // them.
    if (col == lastColour_ && invRate == lastColourRate_)
        return;
    lastColour_ = col;
    lastColourRate_ = invRate;
    float lowHz, highHz;
    // The upper bound is compared in double: 0.51f is slightly less than 0.51, so a colour of
    // exactly 0.51f still counts as the middle.
    if (col >= 0.49f && static_cast<double>(col) < 0.51) {
        lowHz = 20000.0f;
        highHz = 20.0f;
    } else if (col >= 0.51f) {
        // lowHz is the low-pass corner and highHz the high-pass corner. At a colour of 1 the notes
        // are 83.3 for the high-pass and 95.2 for the low-pass, which leaves a narrow band between
        // them.
        highHz = noteFrequencyAt((col - 0.5f) * 166.6f);
        lowHz = noteFrequencyAt(119.0f - (col - 0.5f) * 47.6f);
    } else {
        highHz = noteFrequencyAt(47.6f - col * 95.2f);
        lowHz = noteFrequencyAt(col * 166.6f + 35.7f);
    }
    lowCoef_ = onePoleCoefficientAt(lowHz * invRate);
    highCoef_ = onePoleCoefficientAt(highHz * invRate);
}

void ModuleFxDelay::process(int n, float** buffers) {
    if (!buffers || !buffers[0] || !buffers[1] || !buffersReady())
        return;
    if (!shouldRun(sWet, mute_))
        return;
    runSmoothers(n);
    const float* timeL = modulated(sTimeL, n);
    const float* timeR = modulated(sTimeR, n);
    const float* fback = modulated(sFeedback, n);
    const float* rate = modulated(sRate, n);
    const float* modulate = modulated(sModulate, n);
    const float* wide = modulated(sWide, n);
    const float* color = modulated(sColor, n);
    const float* wet = modulated(sWet, n);

    const float G = engineRate();
    const float invG = 1.0f / G;
    const float tempo = hostTempo();
    // The lines were allocated for the module's rate; a write index from a longer
    // line wraps back in.
    const int lengthL = component_.delayLines[0].length;
    const int lengthR = component_.delayLines[1].length;
    writeL_ = wrapWriteIndex(writeL_, lengthL);
    writeR_ = wrapWriteIndex(writeR_, lengthR);
    // Times are in seconds here and are turned into samples at the read. A table entry of 60 at a
    // tempo of 120 would give 0.5 s. hostTempo() gives the last positive tempo, so the division
    // holds.
    const float syncL = delaySyncTable[static_cast<std::size_t>(divisionL_)] / tempo;
    const float syncR = delaySyncTable[static_cast<std::size_t>(divisionR_)] / tempo;

    float* left = buffers[0];
    float* right = buffers[1];
    for (int i = 0; i < n; ++i) {
        lfoPhase_ += wrappedRead(fxRateTable, rate[i]) * invG;
        if (lfoPhase_ > 1.0f)
            lfoPhase_ -= 1.0f;
        const float cosv = wrappedRead(fxLfoCosineTable, lfoPhase_);
        // For a table value between 0 and 1 and full depth, m stays within 10 ms either way. It is
        // added on the left and subtracted on the right; the 0.01 added to free times keeps a time
        // of 0 from going negative.
        const float m = (cosv - 0.5f) * 0.02f * modulate[i];

        float tL, tR;
        if (sync_) {
            tL = syncL + m;
            tR = syncR - m;
        } else {
            tL = timeL[i] + m + 0.01f;
            tR = timeR[i] - m + 0.01f;
        }
        float echoL = readLinear(lineL_, lengthL, writeL_, std::clamp(tL, 0.0f, kLongestDelaySeconds) * G);
        float echoR = readLinear(lineR_, lengthR, writeR_, std::clamp(tR, 0.0f, kLongestDelaySeconds) * G);

        updateColour(color[i], invG);
        // Two one-pole followers in series: lowL_ is the low-passed echo, and slowL_ trails it.
        // Subtracting the trail removes the slow part, which makes the high-pass.
        lowL_ += (echoL - lowL_) * lowCoef_;
        slowL_ += (lowL_ - slowL_) * highCoef_;
        echoL = lowL_ - slowL_;
        lowR_ += (echoR - lowR_) * lowCoef_;
        slowR_ += (lowR_ - slowR_) * highCoef_;
        echoR = lowR_ - slowR_;

        const float inL = left[i];
        const float inR = right[i];
        const float fb = fback[i];
        float w = wide[i];
        if (pingPong_) {
            if (w < 0.5f) {
                // Feedback crosses over in both ping-pong forms. Below a width of 0.5 each side
                // still takes its own input.
                lineL_[writeL_] = echoR * fb + inL;
                lineR_[writeR_] = echoL * fb + inR;
            } else {
                // The input enters on the left and bounces between the sides.
                lineL_[writeL_] = echoR * fb + inL + inR;
                lineR_[writeR_] = echoL * fb;
            }
            // Folds the width around its middle, since the lower half already chose the other
            // routing: 0 and 1 both give 1, 0.25 gives 0.75, and 0.5 stays 0.5.
            w = (std::fabs(2.0f * w - 1.0f) + 1.0f) * 0.5f;
        } else {
            lineL_[writeL_] = echoL * fb + inL;
            lineR_[writeR_] = echoR * fb + inR;
        }
        writeL_ = advanceWriteIndex(writeL_, lengthL);
        writeR_ = advanceWriteIndex(writeR_, lengthR);

        // A width of 1 keeps the echoes on their sides and 0.5 makes them equal. Without
        // ping-pong, 0 swaps them.
        const float outEchoL = echoR * (1.0f - w) + echoL * w;
        const float outEchoR = echoL * (1.0f - w) + echoR * w;

        const float x = wet[i];
        if (x < 0.7f) {
            // Up to 0.7 the dry signal stays at full level while the echo rises to about 1 (0.7 *
            // 1.43 = 1.001). Above that the echo stays full and the dry part falls: 0.5 at 0.85, 0
            // at 1. The two branches therefore meet at 0.7 without an audible step.
            const float g = x * 1.43f;
            left[i] = inL + outEchoL * g;
            right[i] = inR + outEchoR * g;
        } else {
            const float dry = (0.3f - (x - 0.7f)) * 3.3333f;
            left[i] = outEchoL + inL * dry;
            right[i] = outEchoR + inR * dry;
        }
    }
}

} // namespace orvik
