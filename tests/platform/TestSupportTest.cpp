/*
 * Checks the helpers other tests lean on: pitch and level measurement against computed waves, and
 * the guard that redirects the known folders.
 */
#include "support/AudioMeasure.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace orvik::test {
namespace {

TEST(AudioMeasure, FindsThePitchOfASawAndASine) {
    const double rate = 48000.0;
    for (double hz : {55.0, 261.63, 440.0, 1760.0}) {
        std::vector<float> sine(9600), saw(9600);
        for (std::size_t i = 0; i < sine.size(); ++i) {
            const double phase = hz * static_cast<double>(i) / rate;
            sine[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
            saw[i] = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
        }
        // Two cents are about 0.5 Hz at 440 Hz. At 1760 Hz a period is 27.27 samples; rounding it
        // to 27 would already be 17 cents off, so the estimate must resolve fractions of a sample.
        EXPECT_NEAR(centsBetween(estimatePitchHz(sine, rate), hz), 0.0, 2.0) << hz;
        EXPECT_NEAR(centsBetween(estimatePitchHz(saw, rate), hz), 0.0, 2.0) << hz;
        // A sine of amplitude 1 reads as 0 dB. The saw is left out, as its fundamental is only
        // 2/pi, near -3.9 dB.
        EXPECT_NEAR(magnitudeDbAt(sine, rate, hz), 0.0, 0.1) << hz;
    }
}

TEST(AudioMeasure, SilenceHasNoPitch) {
    std::vector<float> silence(4800, 0.0f);
    EXPECT_EQ(estimatePitchHz(silence, 48000.0), 0.0);
    EXPECT_EQ(rms(silence), 0.0);
}

TEST(TestFolders, KnownFoldersPointIntoATemporaryRootAndComeBack) {
    const char* before = std::getenv("APPDATA");
    // The text is copied because changing the environment may invalidate the pointer; afterwards
    // the pointer is only compared with null.
    const std::string saved = before ? before : "";
    {
        ScopedKnownFolders folders;
        EXPECT_EQ(std::string(std::getenv("APPDATA")), folders.appData().string());
        EXPECT_TRUE(std::filesystem::is_directory(folders.programData()));
    }
    const char* after = std::getenv("APPDATA");
    EXPECT_EQ(after != nullptr, before != nullptr);
    if (after) {
        EXPECT_EQ(saved, after);
    }
}

} // namespace
} // namespace orvik::test
