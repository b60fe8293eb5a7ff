// A real host's scanner loads the plug-in: what it reports proves the binary
// interface, which our own host (built on the same declarations) cannot.

#include "vst3/Run.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace orvik::test {
namespace {

constexpr const char* kScanner = "/usr/lib/ardour7/ardour-vst-scanner";

std::string attribute(const std::string& xml, const std::string& name)
{
    const std::regex pattern(" " + name + "=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(xml, match, pattern) ? match[1].str() : std::string("<missing>");
}

TEST(Scanner, DebianVst2ScannerAcceptsThePlugin)
{
    if (!std::filesystem::exists(kScanner))
        GTEST_SKIP() << "ardour's VST 2 scanner is not installed";
    TempFolder root;
    const std::string cache = (root.path() / "cache").string();
    const std::string command = "env HOME=" + shellQuote((root.path() / "home").string()) +
                                " XDG_CACHE_HOME=" + shellQuote(cache) + " XDG_CONFIG_HOME=" +
                                shellQuote((root.path() / "config").string()) + " APPDATA=" +
                                shellQuote((root.path() / "appdata").string()) + " LOCALAPPDATA=" +
                                shellQuote((root.path() / "local").string()) + " PROGRAMDATA=" +
                                shellQuote((root.path() / "programdata").string()) +
                                " LD_LIBRARY_PATH=/usr/lib/ardour7 " + kScanner + " -f " +
                                shellQuote(ORVIK_VST2_PLUGIN);
    const CommandResult result = runCommand(command);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    std::string xml;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache)) {
        if (entry.path().extension() == ".v2i") {
            std::ifstream file(entry.path());
            xml.assign(std::istreambuf_iterator<char>(file), {});
        }
    }
    const auto element = xml.find("<VST2Info");
    ASSERT_NE(element, std::string::npos) << "no plug-in in the scanner's cache:\n" << result.output;
    xml = xml.substr(element, xml.find('>', element) - element);
    EXPECT_EQ(attribute(xml, "id"), "1332901426"); // 'Orv2'
    EXPECT_EQ(attribute(xml, "name"), "Orvik-1.5");
    EXPECT_EQ(attribute(xml, "creator"), "Tolvar");
    EXPECT_EQ(attribute(xml, "category"), "Instrument");
    EXPECT_EQ(attribute(xml, "is_instrument"), "1");
    EXPECT_EQ(attribute(xml, "n_inputs"), "0");
    EXPECT_EQ(attribute(xml, "n_outputs"), "2");
    EXPECT_EQ(attribute(xml, "n_midi_inputs"), "1");
    EXPECT_EQ(attribute(xml, "n_midi_outputs"), "0");
    EXPECT_EQ(attribute(xml, "can_process_replace"), "1");
    EXPECT_EQ(attribute(xml, "has_editor"), "0");
}

} // namespace
} // namespace orvik::test
