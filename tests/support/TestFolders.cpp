/*
 * Creates temporary folders that live as long as the object that owns them. ScopedKnownFolders
 * also redirects three environment variables, which belong to the whole process, so overlapping
 * objects must be destroyed in reverse order to bring the first values back.
 */
#include "support/TestFolders.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace orvik::test {

namespace {

// The order must match the folders array in the constructor, since one index serves both and
// saved_.
const char* const kVariables[3] = {"APPDATA", "LOCALAPPDATA", "PROGRAMDATA"};

std::filesystem::path makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvik-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

} // namespace

ScopedKnownFolders::ScopedKnownFolders() : root_(makeTempFolder()) {
    const std::filesystem::path folders[3] = {appData(), localAppData(), programData()};
    for (int i = 0; i < 3; ++i) {
        // A variable that was unset is remembered as such and later removed, not set to an empty
        // text. The value is copied because setenv may invalidate getenv's pointer.
        if (const char* old = std::getenv(kVariables[i])) {
            saved_[i].set = true;
            saved_[i].value = old;
        }
        std::filesystem::create_directories(folders[i]);
        setenv(kVariables[i], folders[i].c_str(), 1);
    }
}

ScopedKnownFolders::~ScopedKnownFolders() {
    for (int i = 0; i < 3; ++i) {
        if (saved_[i].set)
            setenv(kVariables[i], saved_[i].value.c_str(), 1);
        else
            unsetenv(kVariables[i]);
    }
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

TempFolder::TempFolder() : path_(makeTempFolder()) {}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace orvik::test
