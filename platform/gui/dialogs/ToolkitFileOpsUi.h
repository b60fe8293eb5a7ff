#pragma once

#include "presets/FileOpsUi.h"

namespace vstgui {

class CFrame;

// The file operations' selector and message boxes as toolkit dialogs in an editor frame:
// the editor makes one for its frame and hands it to the file operations. Without an
// open frame no selector can be shown (nullopt), a warning goes unseen and a question
// gets its default answer, No.
class ToolkitFileOpsUi : public orvik::FileOpsUi {
public:
    // zoom 0: the dialogs take their size from the frame's.
    explicit ToolkitFileOpsUi(CFrame* frame, double zoom = 0) : frame_(frame), zoom_(zoom) {}

    std::optional<std::vector<std::string>> chooseFiles(const SelectorRequest& request) override;
    void showWarning(const std::string& text, const std::string& caption) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;

private:
    CFrame* frame_; // not owned: the editor keeps its frame longer than this object
    double zoom_;
};

} // namespace vstgui
