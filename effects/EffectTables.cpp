/*
 * Holds the effects' lookup tables and the interpolated reads that go with them. Some tables are
 * literal data, two are computed during static initialisation, and the sine table is built on
 * first request. Control values from 0 to 1 go through wrappedRead, which scales them to a
 * position and leaves the clamping and blending to wrappedReadAt.
 */
#include "effects/EffectTables.h"

#include "engine/common/EngineTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvik {

namespace {

// Values are rounded to three decimals, so the entries next to the middle also read exactly 1 and
// the last entry reads 0, which closes the cycle at phase 1.
std::array<float, 256> makeLfoCosineTable() {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
        const double v = (1.0 - std::cos(2.0 * std::numbers::pi * i / 256.0)) / 2.0;
        t[i] = static_cast<float>(std::round(v * 1000.0) / 1000.0);
    }
    return t;
}

// Index 63 is 440 Hz and twelve entries make an octave. The divisor is twice 44100 because the
// filter iterates twice per sample, so entry 63 is about 0.0313.
std::array<float, 120> makeSvfCutoffTable() {
    std::array<float, 120> t{};
    for (int i = 0; i < 120; ++i) {
        const double hz = 440.0 * std::pow(2.0, (i - 63) / 12.0);
        t[i] = static_cast<float>(2.0 * std::sin(std::numbers::pi * hz / 88200.0));
    }
    // The ends of the table were tuned by ear rather than computed.
    t[0] = 0.000777f;
    t[1] = 0.000823f;
    t[119] = 0.738f;
    return t;
}

// The first step is 4 pi / 511 and the second pi / 511, so entries 511 and 1023 land on the end of
// their curves, close to zero.
struct SineTable {
    float values[fxSineTableSize];
    SineTable() {
        // Single-precision constants and sine, so the curve is the same on every build.
        for (int i = 0; i < 512; ++i)
            values[i] = std::sin(static_cast<float>(i) * 0.024591723f - 6.2831855f);
        for (int i = 512; i < fxSineTableSize; ++i)
            values[i] = std::sin(static_cast<float>(i - 512) * 0.0061479308f);
    }
};

} // namespace

// This table and svfCutoffTable are filled by function calls at start-up, so static constructors
// in other source files must not rely on them being ready.
const std::array<float, 256> fxLfoCosineTable = makeLfoCosineTable();

const std::array<float, 12> fxRateTable = {0.0f, 0.06f, 0.17f, 0.33f, 0.83f, 1.25f,
                                           2.0f, 2.9f,  5.0f,  10.0f, 30.0f, 100.0f};

const std::array<float, 120> svfCutoffTable = makeSvfCutoffTable();

const std::array<float, 21> delaySyncTable = {3.75f, 7.5f, 10.0f, 11.25f, 15.0f, 20.0f, 22.5f,
                                              30.0f, 40.0f, 45.0f, 60.0f, 80.0f, 90.0f, 120.0f,
                                              160.0f, 180.0f, 240.0f, 480.0f, 960.0f, 1920.0f, 3840.0f};

// The reverb's peaking sections read this table too, so a changed entry also alters the reverb
// modes.
const std::array<float, 128> eqQTable = {
    0.083f,  0.0855f, 0.0881f, 0.0906f, 0.0931f, 0.0956f, 0.0982f, 0.1007f, 0.1031f, 0.1056f, 0.108f,
    0.1105f, 0.1129f, 0.1154f, 0.1178f, 0.1202f, 0.1226f, 0.1251f, 0.1275f, 0.1299f, 0.1323f, 0.1348f,
    0.1373f, 0.1397f, 0.1422f, 0.1447f, 0.1472f, 0.1497f, 0.1523f, 0.1549f, 0.1575f, 0.1601f, 0.1628f,
    0.1655f, 0.1683f, 0.1711f, 0.1739f, 0.1767f, 0.1798f, 0.1829f, 0.186f,  0.189f,  0.1921f, 0.1956f,
    0.1991f, 0.2026f, 0.2061f, 0.2096f, 0.2136f, 0.2176f, 0.2217f, 0.2257f, 0.2299f, 0.2346f, 0.2394f,
    0.2441f, 0.2488f, 0.2542f, 0.2598f, 0.2654f, 0.2709f, 0.2771f, 0.2837f, 0.2903f, 0.2969f, 0.3042f,
    0.312f,  0.3199f, 0.3278f, 0.3367f, 0.346f,  0.3554f, 0.3648f, 0.3759f, 0.387f,  0.3982f, 0.4105f,
    0.4237f, 0.4369f, 0.4509f, 0.4664f, 0.482f,  0.4982f, 0.5165f, 0.5348f, 0.5542f, 0.5756f, 0.5971f,
    0.6206f, 0.6456f, 0.6706f, 0.6994f, 0.7285f, 0.7596f, 0.7933f, 0.8272f, 0.866f,  0.9047f, 0.948f,
    0.9924f, 1.0407f, 1.0914f, 1.1459f, 1.2034f, 1.2652f, 1.33f,   1.4002f, 1.4728f, 1.5526f, 1.6344f,
    1.7239f, 1.8169f, 1.9153f, 2.02f,   2.128f,  2.2444f, 2.3647f, 2.4898f, 2.6221f, 2.7576f, 2.8991f,
    3.0453f, 3.1944f, 3.3499f, 3.5076f, 3.6689f, 3.8337f, 4.0f};

