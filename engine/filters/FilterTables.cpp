/*
 * Supplies the cutoff coefficients and resonance, gain and damping curves that filter models read
 * through readFilterTable. The ladder cutoff table is interpolated from anchors; the
 * state-variable one comes from a sine formula with some rows overwritten. Each is built when its
 * accessor is first called, and ladderCutoff and razerozCutoff then read it, scale the result for
 * the sample rate and pass the table's last entry along as the ceiling.
 */
#include "engine/filters/FilterTables.h"

#include <array>
#include <cmath>

namespace orvik {

namespace {

struct Anchor {
    int row;
    double value;
};

// Fills every row between two consecutive anchors geometrically, so each
// segment keeps a constant ratio per step and every anchor stays exact.
void fillGeometric(float* table, const Anchor* anchors, std::size_t count)
{
    // Anchors must have strictly ascending rows and positive values, because the span divides and
    // the ratio is raised to a power. Rows outside the anchors are left as they were, so a full
    // table needs anchors at 0 and 119.
    for (std::size_t a = 0; a + 1 < count; ++a) {
        const Anchor lo = anchors[a];
        const Anchor hi = anchors[a + 1];
        const double span = hi.row - lo.row;
        for (int row = lo.row; row < hi.row; ++row) {
            // Halfway between rows 0 and 12 of the ladder, t is 0.5 and row 6 becomes 0.000851 ×
            // √(0.001703 / 0.000851), about 0.001204.
            const double t = (row - lo.row) / span;
            table[row] = static_cast<float>(lo.value * std::pow(hi.value / lo.value, t));
        }
    }
    // Each segment stops short of its upper anchor, which the next segment writes at t = 0; the
    // last anchor has no next segment. Without this line the top row, which is also the ceiling,
    // would stay 0.
    table[anchors[count - 1].row] = static_cast<float>(anchors[count - 1].value);
}

// Ladder: about a semitone per point at the bottom, growing steps near the top
// where the rows were tuned one by one to end at 1.
constexpr Anchor kLadderAnchors[] = {
    {0, 0.000851},   {12, 0.001703},  {24, 0.00341},   {36, 0.00683},   {48, 0.013707},
    {60, 0.027609},  {72, 0.056109},  {84, 0.116446},  {96, 0.252165},  {108, 0.567185},
    {109, 0.599569}, {110, 0.6372},   {111, 0.6687},   {112, 0.7072},   {113, 0.7542},
    {114, 0.8032},   {115, 0.8512},   {116, 0.9037},   {117, 0.9497},   {118, 0.987},
    {119, 1.0},
};

// State-variable coefficient 2·sin(π f / 88200) for two iterations at 44100 Hz,
// f the frequency of note i + 6; the tuned rows below replace the formula.
constexpr Anchor kRazerozAnchors[] = {
    {0, 0.000777},   {1, 0.000823},   {12, 0.001647},  {24, 0.003294},  {36, 0.00659},
    {48, 0.013178},  {60, 0.026358},  {72, 0.052706},  {84, 0.10538},   {96, 0.21043},
    {108, 0.418317}, {110, 0.466992}, {112, 0.52556},  {114, 0.586992}, {116, 0.656278},
    {118, 0.7323},   {119, 0.738},
};

std::array<float, kFilterCutoffPoints> buildLadder()
{
    std::array<float, kFilterCutoffPoints> t{};
    fillGeometric(t.data(), kLadderAnchors, std::size(kLadderAnchors));
    return t;
}

std::array<float, kFilterCutoffPoints> buildRazeroz()
{
    std::array<float, kFilterCutoffPoints> t{};
    const double pi = 3.14159265358979323846;
    for (std::size_t i = 0; i < kFilterCutoffPoints; ++i) {
        // Row 63 gives exactly 440 Hz and a coefficient of about 0.03134; twelve rows up doubles
        // the frequency.
        const double f = 440.0 * std::pow(2.0, (static_cast<double>(i) - 63.0) / 12.0);
        t[i] = static_cast<float>(2.0 * std::sin(pi * f / 88200.0));
    }
    // Must follow the formula loop, which would otherwise overwrite these values. Only the listed
    // rows change: 109, between two anchors, keeps its formula value, unlike in fillGeometric.
    for (const Anchor& a : kRazerozAnchors) {
        t[static_cast<std::size_t>(a.row)] = static_cast<float>(a.value);
    }
    return t;
}

} // namespace

const float* ladderCutoffTable()
{
    static const std::array<float, kFilterCutoffPoints> table = buildLadder();
    return table.data();
}

const float* razerozCutoffTable()
{
    static const std::array<float, kFilterCutoffPoints> table = buildRazeroz();
    return table.data();
}

float ladderCutoff(float cutoff, float scale)
{
    const float* table = ladderCutoffTable();
    // A cutoff of 0.5 lands at position 59.5 and averages rows 59 and 60. Out-of-range controls
    // are clamped by the read, and NaN reads row 0.
    return rateScaledCutoff(readFilterTable(table, kFilterCutoffPoints, cutoff), scale, table[kFilterCutoffPoints - 1]);
}

float razerozCutoff(float cutoff, float scale)
{
    const float* table = razerozCutoffTable();
    return rateScaledCutoff(readFilterTable(table, kFilterCutoffPoints, cutoff), scale, table[kFilterCutoffPoints - 1]);
}

// The extern declaration in the header gives these const arrays external linkage; without it they
// would be private to this source file.
const float kVerozizaResonance[kFilterCurvePoints] = {
    1.3832f, 1.3796f, 1.375f,  1.3695f, 1.3623f, 1.3538f, 1.3439f, 1.3325f,
    1.3194f, 1.3046f, 1.2878f, 1.269f,  1.248f,  1.2248f, 1.1994f, 1.1718f,
    1.1421f, 1.1101f, 1.0768f, 1.0424f, 1.0083f, 0.9758f, 0.9466f, 0.9226f,
    0.9055f, 0.8962f, 0.895f,  0.9015f, 0.9153f, 0.9156f, 0.9114f, 0.9918f,
};

const float kVerozizaLowpassGain[kFilterCurvePoints] = {
    6.0f,    5.9904f, 5.9737f, 5.949f,  5.9154f, 5.8722f, 5.8185f, 5.7534f,
    5.6739f, 5.5807f, 5.473f,  5.348f,  5.2078f, 5.0494f, 4.8758f, 4.6857f,
    4.482f,  4.2656f, 4.0387f, 3.8033f, 3.5617f, 3.3154f, 3.0665f, 2.8162f,
    2.5657f, 2.316f,  2.0677f, 1.8215f, 1.5777f, 1.3369f, 1.0989f, 0.864f,
};

const float kVerozizaBandpassGain[kFilterCurvePoints] = {
    3.5f,    3.5113f, 3.522f,  3.5319f, 3.5409f, 3.5487f, 3.5549f, 3.5591f,
    3.5608f, 3.5595f, 3.5547f, 3.5455f, 3.5312f, 3.511f,  3.4838f, 3.4479f,
    3.4016f, 3.3445f, 3.2734f, 3.1872f, 3.0836f, 2.9611f, 2.8166f, 2.6508f,
    2.4602f, 2.2457f, 2.0082f, 1.7463f, 1.4632f, 1.1609f, 0.8395f, 0.504f,
};

// Not monotonic: it peaks at point 19, dips at point 27 and rises again, so the end points do not
// bound it.
const float kZadivResonance[kFilterCurvePoints] = {
    0.794f,  0.8077f, 0.8214f, 0.8343f, 0.8472f, 0.8594f, 0.8714f, 0.8826f,
    0.8935f, 0.9037f, 0.9133f, 0.9224f, 0.9306f, 0.9379f, 0.9445f, 0.9501f,
    0.9547f, 0.9579f, 0.9597f, 0.9598f, 0.958f,  0.954f,  0.9476f, 0.9381f,
    0.9252f, 0.9091f, 0.8923f, 0.8811f, 0.8832f, 0.8995f, 0.9256f, 0.958f,
};

const float kRazerozDamping[kFilterCurvePoints] = {
    0.008f,  0.0146f, 0.0211f, 0.0274f, 0.0335f, 0.0395f, 0.0454f, 0.0513f,
    0.0571f, 0.063f,  0.0689f, 0.0749f, 0.0812f, 0.0878f, 0.0948f, 0.1024f,
    0.1106f, 0.1197f, 0.1298f, 0.1413f, 0.1545f, 0.1699f, 0.1882f, 0.2098f,
    0.236f,  0.2681f, 0.3086f, 0.3603f, 0.4285f, 0.5233f, 0.6655f, 0.918f,
};

} // namespace orvik
