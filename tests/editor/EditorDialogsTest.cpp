/*
 * Tests the dialogs as the editor's own build creates them, reached through the event bus and
 * answered with clicks and keys on an offscreen frame. A test posts a request, finds the dialog by
 * its slot, answers it, then checks which dialogs remain visible and which events went past. The
 * fixture's recorder is joined by a second one for the end events 17 and 19, so the notices show
 * the full sequence. Dialogs that ask through other dialogs are covered too, including the
 * toolkit's file selector.
 */
#include "DialogTestSupport.h"

#include "core/events/EditorEvents.h"
#include "core/events/PresetEvents.h"
#include "editor/ConfigDialog.h"
#include "editor/DialogButton.h"
#include "editor/EditPresetInfoSectionDialog.h"
#include "editor/MessageBoxDialog.h"
#include "editor/SectionTable.h"
#include "editor/TextEditDialog.h"
#include "platform/gui/Animation.h"
#include "platform/gui/dialogs/FileSelectorDialog.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/kit/Codec.h"

#include <fstream>
#include <functional>

namespace orvik::test {
namespace {

using vstgui::VKEY_ESCAPE;

// The editor built in an offscreen window: its dialogs come from the build and answer the
// bus as the rest of the system reaches them.
class EditorDialogsTest : public DialogFixture {
protected:
    EditorDialogsTest() {
        // Built without the performance panel, in theme 0 at scale 1, so clicks land at unzoomed
        // positions.
        editor->buildViews(frame, false, 0, 1);
        answers17and19 = std::make_unique<EventRecorder>(core->getEventBus(), std::vector<int> {17, 19},
                                                         [this](IEvent* e) { record(e); });
    }
    ~EditorDialogsTest() override {
        // The recorder goes first, so nothing that init sets off is still recorded. The views are
        // then removed while the editor exists, and its frame pointer is cleared last.
        answers17and19.reset();
        editor->init(frame);
        editor->frame = nullptr;
    }

    template <typename Dialog> Dialog* dialogIn(int32_t slot) {
        auto* dialog = dynamic_cast<Dialog*>(editor->getSection(slot));
        // ASSERT cannot be used in a function that returns a value, so a wrong type marks the test
        // as failed and null is still returned.
        EXPECT_NE(dialog, nullptr) << "slot " << slot;
        return dialog;
    }
    // The list is in slot order, not in the order of opening or stacking, and expected values have
    // to be written that way. It reads the slots without a null check, so the editor must be
    // built.
    std::vector<int32_t> shownDialogs() {
        std::vector<int32_t> out;
        for (int32_t slot = 35; slot <= 39; ++slot)
            if (editor->getSection(slot)->isVisible())
                out.push_back(slot);
        return out;
    }
    // Taking an rvalue lets a test pass a temporary event, which lives until the post has
    // returned.
    void post(IEvent&& event) { core->getEventBus()->post(&event); }
    // The file selector a dialog opened over the window, or null.
    vstgui::FileSelectorDialog* fileSelector() {
        // The search runs from the last view, the topmost, downwards. The test happens before the
        // decrement, so a frame without views skips the body and the unsigned index is not used
        // after wrapping.
        for (uint32_t i = frame->getNbViews(); i-- > 0;)
            if (auto* selector = dynamic_cast<vstgui::FileSelectorDialog*>(frame->getView(i)))
                return selector;
        return nullptr;
    }

