#pragma once

#include <string>

namespace orvik::os {

// The three per-user folders the system keeps its files under. Each comes from its own
// variable when set (tests point them at temporary folders), else from the XDG variable,
// else from the home folder. Only absolute values count: a relative one would land in
// whatever folder the host happens to run in.
enum class KnownFolder {
    AppData,       // APPDATA, else XDG_CONFIG_HOME, else ~/.config
    LocalAppData,  // LOCALAPPDATA, else XDG_CACHE_HOME, else ~/.cache
    ProgramData,   // PROGRAMDATA, else XDG_DATA_HOME, else ~/.local/share
};

// The folder without a closing separator, or the empty text when none of its variables
// is usable; callers then keep their data in memory only and never write at "/".
std::string knownFolderPath(KnownFolder folder);

// Creates the folder and every missing parent. Folders made here are owner-only (0700);
// existing ones are left as they are. True when the folder exists afterwards.
bool createPrivateFolders(const std::string& path);

} // namespace orvik::os
