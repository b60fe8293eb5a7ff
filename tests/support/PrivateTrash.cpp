/*
 * Gives the test process a trash of its own and looks in it for records of trashed files. Both
 * public functions go through dataHome(), whose first call creates the folder and sets the
 * environment, so the variables are in place before either returns.
 */
#include "support/PrivateTrash.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace orvik::test {

namespace fs = std::filesystem;

namespace {

class PrivateDataHome {
public:
    PrivateDataHome() {
        // The process id keeps test binaries that run at the same time in separate folders.
        root = fs::temp_directory_path() / ("orvik-trash-" + std::to_string(::getpid()));
        fs::create_directories(root / "home");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("HOME", (root / "home").c_str(), 1);
    }
    ~PrivateDataHome() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

// "%20" and the like back to their characters.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters: in "a%20b" the '%' takes "20" as hexadecimal 32, a
        // space, and i moves past both digits.
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

PrivateDataHome& dataHome() {
    static PrivateDataHome home;
    return home;
}

} // namespace

fs::path privateTrashFiles() { return dataHome().root / "data" / "Trash" / "files"; }

bool trashHolds(const fs::path& original) {
    const fs::path info = dataHome().root / "data" / "Trash" / "info";
    std::error_code error;
    // Before anything is trashed the folder may not exist; that means false, not an error.
    if (!fs::is_directory(info, error))
        return false;
    for (const auto& entry : fs::directory_iterator(info, error)) {
        std::ifstream in(entry.path());
        std::string line;
        // The record keeps the original path URI-escaped.
        while (std::getline(in, line))
            if (line.rfind("Path=", 0) == 0 && percentDecoded(line.substr(5)) == original.string())
                return true;
    }
    return false;
}

} // namespace orvik::test
