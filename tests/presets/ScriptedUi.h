#pragma once

#include "presets/FileOpsUi.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace orvik::test {

// A user who answers from a script: each selector takes the next queued answer (none
// left: the selector cannot be shown), each question the next queued yes or no (none
// left: no). Everything asked is kept for the test to read.
class ScriptedUi : public FileOpsUi {
public:
    std::optional<std::vector<std::string>> chooseFiles(const SelectorRequest& request) override {
        requests.push_back(request);
        if (selections.empty())
            return std::nullopt;
        auto answer = selections.front();
        selections.pop_front();
        return answer;
    }
    void showWarning(const std::string& text, const std::string& caption) override {
        warnings.push_back(caption + "|" + text);
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        questions.push_back(caption + "|" + text);
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }

    std::deque<std::vector<std::string>> selections;
    std::deque<bool> answers;
    std::vector<SelectorRequest> requests;
    std::vector<std::string> warnings;
    std::vector<std::string> questions;
};

} // namespace orvik::test
