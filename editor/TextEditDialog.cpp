/*
 * Runs a one-line text prompt driven by events. A show event reaches process(), which stores the
 * requester's validator, id and initial text, resets the controls and presents the panel. Each
 * edit then comes through valueChanged() to check(), which switches Ok and Return on or off.
 * closeWithResult() ends the round by hiding the dialog and posting the answer, so one dialog
 * object serves many requests.
 */
#include "editor/TextEditDialog.h"

#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "editor/DialogButton.h"
#include "editor/DialogStyle.h"
#include "editor/ITextEditValidator.h"
#include "platform/gui/text/CTextEdit.h"

namespace orvik {

using namespace vstgui;

namespace {
constexpr int kShowTextEvent = 7;
} // namespace

TextEditDialog::TextEditDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const CRect& rect, CFrame* frame,
                               CBitmap* background)
    : MessageBoxDialog(effect, slot, baseTag, rect, frame, background, false) {
    if (IEventBus* bus = getEventBus())
        bus->subscribe(kShowTextEvent, this);
    messageLabel->setVisible(false);
    const int32_t w = panelWidth();
    promptLabel = makeLabel(CRect(100, 76, w - 100, 88), dialogstyle::kText);
    errorLabel = makeLabel(CRect(100, 125, w - 50, 143), dialogstyle::kError);

    // The field is created directly, so its rectangle is scaled by the zoom here.
    const CRect fieldRect = dialogstyle::zoomed(CRect(100, 95, w - 100, 113), zoom);
    textField = new CTextEdit(fieldRect, this, kTextFieldTag);
    textField->setMaxChars(kMaxTextChars);
    // Makes each edit reach valueChanged(), which the check on every keystroke depends on.
    textField->setImmediateTextChange(true);
    textField->setBackColor(dialogstyle::kField);
    textField->setFrameColor(dialogstyle::kField);
    textField->setFontColor(dialogstyle::kText);
    textField->setFont(font);
    textField->setTextInset(CPoint(5, 1));
    panel->addView(textField);
    setButtons(dialogButtons::Ok | dialogButtons::Cancel);
}

TextEditDialog::~TextEditDialog() = default;

std::string TextEditDialog::getErrorText() const { return errorLabel->getText(); }

std::string TextEditDialog::getPrompt() const { return promptLabel->getText(); }

// Without a validator this changes nothing, so the state process() has set, with Ok enabled and no
// error, stays in force.
void TextEditDialog::check(const std::string& reference, bool firstCheck) {
    if (!validator)
        return;
    std::string reason;
    const bool acceptable = validator->validate(textField->getText(), reference, reason, firstCheck);
    returnAllowed = acceptable;
    errorLabel->setText(acceptable ? std::string() : reason);
    buttons[kOk]->setMouseEnabled(acceptable);
}

int TextEditDialog::process(IEvent* event) {
    if (event->getType() != kShowTextEvent)
        return event->getType();
    auto* show = static_cast<ShowTextEditDialogEvent*>(event);
    validator = show->validator();
    dialogId = show->dialogId();
    initialText = show->initialText();
    // A name longer than the field allows is still shown whole; only typing is limited.
    textField->setMaxChars(-1);
    textField->setText(initialText);
    textField->setMaxChars(kMaxTextChars);
    promptLabel->setText(show->prompt());
    showTitle(show->caption());
    // Undoes a refusal left from an earlier request; check() would not do so when the new request
    // has no validator.
    returnAllowed = true;
    errorLabel->setText("");
    buttons[kOk]->setMouseEnabled(true);
    check(std::string(), true);
    textField->setWantsFocus(true);
    present(textField);
    return event->getType();
}

void TextEditDialog::valueChanged(CControl* control) {
    if (control == textField) {
        // Changes made while the dialog is hidden, such as process() filling the field, are not
        // checked here.
        if (isShown())
            check(initialText, false);
        return;
    }
    MessageBoxDialog::valueChanged(control);
}

void TextEditDialog::closeWithResult(int32_t result) {
    // Both events are built before the members are reset, since they need dialogId. Posting comes
    // last, so a handler that opens the dialog again does not have its new request wiped by this
    // reset.
    TextMessageDialogCloseResultEvent answer(nullptr, result, dialogId, -1, initialText, textField->getText());
    ModalDialogClosedEvent closed(dialogId);
    validator = nullptr;
    dialogId = 0;
    dismiss();
    if (IEventBus* bus = getEventBus()) {
        bus->post(&answer);
        bus->post(&closed);
    }
}

} // namespace orvik
