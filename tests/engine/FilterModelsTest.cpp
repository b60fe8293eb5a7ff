#include "engine/filters/ComboFilter.h"
#include "engine/filters/DizerozFilter.h"
#include "engine/filters/FilterTables.h"
#include "engine/filters/LadderFilter.h"
#include "engine/filters/RazerozFilter.h"
#include "engine/filters/ShaperFilter.h"
#include "engine/filters/VerozizaFilter.h"
#include "engine/filters/ZadivFilter.h"

#include "FilterModelRig.h"
#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

namespace orvik {
namespace {

using cd = std::complex<double>;
using test::measuredGainDb;
using test::ModelRig;
using test::sine;

double db(cd h) { return 20.0 * std::log10(std::abs(h)); }

// One ladder pole: o = u(x + x[n−1]) − k o[n−1].
cd ladderPole(double u, double k, cd zInv) { return u * (1.0 + zInv) / (1.0 + k * zInv); }

double ladderG(float cutoff, int sampleRate)
{
    return readFilterTable(ladderCutoffTable(), kFilterCutoffPoints, cutoff) * cutoffRateScale(sampleRate);
}

TEST(FilterTables, LadderCutoffKeepsAnchorsAndFillsGeometrically)
{
    const float* t = ladderCutoffTable();
    const struct {
        int row;
        float value;
    } anchors[] = {{0, 0.000851f},  {12, 0.001703f}, {24, 0.00341f},  {36, 0.00683f},  {48, 0.013707f},
                   {60, 0.027609f}, {72, 0.056109f}, {84, 0.116446f}, {96, 0.252165f}, {108, 0.567185f},
                   {109, 0.599569f}, {113, 0.7542f}, {118, 0.987f},   {119, 1.0f}};
    for (const auto& a : anchors) {
        EXPECT_FLOAT_EQ(t[a.row], a.value) << "row " << a.row;
    }
    for (int seg = 0; seg < 108; seg += 12) {
        const double ratio = std::pow(static_cast<double>(t[seg + 12]) / t[seg], 1.0 / 12.0);
        for (int i = seg; i < seg + 12; ++i) {
            EXPECT_NEAR(t[i + 1] / t[i], ratio, 1e-5) << "row " << i;
        }
    }
    for (int i = 0; i < 119; ++i) {
        EXPECT_LT(t[i], t[i + 1]);
    }
    // About a semitone per point at the bottom: one octave every 12 points.
    EXPECT_NEAR(t[6] / t[0], std::sqrt(2.0), 0.01);
}

TEST(FilterTables, RazerozCutoffFollowsTheStateVariableFormulaBetweenAnchors)
{
    const float* t = razerozCutoffTable();
    EXPECT_FLOAT_EQ(t[0], 0.000777f);
    EXPECT_FLOAT_EQ(t[1], 0.000823f);
    EXPECT_FLOAT_EQ(t[60], 0.026358f);
    EXPECT_FLOAT_EQ(t[110], 0.466992f);
    EXPECT_FLOAT_EQ(t[118], 0.7323f);
    EXPECT_FLOAT_EQ(t[119], 0.738f);
    for (int i : {2, 30, 61, 100, 117}) {
        const double f = 440.0 * std::pow(2.0, (i - 63) / 12.0);
        EXPECT_NEAR(t[i], 2.0 * std::sin(std::numbers::pi * f / 88200.0), 1e-6) << "row " << i;
    }
    for (int i = 1; i < 119; ++i) {
        EXPECT_LT(t[i], t[i + 1]);
    }
}

TEST(LadderCoefficients, TopCutoffAndSampleRateScaling)
{
    const LadderCoefficients top = ladderCoefficients(static_cast<float>(ladderG(1.0f, 44100)));
    EXPECT_FLOAT_EQ(top.u, 1.0f);
    EXPECT_FLOAT_EQ(top.k, 1.0f);
    const double g88 = ladderG(1.0f, 88200);
    EXPECT_FLOAT_EQ(static_cast<float>(g88), 0.5f);
    EXPECT_NEAR(ladderCoefficients(static_cast<float>(g88)).u, 0.7f, 1e-6);
}

TEST(LadderShape, BoundsThePoleOutput)
{
    EXPECT_NEAR(ladderShape(100.0f), 0.943f, 0.0005f);
    EXPECT_NEAR(ladderShape(-100.0f), -0.943f, 0.0005f);
    VerozizaFilter f;
    ModelRig rig;
    const std::vector<float> loud = sine(200.0, 44100, 4096, 50.0);
    rig.run(f, loud, 0.6f, 1.0f, VerozizaFilter::LP4);
    EXPECT_LE(std::abs(f.records[0].y), 0.9431f);
}

// Veroziza LP4 without resonance is four identical poles at unity passband gain:
// its −3 dB point is where |pole|⁴ = 1/√2.
TEST(VerozizaFilter, LowpassMinus3dBPointMatchesTheFourPoleFormula)
{
    for (float cutoff : {0.45f, 0.6f}) {
        const LadderCoefficients c = ladderCoefficients(static_cast<float>(ladderG(cutoff, 44100)));
        // Solve |H1(ω)|² = 2^(−1/4) for cos ω: u²·2(1+cosω) = t(1 + k² + 2k cosω).
        const double t = std::pow(2.0, -0.25);
        const double cosw = (t * (1.0 + c.k * c.k) - 2.0 * c.u * c.u) / (2.0 * c.u * c.u - 2.0 * t * c.k);
        const double f3 = std::acos(cosw) * 44100.0 / (2.0 * std::numbers::pi);
        EXPECT_NEAR(measuredGainDb<VerozizaFilter>(f3, cutoff, 0.0f, VerozizaFilter::LP4), -3.01, 0.1)
            << "cutoff " << cutoff << " f3 " << f3;
        EXPECT_NEAR(measuredGainDb<VerozizaFilter>(f3 / 8, cutoff, 0.0f, VerozizaFilter::LP4), 0.0, 0.1);
        EXPECT_LT(measuredGainDb<VerozizaFilter>(f3 * 4, cutoff, 0.0f, VerozizaFilter::LP4), -20.0);
    }
}

// With resonance the feedback of the shaped pole-4 output (one sample late) makes
// H = G·H1⁴ / (1 + fb·z⁻¹·H1⁴); the peak height and place follow from it.
TEST(VerozizaFilter, ResonancePeakMatchesTheFeedbackFormula)
{
    const float cutoff = 0.5f, r = 0.6f;
    const double g = ladderG(cutoff, 44100);
    const LadderCoefficients c = ladderCoefficients(static_cast<float>(g));
    const double fb = readFilterTable(kVerozizaResonance, kFilterCurvePoints, cutoff) * r * c.p;
    const double gain = (1 - r + r * readFilterTable(kVerozizaLowpassGain, kFilterCurvePoints, 0.85f * cutoff))
        * (1 - 0.75 * r);
    auto formula = [&](double hz) {
        const cd zInv = std::polar(1.0, -2.0 * std::numbers::pi * hz / 44100.0);
        const cd h4 = std::pow(ladderPole(c.u, c.k, zInv), 4);
        return db(gain * h4 / (1.0 + fb * zInv * h4));
    };
    double peakHz = 0, peakDb = -1e9;
    for (double hz = 50; hz < 10000; hz *= 1.01) {
        if (formula(hz) > peakDb) {
            peakDb = formula(hz);
            peakHz = hz;
        }
    }
    ASSERT_GT(peakDb, formula(50.0) + 3.0) << "a resonance of 0.6 shows a peak";
    for (double hz : {peakHz / 4, peakHz * 0.9, peakHz, peakHz * 1.1, peakHz * 2}) {
        EXPECT_NEAR(measuredGainDb<VerozizaFilter>(hz, cutoff, r, VerozizaFilter::LP4, 44100, 0.005), formula(hz),
                    0.25)
            << hz << " Hz";
    }
}

// Without resonance every mode is a fixed combination of the ladder's taps:
// low-pass H⁴, band-pass H⁴ − H, high-pass 1 − H⁴, with the modes' own gains
// (band-pass and high-pass run the tap twice).
TEST(VerozizaFilter, ModesFollowTheirTapFormulas)
{
    const float cutoff = 0.55f;
    const LadderCoefficients c = ladderCoefficients(static_cast<float>(ladderG(cutoff, 44100)));
    auto formula = [&](int mode, double hz) {
        const cd zInv = std::polar(1.0, -2.0 * std::numbers::pi * hz / 44100.0);
        const cd h = ladderPole(c.u, c.k, zInv);
        const cd h4 = std::pow(h, 4);
        switch (mode) {
        case VerozizaFilter::LP4: return db(h4);
        case VerozizaFilter::BP4: return db(0.6 * 4.3 * 0.215 * (h4 - h) * (h4 - h));
        case VerozizaFilter::HP4: return db(0.6 * 4.3 * 0.5 * (1.0 - h4) * (1.0 - h4));
        default: return db(1.0 + h4 - h);
        }
    };
    for (int mode = 0; mode < 4; ++mode) {
        for (double hz : {60.0, 400.0, 1500.0, 4000.0, 12000.0}) {
            const double expected = formula(mode, hz);
            if (expected < -60.0) {
                continue;
            }
            EXPECT_NEAR(measuredGainDb<VerozizaFilter>(hz, cutoff, 0.0f, mode), expected, 0.1)
                << "mode " << mode << " at " << hz << " Hz";
        }
    }
    // The shapes a listener hears: low-pass and high-pass cut opposite ends.
    EXPECT_LT(formula(VerozizaFilter::LP4, 12000.0), -30.0);
    EXPECT_LT(formula(VerozizaFilter::HP4, 60.0), -20.0);
    EXPECT_GT(formula(VerozizaFilter::BP4, 1500.0), formula(VerozizaFilter::BP4, 60.0) + 20.0);
}

TEST(ZadivFilter, EachTapAddsOnePole)
{
    const float cutoff = 0.5f;
    const LadderCoefficients c = ladderCoefficients(static_cast<float>(ladderG(cutoff, 44100)));
    for (int poles = 1; poles <= 4; ++poles) {
        for (double hz : {200.0, 1500.0, 6000.0}) {
            const cd zInv = std::polar(1.0, -2.0 * std::numbers::pi * hz / 44100.0);
            const double expected = db(std::pow(ladderPole(c.u, c.k, zInv), poles));
            EXPECT_NEAR(measuredGainDb<ZadivFilter>(hz, cutoff, 0.0f, poles - 1), expected, 0.1)
                << poles << " poles at " << hz << " Hz";
        }
    }
}

// The Razeroz response from its own recursion: four sub-steps per sample on the
// held input, averaging the selected node, as a linear state-space system.
double razerozFormulaDb(double hz, float cutoff, float r, int mode, int sampleRate)
{
    const double f = readFilterTable(razerozCutoffTable(), kFilterCutoffPoints, cutoff) * cutoffRateScale(sampleRate);
    const double q = 1.85 - 1.8469 * ((1 - r) * readFilterTable(kRazerozDamping, kFilterCurvePoints, cutoff) + r);
    // state (lp, bp), input x; returns the new state and the sample output.
    auto sample = [&](double lp, double bp, double x, double& outLp, double& outBp) {
        double y = 0;
        for (int s = 0; s < 4; ++s) {
            const double notch = x - q * bp;
            lp = lp + f * bp;
            const double hp = notch - lp;
            bp = bp + f * hp;
            const double node[] = {lp, bp, hp, notch};
            y += 0.25 * node[mode];
        }
        outLp = lp;
        outBp = bp;
        return y;
    };
    double A[2][2], B[2], C[2], D;
    double l, b;
    C[0] = sample(1, 0, 0, l, b);
    A[0][0] = l;
    A[1][0] = b;
    C[1] = sample(0, 1, 0, l, b);
    A[0][1] = l;
    A[1][1] = b;
    D = sample(0, 0, 1, l, b);
    B[0] = l;
    B[1] = b;
    const cd z = std::polar(1.0, 2.0 * std::numbers::pi * hz / sampleRate);
    // H = C (zI − A)⁻¹ B + D, the state read before the sample's sub-steps.
    const cd m00 = z - A[0][0], m01 = -A[0][1], m10 = -A[1][0], m11 = z - A[1][1];
    const cd det = m00 * m11 - m01 * m10;
    const cd s0 = (m11 * B[0] - m01 * B[1]) / det;
    const cd s1 = (-m10 * B[0] + m00 * B[1]) / det;
    return db((C[0] * s0 + C[1] * s1 + D) * (1.0 - 0.75 * r));
}

TEST(RazerozFilter, ResponsesMatchTheStateVariableRecursion)
{
    const struct {
        int mode;
        float cutoff, r;
        int rate;
    } cases[] = {
        {RazerozFilter::LP2, 0.5f, 0.0f, 44100},   {RazerozFilter::LP2, 0.6f, 0.7f, 44100},
        {RazerozFilter::BP2, 0.55f, 0.5f, 44100},  {RazerozFilter::HP2, 0.5f, 0.3f, 44100},
        {RazerozFilter::Notch, 0.6f, 0.2f, 44100}, {RazerozFilter::LP2, 0.6f, 0.5f, 96000},
    };
    for (const auto& c : cases) {
        for (double hz : {100.0, 700.0, 2000.0, 5000.0}) {
            const double expected = razerozFormulaDb(hz, c.cutoff, c.r, c.mode, c.rate);
            if (expected < -60.0) {
                continue; // below the measurement's floor
            }
            EXPECT_NEAR(measuredGainDb<RazerozFilter>(hz, c.cutoff, c.r, c.mode, c.rate), expected, 0.1)
                << "mode " << c.mode << " cutoff " << c.cutoff << " r " << c.r << " at " << hz << " Hz, "
                << c.rate << " Hz rate";
        }
    }
    // Low-pass: unity in the passband without resonance.
    EXPECT_NEAR(razerozFormulaDb(30.0, 0.6f, 0.0f, RazerozFilter::LP2, 44100), 0.0, 0.05);
}

// The cutoff is the same frequency at any sample rate (coefficients scale by 44100 / rate).
TEST(FilterModels, CutoffHoldsAcrossSampleRates)
{
    const double hz = 3000.0;
    const double at44 = measuredGainDb<ZadivFilter>(hz, 0.55f, 0.0f, ZadivFilter::LP4, 44100);
    const double at48 = measuredGainDb<ZadivFilter>(hz, 0.55f, 0.0f, ZadivFilter::LP4, 48000);
    EXPECT_NEAR(at44, at48, 0.5);
}

// Below 44.1 kHz the top of the cutoff range used to carry the coefficients past
// the range where the recursions are stable: the ladder stuck on a constant, the
// others ran to the rail. Every model passes a bass tone at every rate as it does
// at 44.1 kHz, high in its cutoff range, with and without resonance. (The
// resonance compensation follows the cutoff control, not the rate, so a model's
// level may differ by a few dB far from 44.1 kHz.)
TEST(FilterModels, EveryModelPassesABassToneAtEveryRate)
{
    struct Case {
        const char* model;
        std::vector<float> cutoffs;
        std::function<double(float cutoff, float resonance, int rate)> gainDb;
    };
    auto of = [](auto model, int mode) {
        using Model = decltype(model);
        return [mode](float c, float r, int rate) { return measuredGainDb<Model>(200.0, c, r, mode, rate, 0.25); };
    };
    // The Shaper's upper half sweeps a low-cut over the tone: its low-pass half.
    const Case cases[] = {
        {"Veroziza LP4", {0.8f, 1.0f}, of(VerozizaFilter{}, VerozizaFilter::LP4)},
        {"Zadiv LP4", {0.8f, 1.0f}, of(ZadivFilter{}, ZadivFilter::LP4)},
        {"Razeroz LP2", {0.8f, 1.0f}, of(RazerozFilter{}, RazerozFilter::LP2)},
        {"Dizeroz RedLP4", {0.8f, 1.0f}, of(DizerozFilter{}, DizerozFilter::RedLP4)},
        {"Dizeroz BlackLP4", {0.8f, 1.0f}, of(DizerozFilter{}, DizerozFilter::BlackLP4)},
        {"Combo Mono_+", {0.8f, 1.0f}, of(ComboFilter{}, ComboFilter::MonoPlus)},
        {"Shaper Saturate", {0.4f, 0.5f}, of(ShaperFilter{}, ShaperFilter::Saturate)},
    };
    for (const Case& c : cases) {
        for (float cutoff : c.cutoffs) {
            for (float resonance : {0.0f, 0.5f}) {
                const double at44 = c.gainDb(cutoff, resonance, 44100);
                for (int rate : {8000, 11025, 16000, 22050, 384000})
                    EXPECT_NEAR(c.gainDb(cutoff, resonance, rate), at44, 6.0)
                        << c.model << ", cutoff " << cutoff << ", resonance " << resonance << " at " << rate << " Hz";
            }
        }
    }
}

// A voice started from silence begins from a zero state; one retriggered while
// sounding keeps ringing.
TEST(FilterModels, RetriggerClearsStateOnlyFromSilence)
{
    std::vector<float> impulse(2048, 0.0f);
    impulse[0] = 1.0f;
    auto tailEnergy = [&](auto model, bool clear) {
        ModelRig rig;
        const std::vector<float> out = rig.run(model, impulse, 0.4f, 0.9f, 0, clear, 300);
        double e = 0;
        for (int i = 300; i < 400; ++i) {
            e += out[i] * out[i];
        }
        return e;
    };
    EXPECT_EQ(tailEnergy(VerozizaFilter{}, true), 0.0);
    EXPECT_GT(tailEnergy(VerozizaFilter{}, false), 1e-9);
    EXPECT_EQ(tailEnergy(ZadivFilter{}, true), 0.0);
    EXPECT_GT(tailEnergy(ZadivFilter{}, false), 1e-9);
    EXPECT_EQ(tailEnergy(RazerozFilter{}, true), 0.0);
    EXPECT_GT(tailEnergy(RazerozFilter{}, false), 1e-9);
}

// Extreme settings stay finite at every rate (the engine's thread flushes
// denormals to zero, so decaying tails cost nothing there).
TEST(FilterModels, ExtremeSettingsStayFinite)
{
    const std::vector<float> noisy = test::burstThenSilence(4096, 8192, 2.0f);
    for (int rate : {32000, 44100, 48000, 96000, 192000}) {
        for (float cutoff : {0.0f, 0.5f, 1.0f}) {
            for (int mode = 0; mode < 4; ++mode) {
                ModelRig rig;
                rig.sampleRate = rate;
                VerozizaFilter v;
                ZadivFilter z;
                RazerozFilter r;
                for (const std::vector<float>& out :
                     {rig.run(v, noisy, cutoff, 1.0f, mode), rig.run(z, noisy, cutoff, 1.0f, mode),
                      rig.run(r, noisy, cutoff, 1.0f, mode)}) {
                    ASSERT_TRUE(test::allFinite(out)) << rate << " " << cutoff << " " << mode;
                }
            }
        }
    }
}

} // namespace
} // namespace orvik
