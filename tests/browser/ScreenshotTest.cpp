#include "vst3/Run.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace orvik::test {
namespace {

// A click at window pixels.
std::string clickAt(double x, double y) {
    return " --click " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
}

// The built plug-in in orvik-host's own window: the common bar's browse button opens the
// browser, a factory folder and its second preset are clicked. One picture per theme at
// 100 % and 200 % goes to the build folder for people to look at.
TEST(BrowserScreenshots, TheBrowserOpensInEveryThemeAtBothEndsOfTheScale) {
    if (runCommand("command -v Xvfb >/dev/null 2>&1").exitCode != 0)
        GTEST_SKIP() << "Xvfb not found (scripts/install-deps installs xvfb)";
    TempFolder root;
    const std::filesystem::path out(ORVIK_SCREENSHOT_DIR);
    std::filesystem::create_directories(out);
    for (int scale : {1, 3}) {
        const double zoom = scale == 1 ? 1.0 : 2.0;
        // Rows of the lists are the row height plus a line apart: 19 and 33 pixels.
        const double pitch = scale == 1 ? 19.0 : 33.0;
        for (int theme = 0; theme < 5; ++theme) {
            SCOPED_TRACE("theme " + std::to_string(theme) + ", scale " + std::to_string(scale));
            const std::string file =
                (out / ("browser-theme" + std::to_string(theme) + "-" + std::to_string(scale == 1 ? 100 : 200) + ".png"))
                    .string();
            std::filesystem::remove(file);
            // The browse button; the second folder of the tree; the second preset of the list.
            const std::string clicks = clickAt(188 * zoom, 27 * zoom) + clickAt(74 * zoom, 75 * zoom + 1.5 * pitch) +
                                       clickAt(330 * zoom, 73 * zoom + 1.5 * pitch);
            const CommandResult r = runCommand(
                // Leaks the drawing libraries keep in their caches are not the test's business.
                "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 " +
                hostCommand(root.path().string(), "editor " + shellQuote(ORVIK_VST3_BUNDLE) + " --out " + shellQuote(file) +
                                                      " --ms 200 --performance off --theme " + std::to_string(theme) +
                                                      " --scale " + std::to_string(scale) + clicks));
            ASSERT_EQ(r.exitCode, 0) << r.output;
            EXPECT_EQ(pngSize(file), std::make_pair(static_cast<uint32_t>(912 * zoom), static_cast<uint32_t>(535 * zoom)));
        }
    }
}

} // namespace
} // namespace orvik::test
