// Pasting the browser's clipboards into the user library: copies of presets, bank files
// and whole folders, each under a free name, indexed as they land. Nothing is moved,
// deleted or overwritten.

#include "browser/CRightDataBrowserDelegate.h"
#include "browser/IdleWorkers.h"
#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "core/events/DialogEvents.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/kit/CkFileAccess.h"
#include "platform/kit/FileSystem.h"
#include "presets/FileOps.h"
#include "presets/Preset.h"
#include "presets/SafeFileName.h"
#include "workspace/MetadataStorage.h"
#include "workspace/NewFileIndexer.h"
#include "workspace/PresetManagerModel.h"

#include <memory>

namespace orvik {

namespace {

constexpr char kPasteFailed[] = "Failed to paste preset(s)";
constexpr char kCopyFailed[] = "Failed to load preset(s)";
constexpr int32_t kMaxCopyNumber = 99999;

// Holds the indexer's one reference; the last release closes its connection.
struct IndexerRelease {
    void operator()(NewFileIndexer* indexer) const { indexer->forget(); }
};
using IndexerHandle = std::unique_ptr<NewFileIndexer, IndexerRelease>;

// The first free name of base + " copy" + extension, base + " copy 1" + extension, ...
// in folder, into path. False when every number is taken or a name's existence cannot
// be told.
bool freeCopyPath(const std::string& folder, const std::string& base, const std::string& extension,
                  std::string& path) {
    kit::CkFileAccess files;
    for (int32_t k = 0; k <= kMaxCopyNumber; ++k) {
        const std::string name = base + " copy" + (k == 0 ? std::string() : " " + std::to_string(k)) + extension;
        path = folder + "/" + name;
        const int exists = files.FileExists3(path);
        if (exists != 1)
            return exists == 0;
    }
    return false;
}

// The text after the library root: the path the indexer takes.
std::string relativeTo(const std::string& root, const std::string& path) {
    const std::string normal = normalizePath(path);
    if (normal.compare(0, root.size(), root) != 0)
        return normal;
    const std::size_t first = normal.find_first_not_of('/', root.size());
    return first == std::string::npos ? std::string() : normal.substr(first);
}

} // namespace

void PresetManager::postPasteMessage(const std::string& text) {
    ShowMessageOkDialogEvent message(text.c_str(), 0, "", nullptr);
    postEvent(&message);
}

void PresetManager::pastePresets() {
    MetadataStorage* storage = getMetadataStorage();
    Config* config = getConfig();
    Bank* bank = getBank();
    const FolderItem selected = model ? model->selectedFolder : FolderItem();
    // Only a folder of the user library takes copies, never a bank file.
    if (!storage || !config || !bank || presetClipboard.empty() || selected.id < 0 || selected.isFactory ||
        selected.isBank)
        return;
    const std::string root = userLibraryRoot();
    const auto dest = joinLibraryPath(root, trimPathSeparators(selected.path));
    if (!dest) {
        postPasteMessage(kPasteFailed);
        return;
    }
    kit::CkFileAccess files;
    IndexerHandle indexer(storage->createFileIndexer(root, 0));
    // The clipboard stays for the next paste; the list rebuild below leaves it alone.
    const std::vector<PresetRow> entries = presetClipboard;
    bool written = false;
    bool gone = false;
    const char* failure = nullptr;
    for (const PresetRow& entry : entries) {
        if (entry.type != 0 && entry.type != 1 && entry.type != 2)
            continue;
        // A preset deleted, moved or emptied since it was copied is left out and reported
        // once at the end.
        std::unique_ptr<Preset> preset = model->loadPreset(entry.id);
        if (!preset || (entry.type != 2 && !kit::fileExists(preset->getPath()))) {
            gone = true;
            continue;
        }
        std::string target;
        if (entry.type != 2) {
            const std::string source = preset->getPath();
            const std::string fileName = kit::fileNameOf(source);
            std::string base = kit::fileNameWithoutExtensionOf(fileName);
            const std::string extension = kit::extensionOf(fileName);
            target = *dest + "/" + fileName;
            const int exists = files.FileExists3(target);
            if (exists < 0) {
                failure = kPasteFailed;
                break;
            }
            if (exists == 1) {
                // A copy of a copy counts on from the original's name.
                if (const std::size_t at = base.rfind(" copy"); at != std::string::npos && at > 0)
                    base.resize(at);
                if (!freeCopyPath(*dest, base, extension, target)) {
                    failure = kCopyFailed;
                    break;
                }
            }
            if (!files.FileCopy(source, target, true)) {
                failure = kCopyFailed;
                break;
            }
        } else {
            // A bank entry becomes a preset file of its own, named after the entry as far
            // as a file name allows; the bank is not touched.
            const std::string name = makeSafeFileName(preset->name());
            target = *dest + "/" + name + presetFileExtension;
            const int exists = files.FileExists3(target);
            if (exists < 0 || (exists == 1 && !freeCopyPath(*dest, name, presetFileExtension, target))) {
                failure = kPasteFailed;
                break;
            }
            preset->setPath(target);
            if (!writePresetJson(*preset, *bank)) {
                failure = kPasteFailed;
                break;
            }
        }
        written = true;
        indexer->indexFile(relativeTo(root, target), false);
    }
    if (written && presetListDelegate) {
        presetListDelegate->rebuildFromFolder(nullptr, true, false, false, true);
        if (presetList)
            presetList->recalculateLayout(false);
    }
    if (failure)
        postPasteMessage(failure);
    else
        addIdleWorker(new RebuildPresetCounterIdleWorker(this, new FinishIndexingIdleWorker(this)));
    if (gone)
        postPasteMessage(kCopiedPresetsGoneText);
}

void PresetManager::pasteBankOrFolder() {
    MetadataStorage* storage = getMetadataStorage();
    Config* config = getConfig();
    const FolderItem clip = folderClipboard;
    const FolderItem selected = model ? model->selectedFolder : FolderItem();
    if (!storage || !config || clip.id < 0 || selected.id < 0 || selected.isFactory)
        return;
    const std::string userRoot = userLibraryRoot();
    std::string factoryRoot = normalizePath(config->factoryPresetsFolder());
    while (factoryRoot.size() > 1 && factoryRoot.back() == '/')
        factoryRoot.pop_back();
    const auto source = joinLibraryPath(clip.isFactory ? factoryRoot : userRoot, trimPathSeparators(clip.path));
    // Pasted onto a bank file, the copy goes beside it.
    std::string destRelative = trimPathSeparators(selected.path);
    if (selected.isBank)
        destRelative = trimPathSeparators(kit::directoryNameOf(destRelative));
    const auto dest = joinLibraryPath(userRoot, destRelative);
    if (!source || !dest) {
        postPasteMessage("Error: Failed to paste presets.");
        return;
    }
    kit::CkFileAccess files;
    IndexerHandle indexer(storage->createFileIndexer(userRoot, 0));

    if (clip.isBank) {
        const std::string fileName = kit::fileNameOf(*source);
        std::string target;
        std::string targetName;
        if (!makeUniqueFilePath(*dest, kit::fileNameWithoutExtensionOf(fileName), kit::extensionOf(fileName), target,
                                targetName))
            target = *dest + "/" + fileName;
        if (files.FileCopy(*source, target, true))
            indexer->indexFile(relativeTo(userRoot, target), false);
        else
            postPasteMessage("Error: Failed to paste bank " + kit::fileNameWithoutExtensionOf(target));
        addIdleWorker(new RebuildPresetCounterIdleWorker(this, new FinishIndexingIdleWorker(this)));
        return;
    }

    // The whole tree is listed before the copy is made, so a folder pasted into itself
    // copies what it held, not the copy as it grows.
    const auto listing = kit::listDirectory(*source, true);
    if (!listing) {
        postPasteMessage("Error: Failed to paste presets.");
        return;
    }
    const bool userRootClip = !clip.isFactory && trimPathSeparators(clip.path).empty();
    const std::string folderName = userRootClip ? std::string("User library") : kit::fileNameOf(*source);
    std::string destination;
    std::string destinationName;
    if (!makeUniqueFilePath(*dest, folderName, "", destination, destinationName) ||
        !files.DirAutoCreate(destination)) {
        postPasteMessage("Error: Failed to create destination directory.");
        return;
    }
    indexer->indexFile(relativeTo(userRoot, destination), true);
    for (const kit::DirectoryEntry& entry : *listing) {
        const std::string rel = normalizePath(entry.relativePath);
        // The index's own files at the library's top are no part of any copy.
        if (userRootClip && rel.rfind(MetadataStorage::kDatabaseFileName, 0) == 0)
            continue;
        const std::string target = destination + "/" + rel;
        const std::string targetRel = relativeTo(userRoot, target);
        if (entry.isFolder) {
            if (files.DirAutoCreate(target))
                indexer->indexFile(targetRel, true);
            else
                postPasteMessage("Failed to create directory '" + targetRel + "/'");
        } else if (files.FileCopy(*source + "/" + rel, target, true)) {
            indexer->indexFile(targetRel, false);
        } else {
            postPasteMessage("Failed to copy file '" + targetRel + "'");
        }
    }
    addIdleWorker(new RebuildPresetCounterIdleWorker(this, new FinishIndexingIdleWorker(this)));
}

} // namespace orvik
