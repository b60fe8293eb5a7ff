/*
 * Drives the message box through events posted on the core's event bus and through clicks and
 * keys, then compares the recorded notices. A shown dialog gives notice 11, an answer gives 8 and
 * closing gives 12, so the order of these numbers is the contract under test. The fixture's show()
 * posts the request and the checks follow at once, which relies on the bus delivering before
 * post() returns.
 */
#include "DialogTestSupport.h"

#include "editor/DialogButton.h"
#include "editor/MessageBoxDialog.h"
#include "editor/UpdateSettings.h"
#include "platform/gui/text/CTextLabel.h"

namespace orvik::test {
namespace {

using vstgui::VKEY_ESCAPE;
using vstgui::VKEY_RETURN;

class MessageBoxDialogTest : public DialogFixture {
protected:
    MessageBoxDialogTest() {
        dialog = new MessageBoxDialog(impl, 36, -1, frame->getViewSize(), frame, nullptr);
        frame->addView(dialog);
        // Records the page in place of opening it, together with the number of answers known at
        // that moment, so that a test can tell which came first.
        dialog->setPageOpener([this](const std::string& page) {
            opened.push_back(page);
            openedAfterAnswers = answers().size();
        });
    }

    // The defaults give a request a recognisable context address and value, 42, that must come
    // back unchanged in the answer.
    void show(int32_t mask, int32_t id = 7) { show(mask, id, &contextTarget, 42); }
    void show(int32_t mask, int32_t id, void* context, int32_t value, const char* text = "Body") {
        ShowMessageDialogEvent event(text, id, mask, "Caption", context);
        event.setValue(value);
        core->getEventBus()->post(&event);
    }
    // Collects tags in ascending order, so expected lists must be written ascending too.
    std::vector<int32_t> visibleButtons() const {
        std::vector<int32_t> out;
        for (int32_t tag = 0; tag < MessageBoxDialog::kButtonCount; ++tag)
            if (dialog->getButton(tag)->isVisible())
                out.push_back(tag);
        return out;
    }

