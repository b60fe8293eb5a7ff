#pragma once

#include "platform/gui/dialogs/CFileExtension.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vstgui {

// What a file selector shows and decides, apart from its views: the folder being
// looked at, its entries (sub-folders first, then the files of the chosen type, each
// group in case-insensitive name order with numbers in numeric order; hidden entries
// left out), navigation, and what the OK button does with the selected rows and the
// typed name. Paths are UTF-8.
class FileSelectorModel {
public:
    enum class Mode { kOpen, kSave, kFolder };

    struct Entry {
        std::string name;
        bool isFolder = false;
        std::uintmax_t size = 0;
    };

    // What accepting the dialog leads to.
    struct Outcome {
        enum Kind { kNothing, kEnterFolder, kChoose };
        Kind kind = kNothing;
        std::string folder;             // kEnterFolder
        std::vector<std::string> paths; // kChoose, in the order of the rows
        bool replacesExisting = false;  // kChoose in save mode: the file is there already
        std::string problem;            // kNothing: why, for the user (empty: nothing to say)
    };

    FileSelectorModel(Mode mode, bool multiple);

    Mode mode() const { return mode_; }
    bool allowsMultiple() const { return multiple_ && mode_ == Mode::kOpen; }

    // Types whose extension holds a separator or a control character are left out.
    void setTypes(std::vector<CFileExtension> types, int32_t selected);
    const std::vector<CFileExtension>& types() const { return types_; }
    int32_t selectedType() const { return selectedType_; }
    // Lists the folder anew with the new type's files.
    void selectType(int32_t index);

    // Shows a folder; false (and the folder stays) when it cannot be read.
    bool setFolder(const std::string& path);
    const std::string& folder() const { return folder_; }
    bool goUp();
    // Reads the folder again (files may have come or gone).
    void refresh();
    const std::vector<Entry>& entries() const { return entries_; }
    // The full path of an entry.
    std::string pathOf(int32_t row) const;

    // A typed name as a path: absolute, "~/" for the home folder, or inside the folder shown.
    std::string resolve(const std::string& typed) const;
    // OK with these rows selected and this name typed. A typed name wins unless it is the
    // name of the one selected row; in save mode the type's extension is added to a name
    // without it.
    Outcome accept(const std::vector<int32_t>& selectedRows, const std::string& typedName) const;
    // A double click on a row: folders open, files are chosen (not in folder mode).
    Outcome activate(int32_t row) const;

    // Whether a file name belongs to the selected type.
    bool matchesType(const std::string& name) const;
    // The name with the selected type's extension added when it does not end with it.
    std::string withTypeExtension(const std::string& name) const;

private:
    Outcome chooseTyped(const std::string& typed) const;

    Mode mode_;
    bool multiple_;
    std::vector<CFileExtension> types_;
    int32_t selectedType_ = -1;
    std::string folder_;
    std::vector<Entry> entries_;
};

} // namespace vstgui
