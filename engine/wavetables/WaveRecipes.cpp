#include "engine/wavetables/WaveRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvik {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double referenceHz = 130.8127826502993; // note 48: where formants sit

// Band-unlimited helper shapes for the waves that are easier to say as a cycle.
double sawShape(double t) { return 1.0 - 2.0 * (t - std::floor(t)); }
double squareShape(double t) { return (t - std::floor(t)) < 0.5 ? 1.0 : -1.0; }
double triShape(double t) {
    const double x = t - std::floor(t);
    return x < 0.25 ? 4.0 * x : (x < 0.75 ? 2.0 - 4.0 * x : 4.0 * x - 4.0);
}

// clang-format off
// Each entry: name, base spectrum, its parameter and level, harmonics 1..16 added
// on top, tilt in dB per octave, up to three resonances {Hz at C3, bandwidth, dB},
// phases. Read across a row to hear the wave.
const std::array<WaveRecipe, waveCount> recipes = {{
    // The two fixed waves: a pure sine, and the triangle of peak 1.
    {.name = "Sin", .partials = {1.0}, .fixedAmplitudes = true},
    {.name = "Tri", .base = WaveBase::Triangle, .fixedAmplitudes = true},
    // Mostly sine, with a hint of the triangle's odd harmonics.
    {.name = "TriSine", .base = WaveBase::Triangle, .baseLevel = 0.45, .partials = {0.6}},

    // Parabolic curves: steep harmonic slopes in cosine phase, round and soft.
    {.name = "Para_1", .base = WaveBase::Saw, .tiltDbPerOctave = -6.0, .phases = WavePhases::Cosine},
    {.name = "Para_2", .base = WaveBase::Square, .tiltDbPerOctave = -4.0, .phases = WavePhases::Cosine},
    {.name = "Para_3", .base = WaveBase::Saw, .tiltDbPerOctave = -3.0, .phases = WavePhases::Cosine},
    {.name = "Para_4", .base = WaveBase::Pulse, .baseParam = 0.25, .tiltDbPerOctave = -6.0, .phases = WavePhases::Cosine},

    // Basses: strong fundamental and second harmonic, fast roll-off.
    {.name = "Bass_1", .base = WaveBase::Pluck, .baseParam = 0.18, .partials = {0.6, 0.2}, .tiltDbPerOctave = -6.0},
    {.name = "Bass_2", .base = WaveBase::Pluck, .baseParam = 0.10, .partials = {0.4}, .tiltDbPerOctave = -3.0,
     .formants = {{{800.0, 600.0, 4.0}}}},
    {.name = "Bass_3", .base = WaveBase::Saw, .partials = {0.5, 0.3}, .tiltDbPerOctave = -9.0},
    {.name = "Bass_4", .base = WaveBase::Square, .partials = {0.0, 0.6}, .tiltDbPerOctave = -6.0,
     .formants = {{{600.0, 400.0, 6.0}}}},

    // Pianos: a string struck near an eighth of its length (notches there),
    // a soundboard resonance, brighter or darker by the tilt.
    {.name = "Piano_A1", .base = WaveBase::String, .baseParam = 1.0 / 8.0, .tiltDbPerOctave = -4.5,
     .formants = {{{500.0, 500.0, 3.0}}}, .phases = WavePhases::Spread},
    {.name = "Piano_A2", .base = WaveBase::String, .baseParam = 1.0 / 7.0, .tiltDbPerOctave = -3.0,
     .formants = {{{600.0, 500.0, 3.0}}}, .phases = WavePhases::Spread},
    {.name = "Piano_A3", .base = WaveBase::String, .baseParam = 1.0 / 9.0, .partials = {0.4}, .tiltDbPerOctave = -6.0,
     .formants = {{{400.0, 400.0, 3.0}}}, .phases = WavePhases::Spread},
    {.name = "Piano_A4", .base = WaveBase::String, .baseParam = 1.0 / 8.0, .tiltDbPerOctave = -2.0,
     .formants = {{{2500.0, 1200.0, 5.0}}}, .phases = WavePhases::Spread},

    // Violins: a bowed string (saw-like) shaped by the body: wood resonance, a
    // dip near 1.5 kHz and the bridge hill around 3 kHz.
    {.name = "Violin_1", .base = WaveBase::String, .baseParam = 0.09,
     .formants = {{{450.0, 250.0, 6.0}, {3000.0, 1500.0, 9.0}, {1500.0, 500.0, -6.0}}}, .phases = WavePhases::Spread},
    {.name = "Violin_2", .base = WaveBase::String, .baseParam = 0.12, .tiltDbPerOctave = 1.0,
     .formants = {{{300.0, 200.0, 6.0}, {2500.0, 1200.0, 8.0}}}, .phases = WavePhases::Spread},
    {.name = "Violin_3", .base = WaveBase::String, .baseParam = 0.2, .tiltDbPerOctave = -3.0,
     .formants = {{{500.0, 300.0, 6.0}, {2800.0, 1000.0, 4.0}}}, .phases = WavePhases::Spread},

    // Oboe: a double reed with a weak fundamental and strong formants near
    // 1.1 and 2.8 kHz.
    {.name = "Oboe", .base = WaveBase::Saw, .partials = {-0.6}, .tiltDbPerOctave = -2.0,
     .formants = {{{1100.0, 400.0, 14.0}, {2800.0, 900.0, 9.0}}}},

    // Sitar: the buzzing bridge keeps the spectrum bright, with sharp resonances.
    {.name = "Sitar", .base = WaveBase::String, .baseParam = 0.03, .tiltDbPerOctave = 1.5,
     .formants = {{{700.0, 200.0, 6.0}, {2200.0, 300.0, 8.0}, {4000.0, 600.0, 6.0}}}, .phases = WavePhases::Spread},

    // Bayans: free reeds (narrow pulses); the second adds an octave rank.
    {.name = "Bayan_1", .base = WaveBase::Pulse, .baseParam = 0.3, .tiltDbPerOctave = -1.0,
     .formants = {{{1500.0, 800.0, 4.0}}}},
    {.name = "Bayan_2", .base = WaveBase::Pulse, .baseParam = 0.2, .partials = {0.0, 0.5, 0.0, 0.25},
     .tiltDbPerOctave = -1.5, .formants = {{{1800.0, 900.0, 3.0}}}},

    // Guitars: plucked strings; nylon (soft), steel (bright), electric (pickup peak).
    {.name = "Guitar_1", .base = WaveBase::Pluck, .baseParam = 0.2, .tiltDbPerOctave = -3.0,
     .formants = {{{400.0, 300.0, 4.0}}}, .phases = WavePhases::Spread},
    {.name = "Guitar_2", .base = WaveBase::Pluck, .baseParam = 0.12,
     .formants = {{{200.0, 150.0, 3.0}, {2500.0, 1500.0, 5.0}}}, .phases = WavePhases::Spread},
    {.name = "Guitar_3", .base = WaveBase::Pluck, .baseParam = 0.08, .tiltDbPerOctave = -1.0,
     .formants = {{{1200.0, 800.0, 6.0}}}, .phases = WavePhases::Spread},

    // Organs: drawbar registrations on harmonics 1 (16'), 2 (8'), 3 (5 1/3'),
    // 4 (4'), 6 (2 2/3'), 8 (2'), 10 (1 3/5'), 12 (1 1/3'), 16 (1').
    {.name = "Organ_1", .partials = {1.0, 1.0, 1.0}},
    {.name = "Organ_2", .partials = {1.0, 1.0, 1.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}},
    {.name = "Organ_3", .partials = {1.0, 1.0, 0.35, 0.0, 0.0, 0.7, 0.0, 0.25}},

    // Brass: a bright saw with the bell's formant; trumpet, then horn.
    {.name = "Brass_1", .base = WaveBase::Saw, .formants = {{{1200.0, 800.0, 8.0}, {2500.0, 1000.0, 4.0}}}},
    {.name = "Brass_2", .base = WaveBase::Saw, .tiltDbPerOctave = -3.0, .formants = {{{600.0, 400.0, 8.0}}}},

    // Voices: a glottal source (falling 9 dB per octave) through the formants of
    // a vowel (male voice):
    // "a", "e", "i", "o", "u" and the open "ae".
    {.name = "Vocal_1", .base = WaveBase::Saw, .tiltDbPerOctave = -3.0,
     .formants = {{{730.0, 130.0, 24.0}, {1090.0, 150.0, 18.0}, {2440.0, 200.0, 14.0}}}, .phases = WavePhases::Spread},
    {.name = "Vocal_2", .base = WaveBase::Saw, .tiltDbPerOctave = -3.0,
     .formants = {{{530.0, 120.0, 24.0}, {1840.0, 160.0, 18.0}, {2480.0, 200.0, 14.0}}}, .phases = WavePhases::Spread},
    {.name = "Vocal_3", .base = WaveBase::Saw, .tiltDbPerOctave = -3.0,
     .formants = {{{270.0, 100.0, 22.0}, {2290.0, 180.0, 20.0}, {3010.0, 220.0, 16.0}}}, .phases = WavePhases::Spread},
    {.name = "Vocal_4", .base = WaveBase::Saw, .tiltDbPerOctave = -3.0,
     .formants = {{{570.0, 120.0, 24.0}, {840.0, 130.0, 18.0}, {2410.0, 200.0, 12.0}}}, .phases = WavePhases::Spread},
    {.name = "Vocal_5", .base = WaveBase::Saw, .tiltDbPerOctave = -3.0,
     .formants = {{{300.0, 100.0, 24.0}, {870.0, 130.0, 16.0}, {2240.0, 200.0, 10.0}}}, .phases = WavePhases::Spread},
    {.name = "Vocal_6", .base = WaveBase::Saw, .tiltDbPerOctave = -3.0,
     .formants = {{{660.0, 130.0, 24.0}, {1720.0, 160.0, 18.0}, {2410.0, 200.0, 14.0}}}, .phases = WavePhases::Spread},

    // Robots: metallic and synthetic; a ringing odd comb, a thin nasal pulse,
    // a stepped sine.
    {.name = "Robo_1", .base = WaveBase::Square, .formants = {{{2000.0, 300.0, 18.0}}}},
    {.name = "Robo_2", .base = WaveBase::Pulse, .baseParam = 0.1, .tiltDbPerOctave = -1.5, .formants = {{{1000.0, 200.0, 12.0}}}},
    {.name = "Robo_3", .shape = [](double t) { return std::round(4.0 * std::sin(twoPi * t)) / 4.0; }},

    // Synths: the plain saw and square of analog oscillators, and a saw with its
    // octave.
    {.name = "Synth_1", .base = WaveBase::Saw},
    {.name = "Synth_2", .base = WaveBase::Square},
    {.name = "Synth_3", .shape = [](double t) { return sawShape(t) + 0.5 * sawShape(2.0 * t); }},

    // Intervals: a soft root under a fifth (2:3) and under a major triad (4:5:6).
    {.name = "Inter_1",
     .shape = [](double t) { return 0.4 * std::sin(twoPi * t) + triShape(2.0 * t) + triShape(3.0 * t); }},
    {.name = "Inter_2",
     .shape = [](double t) {
         return 0.4 * std::sin(twoPi * t) + triShape(4.0 * t) + triShape(5.0 * t) + triShape(6.0 * t);
     }},

    // Two-operator FM cycles: 1:1 (brassy), 1:2 (hollow, clarinet-like), 1:3 (bell-like).
    {.name = "FM_1", .shape = [](double t) { return std::sin(twoPi * t + 1.2 * std::sin(twoPi * t)); }},
    {.name = "FM_2", .shape = [](double t) { return std::sin(twoPi * t + 2.0 * std::sin(twoPi * 2.0 * t)); }},
    {.name = "FM_3", .shape = [](double t) { return std::sin(twoPi * t + 3.5 * std::sin(twoPi * 3.0 * t)); }},

    // Alarms: a buzzer (square with a sharp resonance) and a harsh two-tone
    // minor third (5:6).
    {.name = "Alarm_1", .base = WaveBase::Square, .formants = {{{1050.0, 250.0, 16.0}}}},
    {.name = "Alarm_2",
     .shape = [](double t) { return 0.3 * squareShape(t) + squareShape(5.0 * t) + squareShape(6.0 * t); }},
}};
// clang-format on

