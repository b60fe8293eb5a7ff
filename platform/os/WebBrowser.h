#pragma once

#include <string>

namespace orvik::os {

// Opens a web address in the user's browser through xdg-open, started with an argument
// vector (never through a shell) and detached from the host. Only "https://" and
// "http://" addresses (scheme in any case) without control characters or spaces are passed on; anything else
// is refused, so a text from outside cannot open a local file or program.
bool openWebAddress(const std::string& url);

// The address check openWebAddress applies.
bool isOpenableWebAddress(const std::string& url);

// Opens an existing local folder in the user's file manager through xdg-open, the same
// way: an argument vector, detached. The caller decides which folders may be opened;
// this refuses anything that is not an absolute path of an existing directory.
bool openFolderInFileManager(const std::string& folder);

} // namespace orvik::os
