#pragma once

#include <filesystem>
#include <string>

namespace orvik::test {

// The desktop trash of this test process. From the first call on, XDG_DATA_HOME and HOME
// (which decides the file systems the home trash serves) point at a private folder under
// the temporary folder; GLib keeps the first answer to where the trash is for the whole
// process, so call this before anything is moved to the trash. Removed at exit.
// Returns the trash's "files" folder.
std::filesystem::path privateTrashFiles();

// The names in the trash whose ".trashinfo" record says they came from original.
bool trashHolds(const std::filesystem::path& original);

} // namespace orvik::test
