// A real host's scanner loads the plug-in: what it reports proves the binary
// interface, which our own host (built on the same declarations) cannot.

#include "vst3/Run.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvik::test {
namespace {

constexpr const char* kScanner = "/usr/lib/ardour7/ardour-vst-scanner";

TEST(Scanner, DebianVst2ScannerAcceptsThePlugin)
{
    // The scanner is installed separately, so a machine without it skips the test and does not
    // fail.
    if (!std::filesystem::exists(kScanner))
        GTEST_SKIP() << "ardour's VST 2 scanner is not installed";
    // The search below looks in a folder made for this run, so an entry found there cannot come
    // from an earlier scan.
    TempFolder root;
    const std::string cache = (root.path() / "cache").string();
    const std::string command = isolatedCommand(root.path().string(), std::string("LD_LIBRARY_PATH=/usr/lib/ardour7 ") +
                                                                          kScanner + " -f " +
                                                                          shellQuote(ORVIK_VST2_PLUGIN));
    const CommandResult result = runCommand(command);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    // A zero exit code does not show what the scanner saw; the description it wrote to its cache
    // does.
    const std::string xml = findXmlElement(cache, ".v2i", "VST2Info");
    ASSERT_FALSE(xml.empty()) << "no plug-in in the scanner's cache:\n" << result.output;
    // The four characters as one big-endian number: 0x4F, 0x72, 0x76 and 0x32 make 0x4F727632,
    // which is 1332901426 in decimal.
    EXPECT_EQ(xmlAttribute(xml, "id"), "1332901426"); // 'Orv2'
    EXPECT_EQ(xmlAttribute(xml, "name"), "Orvik-1.5");
    EXPECT_EQ(xmlAttribute(xml, "creator"), "Tolvar");
    EXPECT_EQ(xmlAttribute(xml, "category"), "Instrument");
    EXPECT_EQ(xmlAttribute(xml, "is_instrument"), "1");
    EXPECT_EQ(xmlAttribute(xml, "n_inputs"), "0");
    EXPECT_EQ(xmlAttribute(xml, "n_outputs"), "2");
    EXPECT_EQ(xmlAttribute(xml, "n_midi_inputs"), "1");
    EXPECT_EQ(xmlAttribute(xml, "n_midi_outputs"), "0");
    EXPECT_EQ(xmlAttribute(xml, "can_process_replace"), "1");
    EXPECT_EQ(xmlAttribute(xml, "has_editor"), "1");
}

} // namespace
} // namespace orvik::test
