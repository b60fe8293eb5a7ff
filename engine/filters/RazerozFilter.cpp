/*
 * Works out the block's cutoff, damping and gain rows first, then filters left and right one after
 * the other with the same rows. The node values in channels carry over between blocks until a
 * reset or a flagged retrigger clears them.
 */
#include "engine/filters/RazerozFilter.h"

#include "engine/filters/FilterTables.h"

namespace orvik {

void RazerozFilter::reset()
{
    channels[0] = Channel{};
    channels[1] = Channel{};
}

void RazerozFilter::process(const FilterModelArgs& a)
{
    float* f = a.work[0];
    float* q = a.work[1];
    float* gain = a.work[2];
    const float scale = cutoffRateScale(a.sampleRate);
    for (int i = 0; i < a.n; ++i) {
        const float c = a.cutoff[i];
        const float r = a.resonance[i];
        f[i] = razerozCutoff(c, scale);
        // At full resonance the table drops out and q is 1.85 - 1.8469 = 0.0031, almost no
        // damping.
        q[i] = 1.85f - 1.8469f * ((1.0f - r) * readFilterTable(kRazerozDamping, kFilterCurvePoints, c) + r);
        gain[i] = 1.0f - 0.75f * r;
    }

    const float* in[2] = {a.inL, a.inR};
    float* out[2] = {a.outL, a.outR};
    for (int ch = 0; ch < 2; ++ch) {
        Channel& s = channels[ch];
        // The output node is chosen once per block from the mode.
        const float* node = &s.lp;
        switch (a.mode) {
        case BP2: node = &s.bp; break;
        case HP2: node = &s.hp; break;
        case Notch: node = &s.notch; break;
        default: break;
        }
        const float* x = in[ch];
        float* y = out[ch];
        for (int i = 0; i < a.n; ++i) {
            if (a.resetAt(i)) {
                // Assigning in place keeps the node pointer aimed at the live value.
                s = Channel{};
            }
            float sum = 0.0f;
            for (int step = 0; step < 4; ++step) {
                // The order matters: lp takes the previous step's bp, hp needs the new notch and
                // lp, and bp then takes the new hp.
                s.notch = x[i] - q[i] * s.bp;
                s.lp = s.lp + f[i] * s.bp;
                s.hp = s.notch - s.lp;
                s.bp = s.bp + f[i] * s.hp;
                sum += 0.25f * *node;
            }
            y[i] = sum * gain[i];
        }
    }
}

} // namespace orvik