double baseAmplitude(const WaveRecipe& r, int k) {
    const double kk = k;
    switch (r.base) {
    case WaveBase::None:
        return 0.0;
    case WaveBase::Saw:
        return 1.0 / kk;
    case WaveBase::Square:
        return (k % 2 == 1) ? 1.0 / kk : 0.0;
    case WaveBase::Triangle:
        return (k % 2 == 1) ? ((k / 2) % 2 == 0 ? 1.0 : -1.0) * 8.0 / (std::numbers::pi * std::numbers::pi * kk * kk)
                            : 0.0;
    case WaveBase::Pulse:
    case WaveBase::String:
        return std::sin(std::numbers::pi * kk * r.baseParam) / kk;
    case WaveBase::Pluck:
        return std::sin(std::numbers::pi * kk * r.baseParam) / std::pow(kk, 1.5);
    }
    return 0.0;
}

double phaseOf(WavePhases p, int k) {
    switch (p) {
    case WavePhases::Sine:
        return 0.0;
    case WavePhases::Cosine:
        return 0.25;
    case WavePhases::Alternate:
        return (k % 2 == 0) ? 0.5 : 0.0;
    case WavePhases::Spread: {
        const double q = static_cast<double>(k) * static_cast<double>(k) / (2.0 * waveHarmonics);
        return q - std::floor(q);
    }
    }
    return 0.0;
}

