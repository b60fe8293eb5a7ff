#pragma once

#include <functional>
#include <string>

namespace vstgui {
class CFrame;
}

namespace orvik {

// Asks the user for a file or a folder (the toolkit's file selector, handed in by the
// editor): shows a chooser titled title and calls picked with the chosen path, or not at
// all when the user cancels. It may answer later, from the run loop.
using PathChooser =
    std::function<void(const std::string& title, std::function<void(const std::string& path)> picked)>;

// The toolkit's file selector inside the editor window, answering from the run loop.
// extension empty: a folder chooser; otherwise a chooser of files of that type
// (description, extension without its dot). The frame outlives the dialogs holding it.
PathChooser toolkitPathChooser(vstgui::CFrame* frame, std::string description = {}, std::string extension = {});

} // namespace orvik
