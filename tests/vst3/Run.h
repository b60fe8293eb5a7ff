#pragma once

// Running the built host and outside tools as child processes.

#include <string>

namespace orvik::test {

struct CommandResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs a shell command line (callers quote their own arguments).
CommandResult runCommand(const std::string& commandLine);

// Puts single quotes around a path for the shell.
std::string shellQuote(const std::string& text);

// The orvik-host command line with APPDATA, LOCALAPPDATA, PROGRAMDATA and HOME
// pointed into `root`, so the plug-in touches no real home folder.
std::string hostCommand(const std::string& root, const std::string& arguments);

} // namespace orvik::test
