#pragma once

#include "OscillatorRig.h"

#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvik::test {

inline constexpr float kListItem = 0.001001001f; // one step of a 1000-step list

// One oscillator voice in a given mode, its controls and note.
struct ModeSettings {
    int mode = 0;
    float ctrlA = 0.0f;
    float ctrlB = 0.0f;
    float wtmix = 0.0f;
    int wave = 0;
    float key = 48.0f;
    int unison = 1;
    float rate = 44100.0f;
    float phase = 0.5f; // a fixed start phase
};

inline void applySettings(OscillatorRig& rig, const ModeSettings& s) {
    rig.osc.setParameter(kOscParamType, s.mode * kListItem);
    rig.osc.setParameter(kOscParamCtrlA, s.ctrlA);
    rig.osc.setParameter(kOscParamCtrlB, s.ctrlB);
    rig.osc.setParameter(kOscParamWtMix, s.wtmix);
    rig.osc.setParameter(kOscParamWave, s.wave * kListItem);
    rig.osc.setParameter(kOscParamUnisonCount, (s.unison - 1) * kListItem);
    rig.osc.setParameter(kOscParamPhase, s.phase);
}

// The left output of voice 0 after the smoothers settled: `samples` samples
// following as many of warm-up.
inline std::vector<float> renderSettled(const ModeSettings& s, int samples = 8192) {
    OscillatorRig rig(s.rate);
    applySettings(rig, s);
    rig.noteOn(0, s.key);
    const auto y = rig.renderLeft(0, 2 * samples);
    return {y.begin() + samples, y.end()};
}

// Every corner of ctrlA, ctrlB and wtmix, at the lowest and highest notes, with
// nine unison voices, a wave at each end of the list and one in the middle, at
// every supported sample rate: the output stays finite, free of denormals and
// within a few times full scale (nine voices may add up).
inline void expectStableAtEveryRate(int mode) {
    constexpr float bound = 3.0f;
    for (float rate : {8000.0f, 32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f}) {
        OscillatorRig rig(rate);
        std::vector<float> l, r;
        for (int corner = 0; corner < 8; ++corner) {
            for (float key : {0.0f, 127.0f}) {
                ModeSettings s;
                s.mode = mode;
                s.ctrlA = (corner & 1) ? 1.0f : 0.0f;
                s.ctrlB = (corner & 2) ? 1.0f : 0.0f;
                s.wtmix = (corner & 4) ? 1.0f : 0.0f;
                s.wave = corner < 3 ? 48 : corner < 6 ? 0 : 23;
                s.unison = 9;
                s.rate = rate;
                s.key = key;
                applySettings(rig, s);
                rig.noteOn(0, key);
                rig.render(0, 4096, l, r);
                ASSERT_TRUE(allFinite(l) && allFinite(r)) << rate << " Hz, corner " << corner << ", key " << key;
                EXPECT_EQ(countDenormals(l) + countDenormals(r), 0u) << rate << " Hz, corner " << corner;
                EXPECT_LT(std::max(peak(l), peak(r)), bound) << rate << " Hz, corner " << corner << ", key " << key;
            }
        }
    }
}

} // namespace orvik::test
