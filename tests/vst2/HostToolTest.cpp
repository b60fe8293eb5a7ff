// orvik-host drives the VST 2 plug-in as it drives the VST 3 bundle: info, the
// parameter list, and renders with notes, changes, tempo and the chunk in and out (the
// editor command on both kinds: tests/vst3/EditorHostTest.cpp).

#include "vst3/Run.h"
#include "vst3/WavReader.h"

#include "support/AudioMeasure.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace orvik::test {
namespace {

// Each test gets a fresh folder for its files and runs the tool through a shell command, so the
// checks see only its exit code, its output and the files it leaves.
class Vst2HostTool : public ::testing::Test {
protected:
    TempFolder root;

    std::string path(const std::string& name) const { return (root.path() / name).string(); }

    // The plug-in's path is quoted here, but the arguments go to the shell as they are, so callers
    // must quote any path they put in them.
    CommandResult run(const std::string& command, const std::string& arguments = "")
    {
        return runCommand(hostCommand(root.path().string(),
                                      command + " " + shellQuote(ORVIK_VST2_PLUGIN) + " " + arguments));
    }

    // Uses EXPECT because gtest's ASSERT macros can't return from a function that has a result. A
    // failed render is therefore recorded and the test carries on with whatever was read.
    StereoWav render(const std::string& out, const std::string& options)
    {
        const CommandResult r = run("render", "--out " + shellQuote(path(out)) + " " + options);
        EXPECT_EQ(r.exitCode, 0) << options << "\n" << r.output;
        StereoWav wav;
        EXPECT_TRUE(readStereoFloatWav(path(out), wav)) << out;
        return wav;
    }
};

// A view, not a copy: the vector must outlive it, and from + count must not exceed its size.
std::span<const float> range(const std::vector<float>& v, std::size_t from, std::size_t count)
{
    return std::span<const float>(v).subspan(from, count);
}

TEST_F(Vst2HostTool, InfoReportsTheInstrument)
{
    const CommandResult r = run("info");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The newline added to each entry pins the end of the line, so "programs: 0" can't match a
    // longer number. The flags value 305 is 0x131 in decimal.
    for (const char* line : {"format: VST 2", "effect name: Orvik-1.5", "vendor: Tolvar", "product: Orvik-1.5",
                             "vendor version: 1521", "unique id: Orv2 (1332901426)", "vst version: 2400",
                             "category: instrument (2)", "flags: 305 synth replacing chunks editor", "audio inputs: 0",
                             "audio outputs: 2", "  0: \"Orvik1\" stereo", "  1: \"Orvik2\" stereo",
                             "midi input: yes", "programs: 0", "parameters: 725"})
        EXPECT_NE(r.output.find(std::string(line) + "\n"), std::string::npos) << "missing: " << line << "\n"
                                                                               << r.output;
}

TEST_F(Vst2HostTool, ParamsListsEveryParameterInSixColumns)
{
    const CommandResult r = run("params");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = splitOn(r.output, '\n');
    // Output that ends in a newline leaves an empty last piece after the split, which is not a
    // parameter.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    ASSERT_EQ(lines.size(), 725u);
    for (const std::string& line : lines)
        ASSERT_EQ(splitOn(line, '\t').size(), 6u) << line;
    const auto osc1Type = splitOn(lines[25], '\t');
    EXPECT_EQ(osc1Type[0], "25");
    EXPECT_EQ(osc1Type[1], "osc1_type");
    EXPECT_FALSE(osc1Type[5].empty()) << "the value's display text";
    const auto bend = splitOn(lines[720], '\t');
    EXPECT_EQ(bend[1], "bend_wheel");
    EXPECT_EQ(bend[3], "0.500000");
}

TEST_F(Vst2HostTool, RenderPlaysNotesAtPitchAndChangesAtTheirTime)
{
    // Two keys far apart, A at 220 Hz and E at about 659 Hz, so a tone of fixed pitch can't pass
    // both.
    for (int key : {57, 76}) {
        const StereoWav wav = render("note.wav", "--seconds 1.0 --note " + std::to_string(key) + ":100:0:0.9");
        ASSERT_EQ(wav.left.size(), 44100u);
        // Frames 8820 to 30870 are 0.2 to 0.7 seconds, well inside the held note and clear of its
        // start and end.
        const auto held = range(wav.left, 8820, 22050);
        ASSERT_GT(rms(held), 1e-3) << "key " << key;
        const double hz = estimatePitchHz(held, 44100.0, 50.0, 2000.0);
        // 15 cents is a little under 0.9 percent, about 1.9 Hz at 220 Hz.
        EXPECT_NEAR(centsBetween(hz, noteHz(key)), 0.0, 15.0) << "key " << key << " measured " << hz << " Hz";
    }
    // The volume taken to nothing half way: the second half is silent.
    const StereoWav muted = render("muted.wav", "--seconds 1.0 --block 100 --note 69:100:0:1 --set 9=0@0.5");
    // The windows are 0.25 to 0.5 and 0.75 to 1 seconds, which leaves the volume a quarter of a
    // second to settle. The note is held to the end, so the silence comes from the change alone.
    // The change is due at frame 22050, in the middle of a block of 100.
    EXPECT_GT(rms(range(muted.left, 11025, 11025)), 1e-3);
    EXPECT_LT(rms(range(muted.left, 33075, 11025)), 1e-4);
}

TEST_F(Vst2HostTool, SavedChunkGivesANewInstanceTheSameSound)
{
    const std::string notes = " --seconds 0.6 --note 64:100:0.05:0.4";
    const StereoWav first = render("first.wav", "--set 9=0.8 --set 714=0.7 --state-out " + shellQuote(path("s.chunk")) +
                                                    notes);
    // The control: the same notes with neither the changes nor the chunk. It must differ by over
    // 10 percent, or the 2 percent match of the second render would prove nothing.
    const StereoWav plain = render("plain.wav", notes);
    const StereoWav second = render("second.wav", "--state-in " + shellQuote(path("s.chunk")) + notes);
    const double level = rms(first.left);
    ASSERT_GT(level, 1e-3);
    EXPECT_NEAR(rms(second.left), level, level * 0.02) << "the chunk brings the volume back";
    EXPECT_GT(std::fabs(rms(plain.left) - level), level * 0.1) << "without it the volume differs";
}

TEST_F(Vst2HostTool, FailuresGiveOneClearLineAndTheirExitCode)
{
    // A real state saved from the VST 3 bundle, so the plug-in has to refuse a file that is
    // complete but of another format.
    const std::string vst3State = path("vst3.state");
    {
        const CommandResult r = runCommand(hostCommand(
            root.path().string(), "render " + shellQuote(ORVIK_VST3_BUNDLE) + " --seconds 0.1 --out " +
                                      shellQuote(path("v3.wav")) + " --state-out " + shellQuote(vst3State)));
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    const std::string wav = path("x.wav");
    const std::string out = "--out " + shellQuote(wav) + " ";
    enum { kUsage = 1, kPlugin = 3 };
    struct Case {
        std::string arguments;
        std::string message;
        int exitCode;
    };
    // The first two fail on the command's arguments, the last only once the plug-in has been given
    // the state, hence the different exit codes.
    const std::vector<Case> cases = {
        {out + "--set 725=0.5", "no parameter with id 725", kUsage},
        {out + "--set bpas=1", "no parameter with id", kUsage},
        {out + "--state-in " + shellQuote(vst3State), "refused the saved state", kPlugin},
    };
    for (const Case& c : cases) {
        const CommandResult r = run("render", c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
        // All cases share one output path, so a file left by one would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists(wav)) << c.arguments;
    }
}

// The tool is started from the plug-in's own folder with the bare file name. On Linux, dlopen
// looks up a name without a slash in the library search path and not in the current folder, so
// such a name needs care.
TEST_F(Vst2HostTool, PluginNamedByARelativePathLoads)
{
    const std::filesystem::path plugin(ORVIK_VST2_PLUGIN);
    const CommandResult r = runCommand("cd " + shellQuote(plugin.parent_path().string()) + " && " +
                                       hostCommand(root.path().string(), "info " + plugin.filename().string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("format: VST 2"), std::string::npos) << r.output;
}

} // namespace
} // namespace orvik::test
