#pragma once

#include <string>

namespace orvik::os {

// Moves a file or a folder with everything in it to the desktop's trash (the
// freedesktop.org trash the file managers show, through GLib), from where the user can
// restore it. A link is moved itself, never what it points to. False, with the reason in
// error when one is given, when nothing was moved: the item is missing, no trash serves
// its file system, or the move failed. Never deletes anything for good. Any thread.
bool moveToTrash(const std::string& path, std::string* error = nullptr);

} // namespace orvik::os
