/*
 * Decides whether a typed folder or preset name may be used and gives the text of the refusal when
 * it may not. The create checks go from cheap to costly: the characters of the name, then the path
 * it would have on disk, then a database lookup among the entries it would join. The rename
 * validators pass an unchanged name and otherwise hand over to the create check, and the folder
 * one supplies a different parent through the virtual parentFolder. Folder, storage and library
 * root are asked of the owner during the call, so a verdict holds only for that moment.
 */
#include "editor/NameValidators.h"

#include "core/Config.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "workspace/MetadataStorage.h"

namespace orvik {

namespace {

bool hasControlCharacters(std::string_view text) {
    // Reading the bytes as unsigned keeps UTF-8 bytes of 0x80 and above from turning negative and
    // passing for control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// The checks both kinds of name share; kind is "Folder" or "Preset".
std::optional<std::string> commonNameProblem(std::string_view name, const std::string& kind,
                                             const char* emptyMessage) {
    if (name.empty())
        return std::string(emptyMessage);
    if (!validateNameSeparators(name) || hasControlCharacters(name))
        return kind + " name contains invalid character";
    // On disk these name the folder itself or its parent.
    if (name == "." || name == "..")
        return kind + " name cannot be \".\" or \"..\"";
    return std::nullopt;
}

// Cuts off the last component: "A/B" gives "A", while "A" has no slash and gives the empty text,
// which staysInLibrary takes as the library root itself.
std::string parentPath(const std::string& path) {
    const std::string normal = normalizePath(path);
    const std::size_t slash = normal.find_last_of('/');
    return slash == std::string::npos ? std::string() : normal.substr(0, slash);
}

// Runs an existence lookup; false with the reason when it fails or finds the name.
template <class Lookup>
bool nameIsFree(MetadataStorage* storage, Lookup lookup, const std::string& takenMessage, std::string& reason) {
    // Without a database nobody can tell whether the name is free, so it is refused.
    if (!storage) {
        reason = "Workspace is not available";
        return false;
    }
    bool exists = false;
    const StorageResult result = lookup(*storage, exists);
    // The error is tested before exists, because a failed lookup says nothing about the name and
    // its false must not pass for "free".
    if (result.isError()) {
        reason = result.message;
        return false;
    }
    if (exists) {
        reason = takenMessage;
        return false;
    }
    return true;
}

} // namespace

bool validateNameSeparators(std::string_view text) {
    for (char c : text)
        if (c == '\\' || c == '/')
            return false;
    return true;
}

std::optional<std::string> folderNameProblem(std::string_view name) {
    return commonNameProblem(name, "Folder", "New folder name should contain at least 1 character");
}

std::optional<std::string> presetNameProblem(std::string_view name) {
    if (auto problem = commonNameProblem(name, "Preset", "Preset name should contain at least 1 character"))
        return problem;
    // size() counts bytes, not characters: 24 ASCII letters pass, but 13 two-byte characters make
    // 26 bytes and are refused.
    if (name.size() > std::size_t(Config::kNameLength))
        return std::string("Preset name is too long");
    return std::nullopt;
}

bool staysInLibrary(const std::string& root, const std::string& relativeFolder, const std::string& name) {
    // An empty folder must not add its slash: "/Name" would read as an absolute path instead of
    // one below root.
    const std::string relative = relativeFolder.empty() ? name : relativeFolder + "/" + name;
    return joinLibraryPath(root, relative).has_value();
}

bool CreateFolderValidator::parentFolder(int32_t& id, std::string& path, std::string&) {
    const FolderItem folder = owner->validatorSelectedFolder();
    id = folder.id;
    path = folder.path;
    return true;
}

bool CreateFolderValidator::validate(const std::string& text, const std::string&, std::string& reason, bool) {
    reason.clear();
    if (auto problem = folderNameProblem(text)) {
        reason = *problem;
        return false;
    }
    int32_t parentId = -1;
    std::string parentFolderPath;
    // A virtual call: for a rename it yields the parent of the selected folder instead of the
    // folder itself. On failure it has already filled in reason.
    if (!parentFolder(parentId, parentFolderPath, reason))
        return false;
    if (!staysInLibrary(owner->validatorLibraryRoot(), parentFolderPath, text)) {
        reason = "Folder name leads outside the workspace folder";
        return false;
    }
    return nameIsFree(
        owner->validatorStorage(),
        [&](MetadataStorage& s, bool& exists) { return s.folderNameExists(parentId, text, exists); },
        "Folder '" + text + "' is already exists", reason);
}

bool CreatePresetValidator::validate(const std::string& text, const std::string&, std::string& reason, bool) {
    reason.clear();
    if (auto problem = presetNameProblem(text)) {
        reason = *problem;
        return false;
    }
    const FolderItem folder = owner->validatorSelectedFolder();
    // A bank's presets are entries of its file; the file sits in the bank's parent folder.
    const std::string fileFolder = folder.isBank ? parentPath(folder.path) : folder.path;
    // The extension is part of the tested path because the file on disk carries it.
    if (!staysInLibrary(owner->validatorLibraryRoot(), fileFolder, text + presetFileExtension)) {
        reason = "Preset name leads outside the workspace folder";
        return false;
    }
    // The lookup keeps the selected folder's own id even when the path came from the parent: for a
    // bank at "P/B" the file is tested in "P", but the name is searched under the bank's id.
    return nameIsFree(
        owner->validatorStorage(),
        [&](MetadataStorage& s, bool& exists) { return s.presetNameExists(folder.id, text, exists); },
        "Preset '" + text + "' is already exists", reason);
}

// The parent's id comes from the folder's database row and its path from the selected item's path;
// id and path stay untouched on failure.
bool RenameFolderValidator::parentFolder(int32_t& id, std::string& path, std::string& reason) {
    const FolderItem folder = owner->validatorSelectedFolder();
    MetadataStorage* storage = owner->validatorStorage();
    if (!storage) {
        reason = "Workspace is not available";
        return false;
    }
    FolderRow row;
    const StorageResult result = storage->getFolder(folder.id, row);
    if (result.isError()) {
        reason = result.message;
        return false;
    }
    id = row.parentId;
    path = parentPath(folder.path);
    return true;
}

bool RenameFolderValidator::validate(const std::string& text, const std::string& previousText,
                                     std::string& reason, bool acceptWithoutCheck) {
    reason.clear();
    // The unchanged name has to pass here, since the lookup would find the folder itself and call
    // the name taken. The comparison is exact, so "Pads" changed to "pads" still gets the full
    // check.
    if (acceptWithoutCheck || text == previousText)
        return true;
    return CreateFolderValidator::validate(text, previousText, reason, false);
}

bool RenamePresetValidator::validate(const std::string& text, const std::string& previousText,
                                     std::string& reason, bool acceptWithoutCheck) {
    reason.clear();
    if (acceptWithoutCheck || text == previousText)
        return true;
    return CreatePresetValidator::validate(text, previousText, reason, false);
}

} // namespace orvik
