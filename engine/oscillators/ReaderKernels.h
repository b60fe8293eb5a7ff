#pragma once

#include "engine/oscillators/TableReader.h"
#include "engine/wavetables/WaveTableBank.h"

#include <cmath>
#include <cstdint>

namespace orvik {

// The per-sample formulas the modes read through their readers (see runReader).
// x is the reader's phase; saw() reads the note's sawtooth cycle, wave() the two
// levels of the selected wave. Shifts are in table floats (two per point).

struct ReaderKernel {
    static constexpr bool playsWave = false;
    static constexpr bool readsSaw = false;
    static constexpr bool analogPhase = true;
    static constexpr bool hardSync = false; // beforeOutput may move the phase
    float incrementScale() const { return 1.0f; }
    void beforeOutput(TableReader&, int) {}
    void afterAdvance(bool, int) {}
};

// Classic, plain: saw(x).
struct SawKernel : ReaderKernel {
    static constexpr bool readsSaw = true;
    float operator()(const ReaderTables& t, float x, int) const { return t.saw(x); }
};

// Classic, full: v = saw(x) - A saw(x + s); out = (1 - W) v + W wave(x + s).
struct SawPulseWaveKernel : ReaderKernel {
    static constexpr bool playsWave = true;
    static constexpr bool readsSaw = true;
    const float* pulseDepth = nullptr; // A per sample
    const float* waveMix = nullptr;    // W per sample
    const int32_t* shift = nullptr;    // s per sample

    float operator()(const ReaderTables& t, float x, int j) const {
        float v = t.saw(x);
        const float a = pulseDepth[j];
        if (a != 0.0f)
            v -= a * t.sawShifted(x, shift[j]);
        const float w = waveMix[j];
        if (w != 0.0f)
            v = (1.0f - w) * v + w * t.waveShifted(x, shift[j]);
        return v;
    }
};

// Classic wave only, Noise: wave(x + s).
struct ShiftedWaveKernel : ReaderKernel {
    static constexpr bool playsWave = true;
    const int32_t* shift = nullptr;
    float operator()(const ReaderTables& t, float x, int j) const { return t.waveShifted(x, shift[j]); }
};

// Vowel: (1 - W) saw(x) + W wave(x).
struct SawWaveKernel : ReaderKernel {
    static constexpr bool playsWave = true;
    static constexpr bool readsSaw = true;
    const float* waveMix = nullptr;
    float operator()(const ReaderTables& t, float x, int j) const {
        const float w = waveMix[j];
        const float v = t.saw(x);
        return w != 0.0f ? (1.0f - w) * v + w * t.wave(x) : v;
    }
};

// AMSync carrier: the phase restarts where the master's sync flag is set; then
// v = saw(x) - A saw(x + half); out = (1 - W) v + W wave(x + half).
struct SyncedSquareWaveKernel : ReaderKernel {
    static constexpr bool playsWave = true;
    static constexpr bool readsSaw = true;
    static constexpr int32_t half = cycleFloats / 2;
    static constexpr bool hardSync = true;
    const float* pulseDepth = nullptr;
    const float* waveMix = nullptr;
    const int32_t* sync = nullptr;

    void beforeOutput(TableReader& r, int j) {
        if (sync[j] != 0)
            r.phase = 0.0f;
    }
    float operator()(const ReaderTables& t, float x, int j) const {
        float v = t.saw(x);
        const float a = pulseDepth[j];
        if (a != 0.0f)
            v -= a * t.sawShifted(x, half);
        const float w = waveMix[j];
        if (w != 0.0f)
            v = (1.0f - w) * v + w * t.waveShifted(x, half);
        return v;
    }
};

// SawPwm: the saw times a pulse at M times its rate. With m = M x, w the width
// in cycles and s its shift: pulse = saw(m) - saw(m - s);
// y = ((1 - w) 1.3 + pulse)(saw(x) + 0.7) - (1 - w) 0.8, then W of wave(m - s).
struct SawTimesPulseKernel : ReaderKernel {
    static constexpr bool playsWave = true;
    static constexpr bool readsSaw = true;
    float multiplier = 1.0f;         // M, 1-4
    const float* width = nullptr;    // w per sample
    const int32_t* shift = nullptr;  // s per sample
    const float* waveMix = nullptr;  // W per sample

    float operator()(const ReaderTables& t, float x, int j) const {
        float m = multiplier * x;
        while (m >= cyclePhaseRange) // keep the pulse inside one cycle, 0 <= m < 4096
            m -= cyclePhaseRange;
        const int32_t back = -shift[j];
        const float pulse = t.saw(m) - t.sawShifted(m, back);
        const float rest = 1.0f - width[j];
        float y = (rest * 1.3f + pulse) * (t.saw(x) + 0.7f) - rest * 0.8f;
        const float w = waveMix[j];
        if (w != 0.0f)
            y = (1.0f - w) * y + w * t.waveShifted(m, back);
        return y;
    }
};

// FM and HardFM modulators: wave(x). Their readers ignore the analog mode.
struct WaveKernel : ReaderKernel {
    static constexpr bool playsWave = true;
    static constexpr bool analogPhase = false;
    float operator()(const ReaderTables& t, float x, int) const { return t.wave(x); }
};

// Wraps a phase into 0..4096 (as often as needed).
inline float wrapPhase(float y) {
    if (y >= 0.0f && y < cyclePhaseRange)
        return y;
    if (!std::isfinite(y))
        return 0.0f;
    y -= cyclePhaseRange * std::floor(y / cyclePhaseRange);
    return (y >= 0.0f && y < cyclePhaseRange) ? y : 0.0f;
}

// FM and HardFM carriers: wave(x + o), the offset o in phase units.
struct PhaseOffsetWaveKernel : ReaderKernel {
    static constexpr bool playsWave = true;
    static constexpr bool analogPhase = false;
    const float* offset = nullptr;
    float scale = 1.0f; // the reader's increment scale (1 / oversampling)
    float incrementScale() const { return scale; }
    float operator()(const ReaderTables& t, float x, int j) const { return t.wave(wrapPhase(x + offset[j])); }
};

// FM modulator sine: level 0 of Sin.
struct SineKernel : ReaderKernel {
    static constexpr bool analogPhase = false;
    const float* sine = WaveTableBank::get().wave(0);
    float operator()(const ReaderTables&, float x, int) const { return readCycle(sine, x); }
};

// AMSync master: sine(x + 3072), i.e. -cos; writes sync[j] = 1 where its phase wraps.
struct SineSyncKernel : ReaderKernel {
    const float* sine = WaveTableBank::get().wave(0);
    int32_t* sync = nullptr;
    float operator()(const ReaderTables&, float x, int) const { return readCycle(sine, wrapPhase(x + 3072.0f)); }
    void afterAdvance(bool wrapped, int j) { sync[j] = wrapped ? 1 : 0; }
};

} // namespace orvik
