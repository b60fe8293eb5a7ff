#pragma once

#include "browser/Action.h"

#include <cstdint>
#include <vector>

namespace orvik {

// Saves the current sound as a new JSON preset file with the entered name where the
// selected folder saves (beside a bank file; the user library's top folder for a factory
// folder), indexes it and makes it the current preset's identity. The index row and the
// file are made together or not at all; an existing file is never replaced.
class PresetSaveAsActionBase : public GUIAction {
public:
    static constexpr char kFailedText[] = "Failed to save preset";
    PresetSaveAsActionBase(PresetManager* owner, int32_t dialogId);

protected:
    bool carryOut(MessageDialogCloseResultEvent& event, TextMessageDialogCloseResultEvent* text, PresetManagerModel* model,
                  MetadataStorage* storage) override;
};

// Dialog 17: a new preset from the current sound, with the settings' default author and
// vendor.
class PresetCreateAction : public PresetSaveAsActionBase {
public:
    explicit PresetCreateAction(PresetManager* owner);
};

// Moves the selected presets' files to the desktop's trash and removes their rows. A file
// that cannot be moved keeps its row; a Retry works on those presets again.
class DeletePresetsAction : public GUIAction {
public:
    static constexpr char kFailedText[] = "Failed to delete preset";
    explicit DeletePresetsAction(PresetManager* owner);

protected:
    bool carryOut(MessageDialogCloseResultEvent& event, TextMessageDialogCloseResultEvent* text, PresetManagerModel* model,
                  MetadataStorage* storage) override;

private:
    // The presets a failed run left, for its Retry.
    std::vector<int32_t> retryIds;
};

// Renames the loaded preset's file and row (the file first, moved back when the index
// refuses) and the current preset with them.
class RenamePresetAction : public GUIAction {
public:
    static constexpr char kFailedText[] = "Failed to rename preset";
    explicit RenamePresetAction(PresetManager* owner);

protected:
    bool carryOut(MessageDialogCloseResultEvent& event, TextMessageDialogCloseResultEvent* text, PresetManagerModel* model,
                  MetadataStorage* storage) override;
};

// Empties the history of played presets.
class ClearHistoryAction : public GUIAction {
public:
    static constexpr char kFailedText[] = "Failed to clear history";
    explicit ClearHistoryAction(PresetManager* owner);

protected:
    bool carryOut(MessageDialogCloseResultEvent& event, TextMessageDialogCloseResultEvent* text, PresetManagerModel* model,
                  MetadataStorage* storage) override;
};

} // namespace orvik