    MessageBoxDialog* dialog = nullptr;
    int contextTarget = 0;
    std::vector<std::string> opened;
    std::size_t openedAfterAnswers = 0;
};

TEST_F(MessageBoxDialogTest, MasksShowTheirButtons) {
    struct Case {
        int32_t mask;
        std::vector<int32_t> tags;
    };
    // Tags do not follow the bit order: bit 4 shows tag 3 and bit 8 shows tag 2. So 20 = 4 + 16
    // gives tags 3 and 4, while 10 = 2 + 8 gives tags 1 and 2.
    const Case cases[] = {
        {1, {0}},          {20, {3, 4}},      {10, {1, 2}}, {2, {1}},
        {48, {4, 5}},      {52, {3, 4, 5}},   {65, {0, 6}}, {0, {}},
    };
    // The dialog is not closed between cases, so a new request must also hide the buttons of the
    // one before; the final mask 0 leaves none.
    for (const Case& c : cases) {
        show(c.mask);
        EXPECT_EQ(visibleButtons(), c.tags) << "mask " << c.mask;
        EXPECT_EQ(dialog->getButtonMask(), c.mask);
    }
}

TEST_F(MessageBoxDialogTest, EachButtonAnswersItsResultWithTheRequest) {
    struct Case {
        int32_t tag;
        int32_t mask;
        int32_t result;
    };
    // Results are not the tags either: tag 2 answers 5, and tags 3, 4 and 5 answer 2, 3 and 4.
    const Case cases[] = {{0, 1, 0}, {1, 2, 1}, {2, 10, 5}, {3, 20, 2}, {4, 20, 3}, {5, 48, 4}, {6, 65, 6}};
    for (const Case& c : cases) {
        notices.clear();
        show(c.mask, 30 + c.tag);
        ASSERT_TRUE(dialog->isShown());
        EXPECT_EQ(frame->getFocusView(), dialog);
        click(dialog->getButton(c.tag));
        EXPECT_FALSE(dialog->isShown()) << "tag " << c.tag;
        ASSERT_EQ(types(), (std::vector<int> {11, 8, 12})) << "tag " << c.tag;
        const DialogNotice answer = notices[1];
        EXPECT_EQ(answer.result, c.result) << "tag " << c.tag;
        EXPECT_EQ(answer.dialogId, 30 + c.tag);
        EXPECT_EQ(answer.context, &contextTarget);
        EXPECT_EQ(answer.value, 42);
        EXPECT_EQ(notices[2].dialogId, 30 + c.tag);
        // Closing must give back the id, the focus and the modal state, or the frame would keep
        // sending input to a hidden dialog.
        EXPECT_EQ(dialog->getDialogId(), 0);
        EXPECT_EQ(frame->getFocusView(), nullptr);
        EXPECT_EQ(frame->getModalView(), nullptr);
    }
    // The page opens after the answer was given.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], updateSettings().productPageAddress);
    EXPECT_EQ(openedAfterAnswers, 1u);
}

TEST_F(MessageBoxDialogTest, ReturnAnswersYesAndEscapeNoWhateverTheButtons) {
    struct Case {
        int32_t mask;
        unsigned char key;
        int32_t result;
    };
    // The keys bypass the buttons: with mask 1 a click answers 0, yet Return gives 2 and Escape 3,
    // the results of tags 3 and 4. Mask 0 can be answered by key alone.
    const Case cases[] = {{1, VKEY_RETURN, 2}, {1, VKEY_ESCAPE, 3}, {0, VKEY_RETURN, 2},
                          {0, VKEY_ESCAPE, 3}, {10, VKEY_RETURN, 2}, {65, VKEY_ESCAPE, 3}};
    for (const Case& c : cases) {
        notices.clear();
        show(c.mask);
        EXPECT_EQ(key(c.key), 1);
        ASSERT_EQ(answers().size(), 1u);
        EXPECT_EQ(answers()[0].result, c.result) << "mask " << c.mask;
        EXPECT_FALSE(dialog->isShown());
    }
    notices.clear();
    EXPECT_EQ(key(VKEY_ESCAPE), -1) << "a hidden dialog takes no keys";
    show(1);
    EXPECT_EQ(key(0, 'x'), -1) << "other keys are not the dialog's";
    EXPECT_TRUE(dialog->isShown());
}

TEST_F(MessageBoxDialogTest, CloseRequestEndsWithoutAnswerAndTextUpdatesApply) {
    // Text sent to a hidden dialog is kept, but the next request's own text replaces it.
    MessageDialogUpdateTextEvent early("stored while hidden");
    core->getEventBus()->post(&early);
    EXPECT_EQ(dialog->getMessage(), "stored while hidden");
    show(1, 9, nullptr, -1, "first");
    EXPECT_EQ(dialog->getMessage(), "first");
    EXPECT_EQ(dialog->getTitle(), "Caption");
    UpdateDialogButtonsEvent buttons(65);
    core->getEventBus()->post(&buttons);
    EXPECT_EQ(visibleButtons(), (std::vector<int32_t> {0, 6}));
    MessageDialogUpdateTextEvent text("later");
    core->getEventBus()->post(&text);
    EXPECT_EQ(dialog->getMessage(), "later");

    CloseMessageDialogEvent close;
    core->getEventBus()->post(&close);
    EXPECT_FALSE(dialog->isShown());
    // No 8 between the two: a close request ends the dialog without giving the asker a result.
    EXPECT_EQ(types(), (std::vector<int> {11, 12}));
    EXPECT_EQ(notices[1].dialogId, 9);
    EXPECT_TRUE(answers().empty());
}

TEST_F(MessageBoxDialogTest, AQuestionAskedFromInsideTheAnswerKeepsItsRequest) {
    int second = 0;
    // The callback runs while the first answer is still being delivered and asks again from there.
    // The id check keeps the answer to request 2 from asking once more.
    EventRecorder asker(core->getEventBus(), {8}, [&](IEvent* e) {
        auto* answer = static_cast<MessageDialogCloseResultEvent*>(e);
        if (answer->dialogId() == 1)
            show(20, 2, &second, 5);
    });
    show(1, 1);
    click(dialog->getButton(MessageBoxDialog::kOk));
    // What the dialog does after delivering the first answer must not hide or reset the request
    // that arrived meanwhile.
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getDialogId(), 2);
    key(VKEY_ESCAPE);
    const auto all = answers();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].dialogId, 2);
    EXPECT_EQ(all[1].context, &second);
    EXPECT_EQ(all[1].value, 5);
}

TEST_F(MessageBoxDialogTest, PanelIsCentredAndScaledWithTheEditor) {
    const vstgui::CRect panel = dialog->getPanel()->getViewSize();
    EXPECT_NEAR(panel.left + panel.getWidth() / 2, 456, 1);
    EXPECT_NEAR(panel.top + panel.getHeight() / 2, 267.5, 1);
    // Buttons sit 35 pixels above the panel's bottom, Ok in the middle.
    const vstgui::CRect ok = dialog->getButton(MessageBoxDialog::kOk)->getViewSize();
    // The button's rectangle is relative to the panel, so the panel's own top and left are not
    // added.
    EXPECT_EQ(ok.top, int32_t(panel.getHeight() - 35));
    EXPECT_EQ(ok.left, int32_t(panel.getWidth()) / 2 - 32);
}

} // namespace
} // namespace orvik::test
