#pragma once

#include "editor/ITextEditValidator.h"
#include "workspace/StorageResult.h"
#include "workspace/WorkspaceRecords.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvik {

class MetadataStorage;

// What the name validators need of the preset browser that owns them: the library
// database, the folder selected in the tree and the user library's folder on disk.
// The browser section implements it. GUI thread only.
class ValidatorOwner {
public:
    virtual ~ValidatorOwner() = default;
    // Null while no workspace database is open.
    virtual MetadataStorage* validatorStorage() = 0;
    // New names go into this folder; a rename changes this folder's name.
    virtual FolderItem validatorSelectedFolder() = 0;
    // The user library's root folder ("workspace_dir").
    virtual std::string validatorLibraryRoot() = 0;
};

// True when the text holds neither "\" nor "/" (the empty text included).
bool validateNameSeparators(std::string_view text);

// The checks of a new folder or preset name that need no database: the message that
// refuses the name, or nothing. Refused: the empty name, separators, control characters
// and NUL, "." and "..", and (presets) more than 24 bytes of UTF-8.
std::optional<std::string> folderNameProblem(std::string_view name);
std::optional<std::string> presetNameProblem(std::string_view name);

// Whether a file or folder called name inside the library folder at relativeFolder
// (relative to root) stays inside root on disk, links included.
bool staysInLibrary(const std::string& root, const std::string& relativeFolder, const std::string& name);

// Base of the browser's validators: holds the browser (not owned).
class GUITextValidator : public ITextEditValidator {
public:
    explicit GUITextValidator(ValidatorOwner* owner) : owner(owner) {}

protected:
    ValidatorOwner* owner;
};

// A new folder below the selected folder.
class CreateFolderValidator : public GUITextValidator {
public:
    using GUITextValidator::GUITextValidator;
    bool validate(const std::string& text, const std::string& previousText, std::string& reason,
                  bool acceptWithoutCheck) override;

protected:
    // The folder the name is checked in (its id and its path relative to the root).
    virtual bool parentFolder(int32_t& id, std::string& path, std::string& reason);
};

// A new preset in the selected folder.
class CreatePresetValidator : public GUITextValidator {
public:
    using GUITextValidator::GUITextValidator;
    bool validate(const std::string& text, const std::string& previousText, std::string& reason,
                  bool acceptWithoutCheck) override;
};

// A new name for the selected folder: the unchanged name passes; any other is checked
// among the folder's siblings, where the renamed folder will live.
class RenameFolderValidator : public CreateFolderValidator {
public:
    using CreateFolderValidator::CreateFolderValidator;
    bool validate(const std::string& text, const std::string& previousText, std::string& reason,
                  bool acceptWithoutCheck) override;

protected:
    bool parentFolder(int32_t& id, std::string& path, std::string& reason) override;
};

// A new name for a preset of the selected folder: the unchanged name passes.
class RenamePresetValidator : public CreatePresetValidator {
public:
    using CreatePresetValidator::CreatePresetValidator;
    bool validate(const std::string& text, const std::string& previousText, std::string& reason,
                  bool acceptWithoutCheck) override;
};

} // namespace orvik
