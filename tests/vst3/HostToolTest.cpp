// orvik-host loads the bundle through its real entry points and reports what it finds.

#include "Run.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace orvik::test {
namespace {

TEST(HostTool, InfoReportsFactoryClassAndBuses)
{
    TempFolder root;
    const CommandResult r = runCommand(hostCommand(root.path().string(), "info " + shellQuote(ORVIK_VST3_BUNDLE)));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The newline added to each expected line pins the end of the value: "classes: 1" must not be
    // satisfied by "classes: 10". The start is not pinned, and the order of the lines is not
    // checked.
    for (const char* line : {"factory vendor: Tolvar", "factory flags: 16", "classes: 1", "class 0 name: Orvik",
                             "class 0 category: Audio Module Class", "class 0 sub-categories: Instrument",
                             "class 0 version: 1.5.21.5399", "class 0 sdk version: VST 3.7.3",
                             "class 0 id: 6A3F1C2794B04E1D8C5D2F70B1E94A63", "class 0 cardinality: 2147483647",
                             "class 0 flags: 1", "audio inputs: 0", "audio outputs: 1",
                             "  0: \"Stereo Out\" 2 channels main", "event inputs: 1",
                             "  0: \"MIDI in\" 1 channel main"})
        EXPECT_NE(r.output.find(std::string(line) + "\n"), std::string::npos) << "missing: " << line << "\n"
                                                                               << r.output;
    // Only the label and the mailto: prefix are compared, so the address can change without
    // touching this test.
    EXPECT_NE(r.output.find("factory email: mailto:"), std::string::npos);
}

TEST(HostTool, ParamsListsEveryParameterInNineColumns)
{
    TempFolder root;
    const CommandResult r = runCommand(hostCommand(root.path().string(), "params " + shellQuote(ORVIK_VST3_BUNDLE)));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The output ends in a newline, which leaves an empty last piece after the split; it is
    // dropped so that the count below is the number of parameters.
    auto lines = splitOn(r.output, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    ASSERT_EQ(lines.size(), 738u);
    for (const std::string& line : lines)
        ASSERT_EQ(splitOn(line, '\t').size(), 9u) << line;
    // Lines are picked by their position in the list, not by id. Here the two agree, 25 and 25,
    // but the bypass at position 725 has an id of its own.
    const auto osc1Type = splitOn(lines[25], '\t');
    EXPECT_EQ(osc1Type[0], "25");
    EXPECT_EQ(osc1Type[1], "osc1_type");
    EXPECT_EQ(osc1Type[4], "0");
    EXPECT_FALSE(osc1Type[8].empty()) << "the default's display text";
    const auto bypass = splitOn(lines[725], '\t');
    // Ids and the value in column 6 are printed in decimal: 0x62706173 appears as 1651532147 and
    // 0x10001 as 65537.
    EXPECT_EQ(bypass[0], std::to_string(0x62706173));
    EXPECT_EQ(bypass[1], "Bypass");
    EXPECT_EQ(bypass[4], "1");
    EXPECT_EQ(bypass[6], std::to_string(0x10001));
    EXPECT_EQ(bypass[8], "OFF");
    const auto aftertouch = splitOn(lines[728], '\t');
    EXPECT_EQ(aftertouch[5], "0.500000");
    EXPECT_EQ(aftertouch[6], "18");
}

TEST(HostTool, FailuresGiveOneClearLineAndTheirExitCode)
{
    TempFolder root;
    const std::string notABundle = (root.path() / "Empty.vst3").string();
    std::filesystem::create_directories(notABundle);
    // Unlike the garbage file further down, this one loads, so the tool gets as far as looking up
    // the entry point and must fail there with a different message.
    const std::string noEntry = (root.path() / "NoEntry.so").string();
    {
        // A shared library without GetPluginFactory: any system library will do.
        std::filesystem::copy_file("/lib/x86_64-linux-gnu/libz.so.1", noEntry);
    }
    const std::string garbage = (root.path() / "Garbage.so").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(garbage) << "not a library";
    const std::string folder = (root.path() / "a-folder").string();
    std::filesystem::create_directories(folder);
    const std::string wav = (root.path() / "x.wav").string();
    // The trailing space lets each case append its options directly. An option under test is thus
    // the only thing wrong with an otherwise complete render command.
    const std::string render = "render " + shellQuote(ORVIK_VST3_BUNDLE) + " --out " + shellQuote(wav) + " ";
    // Unscoped, so that the values convert to the int exit codes in the table and compare with
    // them directly.
    enum { kUsage = 1, kLoad = 2, kOutput = 4 };
    struct Case {
        std::string arguments;
        std::string message;
        int exitCode;
    };
    // Times are refused from the end itself onwards: with --seconds 1, a note starting at 1 is
    // already too late, as is a change at 2. A length of 0.00001 s is 0.48 of a sample at 48 kHz,
    // so there is nothing to render. An unreadable --state-in counts as a usage error, while a
    // --state-out that cannot be written, being a folder or inside a folder that does not exist,
    // gives the output code.
    const std::vector<Case> cases = {
        {"info /no/such/Orvik.vst3", "no such file", kLoad},
        {"info " + shellQuote(notABundle), "is not a VST 3 bundle", kLoad},
        {"info " + shellQuote(noEntry), "has no entry point GetPluginFactory", kLoad},
        {"params " + shellQuote(garbage), "cannot load", kLoad},
        {"frobnicate " + shellQuote(ORVIK_VST3_BUNDLE), "unknown command", kUsage},
        {"render " + shellQuote(ORVIK_VST3_BUNDLE), "render needs --out", kUsage},
        {render + "--note 60:100:0", "--note wants", kUsage},
        {render + "--set 9=1.5", "normalised", kUsage},
        {render + "--set 9999=0.5", "no parameter with id 9999", kUsage},
        {render + "--set zzzz=0.5", "no parameter with id", kUsage},
        {render + "--seconds 1 --note 60:100:1:0.5", "at or after the end of the render", kUsage},
        {render + "--seconds 1 --set 9=0.5@2", "at or after the end of the render", kUsage},
        {render + "--seconds 0.00001", "shorter than one sample", kUsage},
        {render + "--block 100.5", "whole number", kUsage},
        {render + "--rate 44100.5", "whole number", kUsage},
        {render + "--state-in " + shellQuote(folder), "is a folder", kUsage},
        {render + "--state-in " + shellQuote(garbage), "not a saved plug-in state", kUsage},
        {render + "--state-out " + shellQuote(folder), "cannot write the state file", kOutput},
        {render + "--state-out " + shellQuote(folder + "/missing/x.state"), "cannot write the state file", kOutput},
        {"render " + shellQuote(ORVIK_VST3_BUNDLE) + " --out " + shellQuote(folder), "cannot write the WAV file",
         kOutput},
    };
    // The checks are EXPECTs, so one failing case does not hide the rest. The WAV path is shared,
    // so a file written by one case also fails those after it.
    for (const Case& c : cases) {
        const CommandResult r = runCommand(hostCommand(root.path().string(), c.arguments));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
        // Exactly one newline in the whole output means that the hint to --help has to stand on
        // the same line as the message.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
        if (c.exitCode == kUsage) {
            EXPECT_NE(r.output.find("--help"), std::string::npos) << "a hint to the help: " << r.output;
        }
        // Output paths are checked before the render runs, so nothing was rendered.
        EXPECT_FALSE(std::filesystem::exists(wav)) << c.arguments;
    }
}

TEST(HostTool, PluginNamedByARelativePathLoads)
{
    TempFolder root;
    // The path must not end in a slash, or parent_path would give the bundle itself instead of the
    // folder that holds it.
    const std::filesystem::path bundle(ORVIK_VST3_BUNDLE);
    for (const std::string& relative : {std::string("Orvik.vst3"), std::string("Orvik.so")}) {
        // Both the bundle folder and the library inside it are accepted as a plug-in. The bare
        // library name is the harder case: dlopen searches the system's library paths, not the
        // current folder, for a name without a slash.
        const std::filesystem::path folder =
            relative == "Orvik.so" ? bundle / "Contents" / "x86_64-linux" : bundle.parent_path();
        // The cd also applies to the host command that follows it, so the paths in that command
        // must not depend on the folder the tests were started from.
        const CommandResult r = runCommand("cd " + shellQuote(folder.string()) + " && " +
                                           hostCommand(root.path().string(), "info " + relative));
        EXPECT_EQ(r.exitCode, 0) << relative << "\n" << r.output;
        EXPECT_NE(r.output.find("class 0 name: Orvik"), std::string::npos) << r.output;
    }
}

TEST(HostTool, HelpMentionsEveryCommand)
{
    TempFolder root;
    const CommandResult r = runCommand(hostCommand(root.path().string(), "--help"));
    EXPECT_EQ(r.exitCode, 0);
    // The spaces around the 4 tie it to its own column in the help text, so a 4 inside another
    // number does not match; a change to that layout fails here.
    for (const char* word : {"info", "params", "render", "--state-in", "--note", "exit codes", "  4  "})
        EXPECT_NE(r.output.find(word), std::string::npos) << word;
}

} // namespace
} // namespace orvik::test
