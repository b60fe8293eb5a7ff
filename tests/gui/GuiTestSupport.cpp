/*
 * Provides what the GUI tests share: running a test again in a child process under a virtual X
 * server, drawing small PNG pictures, and emptying the font caches once all tests are done. An
 * environment variable tells the child from the parent, and the child's exit status carries its
 * result back.
 */
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace guitest {

namespace {

// Returns the first executable of that name in PATH order, or an empty string. An empty entry
// stands for the current directory, and an unset PATH is treated as one such entry.
std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    const std::string all = path ? path : "";
    std::size_t start = 0;
    // The <= lets an empty entry after a final colon be looked at too: in "/bin:" the last round
    // starts at 5, the size.
    while (start <= all.size()) {
        const std::size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

} // namespace

bool runsUnderXvfb(const char* testFilter) {
    // The variable is set only in the forked child; without this check the child would start
    // another child, and so on.
    if (std::getenv("ORVIK_GUI_X11_CHILD"))
        return true;
    const std::string xvfbRun = findOnPath("xvfb-run");
    if (xvfbRun.empty()) {
        // GTEST_SKIP returns from the function it stands in without a value, which this bool
        // function cannot do, so a lambda holds it. The caller still has to return on false.
        [] { GTEST_SKIP() << "xvfb-run not found: X11 tests need it (scripts/install-deps installs xvfb)"; }();
        return false;
    }
    // The link is resolved here because after the exec /proc/self/exe would name another program.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--gtest_filter=") + testFilter;
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (pid == 0) {
        setenv("ORVIK_GUI_X11_CHILD", "1", 1);
        const char* argv[] = {xvfbRun.c_str(), "-a", "-s", "-screen 0 640x480x24 -nolisten tcp", self.c_str(),
                              filter.c_str(), nullptr};
        execv(xvfbRun.c_str(), const_cast<char* const*>(argv));
        // Reached only if execv failed. _exit leaves the parent's exit handlers and copied output
        // buffers alone, and the parent reports 127 as a failure.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        ADD_FAILURE() << "the test under xvfb-run did not end normally";
    else
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the test failed under xvfb-run (its output is above)";
    return false;
}

// Stacks the bands from the top in equal whole-pixel heights, so 8 rows and two bands give 4 rows
// each. bands must not be empty, as the height is divided by its count; rows left over by the
// division stay undrawn.
std::vector<unsigned char> makePNG(int w, int h, const std::vector<CColor>& bands) {
    auto ctx = COffscreenContext::create(nullptr, w, h);
    const int bandHeight = h / int(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        ctx->setFillColor(bands[i]);
        ctx->drawRect(CRect(0, double(i) * bandHeight, w, double(i + 1) * bandHeight), kDrawFilled);
    }
    ctx->endDraw();
    return ctx->getBitmap()->encodePNG();
}

} // namespace guitest

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

// Empties the font caches of cairo and fontconfig when the tests end, so that a leak
// check sees only what the toolkit itself leaves behind.
class FontCacheRelease : public ::testing::Environment {
public:
    // The order matters: cairo must have no font objects in use when its static data goes, and
    // fontconfig goes last because cairo's caches refer to its patterns.
    void TearDown() override {
        vstgui::releaseFontFaces();
        cairo_debug_reset_static_data();
        FcFini();
    }
};

// Registered during static initialisation, before the tests run; googletest takes ownership of the
// object.
const auto* const fontCacheRelease = ::testing::AddGlobalTestEnvironment(new FontCacheRelease);

} // namespace