    std::unique_ptr<EventRecorder> answers17and19;
    // Just the address is used, as the identity of whoever asked.
    int requester = 0;
};

TEST_F(EditorDialogsTest, EachRequestOpensItsDialogWhoseAnswerCarriesTheButton) {
    PresetMetadata metadata;
    metadata.name = "Pad";
    struct Case {
        const char* name;
        int32_t slot;
        std::function<void()> open;
        std::function<void()> answer;
        std::vector<int> notices; // what reached the bus, in order
        int32_t result;           // of the close answer (8); -100 when there is none
    };
    // The message and text dialogs send their answer (8) before the closing notice (12). The
    // preset info and settings dialogs close first and send their end event, 17 or 19, afterwards.
    // All four begin with the opening notice 11.
    const Case cases[] = {
        {"message", kMessageDialogSlot,
         [&] { post(ShowMessageYesNoDialogEvent("Delete?", 14, "", &requester)); },
         [&] { click(dialogIn<MessageBoxDialog>(kMessageDialogSlot)->getButton(MessageBoxDialog::kYes)); },
         {11, 8, 12}, dialogResult::Yes},
        {"text", kTextDialogSlot, [&] { post(ShowTextEditDialogEvent("Old", "Name", 15, nullptr, "Rename")); },
         [&] { key(VKEY_ESCAPE); }, {11, 8, 12}, dialogResult::No},
        {"preset info", kPresetInfoDialogSlot, [&] { post(BeginEditPresetInfoEvent(&metadata, false)); },
         [&] {
             auto* dialog = dialogIn<EditPresetInfoSectionDialog>(kPresetInfoDialogSlot);
             click(dialog->getControl(EditPresetInfoSectionDialog::kOkButton));
         },
         {11, 12, 17}, -100},
        {"settings", kConfigDialogSlot, [&] { post(ShowConfigDialogEvent(8)); },
         [&] {
             auto* dialog = dialogIn<ConfigDialog>(kConfigDialogSlot);
             click(dialog->getControl(ConfigDialog::kInitBox));
             click(dialog->getControl(ConfigDialog::kConfirmButton));
         },
         {11, 12, 19}, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the comparison below sees one dialog's events.
        notices.clear();
        c.open();
        EXPECT_EQ(shownDialogs(), std::vector<int32_t> {c.slot});
        c.answer();
        EXPECT_TRUE(shownDialogs().empty());
        EXPECT_EQ(types(), c.notices);
        if (c.result != -100) {
            ASSERT_EQ(answers().size(), 1u);
            EXPECT_EQ(answers()[0].result, c.result);
        }
    }
    // The notices still hold the settings case because it is last in the table; a case added after
    // it would change what these two lines read. The id 8 is the one passed in when the dialog was
    // requested.
    EXPECT_EQ(notices[1].type, 12) << "the settings dialog says it closed";
    EXPECT_EQ(notices[1].dialogId, 8);
}

TEST_F(EditorDialogsTest, TheMessageAndTextDialogsLieOverTheDialogsThatAskThroughThem) {
    // A view with a higher index in the frame is drawn later and so lies on top. Both answering
    // dialogs are compared with both asking ones, which makes four pairs.
    auto index = [this](int32_t slot) { return frame->getViewIndex(editor->getSection(slot)); };
    for (int32_t asking : {kPresetInfoDialogSlot, kConfigDialogSlot})
        for (int32_t answering : {kMessageDialogSlot, kTextDialogSlot})
            EXPECT_GT(index(answering), index(asking)) << answering << " over " << asking;

    // The preset info dialog holds the window; its question is still answered by a click.
    auto bitmap = vstgui::owned(new vstgui::CBitmap(32, 32));
    PresetMetadata metadata;
    metadata.icon = kit::base64Encode(std::span<const std::uint8_t>(bitmap->encodePNG()));
    post(BeginEditPresetInfoEvent(&metadata, false));
    auto* info = dialogIn<EditPresetInfoSectionDialog>(kPresetInfoDialogSlot);
    // The icon has to be there first, or the check after the answer would pass without anything
    // having been removed.
    ASSERT_FALSE(info->showsDefaultIcon());
    click(info->getControl(EditPresetInfoSectionDialog::kRemoveIconButton));
    // The question opens over the preset info dialog without closing it, so both are visible.
    // Answering then closes the question alone.
    EXPECT_EQ(shownDialogs(), (std::vector<int32_t> {kMessageDialogSlot, kPresetInfoDialogSlot}));
    click(dialogIn<MessageBoxDialog>(kMessageDialogSlot)->getButton(MessageBoxDialog::kYes));
    EXPECT_TRUE(info->showsDefaultIcon());
    EXPECT_EQ(shownDialogs(), std::vector<int32_t> {kPresetInfoDialogSlot});
}

TEST_F(EditorDialogsTest, ActivatingTheWindowFocusesTheCommonBarUnlessADialogHoldsTheKeys) {
    post(OnFrameActivateEvent(true));
    // With no dialog open, activation gives the keyboard focus to the common bar.
    EXPECT_EQ(frame->getFocusView(), editor->getCommonBar());

    post(ShowTextEditDialogEvent("Old", "Name", 15, nullptr, "Rename"));
    auto* field = dialogIn<TextEditDialog>(kTextDialogSlot)->getTextField();
    // An ASSERT, because the check after the next activation means nothing unless the field had
    // the focus to begin with.
    ASSERT_EQ(frame->getFocusView(), field);
    post(OnFrameActivateEvent(true));
    EXPECT_EQ(frame->getFocusView(), field);
    key(vstgui::VKEY_RETURN);
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(answers()[0].result, dialogResult::Yes) << "Return still reaches the dialog";
}

TEST_F(EditorDialogsTest, ACheckForUpdateRunsInTheMessageDialogUntilEscape) {
    post(CheckForUpdateEvent());
    auto* dialog = dialogIn<MessageBoxDialog>(kMessageDialogSlot);
    ASSERT_TRUE(dialog->isShown());
    // The dialog offers no buttons while the check runs, which is why Escape has to end it.
    EXPECT_EQ(dialog->getButtonMask(), 0);
    // The request starts with the first animation step; none is run here.
    EXPECT_EQ(frame->getAnimator()->count(), 1u);
    key(VKEY_ESCAPE);
    // Escape also takes the pending animation out, so the request it would have started is never
    // sent.
    EXPECT_EQ(frame->getAnimator()->count(), 0u);
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(answers()[0].result, dialogResult::No);
    EXPECT_EQ(answers()[0].dialogId, 0);
}

TEST_F(EditorDialogsTest, BrowseAndTheIconButtonAskTheToolkitsFileSelector) {
    TempFolder files;
    auto bitmap = vstgui::owned(new vstgui::CBitmap(32, 32));
    const auto png = bitmap->encodePNG();
    // The stream is a temporary and closes at the end of the statement, so the whole image is on
    // disk before a dialog reads it.
    std::ofstream(files.path() / "icon.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    post(ShowConfigDialogEvent(8));
    auto* config = dialogIn<ConfigDialog>(kConfigDialogSlot);
    click(config->getControl(ConfigDialog::kBrowseButton));
    vstgui::FileSelectorDialog* selector = fileSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getModel().mode(), vstgui::FileSelectorModel::Mode::kFolder);
    ASSERT_TRUE(selector->openFolder(files.path().string()));
    selector->accept();
    // Accepting takes the selector out of the frame, so the old pointer must not be used again;
    // the second half looks it up anew.
    EXPECT_EQ(fileSelector(), nullptr);
    // The chosen folder is kept with a trailing slash added, even though the path was given
    // without one.
    EXPECT_EQ(config->getState().chosenFolder, files.path().string() + "/");
    // The settings dialog is closed first, so that the preset info dialog has the window to
    // itself.
    click(config->getControl(ConfigDialog::kCancelButton));

    PresetMetadata metadata;
    post(BeginEditPresetInfoEvent(&metadata, false));
    auto* info = dialogIn<EditPresetInfoSectionDialog>(kPresetInfoDialogSlot);
    click(info->getControl(EditPresetInfoSectionDialog::kChooseIconButton));
    selector = fileSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getModel().mode(), vstgui::FileSelectorModel::Mode::kOpen);
    ASSERT_TRUE(selector->openFolder(files.path().string()));
    // The folder holds a single file, so row 0 is icon.png. Activating the row both picks the file
    // and closes the selector, with no separate accept.
    selector->activateRow(0);
    EXPECT_EQ(fileSelector(), nullptr);
    EXPECT_EQ(info->getIconText(), kit::base64Encode(std::span<const std::uint8_t>(png)));
}

} // namespace
} // namespace orvik::test
