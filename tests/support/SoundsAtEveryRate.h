#pragma once

// The sounds and sample rates that the plug-in formats are played at to show that
// every rate from 8 kHz to 384 kHz sounds as 48 kHz does: the default sound, one
// sound per oscillator mode, per filter model, all effects at once, click removal
// off and a noise burst ringing a comb; and the measures a render of each must meet.

#include "core/params/ParameterRegistry.h"
#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orvik::test {

inline constexpr double kEveryRate[] = {8000,  11025, 16000,  22050,  44100, 48000,
                                        88200, 96000, 176400, 192000, 384000};
inline constexpr double kReferenceRate = 48000;

// One instance taken through every rate, up and down in turn: each change crosses
// a wide span of rates in one direction or the other.
inline constexpr double kRateChanges[] = {48000, 8000,  384000, 11025, 192000, 16000,
                                          176400, 22050, 96000,  44100, 88200,  48000};

// The value of list item k (lists of 1000 steps).
inline float listItem(int k) { return static_cast<float>(k) * 0.001001f; }

struct RateSound {
    std::string name;
    std::vector<std::pair<const char*, float>> settings; // key and normalised value over the default sound
    double lowestRate = 0.0; // rates below are played but their level is not compared

    bool levelHeldAt(double rate) const { return rate >= lowestRate; }

    // The settings as (parameter index, value).
    std::vector<std::pair<int, float>> parameters() const {
        std::vector<std::pair<int, float>> out;
        for (const auto& [key, value] : settings) {
            const int index = findParameterIndex(key);
            EXPECT_GE(index, 0) << key;
            if (index >= 0)
                out.emplace_back(index, value);
        }
        return out;
    }
};

// Test names and failure messages name the sound.
inline void PrintTo(const RateSound& sound, std::ostream* os) { *os << sound.name; }
inline std::string rateSoundName(const ::testing::TestParamInfo<RateSound>& info) { return info.param.name; }

inline std::vector<RateSound> rateSounds() {
    // A cutoff in the middle and some resonance, so that each model shapes the sound.
    auto filter = [](int type, int mode) {
        return std::vector<std::pair<const char*, float>>{
            {"flt1_type", listItem(type)}, {"flt1_mode", listItem(mode)}, {"flt1_cut", 0.6f}, {"flt1_res", 0.5f}};
    };
    return {
        {"Default", {}},
        {"Noise", {{"osc1_type", listItem(1)}}},
        {"FM", {{"osc1_type", listItem(2)}}},
        {"HardFM", {{"osc1_type", listItem(3)}}},
        {"AMSync", {{"osc1_type", listItem(4)}}},
        {"SawPwm", {{"osc1_type", listItem(5)}}},
        {"Vowel", {{"osc1_type", listItem(6)}}},
        {"Veroziza", filter(1, 0)},
        {"Zadiv", filter(2, 3)},
        {"Razeroz", filter(3, 0)},
        {"Dizeroz", filter(4, 3)},
        {"Combo", filter(5, 0)},
        {"Shaper", filter(6, 0)},
        {"Effects",
         {{"eq_power", 1.0f},
          {"shp_drive", 0.5f},
          {"shp_wet", 0.5f},
          {"phs_wet", 0.5f},
          {"chr_wet", 0.5f},
          {"del_wet", 0.3f},
          {"rev_wet", 0.3f},
          {"x-comp", 0.5f},
          {"soft", 1.0f}}},
        {"NoClickRemoval", {{"anticlick", 0.0f}}},
        // A burst of noise ringing a comb (a plucked string): the noise's level per
        // hertz in the comb's bands counts. Below 44.1 kHz the pinking filter, made
        // per sample for 44.1 kHz, puts up to 6 dB more of the noise there.
        {"PluckedComb",
         {{"mix_osc1", 0.02f},
          {"osc1_type", listItem(1)},
          {"osc1_key", 0.0f},
          {"osc1_ctrlA", 0.4f},
          {"osc1_phase", 0.1f},
          {"flt1_type", listItem(5)},
          {"flt1_cut", 0.4742f},
          {"flt1_res", 0.93f},
          {"flt_keytrack", 1.0f},
          {"env4_dec", 0.0388563f},
          {"env4_sus", 0.0f},
          {"env4_target1", listItem(1)},
          {"env4_amt1", 1.0f}},
         44100.0},
    };
}

// How long each render lasts; a note starts with it and is held throughout.
inline constexpr double kRenderSeconds = 0.3;
// The level is measured after the attack.
inline constexpr double kLevelFromSeconds = 0.05;

// Level in dB (RMS) of a render after the attack.
inline double renderLevelDb(std::span<const float> left, double rate) {
    const auto from = static_cast<std::size_t>(kLevelFromSeconds * rate);
    if (from >= left.size())
        return -999.0;
    return 20.0 * std::log10(std::max(rms(left.subspan(from)), 1e-12));
}

// What a listener must hear at any rate: finite samples, none at the output's ±2
// rail, and the level of the 48 kHz render within 6 dB.
inline void expectSaneRender(const RateSound& sound, std::span<const float> left, std::span<const float> right,
                             double rate, double referenceDb, const std::string& what) {
    EXPECT_TRUE(allFinite(left) && allFinite(right)) << what;
    EXPECT_LT(std::max(peak(left), peak(right)), 1.99f) << what << ": a sample at the rail";
    if (sound.levelHeldAt(rate)) {
        EXPECT_NEAR(renderLevelDb(left, rate), referenceDb, 6.0) << what << ": level against 48 kHz";
    }
}

} // namespace orvik::test
