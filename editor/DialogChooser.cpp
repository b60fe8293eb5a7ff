/*
 * Wraps the toolkit's file selector in a callable that carries the frame and the filter texts, so
 * one chooser can be run again and again. Each run makes a fresh selector, and its answer comes
 * through the callback.
 */
#include "editor/DialogChooser.h"

#include "platform/gui/dialogs/CNewFileSelector.h"

namespace orvik {

PathChooser toolkitPathChooser(vstgui::CFrame* frame, std::string description, std::string extension) {
    return [frame, description = std::move(description), extension = std::move(extension)](
               const std::string& title, std::function<void(const std::string&)> picked) {
        using vstgui::CNewFileSelector;
        const auto style = extension.empty() ? CNewFileSelector::kSelectDirectory : CNewFileSelector::kSelectFile;
        auto selector = vstgui::owned(CNewFileSelector::create(frame, style));
        if (!selector)
            return;
        selector->setTitle(title);
        if (!extension.empty())
            selector->addFileExtension(vstgui::CFileExtension(description, extension));
        // The selector keeps itself alive until it has answered.
        selector->run([picked = std::move(picked)](CNewFileSelector* done) {
            // Cancelling leaves no selected file, so picked isn't called; with several files only
            // the first counts.
            if (done->getNumSelectedFiles() > 0 && picked)
                picked(done->getSelectedFiles().front());
        });
    };
}

} // namespace orvik
