#pragma once

#include <filesystem>
#include <string>

namespace orvik::test {

// Points APPDATA, LOCALAPPDATA and PROGRAMDATA at fresh folders under a temporary
// root for the lifetime of the object, so no test touches the real home folder.
// The previous values come back and the folders are removed on destruction.
class ScopedKnownFolders {
public:
    ScopedKnownFolders();
    ~ScopedKnownFolders();
    ScopedKnownFolders(const ScopedKnownFolders&) = delete;
    ScopedKnownFolders& operator=(const ScopedKnownFolders&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path appData() const { return root_ / "appdata"; }
    std::filesystem::path localAppData() const { return root_ / "localappdata"; }
    std::filesystem::path programData() const { return root_ / "programdata"; }

private:
    struct Saved {
        bool set = false;
        std::string value;
    };
    std::filesystem::path root_;
    Saved saved_[3];
};

// A fresh empty folder, removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace orvik::test
