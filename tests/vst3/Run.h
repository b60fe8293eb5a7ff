#pragma once

// Running the built host and outside tools as child processes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvik::test {

struct CommandResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs a shell command line (callers quote their own arguments).
CommandResult runCommand(const std::string& commandLine);

// Puts single quotes around a path for the shell.
std::string shellQuote(const std::string& text);

// A command line run with HOME, APPDATA, LOCALAPPDATA, PROGRAMDATA and the XDG
// folders (the cache in root/cache) pointed into `root`, so neither the tool nor
// the plug-in it loads touches the real home folder.
std::string isolatedCommand(const std::string& root, const std::string& command);

// The orvik-host command line, isolated as above.
std::string hostCommand(const std::string& root, const std::string& arguments);

// Width and height from a PNG file's header; 0 x 0 when it is not one.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path);

// The parts of a text between separators (a trailing separator ends an empty part).
std::vector<std::string> splitOn(const std::string& text, char sep);

// The opening tag of the first `element` in the files with `extension` below a
// folder (a scanner's cache), from its name to before its ">"; empty when none.
std::string findXmlElement(const std::string& folder, const std::string& extension, const std::string& element);

// The value of attribute `name` in an XML element's text, or "<missing>".
std::string xmlAttribute(const std::string& xml, const std::string& name);

} // namespace orvik::test
