#pragma once

#include "editor/MessageBoxDialog.h"

#include <string>

namespace vstgui {
class CTextEdit;
}

namespace orvik {

class ITextEditValidator;

// Asks for one line of text (a preset or folder name and the like) on the message box's
// panel. A requester posts ShowTextEditDialogEvent with an optional validator, which is
// asked on every keystroke: while it refuses the text, its reason shows in red and Ok and
// Return do nothing. The answer is a TextMessageDialogCloseResultEvent with the initial
// and the entered text; Ok answers 0 and Return 2, so a requester takes both as confirm.
class TextEditDialog : public MessageBoxDialog {
public:
    static constexpr int32_t kTextFieldTag = 7;
    static constexpr int32_t kMaxTextChars = 36;

    TextEditDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                   vstgui::CFrame* frame, vstgui::CBitmap* background);
    ~TextEditDialog() override;

    int process(IEvent* event) override;
    void valueChanged(vstgui::CControl* control) override;
    void closeWithResult(int32_t result) override;

    vstgui::CTextEdit* getTextField() const { return textField; }
    std::string getErrorText() const;
    std::string getPrompt() const;

private:
    // Asks the validator about the field's text and shows what it says.
    void check(const std::string& reference, bool firstCheck);

    vstgui::CTextEdit* textField = nullptr;
    vstgui::CTextLabel* promptLabel = nullptr;
    vstgui::CTextLabel* errorLabel = nullptr;
    // Not owned: the requester keeps it alive while the dialog is shown.
    ITextEditValidator* validator = nullptr;
    std::string initialText;
};

} // namespace orvik
