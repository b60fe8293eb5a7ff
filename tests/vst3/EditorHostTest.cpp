/*
 * Runs the host tool's editor command as a child process and judges it by exit code, printed lines
 * and the PNG it writes. The two tests that open a window skip themselves when Xvfb is not
 * installed. They strip DISPLAY from the child's environment, so a desktop that happens to be
 * running is not used. The usage test needs neither Xvfb nor a plug-in.
 */
#include "Run.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace orvik::test {
namespace {

bool haveXvfb() { return runCommand("command -v Xvfb >/dev/null 2>&1").exitCode == 0; }

TEST(EditorHost, ShowsTheEditorInAPrivateXServerAtTheAskedScale) {
    if (!haveXvfb())
        GTEST_SKIP() << "Xvfb not found (scripts/install-deps installs xvfb)";
    TempFolder root;
    struct Case {
        const char* plugin;
        const char* options;
        const char* printed;
        uint32_t width;
        uint32_t height;
    };
    // Either plug-in kind, the same options and the same answers. The click lands on the
    // first oscillator's KEY switch, which is on.
    const Case cases[] = {
        {ORVIK_VST3_BUNDLE, "--scale 2 --performance off --theme 3", "size 1368x803", 1368, 803},
        {ORVIK_VST3_BUNDLE, "--scale 1 --performance on", "size 1024x535", 1024, 535},
        {ORVIK_VST2_PLUGIN, "--scale 2 --performance off --theme 3", "size 1368x803", 1368, 803},
        {ORVIK_VST2_PLUGIN, "--scale 1 --performance on --click 595,185", "edit 42 0\nsize 1024x535", 1024, 535},
    };
    // The cases share one output file, but neighbouring cases differ in size, so a picture left
    // over from the case before fails the size check.
    for (const Case& c : cases) {
        const std::string out = (root.path() / "editor.png").string();
        const CommandResult r = runCommand("env -u DISPLAY " + hostCommand(root.path().string(),
                                           "editor " + shellQuote(c.plugin) + " --out " + shellQuote(out) +
                                               " --ms 200 " + c.options));
        ASSERT_EQ(r.exitCode, 0) << c.plugin << " " << c.options << "\n" << r.output;
        // In the click case the text spans two lines, so the edit must be printed directly before
        // the size.
        EXPECT_NE(r.output.find(c.printed), std::string::npos) << c.plugin << "\n" << r.output;
        EXPECT_EQ(pngSize(out), std::make_pair(c.width, c.height)) << c.plugin << " " << c.options;
    }
}

// The host's user drags filter 1's CUTOFF knob down and clicks it: the drag moves the
// value by its travel (200 pixels for the whole range), the click leaves it alone.
TEST(EditorHost, DragsAndClicksReachTheKnobAsAUsersWould) {
    if (!haveXvfb())
        GTEST_SKIP() << "Xvfb not found (scripts/install-deps installs xvfb)";
    TempFolder root;
    const std::string out = (root.path() / "editor.png").string();
    // The knob's centre, with the performance panel on the left.
    const CommandResult r = runCommand(
        "env -u DISPLAY " + hostCommand(root.path().string(), "editor " + shellQuote(ORVIK_VST3_BUNDLE) + " --out " +
                                                                  shellQuote(out) +
                                                                  " --ms 200 --drag 663,133,663,173 --click 663,133 "
                                                                  "--right-click 663,133"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A drag may print several edits, so the last one counts; an edit caused by the later clicks
    // would be found here too. The drag goes from y 133 to 173, 40 of 200 pixels or 0.2 of the
    // range, so 0.8 means a start at 1.0.
    const std::size_t last = r.output.rfind("edit 103 ");
    ASSERT_NE(last, std::string::npos) << r.output;
    // 9 is the length of "edit 103 "; stod stops at the end of the number and ignores the output
    // after it.
    EXPECT_NEAR(std::stod(r.output.substr(last + 9)), 0.8, 1e-3) << r.output;
}

TEST(EditorHost, BadArgumentsAreUsageErrors) {
    TempFolder root;
    // Each string breaks one rule. Exit code 1, not the 2 of a plug-in that fails to load, shows
    // that the arguments are judged before X.vst3 is opened.
    for (const char* arguments : {"editor", "editor X.vst3", "editor X.vst3 --out a.png --scale 4",
                                  "editor X.vst3 --out a.png --performance maybe", "editor X.vst3 --out a.png --click 3",
                                  "editor X.vst3 --out a.png --theme 9", "editor X.vst3 --out a.png --bogus",
                                  "editor X.vst3 --out a.png --drag 1,2,3", "editor X.vst3 --out a.png --drag 1,2,3,-4",
                                  "editor X.vst3 --out a.png --right-click 5,x", "editor X.vst3 --out a.png --drag"}) {
        const CommandResult r = runCommand(hostCommand(root.path().string(), arguments));
        EXPECT_EQ(r.exitCode, 1) << arguments << ": " << r.output;
    }
}

} // namespace
} // namespace orvik::test
