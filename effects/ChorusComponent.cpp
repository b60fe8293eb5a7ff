/*
 * Mixes a stereo signal with modulated, fed-back delays of itself. Each block is first filtered
 * into separate buffers, so the dry input stays intact for the final mix; then, sample by sample,
 * an LFO sets the delay distances, the lines are read and written, and the wet sum is blended in.
 * Modes 0 to 3 move all voices with one LFO, modes 4 and 5 give each voice its own, and mode 6
 * uses a triangle branch with its own taps and tone filter. Phases, write indexes and tone state
 * carry over between blocks.
 */
#include "effects/ChorusComponent.h"

#include "effects/DelayLine.h"
#include "effects/EffectTables.h"
#include "engine/common/EngineTables.h"

#include <algorithm>

namespace orvik {

// The rise is slow at first: entry 16 is 0.2578, so the lower half of the table covers only about
// a quarter of the range.
const std::array<float, 32> chorusDelayCurve = {
    0.0000f, 0.0028f, 0.0067f, 0.0119f, 0.0184f, 0.0264f, 0.0361f, 0.0476f, 0.0611f, 0.0766f, 0.0944f,
    0.1146f, 0.1377f, 0.1632f, 0.1918f, 0.2234f, 0.2578f, 0.2954f, 0.3357f, 0.3787f, 0.4242f, 0.4719f,
    0.5213f, 0.5724f, 0.6245f, 0.6776f, 0.7312f, 0.7851f, 0.8391f, 0.8930f, 0.9467f, 1.0000f};

const std::array<float, 32> chorusWideCurve = {
    0.0000f, 0.0035f, 0.0073f, 0.0112f, 0.0154f, 0.0199f, 0.0249f, 0.0302f, 0.0361f, 0.0426f, 0.0497f,
    0.0577f, 0.0665f, 0.0764f, 0.0875f, 0.1001f, 0.1142f, 0.1302f, 0.1484f, 0.1690f, 0.1925f, 0.2198f,
    0.2510f, 0.2872f, 0.3294f, 0.3790f, 0.4376f, 0.5075f, 0.5926f, 0.6974f, 0.8288f, 1.0000f};

const std::array<float, 32> chorusDepthCurve = {
    0.0000f, 0.0093f, 0.0191f, 0.0297f, 0.0409f, 0.0529f, 0.0658f, 0.0795f, 0.0941f, 0.1097f, 0.1262f,
    0.1439f, 0.1627f, 0.1828f, 0.2043f, 0.2271f, 0.2515f, 0.2775f, 0.3053f, 0.3353f, 0.3674f, 0.4018f,
    0.4388f, 0.4792f, 0.5229f, 0.5703f, 0.6228f, 0.6803f, 0.7450f, 0.8177f, 0.9011f, 1.0000f};

namespace {

// Voices, tap ratios (fractions of the modulated delay), voice gain and, for the
// modes with one LFO per voice, each voice's rate ratio.
struct ChorusMode {
    int voices;
    float taps[4];
    float gain;
    // Read only in modes 4 and 5, as is offsetScale.
    float rateRatios[4];
    float offsetScale;
};

// Indexed directly by mode; mode 6 has no row and must not reach this table.
constexpr ChorusMode kModes[6] = {
    {1, {0.04f}, 1.0f, {}, 1.0f},
    {2, {0.032f, 0.041f}, 0.9f, {}, 1.0f},
    {3, {0.025f, 0.034f, 0.045f}, 0.8f, {}, 1.0f},
    {4, {0.012f, 0.023f, 0.037f, 0.042f}, 0.7f, {}, 1.0f},
    {3, {0.025f, 0.034f, 0.045f}, 0.8f, {0.5f, 0.75f, 1.0f}, 1.0f},
    {4, {0.012f, 0.023f, 0.037f, 0.042f}, 0.7f, {0.25f, 0.5f, 0.75f, 1.0f}, 2.0f},
};

constexpr int kTriangleMode = 6;

// Wraps by a single subtraction, so an increment must not exceed 1: 0.9 + 0.25 gives 0.15.
float advancePhase(float phase, float increment) {
    phase += increment;
    return phase > 1.0f ? phase - 1.0f : phase;
}

// The LFO at phase and, shifted by spread, its copy for the right side.
void lfoPair(float phase, float spread, float& left, float& right) {
    left = wrappedRead(fxLfoCosineTable, phase);
    right = spread != 0.0f ? wrappedRead(fxLfoCosineTable, advancePhase(phase, spread)) : left;
}

} // namespace

ChorusComponent::ChorusComponent() {
    // Even lines serve the left side and odd ones the right, two per voice. process takes the
    // length of lines_[i] from delayLines[i], so the registration order has to match the index
    // order.
    for (auto*& line : lines_)
        addDelayLine(&line, kLineSeconds);
    addInput(&filteredLeft_);
    addInput(&filteredRight_);
    addInput(&work_);
}

float ChorusComponent::read(int line, float distance) const {
    const Line& s = state_[line];
    return readCubic(lines_[line], s.length, s.write, distance);
}

void ChorusComponent::write(int line, float x) {
    Line& s = state_[line];
    lines_[line][s.write] = x;
    s.write = advanceWriteIndex(s.write, s.length);
}

// wL and wR are running sums over the voices, so each voice's feedback also carries the voices
// before it; changing the voice order changes the sound. Each line is read before it is written,
// because write moves its index on.
void ChorusComponent::tapVoice(int voice, float distanceL, float distanceR, float g, float inL, float inR, float& wL,
                               float& wR) {
    const int l = 2 * voice, r = 2 * voice + 1;
    wL += read(l, distanceL);
    write(l, wL * g + inL);
    wR += read(r, distanceR);
    write(r, wR * g + inR);
}

void ChorusComponent::process(int n, float sampleRate, float engineRate, float* left, float* right, int mode,
                              const Controls& c) {
    // Keeps an out-of-range mode from indexing outside kModes.
    mode = std::clamp(mode, 0, kModeCount - 1);
    const int sr = static_cast<int>(sampleRate);
    // The triangle branch skips the low-pass here because it applies hicut to the wet signal at
    // its end.
    if (mode == kTriangleMode) {
        highPass_.process(n, sr, left, right, filteredLeft_, filteredRight_, work_, c.lowcut, 2.0f, SvfStage::HighPass);
    } else {
        lowPass_.process(n, sr, left, right, filteredLeft_, filteredRight_, work_, c.hicut, 1.2f, SvfStage::LowPass);
        highPass_.process(n, sr, filteredLeft_, filteredRight_, filteredLeft_, filteredRight_, work_, c.lowcut, 2.0f,
                          SvfStage::HighPass);
    }
    // The lines were allocated at the module's rate; a write index from a longer
    // line wraps back in.
    for (int i = 0; i < 2 * kVoices; ++i) {
        state_[i].length = delayLines[i].length;
        state_[i].write = wrapWriteIndex(state_[i].write, state_[i].length);
    }

    const float G = engineRate;
    const float invG = 1.0f / G;
    for (int i = 0; i < n; ++i) {
        // At most a quarter cycle between left and right, as the curve ends at 1.
        const float spread = wrappedRead(chorusWideCurve, c.wide[i]) * 0.25f;
        const float amount = wrappedRead(chorusDepthCurve, c.depth[i]) * 0.24f;
        // Maps 0..1 to -0.95..0.95, with no feedback at 0.5; negative values invert the fed-back
        // signal.
        const float fb = c.fback[i] * 1.9f - 0.95f;
        const float inL = filteredLeft_[i];
        const float inR = filteredRight_[i];
        float wL = 0.0f, wR = 0.0f;
        // Delay in samples for an LFO value: never below 10 ms of the control range.
        const auto delaySamples = [&](float lfo) {
            // With lfo 1, amount 0.24 and delay 0.5 this is 0.75 * G; at G = 48000 a tap of 0.04
            // then reads 1440 samples back, or 30 ms.
            return std::clamp(lfo * amount + c.delay[i] + 0.01f, 0.01f, 1.0f) * G;
        };

        if (mode < 4) {
            const ChorusMode& m = kModes[mode];
            sharedPhase_ = advancePhase(sharedPhase_, wrappedRead(fxRateTable, c.rate[i]) * invG);
            float lfoL, lfoR;
            lfoPair(sharedPhase_, spread, lfoL, lfoR);
            const float dL = delaySamples(lfoL), dR = delaySamples(lfoR);
            for (int v = 0; v < m.voices; ++v)
                tapVoice(v, dL * m.taps[v], dR * m.taps[v], fb * m.gain, inL, inR, wL, wR);
        } else if (mode < kTriangleMode) {
            const ChorusMode& m = kModes[mode];
            for (int v = 0; v < m.voices; ++v) {
                // The ratio scales the rate control before the table lookup, not the resulting
                // frequency, so 0.5 need not halve the speed.
                voicePhase_[v] =
                    advancePhase(voicePhase_[v], wrappedRead(fxRateTable, m.rateRatios[v] * c.rate[i]) * invG);
                float lfoL, lfoR;
                lfoPair(voicePhase_[v], spread, lfoL, lfoR);
                // Mode 5 doubles its taps, so the longest goes from 0.042 to 0.084 of the delay.
                const float t = m.taps[v] * m.offsetScale;
                tapVoice(v, delaySamples(lfoL) * t, delaySamples(lfoR) * t, fb * m.gain, inL, inR, wL, wR);
            }
        } else {
            // A reference, so the phase persists; it is the same one voice 0 uses in modes 4 and
            // 5.
            float& phase = voicePhase_[0];
            // The rate is linear here, without the table: a control of 1 gives two cycles per
            // second at rate G.
            phase = advancePhase(phase, 2.0f * c.rate[i] * invG);
            const float shift = c.wide[i] * 0.25f;
            const float tri1 = fxLfoShape(phase, 0.0f);
            const float tri2 = shift != 0.0f ? fxLfoShape(advancePhase(phase, shift), 0.0f) : tri1;
            // The floor keeps D above zero when the delay control is 0. A control of 0.5 at G =
            // 48000 gives 1440 samples.
            const float D = std::max(c.delay[i], 0.002f) * G * 0.06f;
            const float a = c.depth[i];
            const float s = 0.05f * c.wide[i];
            // The two taps of a side move in opposite directions: at full depth, tri1 = 0 puts
            // them at 0.5 D and D, and tri1 = 1 at D and 0.5 D. All four reads come before the
            // writes, which advance the indexes.
            const float l1 = read(0, D * (0.5f + 0.5f * tri1 * a));
            const float l2 = read(2, D * (1.0f - 0.5f * tri1 * a));
            const float r1 = read(1, D * (0.5f + 0.5f * tri2 * a + s));
            const float r2 = read(3, D * (1.0f - 0.5f * tri2 * a + s));
            wL = l1;
            write(0, wL * fb + inL);
            // The second line is fed the difference of both taps, while the first got its own tap
            // alone; that difference is also the wet signal.
            wL -= l2;
            write(2, wL * fb + inL);
            wR = r1;
            write(1, wR * fb + inR);
            wR -= r2;
            write(3, wR * fb + inR);
            // Recomputed for each sample so that the tone follows a moving hicut control.
            toneCoef_ = onePoleCoefficientAt(wrappedRead(noteFrequencyTable, c.hicut[i]) * invG);
            toneLeft_ += (wL - toneLeft_) * toneCoef_;
            toneRight_ += (wR - toneRight_) * toneCoef_;
            wL = toneLeft_;
            wR = toneRight_;
        }

        // A linear crossfade: 0 leaves the input unchanged, though the lines keep filling, and 1
        // leaves only the wet signal.
        const float x = c.wet[i];
        left[i] = left[i] * (1.0f - x) + wL * x;
        right[i] = right[i] * (1.0f - x) + wR * x;
    }
}

} // namespace orvik
