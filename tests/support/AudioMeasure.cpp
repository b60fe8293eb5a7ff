/*
 * Measures rendered audio from a span of samples, without keeping any state between calls. Pitch
 * estimation runs in two stages: autocorrelation picks a coarse period, then repeated
 * magnitudeDbAt measurements around one harmonic sharpen it. The remaining functions are single
 * passes over the samples or plain frequency arithmetic.
 */
#include "support/AudioMeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace orvik::test {

namespace {

// Compares the first window samples with those lag later, scaled to -1..1 by both energies so
// loudness does not matter. The caller must ensure that window + lag does not exceed the signal's
// size. Silence in either stretch gives 0 instead of a division by zero.
double correlation(std::span<const float> signal, double mean, std::size_t lag, std::size_t window) {
    double num = 0.0, e0 = 0.0, e1 = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
        const double a = signal[i] - mean, b = signal[i + lag] - mean;
        num += a * b;
        e0 += a * a;
        e1 += b * b;
    }
    return (e0 > 0.0 && e1 > 0.0) ? num / std::sqrt(e0 * e1) : 0.0;
}

// Gives the offset from the middle point to the vertex of the parabola through three equally
// spaced values. For 0.8, 1.0, 0.9 it is 0.5 * -0.1 / -0.3, about 0.17, towards the larger
// neighbour. Three values on a straight line have no vertex and give 0.
double parabolicShift(double y0, double y1, double y2) {
    const double denom = y0 - 2.0 * y1 + y2;
    return denom != 0.0 ? 0.5 * (y0 - y2) / denom : 0.0;
}

// The autocorrelation peak of a harmonic-rich signal sits a fraction of a sample
// off the true period. A windowed DFT of the whole span peaks sharply at each
// harmonic: refine the strongest of the first eight and divide by its number.
double refineOnStrongestHarmonic(std::span<const float> signal, double sampleRate, double coarseHz) {
    int bestK = 1;
    double bestDb = -1e9;
    // The 0.45 limit leaves room for the search 3 % above the harmonic: 0.45 * 1.03 is about 0.46
    // of the sample rate, still below half of it.
    for (int k = 1; k <= 8 && k * coarseHz < 0.45 * sampleRate; ++k) {
        const double db = magnitudeDbAt(signal, sampleRate, k * coarseHz);
        if (db > bestDb) {
            bestDb = db;
            bestK = k;
        }
    }
    // Golden-section search for the peak within 3 % of the coarse harmonic.
    double lo = bestK * coarseHz * 0.97, hi = bestK * coarseHz * 1.03;
    // With this ratio, about 0.618, one inner point of the old interval is also an inner point of
    // the narrowed one, so each round needs just one new measurement. Forty rounds shrink the
    // interval by a factor of about 4e-9.
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    double fa = magnitudeDbAt(signal, sampleRate, a), fb = magnitudeDbAt(signal, sampleRate, b);
    for (int i = 0; i < 40; ++i) {
        if (fa > fb) {
            hi = b;
            b = a;
            fb = fa;
            a = hi - g * (hi - lo);
            fa = magnitudeDbAt(signal, sampleRate, a);
        } else {
            lo = a;
            a = b;
            fa = fb;
            b = lo + g * (hi - lo);
            fb = magnitudeDbAt(signal, sampleRate, b);
        }
    }
    // Dividing by the harmonic number also divides the remaining frequency error by it.
    return 0.5 * (lo + hi) / bestK;
}

} // namespace

double estimatePitchHz(std::span<const float> signal, double sampleRate, double minHz, double maxHz) {
    const std::size_t n = signal.size();
    // The highest pitch sets the shortest lag. At 48000 Hz, the limits 5000 and 20 Hz give lags 9
    // to 2400.
    const auto minLag = static_cast<std::size_t>(std::max(1.0, std::floor(sampleRate / maxHz)));
    const auto maxLag = static_cast<std::size_t>(std::ceil(sampleRate / minHz));
    // Keeps the comparison window longer than the longest period; a maxLag of 2400 needs at least
    // 4802 samples.
    if (n < 2 * maxLag + 2 || minLag + 2 >= maxLag)
        return 0.0;

    double mean = 0.0;
    for (float s : signal)
        mean += s;
    mean /= static_cast<double>(n);

    // The last sample read is (window - 1) + (maxLag + 1) = n - 1. All lags use the same window
    // length, so their results are comparable.
    const std::size_t window = n - maxLag - 1;
    std::vector<double> r(maxLag + 2, 0.0);
    // One extra lag at each end supplies the neighbours for the peak test and the parabola.
    for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag)
        r[lag] = correlation(signal, mean, lag, window);

    // The first lag that comes close to the best correlation is the period;
    // later near-equal peaks are its multiples.
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
        best = std::max(best, r[lag]);
    if (best < 0.5)
        return 0.0;
    for (std::size_t lag = minLag + 1; lag <= maxLag; ++lag) {
        // The neighbour tests keep a point on the rising slope, already above 90 % of the best,
        // from being taken before the peak itself.
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            const double period = static_cast<double>(lag) + parabolicShift(r[lag - 1], r[lag], r[lag + 1]);
            return refineOnStrongestHarmonic(signal, sampleRate, sampleRate / period);
        }
    }
    // Reached when no lag qualifies as a local peak, for instance when the correlation is highest
    // at the edge of the range.
    return 0.0;
}

double centsBetween(double measuredHz, double expectedHz) {
    return 1200.0 * std::log2(measuredHz / expectedHz);
}

// Twelve keys double the frequency: key 69 gives a4Hz and key 81 twice that. Fractional keys give
// pitches in between.
double noteHz(double key, double a4Hz) {
    return a4Hz * std::pow(2.0, (key - 69.0) / 12.0);
}

double rms(std::span<const float> signal) {
    if (signal.empty())
        return 0.0;
    double sum = 0.0;
    for (float s : signal)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(signal.size()));
}

float peak(std::span<const float> signal) {
    float p = 0.0f;
    for (float s : signal)
        p = std::max(p, std::fabs(s));
    return p;
}

bool allFinite(std::span<const float> signal) {
    return std::all_of(signal.begin(), signal.end(), [](float s) { return std::isfinite(s); });
}

std::size_t countDenormals(std::span<const float> signal) {
    return static_cast<std::size_t>(std::count_if(signal.begin(), signal.end(), [](float s) {
        // For floats, min() is the smallest positive normal value, not the most negative one.
        return s != 0.0f && std::fabs(s) < std::numeric_limits<float>::min();
    }));
}

float maxStep(std::span<const float> signal) {
    float step = 0.0f;
    for (std::size_t i = 1; i < signal.size(); ++i)
        step = std::max(step, std::fabs(signal[i] - signal[i - 1]));
    return step;
}

double magnitudeDbAt(std::span<const float> signal, double sampleRate, double hz) {
    const std::size_t n = signal.size();
    // The window formula divides by n - 1.
    if (n < 2)
        return -std::numeric_limits<double>::infinity();
    double re = 0.0, im = 0.0, windowSum = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / sampleRate;
    for (std::size_t i = 0; i < n; ++i) {
        const double win = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1));
        re += signal[i] * win * std::cos(w * static_cast<double>(i));
        im -= signal[i] * win * std::sin(w * static_cast<double>(i));
        windowSum += win;
    }
    // A sine of amplitude A sums to about A * windowSum / 2, hence the factor 2. Full scale reads
    // about 0 dB, half of it about -6 dB.
    const double amplitude = 2.0 * std::sqrt(re * re + im * im) / windowSum;
    // The floor turns silence into -400 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(amplitude, 1e-20));
}

} // namespace orvik::test
