#include "engine/filters/ComboFilter.h"

#include "engine/common/EngineDsp.h"
#include "engine/filters/FilterTables.h"
#include "engine/filters/FlushTiny.h"

#include <algorithm>

namespace orvik {

namespace {

// A retrigger below this resonance starts the comb empty; above it a ringing
// comb carries on into the new note.
constexpr float kClearBelowResonance = 0.2f;

// The longest delay the line can hold with its interpolation neighbour.
constexpr double kMaxDelay = ComboFilter::kLineLength - 1;

// Comb delay in samples for a table position (the reversed cutoff, 0..1 or a
// little past 1 in the stereo modes).
double delaySamples(float position, int sampleRate)
{
    const double d = static_cast<double>(readWrapped(razerozCutoffTable(), static_cast<int>(kFilterCutoffPoints), position))
        * sampleRate * 0.125;
    // A delay under one sample (cutoff near 1 below about 10.3 kHz) would read the
    // slot about to be written, which holds what was written a whole line ago.
    return std::clamp(d, 1.0, kMaxDelay);
}

} // namespace

void ComboFilter::clearLines()
{
    for (Channel& ch : channels) {
        if (ch.written) {
            std::fill(ch.line.begin(), ch.line.end(), 0.0f);
            ch.written = false;
        }
    }
}

void ComboFilter::process(const FilterModelArgs& a)
{
    float stereoOffset = 0.0f;
    float feedbackLimit = 0.99f;
    switch (a.mode) {
    case MonoMinus: feedbackLimit = -0.99f; break;
    case StereoPlus: stereoOffset = 0.005f; break;
    case StereoMinus:
        stereoOffset = 0.005f;
        feedbackLimit = -0.99f;
        break;
    default: break;
    }
    const int rate = a.sampleRate > 0 ? a.sampleRate : 44100;

    const float* in[2] = {a.inL, a.inR};
    float* out[2] = {a.outL, a.outR};
    for (int c = 0; c < 2; ++c) {
        Channel& ch = channels[c];
        const float offset = c == 1 ? stereoOffset : 0.0f;
        ch.written = ch.written || a.n > 0;
        for (int i = 0; i < a.n; ++i) {
            const float r = a.resonance[i];
            if (a.retrigger && a.retrigger[i] == 1 && r < kClearBelowResonance) {
                std::fill(ch.line.begin(), ch.line.end(), 0.0f);
            }
            const float g = 1.0f - std::clamp(a.cutoff[i], 0.0f, 1.0f);
            double pos = ch.writePos - delaySamples(g + offset, rate);
            if (pos < 0.0) {
                pos += kLineLength;
            }
            int i0 = static_cast<int>(pos);
            if (i0 >= kLineLength) { // a tiny negative position rounded up to the line's end
                i0 = 0;
                pos = 0.0;
            }
            const int i1 = i0 + 1 < kLineLength ? i0 + 1 : 0;
            const float t = static_cast<float>(pos - i0);
            const float v = ch.line[i0] + t * (ch.line[i1] - ch.line[i0]);
            const float x = in[c][i];
            const float fb = (1.0f - (1.0f - r) * (1.0f - r)) * feedbackLimit;
            ch.line[ch.writePos] = flushTiny(fb * v + x);
            ch.writePos = ch.writePos + 1 < kLineLength ? ch.writePos + 1 : 0;
            out[c][i] = 0.62f * v + 0.38f * x;
        }
    }
}

} // namespace orvik
