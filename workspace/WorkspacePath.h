#pragma once

#include <cstdint>
#include <string>

namespace orvik {

class Config;

// A file or folder inside one of the two libraries: the user library (kind 0) or
// the read-only factory library (kind 1), with a path relative to its root that
// uses "/" and never begins with one.
struct WorkspacePath {
public:
    WorkspacePath() = default;
    // Every leading "/" of the text is dropped.
    WorkspacePath(const std::string& path, int32_t kind);

    const std::string& getPath() const { return path; }
    int32_t getKind() const { return kind; }
    bool isFactory() const { return kind != 0; }
    // ":w:" or ":f:" followed by the relative path.
    std::string toText() const;
    // Reads the text form; false (and this unchanged) for a text with neither prefix.
    bool fromText(const std::string& text);
    // The library root, "/", the relative path, normalised. The empty text when the
    // relative path would leave the library (it came from outside: a host state, a
    // stored task), so nothing is ever read or written outside the two roots.
    std::string absolutePath(const Config& config) const;

private:
    int32_t kind = 0;
    std::string path;
};

} // namespace orvik
