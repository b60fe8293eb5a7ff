/*
 * Runs the dialog that edits a preset's metadata from its begin event to its end event. A test
 * opens it by posting the begin event, reads or clicks its controls, and judges the outcome from
 * what two event recorders caught. Both recorders append to the same order vector, so the sequence
 * of the closing notice (12) and the answer (17) can be compared. Delivery on the bus has to be
 * synchronous, because state is read straight after a post or click.
 */
#include "DialogTestSupport.h"

#include "core/events/PresetEvents.h"
#include "editor/EditPresetInfoSectionDialog.h"
#include "editor/PresetIcon.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/kit/Codec.h"

#include <fstream>

namespace orvik::test {
namespace {

using Bytes = std::vector<unsigned char>;

// The new bitmap starts with one reference, which owned takes over without adding another, so the
// bitmap is freed on return.
std::string pngText(int width, int height) {
    auto bitmap = vstgui::owned(new vstgui::CBitmap(width, height));
    return kit::base64Encode(std::span<const std::uint8_t>(bitmap->encodePNG()));
}

class EditPresetInfoSectionDialogTest : public DialogFixture {
protected:
    EditPresetInfoSectionDialogTest() {
        dialog = new EditPresetInfoSectionDialog(impl, 37, -1, frame->getViewSize(), frame, nullptr);
        frame->addView(dialog);
        // The chooser answers within the click that opens it, using whatever nextFile holds at
        // that moment, so a test has to set nextFile before clicking.
        dialog->setFileChooser([this](const std::string& title, std::function<void(const std::string&)> picked) {
            chooserTitle = title;
            picked(nextFile);
        });
        // Type 17 arrives as the end event and type 2 as the message request. The casts tell them
        // apart, while order notes the type of either.
        ends = std::make_unique<EventRecorder>(core->getEventBus(), std::vector<int> {2, 17}, [this](IEvent* e) {
            order.push_back(e->getType());
            if (auto* end = dynamic_cast<EndEditPresetInfoEvent*>(e)) {
                accepted = end->accepted();
                gotMetadata = end->param() != nullptr;
                // The metadata is copied out, since the tests read result after the post is over
                // and cannot count on the event's pointer by then.
                if (end->param())
                    result = *end->param();
            } else if (auto* show = dynamic_cast<ShowMessageDialogEvent*>(e)) {
                messages.push_back(show->text());
                questionIds.push_back(show->dialogId());
            }
        });
        recorder = std::make_unique<EventRecorder>(core->getEventBus(), std::vector<int> {12},
                                                   [this](IEvent* e) { order.push_back(e->getType()); });
    }

    // The event points at a local copy that dies when begin returns, so the dialog has to take
    // what it needs during the post.
    void begin(const PresetMetadata& metadata, bool multiple = false) {
        PresetMetadata copy = metadata;
        BeginEditPresetInfoEvent event(&copy, multiple);
        core->getEventBus()->post(&event);
    }
    std::string text(int32_t tag) const { return static_cast<vstgui::CTextEdit*>(dialog->getControl(tag))->getText(); }
    // A menu without a current entry gives an empty string, which differs from "<empty>", the
    // title of a real entry.
    std::string menuTitle(int32_t tag) const {
        auto* menu = static_cast<vstgui::COptionMenu*>(dialog->getControl(tag));
        return menu->getCurrent() ? menu->getCurrent()->getTitle() : "";
    }
    // The sample carries deliberate oddities: the notes hold U+2028, the Unicode line separator,
    // as UTF-8 bytes; "Glitch" matches no menu entry; and there are six tags where the dialog
    // handles five.
    PresetMetadata pad() const {
        PresetMetadata m;
        m.name = "Pad";
        m.author = "Ann";
        m.vendor = "Tolvar";
        m.bank = "Winter";
        m.notes = "first\xE2\x80\xA8second";
        m.tags = {"Bass", "Glitch", "Lead", "one", "two", "three"};
        m.icon = pngText(100, 100);
        return m;
    }

    EditPresetInfoSectionDialog* dialog = nullptr;
    std::unique_ptr<EventRecorder> ends;
    std::vector<int> order;
    bool accepted = false;
    bool gotMetadata = false;
    PresetMetadata result;
    std::vector<std::string> messages;
    std::vector<int32_t> questionIds;
    std::string chooserTitle;
    std::string nextFile;
};

TEST_F(EditPresetInfoSectionDialogTest, FieldsTagsAndIconComeFromTheMetadataAndGoBackOnOk) {
    using D = EditPresetInfoSectionDialog;
    begin(pad());
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getTitle(), "Edit preset \"Pad\" details");
    EXPECT_EQ(text(D::kAuthorEdit), "Ann");
    EXPECT_EQ(text(D::kBankEdit), "Winter");
    // The line separator is turned into a plain newline for the edit field, and the newline is
    // also what OK hands back.
    EXPECT_EQ(text(D::kNotesEdit), "first\nsecond");
    EXPECT_EQ(menuTitle(D::kTagMenu1), "Bass");
    EXPECT_EQ(menuTitle(D::kTagMenu2), "<empty>") << "no entry is titled Glitch";
    EXPECT_EQ(menuTitle(D::kTagMenu3), "Lead");
    EXPECT_EQ(text(D::kTagEdit4), "one");
    EXPECT_EQ(text(D::kTagEdit5), "two");
    EXPECT_FALSE(dialog->showsDefaultIcon());

