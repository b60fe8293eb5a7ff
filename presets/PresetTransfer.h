#pragma once

#include "core/DataHolder.h"
#include "presets/FileOpsUi.h"

#include <string>

namespace orvik {

class Bank;
class Config;
class IEventBus;
class MetadataStorage;
class NewFileIndexer;
class Preset;
class PresetManagerModel;
struct FolderItem;

// The preset browser's export and import: the folder (or bank) selected in the browser's
// folder tree goes out to one file the user chooses, and chosen files come into it. The
// browser section runs them from its export menu and import button; they work on the
// instance's objects and ask the user only through a FileOpsUi, so they run, and are
// tested, without an editor. Messages are posted on the instance's event bus as OK
// dialogs (dialog id 0, no title). GUI thread only; each call is synchronous.
//
// The browser derives from this class for what only it can do (its folder tree, its idle
// workers, the rescan with its progress dialog); the defaults suit a run without one.
class PresetTransfer {
public:
    // Export targets, in the order of the export menu.
    static constexpr int kWorkspaceArchive = 0;
    static constexpr int kPatchArchive = 1;
    static constexpr int kLegacyPresetArchive = 2;
    static constexpr int kLegacyBank = 3;

    PresetTransfer(Bank& bank, Config& config, MetadataStorage& storage, PresetManagerModel& model, IEventBus& bus,
                   FileOpsUi& ui);
    virtual ~PresetTransfer();
    PresetTransfer(const PresetTransfer&) = delete;
    PresetTransfer& operator=(const PresetTransfer&) = delete;

    // The file types the import selector offers, in its order: workspace archive, JSON
    // preset, older bank, older preset, patch, patch archive, older preset archive.
    static const FileExtension& importType(int index);
    static constexpr int kImportTypeCount = 7;
    // The file type of an export target (its description is the export menu's item text).
    static const FileExtension& exportType(int target);

    // Writes the browser model's selected folder or bank as the target (0..3) to a file
    // the user chooses. Nothing happens when no file is chosen; failures are posted.
    void exportSelection(int target);
    // Brings the files the user chooses into the selected user folder: presets and banks
    // copied or converted to JSON presets, patches converted, archives unpacked into a new
    // sub-folder. Stops at the first file that fails (after saying why); what came in
    // before stays, and the library index is updated for it.
    void importFiles();

protected:
    // Writes a preset as a JSON preset file at its own path.
    virtual bool writePresetJson(const Preset& preset);
    virtual void postMessage(const std::string& text);
    // Opens a folder of the browser's folder tree (":w:" and its relative path).
    virtual void expandFolder(const std::string& key);
    // Rescans the whole workspace (after archives were unpacked).
    virtual void startRescan();
    // Brings the library's counters up to date after files were indexed.
    virtual void refreshCounters(NewFileIndexer& indexer);

    Bank& bank;
    Config& config;
    MetadataStorage& storage;
    PresetManagerModel& model;
    IEventBus& bus;
    FileOpsUi& ui;

private:
    class ImportRun;
};

// A library name without a leading numbering ("12. Soft Pad" -> "Soft Pad"), trimmed;
// a name that is nothing but numbering stays as it is.
std::string stripIndexPrefix(const std::string& name);

// The chosen export path made to end in exactly one ".extension": the extension (with its
// dot) and then "zip" endings are cut, and ".extension" appended ("Pads.zip" -> "Pads.opf.zip").
std::string exportPathWithExtension(std::string path, const std::string& extension);

} // namespace orvik
