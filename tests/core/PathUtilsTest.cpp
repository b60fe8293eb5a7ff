/*
 * Tests the text rules for paths and the functions that keep library paths inside their root.
 * Normalizing only unifies separators, while the maker folders are derived from environment
 * variables and come out empty when none is usable. The join tests first refuse paths by their
 * text alone and then, with real folders and links on disk, by where they lead. Tests that touch
 * variables or the disk use helper objects or a fixture for setup and cleanup.
 */
#include "core/PathUtils.h"

#include "platform/os/Environment.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace orvik {
namespace {

TEST(PathUtils, NormalizePath) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"C:\\Users\\\\me//Banks\\x.opf2", "C:/Users/me/Banks/x.opf2"},
        {"\\\\server\\share\\a", "/server/share/a"},
        {"a////b", "a/b"},
        {"a/./b/../c/", "a/./b/../c/"}, // nothing resolved, trailing "/" kept
        {"", ""},
        {"Bass/Sub.opf2", "Bass/Sub.opf2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalizePath(c.in), c.out) << c.in;
}

TEST(PathUtils, MakerFoldersFollowAppData) {
    test::ScopedKnownFolders folders;
    EXPECT_EQ(appDataMakerFolder(), folders.appData().string() + "/Tolvar/");
    EXPECT_EQ(defaultWorkspaceFolder(), folders.appData().string() + "/Tolvar/Banks/");
}

// Clears every variable a known folder can come from, and restores them afterwards.
class NoFolderVariables : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            // Whether the variable was set is stored apart from its value, so that an unset one is
            // unset again afterwards and not restored as an empty one.
            saved_.push_back({name, os::hasEnvironment(name), os::getEnvironment(name)});
            os::unsetEnvironment(name);
        }
    }
    void TearDown() override {
        for (const Saved& s : saved_)
            s.wasSet ? os::setEnvironment(s.name, s.value) : os::unsetEnvironment(s.name);
    }

private:
    static constexpr const char* kNames[] = {"APPDATA", "XDG_CONFIG_HOME", "HOME"};
    struct Saved {
        const char* name;
        bool wasSet;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST_F(NoFolderVariables, MakerFolderIsEmptySoNothingIsWrittenAtTheRoot) {
    EXPECT_EQ(appDataMakerFolder(), "");
    EXPECT_EQ(defaultWorkspaceFolder(), "");
    // A relative folder is not accepted, and with no other variable set the result stays empty.
    os::setEnvironment("APPDATA", "relative/folder");
    EXPECT_EQ(appDataMakerFolder(), "");
    // APPDATA still holds the relative path, so this shows that an unusable value is passed over
    // and the search goes on to HOME.
    os::setEnvironment("HOME", "/home/someone");
    EXPECT_EQ(appDataMakerFolder(), "/home/someone/.config/Tolvar/");
}

TEST(PathUtils, JoinLibraryPathRefusesEverythingOutsideTheRoot) {
    struct Case {
        const char* relative;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {"Bass/Sub.opf2", "/lib/Bass/Sub.opf2"},
        {"Bass\\Sub.opf2", "/lib/Bass/Sub.opf2"},
        {"./Bass//Sub.opf2", "/lib/Bass/Sub.opf2"},
        {"", "/lib"},
        {"Bass/", "/lib/Bass"},
        {"a..b/c", "/lib/a..b/c"},
        {"../etc/passwd", nullptr},
        {"Bass/../../x", nullptr},
        {"Bass\\..\\x", nullptr},
        {"..", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\x", nullptr},
        {"C:\\Windows", nullptr},
        {"c:x", nullptr},
    };
    for (const Case& c : cases) {
        auto joined = joinLibraryPath("/lib/", c.relative);
        if (c.expected == nullptr)
            EXPECT_FALSE(joined.has_value()) << c.relative;
        else
            EXPECT_EQ(joined.value_or("<refused>"), c.expected) << c.relative;
    }
    EXPECT_FALSE(joinLibraryPath("", "a").has_value());
    // The explicit length carries the zero byte into the call; a plain C string would end before
    // it and arrive as "a".
    EXPECT_FALSE(joinLibraryPath("/lib", std::string_view("a\0b", 3)).has_value());
}

TEST(PathUtils, JoinLibraryPathRefusesLinksLeavingTheRoot) {
    test::TempFolder library;
    test::TempFolder outside;
    std::filesystem::create_directories(library.path() / "Bass");
    std::filesystem::create_symlink(outside.path(), library.path() / "escape");
    std::filesystem::create_symlink(library.path() / "Bass", library.path() / "alias");
    const std::string root = library.path().string();
    // The file does not exist, so the check has to cope with a missing last part.
    EXPECT_EQ(joinLibraryPath(root, "Bass/new.opf2").value_or(""), root + "/Bass/new.opf2");
    // A link is acceptable as long as its target lies inside the library.
    EXPECT_TRUE(joinLibraryPath(root, "alias/new.opf2").has_value());
    EXPECT_FALSE(joinLibraryPath(root, "escape/new.opf2").has_value());
    // The join follows the link even when it is the last part, whereas libraryEntryPath below
    // follows only the folders before it, so the link itself can be addressed.
    EXPECT_FALSE(joinLibraryPath(root, "escape").has_value());

    // The entry itself: a link is handled as the link, inside a folder of the library.
    EXPECT_EQ(libraryEntryPath(root, "escape").value_or(""), root + "/escape");
    EXPECT_EQ(libraryEntryPath(root, "Bass/Sub/").value_or(""), root + "/Bass/Sub");
    EXPECT_FALSE(libraryEntryPath(root, "escape/inner.opf2").has_value());
    // An entry needs a name of its own below the root, so the root itself is refused here although
    // joinLibraryPath accepts an empty path.
    for (const char* refused : {"", ".", "..", "Bass/..", "/Bass", "../x"})
        EXPECT_FALSE(libraryEntryPath(root, refused).has_value()) << refused;
}

} // namespace
} // namespace orvik