// No entry is zero, but the two middle ones are equal and opposite, so a control of 0.5 reads
// position 15.5 and gives 0 dB.
const std::array<float, 32> eqGainTable = {
    -20.0f,   -19.3081f, -18.5276f, -17.6574f, -16.6972f, -15.6474f, -14.5094f, -13.2711f,
    -11.9499f, -10.5508f, -9.0703f, -7.5219f,  -5.9182f,  -4.261f,   -2.5716f,  -0.8596f,
    0.8596f,  2.5716f,   4.261f,    5.9182f,   7.5219f,   9.0703f,   10.5508f,  11.9499f,
    13.2711f, 14.5094f,  15.6474f,  16.6972f,  17.6574f,  18.5276f,  19.3081f,  20.0f};

const std::array<float, 20> outputSaturationCurve = {
    -1.0f,    -0.9826f, -0.941f, -0.8727f, -0.7758f, -0.6504f, -0.5f,  -0.3571f, -0.2143f, -0.0714f,
    0.0714f,  0.2143f,  0.3571f, 0.5f,     0.6504f,  0.7758f,  0.8727f, 0.941f,  0.9826f,  1.0f};

const std::array<float, 32> reverbSizeCurve = {
    0.0000f, 0.1225f, 0.2279f, 0.3184f, 0.3967f, 0.4651f, 0.5247f, 0.5773f, 0.6242f, 0.6654f, 0.7026f,
    0.7355f, 0.7652f, 0.7920f, 0.8159f, 0.8375f, 0.8570f, 0.8747f, 0.8907f, 0.9052f, 0.9183f, 0.9302f,
    0.9409f, 0.9506f, 0.9594f, 0.9673f, 0.9744f, 0.9808f, 0.9864f, 0.9915f, 0.9960f, 1.0000f};

const std::array<float, 32> reverbDampCurve = {
    0.0000f, 0.0058f, 0.0120f, 0.0187f, 0.0258f, 0.0336f, 0.0421f, 0.0514f, 0.0616f, 0.0727f, 0.0848f,
    0.0980f, 0.1125f, 0.1282f, 0.1455f, 0.1644f, 0.1850f, 0.2075f, 0.2321f, 0.2590f, 0.2884f, 0.3210f,
    0.3569f, 0.3964f, 0.4402f, 0.4897f, 0.5448f, 0.6080f, 0.6800f, 0.7657f, 0.8691f, 1.0000f};

const std::array<float, 32> reverbWetCurve = {
    0.0000f, 0.0110f, 0.0226f, 0.0349f, 0.0480f, 0.0619f, 0.0769f, 0.0929f, 0.1099f, 0.1280f, 0.1475f,
    0.1682f, 0.1905f, 0.2143f, 0.2398f, 0.2673f, 0.2968f, 0.3284f, 0.3624f, 0.3990f, 0.4379f, 0.4798f,
    0.5242f, 0.5712f, 0.6208f, 0.6725f, 0.7259f, 0.7805f, 0.8358f, 0.8912f, 0.9460f, 1.0000f};

// The function-local static is built by the first caller and is complete for every later one, even
// during start-up.
const float* fxSineTable() {
    static const SineTable table;
    return table.values;
}

void initFxNoiseAndSineTable(FxCrusherState& unit) {
    unit = FxCrusherState{};
    // Called only for its side effect of building the table now, before it is read.
    fxSineTable();
}

// Position 15.5 returns the mean of entries 15 and 16. After the clamp, the last entry is reached
// only with a blend weight of 0, so the wrap to entry 0 just keeps the index inside the table.
float wrappedReadAt(const float* table, int size, float p) {
    const float last = static_cast<float>(size - 1);
    if (!(p > 0.0f))
        p = 0.0f; // also catches NaN
    else if (p > last)
        p = last;
    int k = static_cast<int>(p);
    if (k > size - 1)
        k = size - 1;
    const float next = k + 1 < size ? table[k + 1] : table[0];
    return table[k] + (next - table[k]) * (p - static_cast<float>(k));
}

float wrappedRead(const float* table, int size, float x) {
    if (!(x > 0.0f))
        x = 0.0f;
    else if (x > 1.0f)
        x = 1.0f;
    return wrappedReadAt(table, size, x * static_cast<float>(size - 1));
}

float noteFrequencyAt(float index) { return wrappedReadAt(noteFrequencyTable, index); }

float fxLfoShape(float phase, float shape) {
    const float v = wrappedRead(fxLfoCosineTable, phase);
    const float tri = 2.0f * (phase > 0.5f ? 1.0f - phase : phase);
    return (1.0f - 2.0f * shape) * tri + 2.0f * shape * v;
}

} // namespace orvik
