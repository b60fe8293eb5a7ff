// orvik-host renders through the bundle's real entry points: notes at their
// pitch, the saved state of one instance in another, automation at a sample
// offset and the bypass fade.

#include "Run.h"
#include "WavReader.h"
#include "support/AudioMeasure.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>

namespace orvik::test {
namespace {

class RenderTest : public ::testing::Test {
protected:
    TempFolder root;

    std::string path(const std::string& name) const { return (root.path() / name).string(); }

    StereoWav render(const std::string& out, const std::string& options)
    {
        const CommandResult r = runCommand(hostCommand(
            root.path().string(), "render " + shellQuote(ORVIK_VST3_BUNDLE) + " --out " + shellQuote(path(out)) + " " +
                                      options));
        EXPECT_EQ(r.exitCode, 0) << options << "\n" << r.output;
        StereoWav wav;
        EXPECT_TRUE(readStereoFloatWav(path(out), wav)) << out;
        return wav;
    }

    static std::span<const float> range(const std::vector<float>& v, std::size_t from, std::size_t count)
    {
        return std::span<const float>(v).subspan(from, count);
    }
};

std::vector<char> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

TEST_F(RenderTest, WritesTheRequestedLengthOfFiniteStereo)
{
    const StereoWav wav = render("a.wav", "--seconds 0.5 --rate 48000 --block 100 --note 60:100:0:0.25");
    EXPECT_EQ(wav.sampleRate, 48000);
    ASSERT_EQ(wav.left.size(), 24000u);
    EXPECT_TRUE(allFinite(wav.left));
    EXPECT_TRUE(allFinite(wav.right));
    EXPECT_EQ(countDenormals(wav.left), 0u);
}

TEST_F(RenderTest, PlayedNoteIsHeardAtItsPitch)
{
    struct Case {
        int key;
    };
    for (const Case c : {Case{57}, Case{69}, Case{76}}) {
        const StereoWav wav = render("note.wav", "--seconds 1.0 --note " + std::to_string(c.key) + ":100:0:0.9");
        ASSERT_EQ(wav.left.size(), 44100u);
        const auto held = range(wav.left, 8820, 22050);
        ASSERT_GT(rms(held), 1e-3) << "a held note is heard";
        const double hz = estimatePitchHz(held, 44100.0, 50.0, 2000.0);
        EXPECT_NEAR(centsBetween(hz, noteHz(c.key)), 0.0, 15.0) << "key " << c.key << " measured " << hz << " Hz";
        // The note was released: the tail decays.
        EXPECT_LT(rms(range(wav.left, 43000, 1100)), rms(held));
    }
}

// A note whose start and end fall on one sample ends (the on comes before the off),
// and a key that ends where it starts again restarts: both phrases fall silent.
TEST_F(RenderTest, NotesShorterThanASampleEnd)
{
    for (const std::string& notes : {std::string("--note 60:100:0.1:0.00001"),
                                     std::string("--note 60:100:0.1:0.1 --note 60:100:0.2:0.00001")}) {
        const StereoWav wav = render("short.wav", "--seconds 1.5 --block 128 " + notes);
        ASSERT_EQ(wav.left.size(), 66150u);
        EXPECT_LT(peak(range(wav.left, 61740, 4410)), 1e-4f) << notes << ": the note ended";
    }
}

TEST_F(RenderTest, SavedStateGivesANewInstanceTheSameParametersAndSound)
{
    const std::string notes = " --seconds 0.6 --note 64:100:0.05:0.4";
    const StereoWav first =
        render("first.wav", "--set 9=0.35 --set 21=0.8" + notes + " --state-out " + shellQuote(path("a.state")));
    const StereoWav second =
        render("second.wav", "--state-in " + shellQuote(path("a.state")) + notes + " --state-out " +
                                  shellQuote(path("b.state")));
    // The component states (values and special values) of both instances agree, to
    // the six significant digits the host state blob keeps of each value.
    const std::vector<char> a = readFile(path("a.state"));
    const std::vector<char> b = readFile(path("b.state"));
    ASSERT_GT(a.size(), 8u + 2960u);
    ASSERT_GT(b.size(), 8u + 2960u);
    for (std::size_t offset = 12; offset < 8 + 2960; offset += 4) {
        float x = 0, y = 0;
        std::memcpy(&x, a.data() + offset, 4);
        std::memcpy(&y, b.data() + offset, 4);
        EXPECT_NEAR(x, y, 1e-5f + 1e-5f * std::fabs(x)) << "component state value at byte " << offset;
    }
    // What a listener hears matches once the parameters have settled.
    const auto settled = [](const StereoWav& w) { return rms(std::span<const float>(w.left).subspan(4410, 17640)); };
    const double r1 = settled(first), r2 = settled(second);
    ASSERT_GT(r1, 1e-3) << "the saved instance is heard";
    EXPECT_NEAR(20 * std::log10(r2 / r1), 0.0, 0.5);
}

TEST_F(RenderTest, BypassAtASampleOffsetFadesFromTheStartOfThatBlock)
{
    // The change lands at frame 22050, inside the block 22016 to 22271.
    constexpr std::size_t n = 256, fadeStart = 22016;
    const StereoWav wav = render("bypass.wav", "--block 256 --seconds 0.75 --note 69:110:0:0.75 --set bpas=1@0.5");
    ASSERT_EQ(wav.left.size(), 33075u);
    const float before = peak(range(wav.left, fadeStart - 4 * n, 4 * n));
    // From the block after the fade on, the bypassed instance is silent.
    EXPECT_EQ(peak(range(wav.left, fadeStart + n, wav.left.size() - fadeStart - n)), 0.0f);
    EXPECT_EQ(peak(range(wav.right, fadeStart + n, wav.right.size() - fadeStart - n)), 0.0f);
    ASSERT_GT(before, 1e-3f) << "the note is heard before the bypass";
    // Within the fade block the level stays under a falling line from the level before.
    for (std::size_t i = 0; i < n; ++i) {
        const float line = before * 1.2f * float(n - i) / float(n);
        EXPECT_LE(std::fabs(wav.left[fadeStart + i]), line) << "sample " << i << " of the fade block";
    }
    EXPECT_GT(peak(range(wav.left, fadeStart, 16)), 0.2f * before) << "the fade starts at the block start, at full level";
}

} // namespace
} // namespace orvik::test