double formantGain(const std::array<Formant, 3>& formants, double hz) {
    double g = 1.0;
    for (const Formant& f : formants) {
        if (f.gainDb == 0.0 || f.bandwidthHz <= 0.0)
            continue;
        const double d = (hz - f.hz) / (0.5 * f.bandwidthHz);
        g *= 1.0 + (std::pow(10.0, f.gainDb / 20.0) - 1.0) / (1.0 + d * d);
    }
    return g;
}

} // namespace

const WaveRecipe& waveRecipe(int w) {
    return recipes[static_cast<std::size_t>(std::clamp(w, 0, waveCount - 1))];
}

HarmonicSpectrum waveSpectrum(const WaveRecipe& r) {
    HarmonicSpectrum s;
    if (r.shape != nullptr)
        s = analyzeShape(r.shape, waveHarmonics);
    s.count = waveHarmonics;
    for (int k = 1; k <= waveHarmonics; ++k) {
        double a = s.amplitude[k - 1];
        double phase = s.phase[k - 1];
        if (r.shape == nullptr) {
            a = r.baseLevel * baseAmplitude(r, k) + (k <= 16 ? r.partials[static_cast<std::size_t>(k - 1)] : 0.0);
            phase = phaseOf(r.phases, k);
            if (a < 0.0) { // a negative amplitude is the same harmonic inverted
                a = -a;
                phase += 0.5;
            }
        }
        if (k > 1 && r.tiltDbPerOctave != 0.0)
            a *= std::pow(static_cast<double>(k), r.tiltDbPerOctave / (20.0 * std::log10(2.0)));
        a *= formantGain(r.formants, k * referenceHz);
        s.amplitude[k - 1] = a;
        s.phase[k - 1] = phase - std::floor(phase);
    }
    return s;
}

} // namespace orvik
