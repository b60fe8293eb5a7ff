#include "platform/os/WebBrowser.h"

#include "platform/os/Environment.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvik::os {

namespace {

// The full path of a program found on PATH, resolved before forking so the child only
// makes async-signal-safe calls.
std::string findProgram(const std::string& name) {
    std::string path = getEnvironment("PATH");
    if (path.empty())
        path = "/usr/local/bin:/usr/bin:/bin";
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t colon = path.find(':', pos);
        std::string folder = path.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
        if (!folder.empty()) {
            std::string candidate = folder + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string::npos)
            break;
        pos = colon + 1;
    }
    return {};
}

} // namespace

bool isOpenableWebAddress(const std::string& url) {
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    bool https = scheme == "https://";
    bool http = scheme.rfind("http://", 0) == 0;
    if (!https && !http)
        return false;
    if (url.size() <= (https ? 8u : 7u))
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

namespace {

// Starts xdg-open with one argument; its exit status tells whether it could hand it on.
bool launchXdgOpen(const std::string& target) {
    std::string program = findProgram("xdg-open");
    if (program.empty())
        return false;
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // Fork twice so the opened program is not the host's child and leaves no zombie behind.
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild != 0)
            _exit(grandchild < 0 ? 1 : 0);
        setsid();
        execve(argv[0], argv, environ);
        _exit(127);
    }
    int status = 0;
    for (;;) {
        if (waitpid(child, &status, 0) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (errno != EINTR)
            return true; // the host reaps its children itself
    }
}

} // namespace

bool openWebAddress(const std::string& url) {
    if (!isOpenableWebAddress(url))
        return false;
    return launchXdgOpen(url);
}

bool openFolderInFileManager(const std::string& folder) {
    struct stat info {};
    if (folder.empty() || folder.front() != '/' || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return launchXdgOpen(folder);
}

} // namespace orvik::os
