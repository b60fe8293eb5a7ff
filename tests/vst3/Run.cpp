#include "Run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>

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
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string shellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string hostCommand(const std::string& root, const std::string& arguments)
{
    return "env HOME=" + shellQuote(root + "/home") + " APPDATA=" + shellQuote(root + "/appdata") +
           " LOCALAPPDATA=" + shellQuote(root + "/localappdata") + " PROGRAMDATA=" + shellQuote(root + "/programdata") +
           " XDG_CONFIG_HOME=" + shellQuote(root + "/config") + " XDG_CACHE_HOME=" + shellQuote(root + "/cache") +
           " XDG_DATA_HOME=" + shellQuote(root + "/data") + " " + shellQuote(ORVIK_HOST_EXE) + " " + arguments;
}

} // namespace orvik::test
