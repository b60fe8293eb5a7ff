#pragma once

#include "platform/gui/CBaseObject.h"
#include "platform/gui/dialogs/CFileExtension.h"

#include <functional>
#include <string>
#include <vector>

namespace vstgui {

class CFrame;
class FileSelectorDialog;

// The file selector: choose files to open, a name to save under, or a folder. It opens
// as a dialog inside the editor window (FileSelectorDialog), either waiting for the
// answer (runModal) or calling back when the user is done (run). Paths are UTF-8.
//
// File types: those added with addFileExtension, in order, with the default extension
// first when it is not among them; the default (else the first) is selected at the start.
// A save selector adds the selected type's extension to a name without it and asks
// before a file is replaced.
class CNewFileSelector : public CBaseObject {
public:
    enum Style : int32_t { kSelectFile = 0, kSelectSaveFile = 1, kSelectDirectory = 2 };

    // Sent to the delegate of run(CBaseObject*) when the selector closes.
    static IdStringPtr kSelectEndMessage;

    // Null without a frame.
    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    // Shows the selector and waits: true when something was chosen.
    bool runModal();
    // Shows the selector and returns; the callback (or the delegate's notify with
    // kSelectEndMessage) follows when it closes. False when it cannot be shown.
    bool run(std::function<void(CNewFileSelector*)> callback);
    bool run(CBaseObject* delegate);
    // Closes a selector shown with run, choosing nothing.
    void cancel();

    void setTitle(const std::string& title) { title_ = title; }
    // Where the selector starts ("\" separators are read as "/").
    void setInitialDirectory(const std::string& path);
    void setDefaultSaveName(const std::string& name) { defaultSaveName_ = name; }
    void setDefaultExtension(const CFileExtension& extension);
    void setAllowMultiFileSelection(bool state) { multiple_ = state; }
    void addFileExtension(const CFileExtension& extension);
    // The zoom of the dialog (0: from the frame's size).
    void setZoom(double zoom) { zoom_ = zoom; }

    Style getStyle() const { return style_; }
    // The types offered, in order, and the one selected at the start.
    std::vector<CFileExtension> getOfferedTypes(int32_t* selected = nullptr) const;

    uint32_t getNumSelectedFiles() const { return uint32_t(selected_.size()); }
    // Null past the last.
    UTF8StringPtr getSelectedFile(uint32_t index) const;
    const std::vector<std::string>& getSelectedFiles() const { return selected_; }

protected:
    CNewFileSelector(CFrame* frame, Style style);
    ~CNewFileSelector() override;
    void beforeDelete() override;

private:
    SharedPointer<FileSelectorDialog> makeDialog();
    void finished(int32_t result);

    SharedPointer<CFrame> frame_;
    Style style_;
    std::string title_;
    std::string initialDirectory_;
    std::string defaultSaveName_;
    CFileExtension defaultExtension_;
    bool hasDefaultExtension_ = false;
    std::vector<CFileExtension> extensions_;
    bool multiple_ = false;
    double zoom_ = 0;
    std::vector<std::string> selected_;
    SharedPointer<FileSelectorDialog> dialog_; // while shown
    std::function<void(CNewFileSelector*)> callback_;
};

} // namespace vstgui
