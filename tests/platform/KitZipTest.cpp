/*
 * Tests writing, reading and unpacking of zip archives, with much of the weight on input that must
 * be refused. Writing goes from NewZip through Append calls, which only collect, to
 * WriteZipAndClose, which creates the file. Reading goes from OpenZip to entries by index or to
 * Unzip, which returns the number of files written or -1. Raw archives from the test support carry
 * names and file types that an ordinary writer would not produce, and tree listings before and
 * after show whether anything was written.
 */
#include "platform/kit/Codec.h"
#include "platform/kit/CkZip.h"
#include "support/ArchiveFixtures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace orvik::kit {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Missing parent folders are created first, and the temporary stream closes the file before the
// function returns.
void writeAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Name -> text of every entry of an archive.
std::map<std::string, std::string> entriesOf(const fs::path& archive) {
    CkZip zip;
    // A failed check here is recorded without leaving the function, since a fatal assertion is not
    // allowed in a function that returns a value.
    EXPECT_TRUE(zip.OpenZip(archive.string())) << zip.LastErrorText();
    std::map<std::string, std::string> out;
    for (int i = 0; i < zip.get_NumEntries(); ++i) {
        const auto entry = zip.GetEntryByIndex(i);
        std::string text;
        EXPECT_TRUE(entry->UnzipToString(0, "utf-8", text));
        out[entry->get_FileName()] = text;
    }
    return out;
}

TEST(KitZip, CollectedEntriesAreWrittenOnceAndReadBack) {
    test::TempFolder root;
    const fs::path lib = root.path() / "lib";
    writeAll(lib / "A.opf2", "a");
    writeAll(lib / "Sub" / "B.opf2", "bb");
    writeAll(lib / "Sub" / "notes.txt", "n");
    writeAll(lib / "Sub" / "Deep" / "C.opf2", "ccc");
    // An empty folder leaves no trace in the archive, because the pattern collects files.
    fs::create_directories(lib / "Empty");

    const fs::path out = root.path() / "out.zip";
    CkZip zip;
    ASSERT_TRUE(zip.NewZip(out.string()));
    // Entry names are relative to the folder of the pattern, so a file in lib/Sub becomes
    // "Sub/B.opf2" without "lib".
    ASSERT_TRUE(zip.AppendFiles((lib / "*.opf2").string(), true));
    ASSERT_TRUE(zip.AppendFiles((lib / "*.obf").string(), true)) << "a pattern that matches nothing is no failure";
    // A single file named in full enters under its bare name, without the "Sub/" that the pattern
    // above would keep.
    ASSERT_TRUE(zip.AppendFiles((lib / "Sub" / "notes.txt").string(), false));
    ASSERT_TRUE(zip.AppendString2("t/\xC3\xA4.txt", "text", "utf-8"));
    // The name is taken already. The second entry gets " (1)" before its extension, so neither
    // text is lost.
    ASSERT_TRUE(zip.AppendData("t/\xC3\xA4.txt", asBytes("same name")));
    // A folder that does not exist is an error, unlike an existing folder in which nothing
    // matches.
    EXPECT_FALSE(zip.AppendFiles((root.path() / "missing" / "*.opf2").string(), true));
    EXPECT_FALSE(fs::exists(out)) << "nothing is written before WriteZipAndClose";
    ASSERT_TRUE(zip.WriteZipAndClose()) << zip.LastErrorText();

    const std::map<std::string, std::string> expected = {
        {"A.opf2", "a"},
        {"Sub/B.opf2", "bb"},
        {"Sub/Deep/C.opf2", "ccc"},
        {"notes.txt", "n"},
        {"t/\xC3\xA4.txt", "text"},
        {"t/\xC3\xA4 (1).txt", "same name"},
    };
    EXPECT_EQ(entriesOf(out), expected);
}

TEST(KitZip, AnArchiveWithoutEntriesIsStillAZipFile) {
    test::TempFolder root;
    const fs::path out = root.path() / "empty.zip";
    CkZip zip;
    ASSERT_TRUE(zip.NewZip(out.string()));
    ASSERT_TRUE(zip.AppendFiles((root.path() / "*.obf").string(), true));
    ASSERT_TRUE(zip.WriteZipAndClose());
    CkZip read;
    ASSERT_TRUE(read.OpenZip(out.string())) << read.LastErrorText();
    EXPECT_EQ(read.get_NumEntries(), 0);
}

