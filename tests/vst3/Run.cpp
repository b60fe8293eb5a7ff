/*
 * Builds and runs shell command lines for the tests, then reads results back from captured output,
 * XML files and PNG headers. hostCommand wraps the host program in isolatedCommand, which sets the
 * home and settings folders below one root, and runCommand executes a finished line. Folder paths
 * pass through shellQuote on the way; findXmlElement yields the tag text that xmlAttribute can
 * search.
 */
#include "Run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace orvik::test {

CommandResult runCommand(const std::string& commandLine)
{
    CommandResult result;
    const std::string line = commandLine + " 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    // The pipe is read to its end first; pclose then waits for the shell and gives its status.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string shellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // A quote cannot stand inside single quotes, so it closes, escapes and reopens them: it's
        // becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string isolatedCommand(const std::string& root, const std::string& command)
{
    return "env HOME=" + shellQuote(root + "/home") + " APPDATA=" + shellQuote(root + "/appdata") +
           " LOCALAPPDATA=" + shellQuote(root + "/localappdata") + " PROGRAMDATA=" + shellQuote(root + "/programdata") +
           " XDG_CONFIG_HOME=" + shellQuote(root + "/config") + " XDG_CACHE_HOME=" + shellQuote(root + "/cache") +
           " XDG_DATA_HOME=" + shellQuote(root + "/data") + " " + command;
}

// The arguments go in unquoted, so the caller quotes each path in them.
std::string hostCommand(const std::string& root, const std::string& arguments)
{
    return isolatedCommand(root, shellQuote(ORVIK_HOST_EXE) + " " + arguments);
}

std::vector<std::string> splitOn(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::stringstream stream(text);
    while (std::getline(stream, part, sep))
        parts.push_back(part);
    // getline drops an empty last part: "a," split at the comma yields just "a", and this adds the
    // empty one.
    if (!text.empty() && text.back() == sep)
        parts.emplace_back();
    return parts;
}

std::string findXmlElement(const std::string& folder, const std::string& extension, const std::string& element)
{
    std::error_code ec;
    // With the error code, a missing folder gives an empty walk instead of an exception, and so an
    // empty result.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (entry.path().extension() != extension)
            continue;
        std::ifstream file(entry.path());
        const std::string xml{std::istreambuf_iterator<char>(file), {}};
        const auto start = xml.find("<" + element);
        if (start != std::string::npos)
            return xml.substr(start + 1, xml.find('>', start) - start - 1);
    }
    return {};
}

std::string xmlAttribute(const std::string& xml, const std::string& name)
{
    // The leading space keeps id from matching the end of grid.
    const std::string key = " " + name + "=\"";
    const auto start = xml.find(key);
    if (start == std::string::npos)
        return "<missing>";
    const auto from = start + key.size();
    const auto end = xml.find('"', from);
    return end == std::string::npos ? "<missing>" : xml.substr(from, end - from);
}

std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[2] != 'N')
        return {0, 0};
    auto be = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    // After the 8-byte signature come a 4-byte length and a 4-byte chunk type, so the width starts
    // at byte 16 and the height at 20.
    return {be(16), be(20)};
}

} // namespace orvik::test
