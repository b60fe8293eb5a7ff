/*
 * Opens the text-entry dialog through an event, works it with key presses and clicks on a frame,
 * and checks both what it shows and the notices it answers with. The dialog calls the validator by
 * pointer while text changes, and the tests read the validator's call log afterwards. Answers pile
 * up over a test, so the answer to a second request is read at index 1. The result numbers
 * asserted are 0 for Ok, 1 for Cancel, 2 for Return and 3 for Escape.
 */
#include "DialogTestSupport.h"

#include "editor/DialogButton.h"
#include "editor/NameValidators.h"
#include "editor/TextEditDialog.h"
#include "platform/gui/text/CTextEdit.h"

#include <set>

namespace orvik::test {
namespace {

using vstgui::VKEY_BACK;
using vstgui::VKEY_ESCAPE;
using vstgui::VKEY_RETURN;

// The preset-name rules without a library: a few names are taken.
class PresetNames : public ITextEditValidator {
public:
    // Logs the call before judging it, so refused text is recorded too. The name rules run before
    // the lookup in taken, and the reason is cleared first so that accepted text leaves no old
    // message behind. acceptWithoutCheck is logged but does not change the verdict.
    bool validate(const std::string& text, const std::string& previousText, std::string& reason,
                  bool acceptWithoutCheck) override {
        calls.push_back({text, previousText, acceptWithoutCheck});
        reason.clear();
        if (auto problem = presetNameProblem(text)) {
            reason = *problem;
            return false;
        }
        if (taken.count(text)) {
            reason = "Preset '" + text + "' is already exists";
            return false;
        }
        return true;
    }
    struct Call {
        std::string text;
        std::string previous;
        bool first;
    };
    std::vector<Call> calls;
    std::set<std::string> taken {"Warm Pad"};
};

class TextEditDialogTest : public DialogFixture {
protected:
    TextEditDialogTest() {
        dialog = new TextEditDialog(impl, 35, -1, frame->getViewSize(), frame, nullptr);
        frame->addView(dialog);
    }
    // The event lives on the stack and the tests inspect the dialog right after this returns, so
    // the post has to be handled before it comes back.
    void show(const std::string& initial, ITextEditValidator* v, int32_t id = 14) {
        ShowTextEditDialogEvent event(initial, "Preset name:", id, v, "Rename preset");
        core->getEventBus()->post(&event);
    }
    // Empties the field as a user does: focus it, select everything, delete.
    void clearField() {
        frame->setFocusView(dialog->getTextField());
        dialog->getTextField()->selectAll();
        // One backspace removes the whole selection, so the validator sees an empty text next and
        // not a shortened one.
        key(VKEY_BACK);
    }
    bool okEnabled() const { return dialog->getButton(MessageBoxDialog::kOk)->getMouseEnabled(); }

