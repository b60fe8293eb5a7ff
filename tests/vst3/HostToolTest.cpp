// orvik-host loads the bundle through its real entry points and reports what it finds.

#include "Run.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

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
    for (const char* line : {"factory vendor: Tolvar", "factory flags: 16", "classes: 1", "class 0 name: Orvik",
                             "class 0 category: Audio Module Class", "class 0 sub-categories: Instrument",
                             "class 0 version: 1.5.21.5399", "class 0 sdk version: VST 3.7.3",
                             "class 0 id: 6A3F1C2794B04E1D8C5D2F70B1E94A63", "class 0 cardinality: 2147483647",
                             "class 0 flags: 1", "audio inputs: 0", "audio outputs: 1",
                             "  0: \"Stereo Out\" 2 channels main", "event inputs: 1",
                             "  0: \"MIDI in\" 1 channel main"})
        EXPECT_NE(r.output.find(std::string(line) + "\n"), std::string::npos) << "missing: " << line << "\n"
                                                                               << r.output;
    EXPECT_NE(r.output.find("factory email: mailto:"), std::string::npos);
}

std::vector<std::string> splitOn(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::stringstream stream(text);
    while (std::getline(stream, part, sep))
        parts.push_back(part);
    if (!text.empty() && text.back() == sep)
        parts.emplace_back();
    return parts;
}

TEST(HostTool, ParamsListsEveryParameterInNineColumns)
{
    TempFolder root;
    const CommandResult r = runCommand(hostCommand(root.path().string(), "params " + shellQuote(ORVIK_VST3_BUNDLE)));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = splitOn(r.output, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    ASSERT_EQ(lines.size(), 738u);
    for (const std::string& line : lines)
        ASSERT_EQ(splitOn(line, '\t').size(), 9u) << line;
    const auto osc1Type = splitOn(lines[25], '\t');
    EXPECT_EQ(osc1Type[0], "25");
    EXPECT_EQ(osc1Type[1], "osc1_type");
    EXPECT_EQ(osc1Type[4], "0");
    EXPECT_FALSE(osc1Type[8].empty()) << "the default's display text";
    const auto bypass = splitOn(lines[725], '\t');
    EXPECT_EQ(bypass[0], std::to_string(0x62706173));
    EXPECT_EQ(bypass[1], "Bypass");
    EXPECT_EQ(bypass[4], "1");
    EXPECT_EQ(bypass[6], std::to_string(0x10001));
    EXPECT_EQ(bypass[8], "OFF");
    const auto aftertouch = splitOn(lines[728], '\t');
    EXPECT_EQ(aftertouch[5], "0.500000");
    EXPECT_EQ(aftertouch[6], "18");
}

TEST(HostTool, FailuresGiveAClearMessageAndNonZeroExit)
{
    TempFolder root;
    const std::string notABundle = (root.path() / "Empty.vst3").string();
    std::filesystem::create_directories(notABundle);
    const std::string noEntry = (root.path() / "NoEntry.so").string();
    {
        // A shared library without GetPluginFactory: any system library will do.
        std::filesystem::copy_file("/lib/x86_64-linux-gnu/libz.so.1", noEntry);
    }
    const std::string garbage = (root.path() / "Garbage.so").string();
    std::ofstream(garbage) << "not a library";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"info /no/such/Orvik.vst3", "no such file"},
        {"info " + shellQuote(notABundle), "is not a VST 3 bundle"},
        {"info " + shellQuote(noEntry), "has no entry point GetPluginFactory"},
        {"params " + shellQuote(garbage), "cannot load"},
        {"frobnicate " + shellQuote(ORVIK_VST3_BUNDLE), "unknown command"},
        {"render " + shellQuote(ORVIK_VST3_BUNDLE), "render needs --out"},
        {"render " + shellQuote(ORVIK_VST3_BUNDLE) + " --out x.wav --note 60:100:0", "--note wants"},
        {"render " + shellQuote(ORVIK_VST3_BUNDLE) + " --out x.wav --set 9=1.5", "normalised"},
    };
    for (const Case& c : cases) {
        const CommandResult r = runCommand(hostCommand(root.path().string(), c.arguments));
        EXPECT_NE(r.exitCode, 0) << c.arguments;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

TEST(HostTool, HelpMentionsEveryCommand)
{
    TempFolder root;
    const CommandResult r = runCommand(hostCommand(root.path().string(), "--help"));
    EXPECT_EQ(r.exitCode, 0);
    for (const char* word : {"info", "params", "render", "--state-in", "--note"})
        EXPECT_NE(r.output.find(word), std::string::npos) << word;
}

} // namespace
} // namespace orvik::test
