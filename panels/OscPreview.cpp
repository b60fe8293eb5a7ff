/*
 * Computes one drawn cycle of an oscillator from its settings, with one function per mode, and the
 * position of the start phase mark. computeOscPreview checks mode and width, binds the chosen wave
 * in a Table and hands both to the mode's function, which fills points 0 to n inclusive. The
 * formulas work in table positions, 4096 to a cycle, so the picture keeps its shape at other
 * widths. No state survives a call.
 */
#include "panels/OscPreview.h"

#include "engine/wavetables/WaveTableBank.h"

#include <algorithm>
#include <cmath>

namespace orvik {

namespace {

constexpr int32_t kCycle = 4096;
constexpr int32_t kPairsPerWave = cyclePoints * WaveTableBank::levels;

// The remainder of a negative number is zero or negative in C++, so a cycle is added: -1 becomes
// 4095.
int32_t wrap(int32_t position) {
    const int32_t r = position % kCycle;
    return r < 0 ? r + kCycle : r;
}

// A position of the preview's sample table, kept inside the wave's own pairs.
class Table {
public:
    // Holding the index to the bank's waves here lets the one-argument at and pair use it
    // unchecked. Samples lie in pairs, of which the first float is read.
    explicit Table(int32_t wave) : bank(WaveTableBank::get()) {
        first = std::clamp(wave, 0, WaveTableBank::waves - 1);
    }
    // Value of point s (taken modulo the cycle) of wave k.
    float at(int32_t k, int32_t s) const { return bank.wave(k)[2 * wrap(s)]; }
    float at(int32_t s) const { return at(first, s); }
    // Value of pair p counted from the wave's first pair, over all its levels.
    float pair(int32_t p) const { return bank.wave(first)[2 * std::clamp(p, 0, kPairsPerWave - 1)]; }
    int32_t wave() const { return first; }

private:
    const WaveTableBank& bank;
    int32_t first = 0;
};

// A phase pushed past the cycle comes back into it the way the oscillator folds it.
float fold(float phase) {
    // Only one cycle is taken off or added, and Table::at wraps what remains. A negative phase
    // gains 4095, so -10 reads position 4086 - 1 = 4085, which wrapping alone would not give.
    if (phase > 4096.f)
        return phase - 4096.f;
    if (phase < 0.f)
        return phase + 4095.f;
    return phase;
}

// Ramp and pulse in one: ctrlA flattens the slope and moves the lost height into a drop at edge.
// With ctrlA 0 the line falls evenly from 0.5 to -0.5; with 1 it stays at 0.5 and jumps to -0.5.
// ctrlB moves the edge left and shifts the table wave's start.
void classic(const OscPreviewInput& in, const Table& w, int32_t n, float* y) {
    const float nf = static_cast<float>(n);
    const float l = 0.98f * in.ctrlB * 4096.f + 81.92f;
    const float m = 4096.f / nf;
    const float t = (1.f - in.ctrlA) / nf;
    const auto edge = static_cast<int32_t>((nf - 1.f) * (1.f - 0.98f * in.ctrlB));
    for (int32_t i = 0; i <= n; ++i) {
        const float u = 0.5f - static_cast<float>(i) * t;
        const auto s = static_cast<int32_t>(static_cast<float>(i) * m + l);
        y[i] = (i < edge ? u : u - in.ctrlA) * (1.f - in.wtmix) - 0.5f * in.wtmix * w.at(s);
    }
}

// Four half-cosine segments between breakpoints, shifted by ctrlA unless keyed.
void noise(const OscPreviewInput& in, int32_t n, float* y) {
    const float b = in.ctrlB;
    const bool low = in.ctrlA < 0.5f;
    const float bp[5] = {0.f, low ? 0.4f : 0.3f, 0.5f, low ? 0.7f : 0.6f, 1.f};
    // Each segment runs from off to off + amp, and each end meets the next start. For low and b =
    // 1 the levels are 0, then -0.5 at w = 0.5, then 0.5.
    const float amp[4] = {0.f, low ? -0.5f * b : -0.5f - 0.5f * b, low ? 0.5f * b + 0.5f : 0.5f * b, 0.f};
    const float off[4] = {low ? 0.f : 0.5f, low ? 0.f : 0.5f, -0.5f * b, low ? 0.5f : 0.f};
    const float before = low ? 0.f : 0.5f;
    const float after = low ? 0.5f : 0.f;
    // Each half of ctrlA's range moves the shift from 0.5 to -0.5, which carries the turning point
    // at w = 0.5 from the left edge to the right.
    const float shift = in.key ? 0.f : (low ? 0.5f : 1.5f) - 2.f * in.ctrlA;
    for (int32_t i = 0; i <= n; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(n) + shift;
        if (w < 0.f) {
            y[i] = before;
            continue;
        }
        if (w >= 1.f) {
            y[i] = after;
            continue;
        }
        int32_t j = 0;
        while (j < 3 && w >= bp[j + 1])
            ++j;
        const float x = (w - bp[j]) / (bp[j + 1] - bp[j]);
        y[i] = (std::sin(x * 3.1415927f + 4.712389f) + 1.f) * 0.5f * amp[j] + off[j];
    }
}

void fm(const OscPreviewInput& in, const Table& w, int32_t n, float* y) {
    const float nf = static_cast<float>(n);
    const float u = 4096.f / nf;
    for (int32_t i = 0; i <= n; ++i) {
        const float fi = static_cast<float>(i);
        const auto f = static_cast<int32_t>((8.f * in.ctrlB + 1.f) * fi * u);
        // The modulation is scaled by nf and then by u, so a sample of 1 at full ctrlA pushes the
        // phase by one whole cycle at any width.
        const float g = fold((in.ctrlA * w.at(f) * nf + fi) * u);
        const auto h = static_cast<int32_t>((4.f * in.ctrlB + 1.f) * fi * u);
        y[i] = -0.5f * (1.f - in.wtmix) * w.at(static_cast<int32_t>(g)) - 0.5f * in.wtmix * w.at(h);
    }
}

void amSync(const OscPreviewInput& in, const Table& w, int32_t n, float* y) {
    const float nf = static_cast<float>(n);
    const float r = 16.f * in.ctrlB * in.ctrlB + 1.f;
    const float step = 4096.f / nf;
    float p = 0.f;
    for (int32_t i = 0; i <= n; ++i) {
        const float fi = static_cast<float>(i);
        p += r / nf;
        // One subtraction keeps p in range as long as the width is at least r, which reaches 17 at
        // full ctrlB.
        if (p > 1.f)
            p -= 1.f;
        // Subtracting the same ramp half a cycle away turns the saw into a square as ctrlA nears
        // 1: the carrier is then 0.5 up to p = 0.5 and -0.5 beyond.
        const float s = 0.5f - (p - (p > 0.5f ? p - 0.5f : p + 0.5f) * in.ctrlA);
        const float carrier = (s - 0.5f * in.ctrlA) * (1.f - in.wtmix) +
                              0.5f * in.wtmix * w.at(static_cast<int32_t>(fi * step * r));
        y[i] = carrier * (w.at(static_cast<int32_t>(fi * step + 3072.f)) + 1.f) * 0.5f;
    }
}

void sawPwm(const OscPreviewInput& in, const Table& w, int32_t n, float* y) {
    const float nf = static_cast<float>(n);
    const float b = 0.98f * in.ctrlB;
    const int32_t l = wrap(static_cast<int32_t>(b * 4096.f + 81.92f));
    // Gives 1 to 4 repeats per cycle; the factor 3.99 keeps ctrlA = 1 at 4 instead of 5.
    const auto q = static_cast<float>(static_cast<int32_t>(3.99f * in.ctrlA) + 1);
    for (int32_t i = 0; i <= n; ++i) {
        float m = static_cast<float>(i) / nf * q;
        while (m >= 1.f)
            m -= 1.f;
        const float o = b + 0.01f <= m ? 0.5f - static_cast<float>(i) / nf : 0.5f;
        // The index runs from 1 to 8191, past the first cycle, so it goes through pair, which
        // clamps, and not through at, which would wrap.
        y[i] = o * (1.f - in.wtmix) - 0.5f * in.wtmix * w.pair(4096 + static_cast<int32_t>(4096.f * m) - l);
    }
}

void hardFm(const OscPreviewInput& in, const Table& w, int32_t n, float* y) {
    const float nf = static_cast<float>(n);
    const float v = 4096.f / nf;
    // The second modulator is the next wave; the last wave takes wave 0, as at(k, s) does not
    // check k.
    const int32_t second = w.wave() + 1 > WaveTableBank::waves - 1 ? 0 : w.wave() + 1;
    for (int32_t i = 0; i <= n; ++i) {
        const float fi = static_cast<float>(i);
        const auto f = static_cast<int32_t>((4.f * in.ctrlB + 0.5f) * fi * v);
        const auto g = static_cast<int32_t>((2.f * in.ctrlB + 0.25f) * fi * v);
        // Here wtmix blends the two modulators, not the output as in the other table modes.
        const float mod = in.ctrlA * w.at(f) * (1.f - in.wtmix) + in.ctrlA * w.at(second, g) * in.wtmix;
        const float ph = fold((mod * nf + fi) * v);
        y[i] = -0.5f * w.at(static_cast<int32_t>(ph));
    }
}

void vowel(const OscPreviewInput& in, const Table& w, int32_t n, float* y) {
    const float nf = static_cast<float>(n);
    for (int32_t i = 0; i <= n; ++i) {
        const float fi = static_cast<float>(i);
        const auto s = static_cast<int32_t>(fi * 4096.f / nf + 2129.92f);
        y[i] = (0.5f - fi / nf) * (1.f - in.wtmix) - 0.5f * in.wtmix * w.at(s);
    }
}

} // namespace

int32_t computeOscPreview(const OscPreviewInput& input, int32_t width, float* points) {
    // The default case below stands for mode 6 only because other values leave here. The caller's
    // array must hold width + 1 floats.
    if (width < 1 || input.mode < 0 || input.mode > 6)
        return 0;
    const Table table(input.wave);
    switch (input.mode) {
    case 0: classic(input, table, width, points); break;
    case 1: noise(input, width, points); break;
    case 2: fm(input, table, width, points); break;
    case 3: amSync(input, table, width, points); break;
    case 4: sawPwm(input, table, width, points); break;
    case 5: hardFm(input, table, width, points); break;
    default: vowel(input, table, width, points); break;
    }
    return width + 1;
}

float oscPreviewCursor(float phase) {
    float z = 0.f;
    // A phase of 0.5 gives 0.44 * 1.0738 * 1.06, about 0.50. The tiny value below keeps phases
    // from 0.03 up to 0.06 distinct from 0, which means no mark.
    if (phase >= 0.06f)
        z = std::min((phase - 0.06f) * 1.0738f, 0.95f);
    else if (phase >= 0.03f)
        z = 0.0001f;
    return z * 1.06f;
}

} // namespace orvik