    // Dropping what opening recorded leaves just the events of the click to compare.
    order.clear();
    click(dialog->getControl(D::kOkButton));
    EXPECT_FALSE(dialog->isShown());
    // On OK the closing notice comes before the answer; Cancel reverses the two.
    EXPECT_EQ(order, (std::vector<int> {12, 17}));
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(gotMetadata);
    // Position matters in the tag list: the unmatched second tag returns as an empty string
    // instead of shifting "Lead" forward, and the sixth tag, "three", is dropped.
    EXPECT_EQ(result.tags, (std::vector<std::string> {"Bass", "", "Lead", "one", "two"}));
    EXPECT_EQ(result.notes, "first\nsecond");
    EXPECT_EQ(result.icon, pad().icon);
    EXPECT_EQ(result.name, "Pad");
    EXPECT_EQ(result.vendor, "Tolvar");
}

TEST_F(EditPresetInfoSectionDialogTest, DamagedOrOversizedIconsShowTheDefault) {
    struct Case {
        const char* what;
        std::string icon;
        bool shown;
    };
    // Each refused case fails at a different stage. "!" lies outside the Base64 alphabet. The
    // damaged text is cut at 60 characters, a multiple of four, so it still decodes, to 45 bytes:
    // the PNG signature and header take 33 of them, and the image data breaks off after that.
    const Case cases[] = {
        {"good", pngText(64, 64), true},
        {"201 wide", pngText(201, 200), false},
        {"not Base64", "iVBOR!!", false},
        {"damaged", pngText(64, 64).substr(0, 60), false},
        {"none", "", false},
    };
    for (const Case& c : cases) {
        PresetMetadata m = pad();
        m.icon = c.icon;
        begin(m);
        EXPECT_EQ(!dialog->showsDefaultIcon(), c.shown) << c.what;
        // A refused icon leaves no text behind, so the dialog does not keep data it cannot draw.
        EXPECT_EQ(dialog->getIconText(), c.shown ? c.icon : std::string()) << c.what;
        // Cancelling closes the dialog, so the next case opens it afresh.
        click(dialog->getControl(EditPresetInfoSectionDialog::kCancelButton));
    }
}

TEST_F(EditPresetInfoSectionDialogTest, SeveralPresetsStartEmptyAndCancelAnswersFirst) {
    // Full metadata is passed along with the multiple flag, so the empty fields below show that
    // the flag wins over the values.
    begin(pad(), true);
    EXPECT_EQ(dialog->getTitle(), EditPresetInfoSectionDialog::kMultipleTitle);
    EXPECT_EQ(text(EditPresetInfoSectionDialog::kAuthorEdit), "");
    EXPECT_EQ(menuTitle(EditPresetInfoSectionDialog::kTagMenu1), "<empty>");
    EXPECT_TRUE(dialog->showsDefaultIcon());
    order.clear();
    click(dialog->getControl(EditPresetInfoSectionDialog::kCancelButton));
    EXPECT_EQ(order, (std::vector<int> {17, 12}));
    EXPECT_FALSE(accepted);
    // A cancelled end event carries a null parameter, so a receiver has to test it before use.
    EXPECT_FALSE(gotMetadata);
}

TEST_F(EditPresetInfoSectionDialogTest, IconFilesAreCheckedAndRemovalIsAsked) {
    begin(pad());
    TempFolder files;
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is returned. Binary mode prevents newline translation.
    auto write = [&](const std::string& name, const Bytes& bytes) {
        const std::string path = (files.path() / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    };
    const std::string before = dialog->getIconText();
    // The file is one byte over the limit and holds zeros, which are no PNG either. Getting the
    // size message therefore shows that the size is checked before the content.
    nextFile = write("big.png", Bytes(PresetIcon::kMaxFileBytes + 1, 0));
    click(dialog->getControl(EditPresetInfoSectionDialog::kChooseIconButton));
    EXPECT_EQ(chooserTitle, "Select icon image");
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test that
    // leaves the rest of the message free.
    EXPECT_EQ(messages[0].rfind("Error: File is too large.", 0), 0u);
    EXPECT_EQ(dialog->getIconText(), before) << "a refused file keeps the icon";

    auto small = vstgui::owned(new vstgui::CBitmap(32, 32));
    nextFile = write("small.png", small->encodePNG());
    click(dialog->getControl(EditPresetInfoSectionDialog::kChooseIconButton));
    // The count is still the one from the refused file, so accepting an icon raises no message.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(dialog->getIconText(), kit::base64Encode(std::span<const std::uint8_t>(small->encodePNG())));

    click(dialog->getControl(EditPresetInfoSectionDialog::kRemoveIconButton));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Do you really want to remove preset icon?");
    EXPECT_EQ(questionIds[1], 4);
    // The answer is posted by hand instead of through a message dialog. It carries 4, the id the
    // question was asked with; No leaves the icon alone and Yes clears it.
    MessageDialogCloseResultEvent no(nullptr, dialogResult::No, 4, -1);
    core->getEventBus()->post(&no);
    EXPECT_FALSE(dialog->showsDefaultIcon());
    MessageDialogCloseResultEvent yes(nullptr, dialogResult::Yes, 4, -1);
    core->getEventBus()->post(&yes);
    EXPECT_TRUE(dialog->showsDefaultIcon());
    EXPECT_EQ(dialog->getIconText(), "");
}

} // namespace
} // namespace orvik::test