TEST(KitZip, AFailedWriteLeavesNoArchive) {
    test::TempFolder root;
    writeAll(root.path() / "file", "x");
    const fs::path out = root.path() / "file" / "out.zip"; // below a file: cannot exist
    CkZip zip;
    // Naming the target succeeds even though it can never be created; the failure appears only at
    // the write.
    ASSERT_TRUE(zip.NewZip(out.string()));
    ASSERT_TRUE(zip.AppendString2("a", "b", "utf-8"));
    EXPECT_FALSE(zip.WriteZipAndClose());
    EXPECT_FALSE(zip.LastErrorText().empty());
}

TEST(KitZip, EntryPathsThatLeaveTheirFolderAreRefused) {
    // Backslashes become slashes, and empty components and a trailing slash are dropped. A
    // component that is exactly "." or ".." is refused, while "..a" is an ordinary name. The name
    // with a zero byte is built with an explicit length, because a plain literal would end at that
    // byte.
    struct Case {
        std::string name;
        const char* safe; // null: refused
    } cases[] = {
        {"a/b.opf2", "a/b.opf2"},
        {"a\\b\\c.opf2", "a/b/c.opf2"},
        {"a//b/", "a/b"},
        {"..a/b..", "..a/b.."},
        {"../x", nullptr},
        {"a/../../x", nullptr},
        {"..\\x", nullptr},
        {"./x", nullptr},
        {"a/./x", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share\\x", nullptr},
        {"C:/x", nullptr},
        {"c:x", nullptr},
        {std::string("a\0b", 3), nullptr},
        {"a\nb", nullptr},
        {"a\x7f", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto safe = safeArchivePath(c.name, &why);
        if (c.safe == nullptr) {
            EXPECT_FALSE(safe.has_value()) << c.name;
            EXPECT_FALSE(why.empty()) << c.name;
        } else {
            // The fallback text makes an unexpected refusal readable in the failure message.
            EXPECT_EQ(safe.value_or("<refused>"), c.safe) << c.name;
        }
    }
}

TEST(KitZip, UnzipKeepsSubFoldersAndCreatesTheFolder) {
    test::TempFolder root;
    const fs::path archive = root.path() / "in.zip";
    // The entries mix both separators and have folder entries of their own; "Sub/Deep" has none
    // and must be created for its file.
    test::writeRawZip(archive, {{"A.opf2", "a"}, {"Sub/", ""}, {"Sub\\Deep\\B.obf", "bb"}, {"Empty/", ""}});
    CkZip zip;
    ASSERT_TRUE(zip.OpenZip(archive.string()));
    // The result counts files only: two were written, although five folders were created as well.
    EXPECT_EQ(zip.Unzip((root.path() / "new" / "Pads").string()), 2) << zip.LastErrorText();
    EXPECT_EQ(test::treeListing(root.path() / "new"),
              (std::vector<std::string>{"Pads /", "Pads/A.opf2 1", "Pads/Empty /", "Pads/Sub /", "Pads/Sub/Deep /",
                                        "Pads/Sub/Deep/B.obf 2"}));
}

// Hostile archives, unpacked with small limits: each is refused, and the tree is exactly
// what it was (nothing written inside the target or anywhere else).
TEST(KitZip, HostileArchivesWriteNothingAnywhere) {
    const std::string big(2000, 'z');
    // This text has to appear unchanged in the bytes of the archive, so that the loop below can
    // find it and damage it there.
    const std::string marker = "CORRUPT-ME-" + std::string(64, 'q');
    struct Case {
        const char* what;
        std::vector<test::RawZipEntry> entries;
        bool corruptLast = false;
        bool truncate = false;
    } cases[] = {
        {"traversal", {{"ok.opf2", "1"}, {"../evil.opf2", "x"}}},
        {"deep traversal", {{"a/b/../../../evil.opf2", "x"}}},
        {"backslash traversal", {{"..\\evil.opf2", "x"}}},
        {"absolute", {{"ok.opf2", "1"}, {"/tmp/evil.opf2", "x"}}},
        {"drive", {{"C:\\evil.opf2", "x"}}},
        {"dot component", {{"./evil.opf2", "x"}}},
        {"control character", {{"ev\til.opf2", "x"}}},
        {"symlink", {{"ok.opf2", "1"}, {"link", "/etc/passwd", S_IFLNK | 0777}}},
        {"fifo", {{"pipe", "", S_IFIFO | 0644}}},
        {"duplicate", {{"d/a.opf2", "1"}, {"d\\a.opf2", "2"}}},
        {"too many entries", {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}}},
        {"one entry too large", {{"big", big}}},
        {"too large together", {{"a", std::string(900, 'a')}, {"b", std::string(900, 'b')}, {"c", std::string(900, 'c')}}},
        {"damaged data", {{"ok.opf2", "1"}, {"sub/bad.opf2", marker, 0, true}}, true},
        {"truncated", {{"ok.opf2", "1"}, {"b.opf2", big}}, false, true},
    };
    for (const Case& c : cases) {
        test::TempFolder root;
        const fs::path archive = root.path() / "in.zip";
        test::writeRawZip(archive, c.entries);
        std::string bytes = readAll(archive);
        if (c.corruptLast) {
            const std::size_t at = bytes.find(marker);
            ASSERT_NE(at, std::string::npos);
            // Replacing one byte keeps all sizes and offsets right, so only the check of the
            // content can notice the damage.
            bytes[at] = '#';
        }
        // The directory of a zip file is at its end, so cutting the file in half removes it.
        if (c.truncate)
            bytes.resize(bytes.size() / 2);
        writeAll(archive, bytes);
        fs::create_directories(root.path() / "lib");
        // The listing is taken after the archive and "lib" are in place, so any later difference
        // comes from opening or unpacking.
        const auto before = test::treeListing(root.path());

        CkZip zip;
        // Each limit has its own case: five entries exceed 4, one entry of 2000 bytes exceeds
        // 1024, and three of 900 bytes fit one by one but add up to 2700, above 2048.
        zip.put_MaxEntries(4);
        zip.put_MaxEntrySize(1024);
        zip.put_MaxUncompressedSize(2048);
        const bool opened = zip.OpenZip(archive.string());
        // A bad archive may be refused when it is opened or when it is unpacked. Both are
        // accepted, provided that an error text is set and the tree stays the same.
        if (opened) {
            // The target does not exist yet, and a refused archive must not even create it.
            // Several cases put a harmless entry first, so unpacking entry by entry until the
            // first error would leave a file behind.
            EXPECT_EQ(zip.Unzip((root.path() / "lib" / "new").string()), -1) << c.what;
        }
        EXPECT_FALSE(zip.LastErrorText().empty()) << c.what;
        EXPECT_EQ(test::treeListing(root.path()), before) << c.what << ": " << zip.LastErrorText();
    }
}

TEST(KitZip, AnExistingFolderThatLinksElsewhereIsNotWrittenThrough) {
    test::TempFolder root;
    fs::create_directories(root.path() / "outside");
    fs::create_directories(root.path() / "lib");
    // The entry name itself is harmless; the link already in the target folder is what would lead
    // the write outside.
    fs::create_directory_symlink(root.path() / "outside", root.path() / "lib" / "Sub");
    const fs::path archive = root.path() / "in.zip";
    test::writeRawZip(archive, {{"Sub/evil.opf2", "x"}});
    CkZip zip;
    ASSERT_TRUE(zip.OpenZip(archive.string()));
    EXPECT_EQ(zip.Unzip((root.path() / "lib").string()), -1);
    EXPECT_TRUE(fs::is_empty(root.path() / "outside"));
}

TEST(KitZip, TextOfAnEntryIsReadWithinTheLimit) {
    test::TempFolder root;
    const fs::path archive = root.path() / "in.zip";
    test::writeRawZip(archive, {{"small.voredav", "<r/>"}, {"big.voredav", std::string(5000, 'x')}});
    CkZip zip;
    ASSERT_TRUE(zip.OpenZip(archive.string()));
    // The limit is set after opening and still applies to entries read from then on: 5000 bytes
    // exceed it, 4 do not.
    zip.put_MaxEntrySize(4096);
    std::string text = "unchanged";
    EXPECT_TRUE(zip.GetEntryByIndex(0)->UnzipToString(0, "utf-8", text));
    EXPECT_EQ(text, "<r/>");
    text = "unchanged";
    EXPECT_FALSE(zip.GetEntryByIndex(1)->UnzipToString(0, "utf-8", text));
    // A refused entry leaves the caller's string alone, without a partial text.
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(zip.GetEntryByIndex(2), nullptr);
}

TEST(KitZip, FilesThatAreNoArchiveDoNotOpen) {
    test::TempFolder root;
    writeAll(root.path() / "x.owzip", "this is plain text, not an archive");
    CkZip zip;
    EXPECT_FALSE(zip.OpenZip((root.path() / "x.owzip").string()));
    EXPECT_FALSE(zip.LastErrorText().empty());
    EXPECT_FALSE(zip.OpenZip((root.path() / "missing.zip").string()));
    // After the failed opens there is nothing to unpack, so the call reports -1 and not 0 files.
    EXPECT_EQ(zip.Unzip(root.path().string()), -1);
}

} // namespace
} // namespace orvik::kit
