#pragma once

#include "browser/Action.h"

namespace orvik {

struct FolderItem;

// Creates a sub-folder of the selected folder with the entered name: an index row and the
// folder on disk, both or neither. The new folder is selected.
class CreateFolderAction : public GUIAction {
public:
    static constexpr char kFailedText[] = "Failed to create folder";
    explicit CreateFolderAction(PresetManager* owner);

protected:
    bool carryOut(MessageDialogCloseResultEvent& event, TextMessageDialogCloseResultEvent* text, PresetManagerModel* model,
                  MetadataStorage* storage) override;
};

// Renames the selected folder or bank file on disk and in the index, both or neither. A
// bank keeps its ".obf"; a change of letter case renames the one folder.
class RenameFolderAction : public GUIAction {
public:
    static constexpr char kFailedText[] = "Failed to rename folder";
    explicit RenameFolderAction(PresetManager* owner);

protected:
    bool carryOut(MessageDialogCloseResultEvent& event, TextMessageDialogCloseResultEvent* text, PresetManagerModel* model,
                  MetadataStorage* storage) override;
};

// Moves the selected folder or bank file to the desktop's trash and removes it, with
// everything below it, from the index.
class DeleteFolderAction : public GUIAction {
public:
    static constexpr char kFailedText[] = "Failed to delete folder";
    explicit DeleteFolderAction(PresetManager* owner);

protected:
    bool carryOut(MessageDialogCloseResultEvent& event, TextMessageDialogCloseResultEvent* text, PresetManagerModel* model,
                  MetadataStorage* storage) override;
};

// The folder a name-changing folder command works on: a user folder other than the
// library's top folder, or a user bank file.
bool isEditableUserFolder(const FolderItem& folder);

} // namespace orvik
