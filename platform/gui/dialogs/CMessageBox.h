#pragma once

#include "platform/gui/dialogs/CModalDialog.h"

#include <string>

namespace vstgui {

// The modal message box of the editor window, drawn by the toolkit: a caption, an icon,
// the text (broken into lines) and its buttons. A warning has OK; a question has Yes and
// No, No being the default (Return and Escape answer No unless Yes has the focus; Y and
// N answer directly, Left, Right and Tab move between the two).
class CMessageBox : public CModalDialog {
public:
    enum Kind : int32_t { kWarning = 0, kQuestion = 1 };
    enum Result : int32_t { kOk = 1, kYes = 6, kNo = 7 };

    CMessageBox(std::string text, std::string caption, Kind kind, double zoom = 0);

    // Shows a box in the frame and waits for the answer. Without a frame that can show it,
    // a warning counts as seen (kOk) and a question as answered with the default (kNo).
    static int32_t run(CFrame* frame, const std::string& text, const std::string& caption, Kind kind);

    Kind getKind() const { return kind_; }
    const std::string& getText() const { return text_; }
    // The button Return presses: OK, or Yes or No for a question.
    int32_t getFocusedAnswer() const { return focused_; }

    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void valueChanged(CControl* control) override;

protected:
    int32_t getCancelResult() const override { return kind_ == kQuestion ? kNo : kOk; }
    void onReturn() override { close(focused_); }
    void buildPanel() override;

private:
    void focusAnswer(int32_t answer);

    std::string text_;
    std::string caption_;
    Kind kind_;
    int32_t focused_;
};

} // namespace vstgui
