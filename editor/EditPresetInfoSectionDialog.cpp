/*
 * Moves preset metadata from an event into controls and back into an answering event. The
 * constructor builds the controls once, hidden; process hands a request to begin, which fills them
 * and shows the dialog, and valueChanged leads to finish, which reads them and posts the result.
 * The name and the icon's text have no text field, so they wait in members between begin and
 * finish. Removing the icon takes a round trip over the bus: valueChanged posts the question and
 * process handles the answer.
 */
#include "editor/EditPresetInfoSectionDialog.h"

#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/DialogButton.h"
#include "editor/DialogStyle.h"
#include "editor/PresetIcon.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/CTextEdit.h"
#include "presets/Preset.h"

namespace orvik {

using namespace vstgui;

namespace {

// process compares an event's type with these before its static_cast, so each number has to belong
// to the class it is cast to.
enum : int { kBeginEvent = 16, kAnswerEvent = 8 };

constexpr CColor kTitleBack{28, 34, 44, 245};
constexpr CColor kText{206, 221, 233, 255};
constexpr CColor kNotesFrame{36, 42, 52, 255};
constexpr int32_t kMaxFieldChars = 24;
constexpr int32_t kMaxTagChars = 12;
// The first menu entry that names a tag ("<empty>" and a separator come before it).
constexpr int32_t kFirstTagEntry = 2;

// Sets a field's text whole, even one longer than typing allows.
void setWhole(CTextEdit* edit, const std::string& text) {
    // The limit is lifted only for this call: a stored author of 30 characters is shown whole in a
    // field that takes 24 typed ones.
    const int32_t limit = edit->getMaxChars();
    edit->setMaxChars(-1);
    edit->setText(text);
    edit->setMaxChars(limit);
}

} // namespace

// A tag's position here is also its menu index: begin searches the list by text and menuTag turns
// the index back into text. Entries 2 to 21 are the tags that can be chosen.
const std::array<const char*, 22>& EditPresetInfoSectionDialog::tagEntries() {
    static const std::array<const char*, 22> entries = {
        "<empty>", "-",    "Arpeggio", "Bass",  "Lead",      "Synth",   "Keys", "Pluck", "Chord", "Pad",    "Atmosphere",
        "Drum",    "FX",   "Sequenced", "Complex", "Wobble", "Sub",     "Warm", "Soft",  "Bright", "Hard",  "Dark"};
    return entries;
}

EditPresetInfoSectionDialog::EditPresetInfoSectionDialog(EffectBase* effect, int32_t slot, int32_t baseTag,
                                                         const CRect& rect, CFrame* frame, CBitmap* background)
    : Section(effect, slot, baseTag, rect, frame, background) {
    font = owned(dialogstyle::newDialogFont(this));
    defaultIcon = getBitmap(dialogstyle::kDefaultIcon);
    setTransparency(false);
    setBackgroundColor(dialogstyle::kDim);
    setVisible(false);

    // At zoom 1.5 this is a box of 963 by 573 pixels, from 642 by 382 at 100 %. The coordinates of
    // the controls below are relative to it.
    panel = new CViewContainer(dialogstyle::zoomed(CRect(140, 60, 782, 442), zoom));
    panel->setTransparency(false);
    panel->setBackgroundColor(dialogstyle::kPanel);
    addView(panel);

    auto label = [&](const CRect& at100, const char* text) {
        auto* view = new CTextLabel(dialogstyle::zoomed(at100, zoom), text, nullptr, kNoFrame);
        view->setTransparency(true);
        view->setFont(font);
        view->setFontColor(kText);
        view->setHoriAlign(kLeftText);
        panel->addView(view);
        return view;
    };
    auto edit = [&](const CRect& at100, int32_t tag, int32_t maxChars, int32_t style = 0) {
        // The dialog is the listener, and the tag is what valueChanged and getControl know a
        // control by.
        auto* view = new CTextEdit(dialogstyle::zoomed(at100, zoom), this, tag, nullptr, nullptr, style);
        view->setMaxChars(maxChars);
        view->setFont(font);
        view->setFontColor(kText);
        view->setBackColor(dialogstyle::kField);
        view->setFrameColor(dialogstyle::kField);
        view->setTextInset(CPoint(3, 1));
        panel->addView(view);
        return view;
    };

    // The width is taken back to 100 % because zoomed() multiplies it again: 963 / 1.5 gives 642,
    // so the title bar runs from 1 to 641 before zooming.
    const double panelWidth = panel->getViewSize().getWidth() / zoom;
    titleLabel = new CTextLabel(dialogstyle::zoomed(CRect(1, 1, panelWidth - 1, 25), zoom), "", nullptr, kNoFrame);
    titleLabel->setBackColor(kTitleBack);
    titleLabel->setFontColor(kText);
    titleLabel->setFont(font);
    panel->addView(titleLabel);

    label(CRect(10, 50, 55, 68), "Bank");
    bankEdit = edit(CRect(60, 50, 300, 68), kBankEdit, kMaxFieldChars);
    label(CRect(10, 70, 55, 88), "Author");
    authorEdit = edit(CRect(60, 70, 300, 88), kAuthorEdit, kMaxFieldChars);
    label(CRect(10, 90, 55, 108), "Vendor");
    vendorEdit = edit(CRect(60, 90, 300, 108), kVendorEdit, kMaxFieldChars);

    label(CRect(300, 175, 340, 195), "Notes");
    // The -1 leaves the notes without a length limit, which is why begin can fill them without
    // setWhole.
    notesEdit = edit(CRect(300, 195, 620, 259), kNotesEdit, -1, kMultiLineStyle);
    notesEdit->setBackColor(kTitleBack);
    notesEdit->setFrameColor(kNotesFrame);
    notesEdit->setTextInset(CPoint(2, 2));

    const char* tagLabels[] = {"Tag 1", "Tag 2", "Tag 3", "Tag 4", "Tag 5"};
    for (int32_t k = 0; k < 5; ++k) {
        const double top = 50 + 20 * k;
        label(CRect(330, top, 370, top + 18), tagLabels[k]);
        const CRect control(380, top, 620, top + 18);
        // The first three rows are menus with tags 8 to 10, the last two text fields with tags 11
        // and 12. Row k = 3 starts at 110 and becomes tagEdits[0].
        if (k < 3) {
            auto* menu = new COptionMenu(dialogstyle::zoomed(control, zoom), this, kTagMenu1 + k);
            for (const char* entry : tagEntries())
                menu->addEntry(entry);
            menu->setFont(font);
            menu->setFontColor(kText);
            menu->setBackColor(dialogstyle::kField);
            menu->setFrameColor(dialogstyle::kField);
            panel->addView(menu);
            tagMenus[std::size_t(k)] = menu;
        } else {
            tagEdits[std::size_t(k - 3)] = edit(control, kTagEdit4 + (k - 3), kMaxTagChars);
        }
    }

    iconView = new CView(dialogstyle::zoomed(CRect(60, 180, 160, 280), zoom));
    iconView->setBackground(defaultIcon);
    panel->addView(iconView);

    CBitmap* sheet = getBitmap(dialogstyle::kButtonSheet);
    // The sheet's height is used without the zoom because its pixels are already zoomed; a quarter
    // of it is one of the four stacked images. Only the fallback of 24 needs multiplying.
    const double buttonHeight = sheet ? int32_t(sheet->getHeight() * 0.25) : int32_t(24 * zoom);
    // Apply, cancel, choose (the sheet's Import) and remove (its Delete).
    const struct {
        double x;
        double y;
        int32_t stripX;
    } placed[] = {{380, 350, 1007}, {560, 350, 671}, {60, 290, 336}, {60, 314, 537}};
    // The loop index serves as the control's tag and as its place in buttons, so the rows of
    // placed must stay in the order of kOkButton to kRemoveIconButton.
    for (int32_t tag = 0; tag < 4; ++tag) {
        const auto& p = placed[tag];
        const CRect r(int32_t(p.x * zoom), int32_t(p.y * zoom), int32_t(p.x * zoom) + int32_t(64 * zoom),
                      int32_t(p.y * zoom) + buttonHeight);
        buttons[std::size_t(tag)] = new DialogButton(r, this, tag, sheet, CPoint(int32_t(p.stripX * zoom), 0));
        panel->addView(buttons[std::size_t(tag)]);
    }

    if (IEventBus* bus = getEventBus()) {
        bus->subscribe(kBeginEvent, this);
        bus->subscribe(kAnswerEvent, this);
    }
}

// The flag is cleared first, so a file chooser that answers during or after destruction finds it
// false or gone and doesn't touch the dialog. Unsubscribing keeps the bus from calling a destroyed
// processor.
EditPresetInfoSectionDialog::~EditPresetInfoSectionDialog() {
    *alive = false;
    if (IEventBus* bus = getEventBus())
        bus->unsubscribeAll(this);
}

std::string EditPresetInfoSectionDialog::getTitle() const { return titleLabel->getText(); }

// Compares the pointers, not the pictures: a preset's own icon counts as its own even if it looks
// like the default.
bool EditPresetInfoSectionDialog::showsDefaultIcon() const { return iconView->getBackground() == defaultIcon.get(); }

// Button tags index their array directly; menu and tag field tags first subtract the first tag of
// their group, so 12 gives tagEdits[1]. An unknown tag yields null, which callers have to expect.
CControl* EditPresetInfoSectionDialog::getControl(int32_t tag) const {
    switch (tag) {
    case kOkButton:
    case kCancelButton:
    case kChooseIconButton:
    case kRemoveIconButton: return buttons[std::size_t(tag)];
    case kBankEdit: return bankEdit;
    case kVendorEdit: return vendorEdit;
    case kAuthorEdit: return authorEdit;
    case kNotesEdit: return notesEdit;
    case kTagMenu1:
    case kTagMenu2:
    case kTagMenu3: return tagMenus[std::size_t(tag - kTagMenu1)];
    case kTagEdit4:
    case kTagEdit5: return tagEdits[std::size_t(tag - kTagEdit4)];
    default: return nullptr;
    }
}

void EditPresetInfoSectionDialog::showIcon(CBitmap* bitmap) {
    iconView->setBackground(bitmap ? bitmap : defaultIcon.get());
    iconView->invalid();
}

int EditPresetInfoSectionDialog::process(IEvent* event) {
    if (event->getType() == kBeginEvent) {
        auto* request = static_cast<BeginEditPresetInfoEvent*>(event);
        const PresetMetadata* given = request->param();
        // Several presets, or a request without metadata, start from empty fields rather than from
        // the values of one preset.
        begin(!request->multiple() && given ? *given : PresetMetadata(), request->multiple());
    } else if (event->getType() == kAnswerEvent && isShown()) {
        auto* answer = static_cast<MessageDialogCloseResultEvent*>(event);
        // Other dialogs' questions are answered through the same event type, so the id must match
        // too. Only the pending icon changes here; it reaches the preset when OK is pressed.
        if (answer->result() == dialogResult::Yes && answer->dialogId() == kRemoveIconQuestionId) {
            iconText.clear();
            showIcon(nullptr);
        }
    }
    return event->getType();
}

void EditPresetInfoSectionDialog::begin(const PresetMetadata& metadata, bool severalPresets) {
    multiple = severalPresets;
    setWhole(authorEdit, metadata.author);
    setWhole(vendorEdit, metadata.vendor);
    notesEdit->setText(replaceLineSeparators(metadata.notes));
    setWhole(bankEdit, metadata.bank);
    name = metadata.name;

    // A damaged or oversized icon shows the default one and is dropped.
    auto icon = PresetIcon::decode(metadata.icon);
    // Text and picture are kept in step: text that can't be decoded is replaced by an empty
    // string, so OK won't send it back.
    iconText = icon ? metadata.icon : std::string();
    showIcon(icon.get());

    // Everything is reset first because the loop below touches only the tags present: with two
    // tags given, the third menu and both fields would otherwise still show the previous preset's.
    for (COptionMenu* menu : tagMenus) {
        menu->setCurrent(0);
        menu->checkEntryAlone(0);
    }
    for (CTextEdit* field : tagEdits)
        field->setText("");
    const auto& entries = tagEntries();
    for (std::size_t k = 0; k < metadata.tags.size() && k < 5; ++k) {
        const std::string& tag = metadata.tags[k];
        if (k < 3) {
            // Starting at the first real tag keeps a stored "-" or "<empty>" from matching. A tag
            // that isn't in the list leaves its menu on entry 0.
            for (int32_t i = kFirstTagEntry; i < int32_t(entries.size()); ++i)
                if (tag == entries[std::size_t(i)]) {
                    tagMenus[k]->setCurrent(i);
                    tagMenus[k]->checkEntryAlone(i);
                    break;
                }
        } else {
            setWhole(tagEdits[k - 3], tag);
        }
    }
    titleLabel->setText(multiple ? std::string(kMultipleTitle) : "Edit preset \"" + name + "\" details");

    ModalDialogOpenedEvent opened(kDialogId);
    if (IEventBus* bus = getEventBus())
        bus->post(&opened);
    setVisible(true);
    invalid();
    // Comes after setVisible because holdFrame expects a dialog already shown. The null leaves the
    // keyboard focus where it is.
    dialogstyle::holdFrame(getFrame(), this, nullptr);
}

// Entries 0 and 1, and an index outside the list, give an empty tag; index 4 gives "Lead".
std::string EditPresetInfoSectionDialog::menuTag(COptionMenu* menu) const {
    const int32_t index = menu->getCurrentIndex();
    return index >= kFirstTagEntry && index < int32_t(tagEntries().size()) ? tagEntries()[std::size_t(index)]
                                                                           : std::string();
}

// Reads the controls, closes the dialog, then answers. The metadata and both events are locals, so
// they live only until this returns. Without a bus the dialog still closes, but no answer goes
// out.
void EditPresetInfoSectionDialog::finish(bool accepted) {
    IEventBus* bus = getEventBus();
    PresetMetadata edited;
    if (accepted) {
        edited.author = authorEdit->getText();
        edited.vendor = vendorEdit->getText();
        edited.notes = replaceLineSeparators(notesEdit->getText());
        // Five tags are sent in control order, with empty strings for unused ones. An empty second
        // tag thus keeps its place, and begin puts the third back into the third menu.
        for (COptionMenu* menu : tagMenus)
            edited.tags.push_back(menuTag(menu));
        for (CTextEdit* field : tagEdits)
            edited.tags.push_back(field->getText());
        edited.icon = iconText;
        edited.name = name;
        edited.bank = bankEdit->getText();
    }
    // Hiding and releasing come before the events, so a listener that opens another dialog in
    // response finds the frame no longer held by this one.
    setVisible(false);
    dialogstyle::releaseFrame(getFrame(), this);
    ModalDialogClosedEvent closed(kDialogId);
    // A cancelled edit carries a null pointer instead of metadata, so a receiver must check for it
    // before reading fields.
    EndEditPresetInfoEvent end(accepted ? &edited : nullptr, accepted, multiple);
    if (!bus)
        return;
    // OK tells the editor the dialog closed first, Cancel last.
    if (accepted) {
        bus->post(&closed);
        bus->post(&end);
    } else {
        bus->post(&end);
        bus->post(&closed);
    }
}

void EditPresetInfoSectionDialog::postOk(const std::string& text) {
    ShowMessageOkDialogEvent message(text.c_str(), 0, "", nullptr);
    if (IEventBus* bus = getEventBus())
        bus->post(&message);
}

// Only a loaded file replaces the icon and its text, and they change together. A failure that
// brings no message leaves both as they were without telling the user.
void EditPresetInfoSectionDialog::takeIconFile(const std::string& path) {
    const PresetIcon::FileResult loaded = PresetIcon::loadFile(path);
    if (loaded.status == PresetIcon::FileStatus::Loaded) {
        iconText = loaded.base64;
        showIcon(loaded.bitmap.get());
    } else if (!loaded.message.empty()) {
        postOk(loaded.message);
    }
    invalid();
}

// Changes reported while the dialog is hidden are ignored, so finish can't run without a dialog
// open.
void EditPresetInfoSectionDialog::valueChanged(CControl* control) {
    if (!isShown())
        return;
    const int32_t tag = control->getTag();
    const bool pressed = control->getValue() > 0;
    switch (tag) {
    case kOkButton:
        if (pressed)
            finish(true);
        break;
    case kCancelButton:
        if (pressed)
            finish(false);
        break;
    case kChooseIconButton:
        // The selector may answer after the dialog is gone. The weak pointer doesn't keep the flag
        // alive, so the callback tests both that it still exists and that it is true before using
        // this.
        if (pressed && fileChooser)
            fileChooser("Select icon image", [this, alive = std::weak_ptr<bool>(alive)](const std::string& path) {
                if (const auto here = alive.lock(); here && *here)
                    takeIconFile(path);
            });
        break;
    case kRemoveIconButton:
        // Nothing is removed yet: the icon goes only when process receives Yes with the same
        // question id.
        if (pressed) {
            ShowMessageYesNoDialogEvent question("Do you really want to remove preset icon?", kRemoveIconQuestionId,
                                                 "", nullptr);
            if (IEventBus* bus = getEventBus())
                bus->post(&question);
        }
        break;
    case kTagMenu1:
    case kTagMenu2:
    case kTagMenu3: {
        // Moves the check mark to the entry just chosen. The tag itself is read from the menu's
        // current index in finish, as the text fields are, so they need no case here.
        auto* menu = tagMenus[std::size_t(tag - kTagMenu1)];
        menu->checkEntryAlone(menu->getCurrentIndex());
        break;
    }
    default:
        break;
    }
}

} // namespace orvik
