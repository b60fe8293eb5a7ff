/*
 * Turns requests from the file operations into modal toolkit dialogs in the frame: a selector
 * request is copied into a selector, run to its end and read back as paths, while warnings and
 * questions become message boxes.
 */
#include "platform/gui/dialogs/ToolkitFileOpsUi.h"

#include "platform/gui/dialogs/CMessageBox.h"
#include "platform/gui/dialogs/CNewFileSelector.h"
#include "platform/gui/dialogs/ModalLoop.h"

namespace vstgui {

std::optional<std::vector<std::string>> ToolkitFileOpsUi::chooseFiles(const SelectorRequest& request) {
    // Tested before anything is built, so nullopt means that no selector ran; once one has run,
    // the caller gets a vector.
    if (!canRunModal(frame_))
        return std::nullopt;
    const auto style =
        request.style == SelectorStyle::Save ? CNewFileSelector::kSelectSaveFile : CNewFileSelector::kSelectFile;
    auto selector = owned(CNewFileSelector::create(frame_, style));
    if (!selector)
        return std::nullopt;
    selector->setTitle(request.title);
    selector->setAllowMultiFileSelection(request.multiple);
    selector->setDefaultSaveName(request.defaultName);
    if (!request.initialDirectory.empty())
        selector->setInitialDirectory(request.initialDirectory);
    selector->setZoom(zoom_);
    for (std::size_t i = 0; i < request.types.size(); ++i) {
        const orvik::FileExtension& t = request.types[i];
        const CFileExtension extension(t.description, t.extension, t.mimeType, 0, t.uniformTypeIdentifier);
        // Types are matched by position, so a defaultType outside the list, such as -1, sets no
        // default here.
        if (int(i) == request.defaultType)
            selector->setDefaultExtension(extension);
        selector->addFileExtension(extension);
    }
    selector->runModal();
    std::vector<std::string> chosen = selector->getSelectedFiles();
    if (!request.multiple && chosen.size() > 1)
        chosen.resize(1);
    return chosen;
}

void ToolkitFileOpsUi::showWarning(const std::string& text, const std::string& caption) {
    auto box = makeOwned<CMessageBox>(text, caption, CMessageBox::kWarning, zoom_);
    box->runModal(frame_);
}

bool ToolkitFileOpsUi::askYesNo(const std::string& text, const std::string& caption) {
    auto box = makeOwned<CMessageBox>(text, caption, CMessageBox::kQuestion, zoom_);
    // Closing the box with any result other than kYes counts as No.
    return box->runModal(frame_) == CMessageBox::kYes;
}

} // namespace vstgui
