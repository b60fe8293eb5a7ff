#pragma once

#include "presets/FileOpsUi.h"
#include "workspace/MetadataStorage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vstgui {
class COptionMenu;
} // namespace vstgui

namespace orvik {

class DataHolder;
class Mutex;

// The editor's file operations for user files that are not presets of the library (the
// tuning files, the preset-generation parameters): choose files and hand them to their
// owner, save the owner's data, copy chosen files into the owner's folder, delete a file
// after asking. Holds only the user interface it works through; callers build one per
// operation. GUI thread only.
class FileOps {
public:
    // Results of openFiles.
    static constexpr int32_t kOpened = 0;
    static constexpr int32_t kNothingChosen = 1;
    static constexpr int32_t kFailed = 2; // no selector, or the last load failed
    static constexpr int32_t kNotPermitted = 3;

    explicit FileOps(FileOpsUi& ui) : ui(ui) {}
    virtual ~FileOps() = default;

    // Lets the user choose files of the owner's types and loads each into the owner.
    virtual int32_t openFiles(DataHolder& owner);
    // Writes the owner's data to a chosen path, adding the type's extension when missing.
    // True when written or when nothing was chosen.
    virtual bool saveFile(DataHolder& owner);
    // Deletes the file a menu tag maps to, after asking; true when it was deleted.
    virtual bool deleteSelectedEntry(const std::map<int32_t, std::string>& tagToPath, int32_t tag);
    virtual bool deleteFile(const std::string& path);
    // Copies chosen files into the owner's import folder; stops at the first that exists
    // there already or cannot be copied. The number of files copied.
    virtual int32_t importFilesIntoFolder(DataHolder& owner);

    // Fills a file choice menu (and, when given, the menu that removes user files) with
    // the files of one extension: defaultName (when not empty) first, the factory
    // folder's files, a separator when both folders have files, the user folder's files.
    // allFiles maps each entry's index (the separator counted) to its path (defaultName +
    // extension for the first); userFiles maps the user files by their own position. The
    // entry whose path is current carries the check mark; a current file in neither
    // folder is added at the end, disabled and checked. An empty menu shows placeholder,
    // disabled. Folder texts end with a separator. Held under lock throughout. It draws
    // menus, so it lives with the browser (browser/FileMenu.cpp), not in this library.
    static void fillFileMenu(std::map<int32_t, std::string>& allFiles, std::map<int32_t, std::string>& userFiles,
                             const std::string& current, const std::string& factoryFolder,
                             const std::string& userFolder, const std::string& placeholder,
                             vstgui::COptionMenu* mainMenu, vstgui::COptionMenu* secondMenu, Mutex& lock,
                             const std::string& extension, const std::string& defaultName);

private:
    FileOpsUi::SelectorRequest openRequest(const DataHolder& owner, const std::string& title) const;

    FileOpsUi& ui;
};

// Caption of every message box the file operations show.
inline constexpr char fileOpsCaption[] = "Warning!";

// Copies source to destination inside folder (created when missing), overwriting unless
// refuseExisting; with refuseExisting an existing destination is reported and refused.
// With reportFailure (and a ui) a failed copy is reported too.
bool copyFileIntoFolder(const std::string& source, const std::string& folder, const std::string& destination,
                        bool refuseExisting, bool reportFailure, FileOpsUi* ui);

// A path in folder that nothing occupies yet: name + extension, else name + " (n)" +
// extension for n = 1 ... 99999 (an empty extension gives a folder name). Both results
// use "/" only, with no doubled "/". False (both empty) when every name is taken. A path
// whose existence cannot be told counts as taken.
bool makeUniqueFilePath(const std::string& folder, const std::string& name, const std::string& extension,
                        std::string& path, std::string& fileName);

// The files (not folders, not recursing) of folder whose name ends with suffix, the
// suffix occurring nowhere earlier and the name being longer than it. True when the
// listing stopped early on a failure.
bool listFilesWithSuffix(const std::string& folder, std::vector<std::string>& relativePaths,
                         const std::string& suffix);

// The operation a folder walk hands each entry to.
using FileItemOp = MetadataStorage::FileItemOp;

// Hands every entry below folder (with recursive, every level) to op with its path
// relative to folder, then calls finish and gives true; when the walk fails part way,
// abort and false. A folder that cannot be read counts as empty.
bool walkDirectory(const std::string& folder, FileItemOp& op, bool recursive);

} // namespace orvik
