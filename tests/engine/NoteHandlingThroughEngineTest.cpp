#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"
#include "engine/common/BufferPool.h"
#include "engine/filters/FilterTables.h"
#include "engine/filters/LadderFilter.h"
#include "engine/filters/ModuleFilter.h"
#include "engine/notes/ModuleMidi.h"

#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace orvik {
namespace {

constexpr float kEngineRate = 44100.0f;
constexpr int kEngineBlock = 128;

// A sine per voice that follows the note handling's key positions: a stand-in
// oscillator, so these tests hear the note path, envelopes and filters alone.
class SineOscillator final : public ModulePoly {
public:
    void initVoices() override {}
    void setParameter(int, float) override {}
    Voice* voice(int) override { return nullptr; }
    void setBlockSize(int n) override
    {
        for (int v = 0; v < kVoiceCount; ++v) {
            left_[v] = pool_->allocateNamed(static_cast<uint32_t>(n), "osc L");
            right_[v] = pool_->allocateNamed(static_cast<uint32_t>(n), "osc R");
            pairs_[2 * v] = left_[v];
            pairs_[2 * v + 1] = right_[v];
        }
    }
    void processVoices(int n, int) override
    {
        if (!pool_->voiceSampleRecords) {
            return;
        }
        for (int v = 0; v < kVoiceCount; ++v) {
            const VoiceSampleRecord* r = pool_->voiceSampleRecords[v];
            for (int i = 0; i < n; ++i) {
                const double hz = 440.0 * std::pow(2.0, (r[i].keyPosition * 127.0 - 69.0) / 12.0);
                left_[v][i] = right_[v][i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * phase_[v]));
                phase_[v] += hz / sampleRate_;
                phase_[v] -= std::floor(phase_[v]);
            }
        }
    }
    float** outputs(int) override { return left_.data(); }
    float** outputs2(int) override { return pairs_.data(); }

private:
    std::array<float*, kVoiceCount> left_{}, right_{};
    std::array<float*, 2 * kVoiceCount> pairs_{};
    std::array<double, kVoiceCount> phase_{};
};

ModulePoly* createSine(BufferPool*) { return new SineOscillator(); }

// The engine with its real note handling, envelopes, mixer and filter, the
// default preset, and the sine stand-in as oscillator 1.
struct EngineRig {
    std::unique_ptr<APlugin> engine;
    std::vector<float> left = std::vector<float>(kEngineBlock), right = std::vector<float>(kEngineBlock);

    explicit EngineRig(bool sineOscillator = true)
    {
        ModuleCreators creators;
        if (sineOscillator) {
            creators.oscillator = createSine;
        }
        engine = std::make_unique<APlugin>(creators);
        engine->setBlockSize(kEngineBlock);
        engine->setSampleRate(kEngineRate);
        static std::array<ParameterInfo, kParameterCount> defaults = [] {
            std::array<ParameterInfo, kParameterCount> r;
            buildParameterRegistry(r.data());
            return r;
        }();
        for (int i = 0; i < kParameterCount; ++i) {
            engine->setParameter(i, defaults[static_cast<size_t>(i)].value);
        }
        engine->setParameter(6, 0.0f); // no drift, so pitches are exact
        render(2 * kEngineBlock);            // the voice mode reaches the modules
    }

    std::vector<float> render(int samples, int noteOn = -1, int noteOff = -1, int note = 69)
    {
        std::vector<float> out;
        for (int done = 0; done < samples; done += kEngineBlock) {
            if ((noteOn >= done && noteOn < done + kEngineBlock) || (noteOff >= done && noteOff < done + kEngineBlock)) {
                engine->clearArpBuffer();
                engine->resetVoiceEventQueues();
                if (noteOn >= done && noteOn < done + kEngineBlock) {
                    engine->noteOn(noteOn - done, note, 127);
                }
                if (noteOff >= done && noteOff < done + kEngineBlock) {
                    engine->noteOff(noteOff - done, note);
                }
            }
            float* buffers[2] = {left.data(), right.data()};
            engine->processBlock(buffers, kEngineBlock);
            out.insert(out.end(), left.begin(), left.end());
        }
        return out;
    }
};

double rmsOf(const std::vector<float>& s, int from, int count)
{
    return test::rms(std::span<const float>(s.data() + from, static_cast<std::size_t>(count)));
}

TEST(NoteHandlingThroughEngine, DefaultSoundPlaysAtPitchAndEndsAfterRelease)
{
    for (int note : {57, 69, 76}) {
        EngineRig rig;
        const std::vector<float> silent = rig.render(1024);
        EXPECT_EQ(test::peak(silent), 0.0f) << "silence before the note";
        const std::vector<float> held = rig.render(8192, 0, -1, note);
        const std::span<const float> body(held.data() + 2048, 4096);
        EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(body, kEngineRate, 60.0), test::noteHz(note)), 0.0, 2.0)
            << "note " << note;
        EXPECT_GT(test::rms(body), 0.01);
        EXPECT_TRUE(test::allFinite(held));
        const std::vector<float> after = rig.render(32768, -1, 0, note);
        EXPECT_LT(rmsOf(after, 32768 - 4096, 4096), 1e-5) << "silence after the release";
    }
}

