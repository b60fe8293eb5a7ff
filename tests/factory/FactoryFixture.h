#pragma once

#include "core/PluginBase.h"
#include "support/TestFolders.h"
#include "tools/presets/FactoryPreset.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace orvik::test {

struct Rendered {
    std::vector<float> left;
    std::vector<float> right;
};

// A plug-in core as a fresh install meets it: private settings and user library, and
// the "Factory Presets" folder that the build wrote beside this test program, which
// the core indexes when it initialises. Presets are loaded as a host's program change
// does, through the browser model, and played through the engine block by block.
class FactoryFixture : public ::testing::Test {
protected:
    static constexpr float kSampleRate = 44100.0f;
    static constexpr int kBlock = 256;
    static constexpr int kSettleBlocks = 16; // about 0.1 s

    FactoryFixture();
    ~FactoryFixture() override;

    // The database id of a factory preset, -1 when the scan did not index it.
    int32_t presetId(const factory::FactoryPreset& preset) const;
    // Loads library entry i through the browser model of a new instance; false when
    // nothing was loaded.
    bool loadThroughBrowser(std::size_t i);
    // Switches processing off and on: voices and effect tails start again from silence.
    void restartEngine();
    // Holds the keys for holdSeconds, releases them and renders tailSeconds more.
    Rendered play(const std::vector<int>& keys, int velocity, double holdSeconds, double tailSeconds);

    ScopedKnownFolders folders;
    std::unique_ptr<PluginBase> core;

private:
    // A plug-in instance initialised, active and browsing the whole library.
    void startInstance();
    void renderBlock(Rendered& out);
};

// The middle-C chord every factory preset is levelled on.
inline const std::vector<int> kMiddleCChord = {60, 64, 67};

// Loudest sample of both channels in dBFS.
double peakDbfs(const Rendered& r);

// The spectra of a sound as it unfolds: the energy of the mix in third-octave bands from
// 50 Hz to 16 kHz, in each quarter of the render, in dB relative to the loudest band of
// all (floored at -60 dB). It ignores the level but not the envelope.
constexpr int kSpectrumBands = 26;
constexpr int kSpectrumSlices = 4;
using Spectra = std::array<double, kSpectrumBands * kSpectrumSlices>;
Spectra bandSpectra(const Rendered& r, float sampleRate);
// Root-mean-square difference of two such pictures, in dB.
double spectraDistance(const Spectra& a, const Spectra& b);

} // namespace orvik::test
