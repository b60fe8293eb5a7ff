#pragma once

#include "engine/wavetables/HarmonicSpectrum.h"

#include <array>

namespace orvik {

// How the 49 selectable waves are made: each is a short recipe of harmonic
// amplitudes and phases, turned into a spectrum of up to 128 harmonics once per
// process. The band-limited levels are cut from that spectrum.

// A classic spectrum to start from, over all harmonics k.
enum class WaveBase {
    None,
    Saw,      // 1/k
    Square,   // odd k: 1/k
    Triangle, // odd k: 8/(pi^2 k^2), alternating sign
    Pulse,    // sin(pi k w)/k, w = the pulse width
    String,   // sin(pi k p)/k: a bowed or struck string excited at p of its length
    Pluck,    // sin(pi k p)/k^1.5: a plucked string, softer than a struck one
};

// Phase of each harmonic. Sine: all start at 0; Cosine: all at a quarter cycle
// (pulse-like peaks); Alternate: every second harmonic inverted; Spread: the
// quadratic phases that keep the peak of a dense spectrum low (a smooth, natural
// sounding cycle without a sharp edge).
enum class WavePhases { Sine, Cosine, Alternate, Spread };

// A resonance of the body or the vocal tract, placed at a frequency for the
// reference pitch (note 48, C3): a gain of gainDb at hz, falling off over bandwidthHz.
struct Formant {
    double hz = 0.0;
    double bandwidthHz = 0.0;
    double gainDb = 0.0;
};

struct WaveRecipe {
    const char* name = "";
    WaveBase base = WaveBase::None;
    double baseParam = 0.0;             // pulse width, or the excitation point of a string
    double baseLevel = 1.0;
    std::array<double, 16> partials{};  // added to harmonics 1..16 (negative removes)
    double tiltDbPerOctave = 0.0;       // slope over the harmonics above the first
    std::array<Formant, 3> formants{};
    WavePhases phases = WavePhases::Sine;
    // Instead of the additive parts: one cycle of a shape (phase 0..1) whose
    // harmonics are measured; tilt and formants still apply.
    double (*shape)(double) = nullptr;
    bool fixedAmplitudes = false;       // keep the amplitudes as given, no peak normalisation
};

inline constexpr int waveCount = 49;
inline constexpr int waveHarmonics = 128;

// The recipe of wave w (0..48), in the order of the wave parameter's list.
const WaveRecipe& waveRecipe(int w);

// The full spectrum (harmonics 1..128) of a recipe, before band limiting.
HarmonicSpectrum waveSpectrum(const WaveRecipe& recipe);

} // namespace orvik
