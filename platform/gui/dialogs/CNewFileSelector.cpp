/*
 * Collects the settings for a file choice, turns them into a FileSelectorDialog when run, and
 * keeps the chosen paths after the dialog is gone. runModal waits for the dialog and run returns
 * at once, but both pass the result through finished, which copies the paths and releases the
 * dialog. dialog_ doubles as the busy flag: while it is set, a further run is refused. Settings
 * are read when the dialog is made, so later changes affect the next run.
 */
#include "platform/gui/dialogs/CNewFileSelector.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/dialogs/FileSelectorDialog.h"

#include <algorithm>

namespace vstgui {

IdStringPtr CNewFileSelector::kSelectEndMessage = "CNewFileSelector Select End Message";

CNewFileSelector* CNewFileSelector::create(CFrame* parent, Style style) {
    if (!parent)
        return nullptr;
    return new CNewFileSelector(parent, style);
}

CNewFileSelector::CNewFileSelector(CFrame* frame, Style style) : frame_(frame), style_(style) {}

CNewFileSelector::~CNewFileSelector() = default;

void CNewFileSelector::beforeDelete() {
    cancel();
    callback_ = nullptr;
    CBaseObject::beforeDelete();
}

void CNewFileSelector::setInitialDirectory(const std::string& path) {
    initialDirectory_ = path;
    std::replace(initialDirectory_.begin(), initialDirectory_.end(), '\\', '/');
}

void CNewFileSelector::setDefaultExtension(const CFileExtension& extension) {
    defaultExtension_ = extension;
    hasDefaultExtension_ = true;
}

void CNewFileSelector::addFileExtension(const CFileExtension& extension) { extensions_.push_back(extension); }

// Works on a copy, so extensions_ keeps the order of the caller. With types A and B, a default of
// B leaves the list alone and selects 1, while a default of C gives C, A, B and selects 0. Without
// types or a default the list is empty and the index is -1.
std::vector<CFileExtension> CNewFileSelector::getOfferedTypes(int32_t* selected) const {
    std::vector<CFileExtension> types = extensions_;
    int32_t index = types.empty() ? -1 : 0;
    if (hasDefaultExtension_) {
        const auto it = std::find(types.begin(), types.end(), defaultExtension_);
        if (it == types.end()) {
            types.insert(types.begin(), defaultExtension_);
            index = 0;
        } else {
            index = int32_t(it - types.begin());
        }
    }
    if (selected)
        *selected = index;
    return types;
}

// The pointer refers to a string in selected_, so it is good until the next run clears that list
// or the selector is deleted.
UTF8StringPtr CNewFileSelector::getSelectedFile(uint32_t index) const {
    return index < selected_.size() ? selected_[index].c_str() : nullptr;
}

SharedPointer<FileSelectorDialog> CNewFileSelector::makeDialog() {
    FileSelectorDialog::Options options;
    options.mode = style_ == kSelectSaveFile  ? FileSelectorModel::Mode::kSave
                   : style_ == kSelectDirectory ? FileSelectorModel::Mode::kFolder
                                                : FileSelectorModel::Mode::kOpen;
    options.multiple = multiple_;
    options.title = title_;
    options.startFolder = initialDirectory_;
    options.defaultName = defaultSaveName_;
    options.types = getOfferedTypes(&options.selectedType);
    return makeOwned<FileSelectorDialog>(std::move(options), zoom_);
}

void CNewFileSelector::finished(int32_t result) {
    // The paths are copied before the dialog is released. Any result other than kOk leaves
    // selected_ empty, as both ways of running cleared it first.
    if (dialog_ && result == FileSelectorDialog::kOk)
        selected_ = dialog_->getChosenPaths();
    dialog_.reset();
}

bool CNewFileSelector::runModal() {
    if (dialog_ || !frame_)
        return false;
    // The nested loop runs other code, which may release the caller's reference to the selector.
    SharedPointer<CNewFileSelector> keep(this);
    selected_.clear();
    dialog_ = makeDialog();
    finished(dialog_->runModal(frame_.get()));
    return !selected_.empty();
}

bool CNewFileSelector::run(std::function<void(CNewFileSelector*)> callback) {
    if (dialog_ || !frame_)
        return false;
    selected_.clear();
    dialog_ = makeDialog();
    callback_ = std::move(callback);
    // Kept alive until the callback has run.
    remember();
    // On success the reference taken above is given back at the end of the callback; on failure
    // the branch below gives it back, as the callback will not come.
    if (!dialog_->show(frame_.get(), [this](int32_t result) {
            // This releases the selector's reference to a dialog that is still inside close; the
            // dialog holds itself alive there.
            finished(result);
            // By now dialog_ is empty and the callback has left its member, so the callback may
            // start the selector again. The forget after it can delete the selector, so nothing
            // may follow.
            if (auto done = std::move(callback_))
                done(this);
            forget();
        })) {
        dialog_.reset();
        callback_ = nullptr;
        forget();
        return false;
    }
    return true;
}

bool CNewFileSelector::run(CBaseObject* delegate) {
    // The delegate is kept alive until the selector closes. With a null delegate the selector is
    // still shown and simply notifies no one.
    SharedPointer<CBaseObject> target(delegate);
    return run([target](CNewFileSelector* selector) {
        if (target)
            target->notify(selector, kSelectEndMessage);
    });
}

// Closing goes the normal way through finished, so a callback given to run is still called, with
// no files selected.
void CNewFileSelector::cancel() {
    if (dialog_ && dialog_->isShown())
        dialog_->close(FileSelectorDialog::kCancel);
}

} // namespace vstgui
