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
        const char* options;
        const char* size;
        uint32_t width;
        uint32_t height;
    };
    const Case cases[] = {
        {"--scale 2 --performance off --theme 3", "size 1368x802", 1368, 802},
        {"--scale 1 --performance on", "size 1024x535", 1024, 535},
    };
    for (const Case& c : cases) {
        const std::string out = (root.path() / "editor.png").string();
        const CommandResult r = runCommand("env -u DISPLAY " + hostCommand(root.path().string(),
                                           "editor " + shellQuote(ORVIK_VST3_BUNDLE) + " --out " + shellQuote(out) +
                                               " --ms 200 " + c.options));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(c.size), std::string::npos) << r.output;
        EXPECT_EQ(pngSize(out), std::make_pair(c.width, c.height)) << c.options;
    }
}

TEST(EditorHost, BadArgumentsAreUsageErrors) {
    TempFolder root;
    for (const char* arguments : {"editor", "editor X.vst3", "editor X.vst3 --out a.png --scale 4",
                                  "editor X.vst3 --out a.png --performance maybe", "editor X.vst3 --out a.png --click 3",
                                  "editor X.vst3 --out a.png --theme 9", "editor X.vst3 --out a.png --bogus"}) {
        const CommandResult r = runCommand(hostCommand(root.path().string(), arguments));
        EXPECT_EQ(r.exitCode, 1) << arguments << ": " << r.output;
    }
}

} // namespace
} // namespace orvik::test
