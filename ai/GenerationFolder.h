#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvik::generation {

// Most names makeOutputFolder tries before it gives up.
inline constexpr int kMaxOutputFolderTries = 1000;

// Makes the empty folder one generation request writes into, below parentFolder (an
// absolute path; made with its missing parents when needed). Its name is base, or
// base + "_2", "_3", ... when that name is already on disk or reserved (reserved(name)
// true: a job that still waits for its presets owns it). The folder is made with an
// exclusive create, so two requests, of this instance or another sharing the library,
// never share one and one job's presets never land among another's. Returns the name
// made; nullopt when no folder could be made (errorText then says why, as the system
// words it).
std::optional<std::string> makeOutputFolder(const std::string& parentFolder, const std::string& base,
                                            const std::function<bool(const std::string& name)>& reserved,
                                            std::string& errorText);

} // namespace orvik::generation
