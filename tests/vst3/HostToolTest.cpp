// orvik-host loads the bundle through its real entry points and reports what it finds.

#include "Run.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
