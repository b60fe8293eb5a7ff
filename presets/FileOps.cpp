/*
 * Runs the editor's file operations through FileOpsUi and holds the copy, naming and folder-walk
 * helpers beside them. Opening, saving and importing first test the owner's capability bit, then
 * ask for paths, and only then let the owner load, serialize or name its folder, so a refused
 * capability shows no dialog. Importing hands its files one by one to copyFileIntoFolder, and
 * deleting by menu tag ends in deleteFile. The naming and walking helpers take no user interface
 * and report through their results alone.
 */
#include "presets/FileOps.h"

#include "core/DataHolder.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "platform/kit/CkDirTree.h"
#include "platform/kit/CkFileAccess.h"

namespace orvik {

namespace {

constexpr int kMaxNumberedName = 99999;

// Both separators count, so "C:\tunings\a.tun" gives "a.tun". Text without a separator comes back
// whole, and text ending in one gives an empty name.
std::string afterLastSeparator(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The name a delete question shows: the file name without its extension, else the path.
std::string shownName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: "/a/v1.2/bank" is shown whole, while
    // "/a/my.bank.tun" is shown as "my.bank".
    if (separator == std::string::npos || dot == std::string::npos || dot < separator)
        return path;
    return path.substr(separator + 1, dot - separator - 1);
}

} // namespace

FileOpsUi::SelectorRequest FileOps::openRequest(const DataHolder& owner, const std::string& title) const {
    FileOpsUi::SelectorRequest request;
    request.style = FileOpsUi::SelectorStyle::Open;
    request.title = title;
    request.multiple = owner.allowsMultipleFiles();
    request.types.push_back(owner.openFileType());
    const int extra = owner.extraFileTypeCount();
    if (extra > 0) {
        for (int i = 0; i < extra; ++i)
            request.types.push_back(owner.extraFileType(i));
    } else {
        // A single type on offer is preselected; with extra types defaultType stays at -1, so none
        // is.
        request.defaultType = 0;
    }
    return request;
}

int32_t FileOps::openFiles(DataHolder& owner) {
    if ((owner.capabilities() & DataHolder::kCanOpen) == 0)
        return kNotPermitted;
    const auto chosen = ui.chooseFiles(openRequest(owner, owner.openTitle()));
    if (!chosen)
        return kFailed;
    if (chosen->empty())
        return kNothingChosen;
    bool loaded = false;
    const int count = static_cast<int>(chosen->size());
    // Each load overwrites the result, so the last one alone decides the return value. The owner
    // gets position and count, for example 2 and 3 for the last of three files.
    for (int i = 0; i < count; ++i)
        loaded = owner.loadFile((*chosen)[static_cast<std::size_t>(i)], i, count);
    return loaded ? kOpened : kFailed;
}

bool FileOps::saveFile(DataHolder& owner) {
    if ((owner.capabilities() & DataHolder::kCanSave) == 0)
        return false;
    FileOpsUi::SelectorRequest request;
    request.style = FileOpsUi::SelectorStyle::Save;
    request.title = owner.saveTitle();
    request.types.push_back(owner.saveFileType());
    request.defaultType = 0;
    request.defaultName = owner.defaultSaveName();
    const auto chosen = ui.chooseFiles(request);
    if (!chosen)
        return false;
    // Cancelling is no error, unlike a selector that could not be shown, so it gives true with
    // nothing written.
    if (chosen->empty())
        return true;
    std::string path = chosen->front();
    // The dot is added here, so the owner's extension must come without one: "scale" with "tun"
    // becomes "scale.tun".
    const std::string extension = "." + owner.saveFileType().extension;
    if (!endsWith(path, extension))
        path += extension;
    // Serialized before the file is opened, so an owner that yields no bytes leaves whatever is at
    // the path untouched. The owner sees the path with its extension already completed.
    const std::vector<uint8_t> bytes = owner.serialize(path);
    if (bytes.empty())
        return false;
    kit::CkFileAccess file;
    if (!file.OpenForWrite(path))
        return false;
    const bool written = file.FileWrite2(bytes.data(), bytes.size());
    // FileClose stands first so that the file is closed after a failed write too; with the
    // operands swapped, && would skip it.
    return file.FileClose() && written;
}

bool FileOps::deleteSelectedEntry(const std::map<int32_t, std::string>& tagToPath, int32_t tag) {
    const auto found = tagToPath.find(tag);
    if (found == tagToPath.end())
        return false;
    // A copy, so the name asked about and the file deleted stay the same even if the map changes
    // while the question is open.
    const std::string path = found->second;
    return deleteFile(path);
}

bool FileOps::deleteFile(const std::string& path) {
    if (!ui.askYesNo("Do you really want to delete bank: " + shownName(path) + " ? ", fileOpsCaption))
        return false;
    // False covers both a declined question and a failed delete; only the failed delete shows a
    // warning.
    if (kit::CkFileAccess().FileDelete(path))
        return true;
    ui.showWarning("Failed to delete bank. Please remove it manually", fileOpsCaption);
    return false;
}

int32_t FileOps::importFilesIntoFolder(DataHolder& owner) {
    if ((owner.capabilities() & DataHolder::kCanImport) == 0)
        return 0;
    const auto chosen = ui.chooseFiles(openRequest(owner, owner.importTitle()));
    if (!chosen)
        return 0;
    const std::string folder = owner.importFolder();
    for (std::size_t i = 0; i < chosen->size(); ++i) {
        const std::string& source = (*chosen)[i];
        // Folder and bare file name are joined as they are, so importFolder must end with a
        // separator. On a stop, i equals the number already copied: a failure on the third file
        // returns 2, and the first two copies stay.
        if (!copyFileIntoFolder(source, folder, folder + afterLastSeparator(source), true, true, &ui))
            return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(chosen->size());
}

bool copyFileIntoFolder(const std::string& source, const std::string& folder, const std::string& destination,
                        bool refuseExisting, bool reportFailure, FileOpsUi* ui) {
    kit::CkFileAccess files;
    // Checked before the folder is created, so a refusal changes nothing on disk. This warning
    // needs only a ui and does not depend on reportFailure.
    if (refuseExisting && files.FileExists(destination)) {
        if (ui != nullptr)
            ui->showWarning("File with selected name is already imported. Please rename it and try again",
                            fileOpsCaption);
        return false;
    }
    files.DirAutoCreate(folder);
    const bool copied = files.FileCopy(source, destination, false);
    // The destination is looked up again, so a copy that reports success but leaves no file is
    // warned about as well.
    if (reportFailure && ui != nullptr && (!copied || !files.FileExists(destination)))
        ui->showWarning("Failed to copy file.", fileOpsCaption);
    return copied;
}

bool makeUniqueFilePath(const std::string& folder, const std::string& name, const std::string& extension,
                        std::string& path, std::string& fileName) {
    kit::CkFileAccess files;
    std::string candidate = name + extension;
    std::string full = folder + "/" + candidate;
    int n = 1;
    // Only a clear "no" frees a name: one that cannot be checked may well be taken.
    while (files.FileExists3(full) != 0) {
        // n has already moved on when a candidate is tested, so "name (99999)" still gets its try;
        // only when that is taken too does n = 100000 end the search.
        if (n > kMaxNumberedName) {
            path.clear();
            fileName.clear();
            return false;
        }
        candidate = name + " (" + std::to_string(n++) + ")" + extension;
        full = folder + "/" + candidate;
    }
    path = normalizePath(full);
    fileName = normalizePath(candidate);
    return true;
}

bool listFilesWithSuffix(const std::string& folder, std::vector<std::string>& relativePaths,
                         const std::string& suffix) {
    kit::CkDirTree tree;
    tree.put_Utf8(true);
    tree.put_BaseDir(folder);
    tree.put_Recurse(false);
    // A listing that cannot begin gives false like a complete one, with nothing added.
    if (!tree.BeginIterate())
        return false;
    while (!tree.get_DoneIterating()) {
        if (!tree.get_IsDirectory()) {
            const std::string relative = tree.get_RelativePath();
            // find gives the first match: in "a.tun.tun" the suffix ".tun" is found at 1, and 1 +
            // 4 is not 9, so the file is left out. The length test drops a file named just ".tun".
            const std::size_t at = relative.find(suffix);
            if (at != std::string::npos && at + suffix.size() == relative.size() && relative.size() > suffix.size())
                relativePaths.push_back(relative);
        }
        // A false step counts as a failure only while the iteration is not done; at the end it
        // merely ends the loop. Paths are appended, so those found before a failure stay in the
        // list.
        if (!tree.AdvancePosition() && !tree.get_DoneIterating())
            return true;
    }
    return false;
}

bool walkDirectory(const std::string& folder, FileItemOp& op, bool recursive) {
    kit::CkDirTree tree;
    tree.put_Utf8(true);
    tree.put_BaseDir(folder);
    tree.put_Recurse(recursive);
    if (tree.BeginIterate()) {
        while (!tree.get_DoneIterating()) {
            op.process(tree.get_RelativePath(), tree.get_IsDirectory());
            // op gets one closing call, abort here or finish below, and entries processed before
            // the failure are not taken back by the walk.
            if (!tree.AdvancePosition() && !tree.get_DoneIterating()) {
                op.abort();
                return false;
            }
        }
    }
    op.finish();
    return true;
}

} // namespace orvik