// The whole default sound, with the real oscillators: the note sounds at its pitch.
TEST(NoteHandlingThroughEngine, DefaultPresetWithItsOscillatorsPlaysAtPitch)
{
    for (int note : {48, 69}) {
        EngineRig rig(false);
        const std::vector<float> held = rig.render(8192, 0, -1, note);
        const std::span<const float> body(held.data() + 2048, 4096);
        ASSERT_GT(test::rms(body), 0.01) << "the default preset makes sound";
        EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(body, kEngineRate, 60.0), test::noteHz(note)), 0.0, 3.0)
            << "note " << note;
    }
}

// Mono legato through the engine: the voice-mode switch takes effect, and a
// note played while another is held glides to it over the glide time.
TEST(NoteHandlingThroughEngine, MonoLegatoGlideTakesItsTime)
{
    EngineRig rig;
    rig.engine->setParameter(0, 1 * 0.001001001f); // "mono_2": legato glide
    rig.engine->setParameter(4, 0.0f);             // linear glide
    rig.engine->setParameter(5, 0.5f);             // about a quarter second
    rig.render(2 * kEngineBlock);
    const std::vector<float> first = rig.render(8192, 0, -1, 57);
    EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(std::span<const float>(first.data() + 2048, 4096), kEngineRate, 60.0),
                                   test::noteHz(57)),
                0.0, 3.0);
    // The glide coefficient the engine derives: 1 / (g × rate × 4 + 1), g from
    // the glide-time curve at 0.5.
    const double g = 0.0579 + 0.5 * (0.0687 - 0.0579);
    const int glideSamples = static_cast<int>(g * kEngineRate * 4.0 + 1.0);
    const std::vector<float> second = rig.render(glideSamples + 8192, 0, -1, 69);
    const double early = test::estimatePitchHz(std::span<const float>(second.data(), 1024), kEngineRate, 150.0);
    EXPECT_GT(early, test::noteHz(56));
    EXPECT_LT(early, test::noteHz(59)) << "the glide starts from the held note";
    const double middle =
        test::estimatePitchHz(std::span<const float>(second.data() + glideSamples / 2 - 512, 1024), kEngineRate, 150.0);
    EXPECT_NEAR(test::centsBetween(middle, test::noteHz(63)), 0.0, 60.0) << "halfway in pitch at half the time";
    const double end = test::estimatePitchHz(std::span<const float>(second.data() + glideSamples + 1024, 4096), kEngineRate, 60.0);
    EXPECT_NEAR(test::centsBetween(end, 440.0), 0.0, 3.0);
}

// The amplitude envelope shapes the note: a slow attack rises over its time,
// the release falls over its own.
TEST(NoteHandlingThroughEngine, AmplitudeEnvelopeShapesTheNote)
{
    EngineRig rig;
    rig.engine->setParameter(113, 0.35f); // attack ~0.18 s
    rig.engine->setParameter(118, 0.35f); // release
    const std::vector<float> held = rig.render(22050, 0);
    const double early = rmsOf(held, 256, 512);
    const double middle = rmsOf(held, 3500, 512);
    const double late = rmsOf(held, 16000, 512);
    EXPECT_LT(early, middle);
    EXPECT_LT(middle, late);
    const std::vector<float> released = rig.render(22050, -1, 0);
    EXPECT_LT(rmsOf(released, 3000, 512), late);
    EXPECT_GT(rmsOf(released, 3000, 512), late * 0.05) << "the release takes its time";
}

// The filter shapes the note: Veroziza LP4 at a low cutoff takes a high note
// down far more than a low one.
TEST(NoteHandlingThroughEngine, FilterCutoffShapesTheSpectrum)
{
    auto level = [](int note, float cutoff) {
        EngineRig rig;
        rig.engine->setParameter(103, cutoff);
        rig.engine->setParameter(21, 0.08f); // a quiet oscillator keeps the ladder's shaper linear
        const std::vector<float> held = rig.render(8192, 0, -1, note);
        return rmsOf(held, 4096, 4096);
    };
    // Cutoff 0.6 puts the ladder's corner at a few hundred Hz.
    const double lowOpen = level(33, 1.0f), lowClosed = level(33, 0.6f);
    const double highOpen = level(93, 1.0f), highClosed = level(93, 0.6f);
    // The ladder without resonance: four poles u(1 + z⁻¹) / (1 + k z⁻¹).
    const LadderCoefficients c = ladderCoefficients(readFilterTable(ladderCutoffTable(), kFilterCutoffPoints, 0.6f));
    auto expectedDb = [&](int note) {
        const std::complex<double> zInv = std::polar(1.0, -2.0 * std::numbers::pi * test::noteHz(note) / kEngineRate);
        return 80.0 * std::log10(std::abs(static_cast<double>(c.u) * (1.0 + zInv) / (1.0 + static_cast<double>(c.k) * zInv)));
    };
    EXPECT_NEAR(20.0 * std::log10(lowClosed / lowOpen), expectedDb(33), 0.3) << "55 Hz passes";
    EXPECT_NEAR(20.0 * std::log10(highClosed / highOpen), expectedDb(93), 1.0) << "1760 Hz is cut";
    EXPECT_LT(expectedDb(93), -12.0);
}

} // namespace
} // namespace orvik
