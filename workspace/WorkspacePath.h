#pragma once

#include <cstdint>
#include <string>

namespace orvik {

class Config;

// A file or folder inside one of the two libraries: the user library (kind 0) or
// the read-only factory library (kind 1), with a path relative to its root that
// uses "/" and never begins with one.
class WorkspacePath {
public:
    WorkspacePath() = default;
    // Every leading "/" of the text is dropped.
    WorkspacePath(const std::string& path, int32_t kind);

    const std::string& getPath() const { return path; }
    int32_t getKind() const { return kind; }
    bool isFactory() const { return kind != 0; }
    // ":w:" or ":f:" followed by the relative path.
    std::string toText() const;
    // The library root, "/", the relative path, normalised.
    std::string absolutePath(const Config& config) const;

private:
    int32_t kind = 0;
    std::string path;
};

} // namespace orvik
