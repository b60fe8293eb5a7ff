#pragma once

#include <functional>
#include <string>

namespace orvik {

// Asks the user for a file or a folder (the toolkit's file selector, handed in by the
// editor): shows a chooser titled title and calls picked with the chosen path, or not at
// all when the user cancels. It may answer later, from the run loop.
using PathChooser =
    std::function<void(const std::string& title, std::function<void(const std::string& path)> picked)>;

} // namespace orvik
