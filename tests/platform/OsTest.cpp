/*
 * Checks the thin layer over the operating system: where the known folders lie, how private
 * folders are created, and what the module, clock, memory and floating-point helpers report. The
 * folder tests change environment variables of the whole process, so they save each value and put
 * it back before they end. The floating-point test relies on guards that nest and undo themselves
 * in reverse order.
 */
#include "platform/os/Environment.h"
#include "platform/os/FloatingPointMode.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Module.h"
#include "platform/os/System.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace orvik::os {
namespace {

TEST(OsKnownFolders, ComeFromTheirVariablesThenXdgThenHome) {
    struct Case {
        KnownFolder folder;
        const char* own;
        const char* xdg;
        const char* underHome;
    };
    const Case cases[] = {
        {KnownFolder::AppData, "APPDATA", "XDG_CONFIG_HOME", "/home/u/.config"},
        {KnownFolder::LocalAppData, "LOCALAPPDATA", "XDG_CACHE_HOME", "/home/u/.cache"},
        {KnownFolder::ProgramData, "PROGRAMDATA", "XDG_DATA_HOME", "/home/u/.local/share"},
    };
    test::ScopedKnownFolders folders; // restores the three own variables
    const std::string savedHome = getEnvironment("HOME");
    // Each round removes one source at a time, so the next in line must answer: the folder's own
    // variable, then the XDG one, then HOME. A source left set would hide those after it.
    for (const Case& c : cases) {
        const bool xdgWasSet = hasEnvironment(c.xdg);
        const std::string savedXdg = getEnvironment(c.xdg);
        // The trailing slash is deliberate: the result must come back as "/own", so that callers
        // can append "/name" to it.
        setEnvironment(c.own, "/own/");
        setEnvironment(c.xdg, "/xdg");
        setEnvironment("HOME", "/home/u");
        EXPECT_EQ(knownFolderPath(c.folder), "/own") << c.own;
        unsetEnvironment(c.own);
        EXPECT_EQ(knownFolderPath(c.folder), "/xdg") << c.own;
        setEnvironment(c.xdg, "relative"); // not absolute: ignored
        EXPECT_EQ(knownFolderPath(c.folder), c.underHome) << c.own;
        unsetEnvironment(c.xdg);
        unsetEnvironment("HOME");
        EXPECT_EQ(knownFolderPath(c.folder), "") << c.own;
        // A HOME of "/" counts as no home, so the answer is empty and not "/.config".
        setEnvironment("HOME", "/");
        EXPECT_EQ(knownFolderPath(c.folder), "") << c.own;
        xdgWasSet ? setEnvironment(c.xdg, savedXdg) : unsetEnvironment(c.xdg);
    }
    setEnvironment("HOME", savedHome);
}

TEST(OsKnownFolders, CreatedFoldersAreOwnerOnly) {
    test::TempFolder root;
    const std::string deep = (root.path() / "a" / "b" / "c").string();
    // The path ends in a slash and none of its three levels exists yet. Every level made on the
    // way must get mode 0700, not just the last.
    ASSERT_TRUE(createPrivateFolders(deep + "/"));
    for (const char* part : {"a", "a/b", "a/b/c"}) {
        struct stat info {};
        ASSERT_EQ(stat((root.path() / part).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << part;
    }
    EXPECT_TRUE(createPrivateFolders(deep)); // already there
    EXPECT_FALSE(createPrivateFolders(""));
    std::filesystem::path file = root.path() / "file";
    std::ofstream(file.string()) << "x";
    EXPECT_FALSE(createPrivateFolders(file.string()));
    EXPECT_FALSE(createPrivateFolders((file / "below").string()));
}

TEST(OsSystem, ModuleClockMachineAndUser) {
    std::string module = moduleFilePath();
    ASSERT_FALSE(module.empty());
    EXPECT_TRUE(std::filesystem::exists(module));
    EXPECT_EQ(moduleFolder(), std::filesystem::path(module).parent_path().string());

    std::int64_t before = processClockMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::int64_t after = processClockMs();
    // The sleep lasts at least 20 ms; one millisecond of slack is left, and there is no upper
    // limit because a busy machine may wake the thread late.
    EXPECT_GE(after - before, 19);
    EXPECT_GE(before, 0);

    std::string id = machineId();
    // An empty id passes too, since nothing is found in it; what matters is that no line ending or
    // blank clings to the text.
    EXPECT_EQ(id.find_first_of(" \n\r\t"), std::string::npos);
    EXPECT_FALSE(userName().empty());

    std::vector<float> table(4096, 1.0f);
    lockMemory(table.data(), table.size() * sizeof(float)); // failures are ignored
    unlockMemory(table.data(), table.size() * sizeof(float));
    lockMemory(nullptr, 100);
}

TEST(OsFloatingPoint, ScopedGuardFlushesDenormalsAndRestores) {
    // The smallest normal float, 2^-126; half of it is a denormal. Being volatile, it is
    // multiplied at run time under the mode in force, not folded by the compiler.
    volatile float tiny = std::numeric_limits<float>::min();
    const bool before = flushDenormalsEnabled();
    {
        ScopedFlushDenormals guard;
        EXPECT_TRUE(flushDenormalsEnabled());
        volatile float denormal = tiny * 0.5f;
        EXPECT_EQ(denormal, 0.0f);
        {
            ScopedFlushDenormals nested;
        }
        EXPECT_TRUE(flushDenormalsEnabled()); // the nested guard restores the flushing mode
    }
    EXPECT_EQ(flushDenormalsEnabled(), before);
    // If the thread was already flushing before the test, the product is rightly zero here as
    // well, so the check applies only when the mode was off.
    if (!before) {
        volatile float denormal = tiny * 0.5f;
        EXPECT_NE(denormal, 0.0f);
    }
}

} // namespace
} // namespace orvik::os