    TextEditDialog* dialog = nullptr;
    PresetNames validator;
};

TEST_F(TextEditDialogTest, EveryKeystrokeIsCheckedAndRefusalsDisableOk) {
    show("Lead", &validator);
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(frame->getFocusView(), dialog->getTextField());
    EXPECT_EQ(dialog->getPrompt(), "Preset name:");
    EXPECT_EQ(dialog->getTitle(), "Rename preset");
    // Opening checks the initial text once, with first set and no previous text, before a key
    // arrives.
    ASSERT_EQ(validator.calls.size(), 1u);
    EXPECT_EQ(validator.calls[0].text, "Lead");
    EXPECT_EQ(validator.calls[0].previous, "");
    EXPECT_TRUE(validator.calls[0].first);

    struct Case {
        const char* what;
        std::string typed;
        std::string error;
    };
    // An empty error means the text is accepted. The accepted case stays last, because the Return
    // after the loop submits whatever the field then holds.
    const Case cases[] = {
        {"empty", "", "Preset name should contain at least 1 character"},
        {"two dots", "..", "Preset name cannot be \".\" or \"..\""},
        {"separator", "a/b", "Preset name contains invalid character"},
        {"too long", std::string(25, 'n'), "Preset name is too long"},
        {"taken", "Warm Pad", "Preset 'Warm Pad' is already exists"},
        {"free", "Cold Pad", ""},
    };
    for (const Case& c : cases) {
        clearField();
        type(c.typed);
        EXPECT_EQ(dialog->getTextField()->getText(), c.typed) << c.what;
        EXPECT_EQ(dialog->getErrorText(), c.error) << c.what;
        EXPECT_EQ(okEnabled(), c.error.empty()) << c.what;
        EXPECT_EQ(dialog->isReturnAllowed(), c.error.empty()) << c.what;
        // The previous text stays the one the dialog opened with, not the text before the last
        // key: while "Cold Pad" is typed it is still "Lead".
        EXPECT_EQ(validator.calls.back().previous, "Lead") << c.what;
        EXPECT_FALSE(validator.calls.back().first) << c.what;
        if (!c.error.empty()) {
            key(VKEY_RETURN);
            click(dialog->getButton(MessageBoxDialog::kOk));
            EXPECT_TRUE(dialog->isShown()) << c.what << ": Return and Ok do nothing";
        }
    }
    key(VKEY_RETURN);
    EXPECT_FALSE(dialog->isShown());
    // A single answer also proves that the five refused cases posted none.
    ASSERT_EQ(answers().size(), 1u);
    const DialogNotice answer = answers()[0];
    EXPECT_EQ(answer.result, 2);
    EXPECT_EQ(answer.dialogId, 14);
    EXPECT_EQ(answer.context, nullptr);
    EXPECT_EQ(answer.value, -1);
    EXPECT_EQ(answer.initialText, "Lead");
    EXPECT_EQ(answer.enteredText, "Cold Pad");
}

TEST_F(TextEditDialogTest, ARefusedStartShowsTheErrorAtOnceAndEscapeStillAnswers) {
    show("Warm Pad", &validator);
    EXPECT_EQ(dialog->getErrorText(), "Preset 'Warm Pad' is already exists");
    EXPECT_FALSE(okEnabled());
    // The field opens with its text selected: typing replaces it.
    type("a/");
    EXPECT_EQ(dialog->getErrorText(), "Preset name contains invalid character");
    key(VKEY_ESCAPE);
    ASSERT_EQ(answers().size(), 1u);
    // Escape answers although the text is refused, and hands that refused text over.
    EXPECT_EQ(answers()[0].result, 3);
    EXPECT_EQ(answers()[0].enteredText, "a/");
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(frame->getFocusView(), nullptr) << "the hidden field takes no more keys";

    // The next request starts clean.
    show("Fresh", &validator, 15);
    EXPECT_EQ(dialog->getErrorText(), "");
    EXPECT_TRUE(okEnabled());
    click(dialog->getButton(MessageBoxDialog::kOk));
    ASSERT_EQ(answers().size(), 2u);
    EXPECT_EQ(answers()[1].result, 0);
    EXPECT_EQ(answers()[1].dialogId, 15);
    EXPECT_EQ(answers()[1].enteredText, "Fresh");
}

TEST_F(TextEditDialogTest, WithoutValidatorAnyTextGoesAndTypingStopsAt36Characters) {
    show("", nullptr);
    EXPECT_TRUE(okEnabled());
    type(std::string(40, 'z'));
    // Typing stops at 36 of the 40 characters. The limit is on typing alone: the 40-character text
    // given at opening below stays whole.
    EXPECT_EQ(dialog->getTextField()->getText(), std::string(36, 'z'));
    clearField();
    click(dialog->getButton(MessageBoxDialog::kCancel));
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(answers()[0].result, 1);
    EXPECT_EQ(answers()[0].enteredText, "");

    // A longer name from the library is shown whole.
    show(std::string(40, 'q'), nullptr);
    EXPECT_EQ(dialog->getTextField()->getText(), std::string(40, 'q'));
    key(VKEY_RETURN);
    EXPECT_EQ(answers().back().enteredText, std::string(40, 'q'));
}

TEST_F(TextEditDialogTest, MessageRequestsAreNotTheTextDialogs) {
    show("Lead", nullptr);
    // Emptied after the dialog opened, so anything found below comes from the two message events.
    notices.clear();
    CloseMessageDialogEvent close;
    core->getEventBus()->post(&close);
    ShowMessageOkDialogEvent message("hello", 3, "Caption", nullptr);
    core->getEventBus()->post(&message);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getDialogId(), 14);
    EXPECT_TRUE(notices.empty());
}

} // namespace
} // namespace orvik::test
