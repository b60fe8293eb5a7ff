#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvik {

// Every "\" becomes "/", then runs of "/" collapse to one. Nothing else changes: no case
// folding, no resolution of "." or "..", a trailing "/" stays.
std::string normalizePath(std::string_view path);

// The maker's folder under the user's application data, with a closing "/"
// (".../Tolvar/"). Not created here. The empty text when no application-data folder is
// known: the caller then keeps its data in memory rather than writing at "/".
std::string appDataMakerFolder();
// appDataMakerFolder() followed by "Banks/"; empty when that is empty.
std::string defaultWorkspaceFolder();

// The one way to turn a path that came from outside (a file, the database, an archive,
// the host) into a file-system path: root + "/" + relativePath, normalised. Refused
// (nullopt): an empty root, an absolute or drive-letter path, any ".." component, a NUL
// byte, and a result that leaves the root through a link on disk. "." and empty
// components are dropped; the empty relative path gives the root itself.
std::optional<std::string> joinLibraryPath(std::string_view root, std::string_view relativePath);

// The path of the entry itself that relativePath names, for moving, renaming or deleting
// it: its folder must lie inside the root as joinLibraryPath checks, while the last part
// may be a link that points elsewhere (the link is what is handled, not its target).
// Refused as joinLibraryPath refuses, and for a path with no last part ("", ".", "..").
std::optional<std::string> libraryEntryPath(std::string_view root, std::string_view relativePath);

} // namespace orvik
