#pragma once

#include "core/DataHolder.h"

#include <optional>
#include <string>
#include <vector>

namespace orvik {

// What the file operations, the preset import and the preset export ask of the user
// interface: a modal file selector and two native message boxes. The editor implements
// it over its toolkit (the selector opens in the editor window, the boxes are owned by
// it); tests and hosts without a window implement it with scripted answers, so every
// operation runs without an editor. All calls come from the GUI thread and block it
// until the user answers.
//
// - chooseFiles: runs a selector of the request's style. nullopt when no selector can be
//   shown at all; an empty list when the user cancelled; otherwise the chosen paths (UTF-8,
//   in the order the user chose them; one at most unless `multiple`).
// - showWarning: a warning box with the text, the caption and an OK button.
// - askYesNo: a question box with Yes and No, No being the default; true for Yes.
class FileOpsUi {
public:
    enum class SelectorStyle { Open, Save };

    struct SelectorRequest {
        SelectorStyle style = SelectorStyle::Open;
        std::string title;
        bool multiple = false;
        // Types offered, in order; defaultType indexes the one selected at first (-1: none).
        std::vector<FileExtension> types;
        int defaultType = -1;
        // The name a save selector proposes.
        std::string defaultName;
        // Where the selector starts; empty for its own choice.
        std::string initialDirectory;
    };

    virtual ~FileOpsUi() = default;
    virtual std::optional<std::vector<std::string>> chooseFiles(const SelectorRequest& request) = 0;
    virtual void showWarning(const std::string& text, const std::string& caption) = 0;
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
};

} // namespace orvik
