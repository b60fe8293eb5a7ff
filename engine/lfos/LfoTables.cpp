/*
 * Defines the constant curves and start-phase values that the LFO code reads for free rate,
 * fade-in and random starts.
 */
#include "engine/lfos/LfoTables.h"

namespace orvik::LfoTables {

// A rate value of 0.5 lands on position 5.5, halfway between 1.25 and 2.0, and gives 1.625 Hz.
const float freeRateHz[kFreeRatePoints] = {0.0f, 0.06f, 0.17f, 0.33f, 0.83f, 1.25f,
                                           2.0f, 2.9f,  5.0f,  10.0f, 30.0f, 100.0f};

const float fadeTimeSeconds[kFadePoints] = {
    0.0f,    0.0275f, 0.0555f, 0.0868f, 0.1196f, 0.1557f, 0.1954f,  0.2374f,  0.2865f,  0.3394f, 0.3973f,
    0.4653f, 0.5407f, 0.6254f, 0.7213f, 0.8332f, 0.9628f, 1.1131f,  1.2887f,  1.4954f,  1.7437f, 2.046f,
    2.4115f, 2.8684f, 3.4409f, 4.1841f, 5.171f,  6.4866f, 8.2486f, 10.5059f, 13.1646f, 16.0f};

const float fadeCurve[kFadePoints] = {
    0.0f,    0.0155f, 0.032f,  0.0494f, 0.0677f, 0.087f,  0.1071f, 0.1282f, 0.1502f, 0.1731f, 0.1969f,
    0.2216f, 0.2474f, 0.2742f, 0.3019f, 0.3306f, 0.3604f, 0.3912f, 0.4232f, 0.4565f, 0.4909f, 0.5267f,
    0.564f,  0.6028f, 0.6432f, 0.6857f, 0.7301f, 0.7771f, 0.8269f, 0.8799f, 0.9372f, 1.0f};

// Both halves step by 1/16, so together they hold sixteen evenly spaced phases with no duplicates.
const float bagLower[kBagSize] = {0.0f, 0.0625f, 0.125f, 0.1875f, 0.25f, 0.3125f, 0.375f, 0.4375f};
const float bagUpper[kBagSize] = {0.5f, 0.5625f, 0.625f, 0.6875f, 0.75f, 0.8125f, 0.875f, 0.9375f};

} // namespace orvik::LfoTables
