#pragma once

#include "platform/gui/dialogs/CModalDialog.h"
#include "platform/gui/dialogs/FileSelectorModel.h"

#include <memory>
#include <string>
#include <vector>

namespace vstgui {

class CDataBrowser;
class CTextEdit;
class DialogListDelegate;
class FileListDelegate;
class PlacesDelegate;
class TypeListDelegate;

// The file selector's dialog: a path bar with an Up button, places on the left (the
// start folder, home, the file system), the folder's sub-folders and files with their
// sizes, a name field, the file type, and Cancel and OK. A double click opens a folder
// or chooses a file; Return does what OK does; Backspace in the list goes up a folder.
// Saving over an existing file asks first. The dialog closes with kOk once paths are
// chosen, or kCancel.
class FileSelectorDialog : public CModalDialog {
public:
    enum Result : int32_t { kCancel = 0, kOk = 1 };
    enum Tag : int32_t { kTagCancel = 1, kTagOk, kTagUp, kTagType, kTagName };

    struct Options {
        FileSelectorModel::Mode mode = FileSelectorModel::Mode::kOpen;
        bool multiple = false;
        std::string title;
        std::string startFolder;
        std::string defaultName;
        std::vector<CFileExtension> types;
        int32_t selectedType = 0;
    };

    explicit FileSelectorDialog(Options options, double zoom = 0);
    ~FileSelectorDialog() override;

    const std::vector<std::string>& getChosenPaths() const { return chosen_; }
    FileSelectorModel& getModel() { return model_; }
    // What the user sees of it, for tests and tools: the folder shown, the status line.
    std::string getStatusText() const;

    // Goes to a folder; false (with a status message) when it cannot be read.
    bool openFolder(const std::string& path);
    // The folder above the one shown; false at the top.
    bool goUp();
    // OK: enters a folder, chooses, or says why not.
    void accept();
    // A double click on a row of the file list.
    void activateRow(int32_t row);
    void chooseType(int32_t index);

    int32_t onKeyDown(VstKeyCode& keyCode) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    void valueChanged(CControl* control) override;

    // The folder the last selector ended in, where the next one starts when no start
    // folder is given (for the life of the process).
    static std::string& lastFolder();
    // A name proposed by the program as a plain file name in the folder shown: separators
    // and control characters become "_", leading dots and blanks go (no hidden files, no
    // way out of the folder).
    static std::string safeFileName(const std::string& name);

protected:
    int32_t getCancelResult() const override { return kCancel; }
    void onReturn() override { accept(); }
    void buildPanel() override;
    void panelPlaced() override;
    CView* getInitialFocus() override;
    void shown() override;
    void beforeDelete() override;

private:
    friend class DialogListDelegate;
    friend class FileListDelegate;
    friend class PlacesDelegate;
    friend class TypeListDelegate;

    void reloadList();
    void setStatus(const std::string& text);
    void selectionChanged();
    void act(const FileSelectorModel::Outcome& outcome, const std::string& typed);
    void choose(const std::vector<std::string>& paths, bool replacesExisting);
    void finish(const std::vector<std::string>& paths);
    void showTypeList(bool show);
    // "Description (*.ext)" of a type.
    std::string typeTitle(int32_t index) const;

    Options options_;
    FileSelectorModel model_;
    std::vector<std::string> chosen_;
    std::unique_ptr<FileListDelegate> listDelegate_;
    std::unique_ptr<PlacesDelegate> placesDelegate_;
    std::unique_ptr<TypeListDelegate> typeDelegate_;
    CDataBrowser* list_ = nullptr;
    CDataBrowser* places_ = nullptr;
    CDataBrowser* typeList_ = nullptr; // the open drop-down of file types
    CTextEdit* name_ = nullptr;
    CTextLabel* path_ = nullptr;
    CTextLabel* status_ = nullptr;
    CTextButton* typeButton_ = nullptr;
    CTextButton* okButton_ = nullptr;
    CTextButton* cancelButton_ = nullptr;
    CTextButton* upButton_ = nullptr;
    CTextLabel* nameLabel_ = nullptr;
    CTextLabel* titleLabel_ = nullptr;
    CCoord shrunk_ = 0; // how much lower than designed the panel is laid out
};

} // namespace vstgui
