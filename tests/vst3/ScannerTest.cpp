// A real host's scanner loads the bundle: what it reports proves the binary
// interface, which our own host (built on the same declarations) cannot.

#include "Run.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvik::test {
namespace {

constexpr const char* kScanner = "/usr/lib/ardour7/ardour-vst3-scanner";

TEST(Scanner, DebianVst3ScannerAcceptsTheBundle)
{
    // The scanner is looked for only at this fixed path, so a machine without it skips the test,
    // and a green run there says nothing about the bundle.
    if (!std::filesystem::exists(kScanner))
        GTEST_SKIP() << "ardour's VST 3 scanner is not installed";
    TempFolder root;
    // isolatedCommand points the XDG cache at this folder, so the search for the scanner's result
    // below has to look in the same place.
    const std::string cache = (root.path() / "cache").string();
    const std::string command = isolatedCommand(root.path().string(), std::string("LD_LIBRARY_PATH=/usr/lib/ardour7 ") +
                                                                          kScanner + " -f " +
                                                                          shellQuote(ORVIK_VST3_BUNDLE));
    const CommandResult result = runCommand(command);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const std::string xml = findXmlElement(cache, ".v3i", "VST3Info");
    // Stops on an empty element, because each attribute below would then read as "<missing>" and
    // hide the cause, which the scanner's own output may show.
    ASSERT_FALSE(xml.empty()) << "no plug-in in the scanner's cache:\n" << result.output;
    EXPECT_EQ(xmlAttribute(xml, "name"), "Orvik");
    EXPECT_EQ(xmlAttribute(xml, "vendor"), "Tolvar");
    EXPECT_EQ(xmlAttribute(xml, "category"), "Instrument");
    EXPECT_EQ(xmlAttribute(xml, "uid"), "6A3F1C2794B04E1D8C5D2F70B1E94A63");
    EXPECT_EQ(xmlAttribute(xml, "version"), "1.5.21.5399");
    EXPECT_EQ(xmlAttribute(xml, "sdk-version"), "VST 3.7.3");
    // Attributes are compared as text, counts included, so the spelling has to match exactly: "2"
    // passes where "02" would not.
    EXPECT_EQ(xmlAttribute(xml, "n_inputs"), "0");
    EXPECT_EQ(xmlAttribute(xml, "n_outputs"), "2");
    EXPECT_EQ(xmlAttribute(xml, "n_midi_inputs"), "1");
    EXPECT_EQ(xmlAttribute(xml, "n_midi_outputs"), "0");
}

} // namespace
} // namespace orvik::test
