/*
 * Builds a hidden preferences panel and runs it as a modal dialog. An event from the bus calls
 * show, which loads the settings into the state object and the views, then holds the frame. While
 * it is open, valueChanged passes the option boxes and the picked folder to the state; the two
 * name fields are read only on confirm. Both ending buttons go through close, which releases the
 * frame, reports the closing and either drops the edits or stores them and posts the change flags.
 */
#include "editor/ConfigDialog.h"

#include "core/Config.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "editor/DialogButton.h"
#include "editor/DialogStyle.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/controls/CCheckBox.h"
#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/text/CTextEdit.h"

namespace orvik {

using namespace vstgui;

namespace {

constexpr int kShowConfigEvent = 18;
constexpr double kPanelWidth = 600;
constexpr double kPanelHeight = 300;
constexpr int32_t kMaxNameChars = 24;

} // namespace

ConfigDialog::ConfigDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const CRect& rect, CFrame* frame,
                           CBitmap* background)
    : Section(effect, slot, baseTag, rect, frame, background) {
    // owned takes over the reference that newDialogFont returns. The font and the panel must exist
    // before the first addLabel, addEdit or addBox, which use both.
    font = owned(dialogstyle::newDialogFont(this));
    setTransparency(false);
    setBackgroundColor(dialogstyle::kDim);
    setVisible(false);

    panel = dialogstyle::addCentredPanel(this, kPanelWidth, kPanelHeight, zoom, dialogstyle::kPanel);

    addLabel(CRect(1, 1, 599, 24), "Preferences", kCenterText);
    addLabel(CRect(14, 42, 120, 60), "Default Author");
    authorEdit = addEdit(CRect(120, 42, 420, 60), kAuthorEdit);
    addLabel(CRect(14, 65, 120, 83), "Default Vendor");
    vendorEdit = addEdit(CRect(120, 65, 420, 83), kVendorEdit);
    addLabel(CRect(14, 125, 220, 143), "Action for modified preset");
    confirmBox = addBox(CRect(14, 148, 220, 166), kConfirmBox, "Confirm saving changes");
    saveWithoutBox = addBox(CRect(14, 171, 260, 189), kSaveWithoutBox, "Save changes without confirmation");
    initBox = addBox(CRect(314, 148, 580, 166), kInitBox, "Don't create \"init\" preset on disk");
    convertBox = addBox(CRect(314, 171, 580, 189), kConvertBox, "Convert legacy presets/bank on import");
    addLabel(CRect(14, 209, 150, 227), "Workspace directory");
    pathLabel = addLabel(CRect(14, 231, 550, 249), "");
    pathLabel->setTextInset(CPoint(5, 2));

    // Each product is cut to whole pixels: at zoom 1.25 the corner 555, 231 becomes 693, 288 and
    // the side 18 becomes 22, before sizeToFit adjusts the button to its bitmap.
    const CPoint browseAt(int32_t(555 * zoom), int32_t(231 * zoom));
    browseButton = new CKickButton(CRect(browseAt.x, browseAt.y, browseAt.x + int32_t(18 * zoom),
                                         browseAt.y + int32_t(18 * zoom)),
                                   this, kBrowseButton, -1, getBitmap(dialogstyle::kBrowseButton));
    browseButton->sizeToFit();
    panel->addView(browseButton);

    CBitmap* sheet = getBitmap(dialogstyle::kButtonSheet);
    // The sheet holds four button images one above the other, as DialogButton draws them, so a
    // sheet 96 pixels high gives buttons of 24. Without a sheet the height is 24 times the zoom.
    const double buttonHeight = sheet ? int32_t(sheet->getHeight() * 0.25) : int32_t(24 * zoom);
    auto kick = [&](double x, int32_t stripX, int32_t tag) {
        // Left edge and width are cut separately, which keeps both buttons equally wide: at zoom
        // 1.5 the confirm button starts at 338 * 1.5 = 507 and is 96 wide.
        const CRect r(int32_t(x * zoom), int32_t((kPanelHeight - 32) * zoom), int32_t(x * zoom) + int32_t(64 * zoom),
                      int32_t((kPanelHeight - 32) * zoom) + buttonHeight);
        auto* button = new DialogButton(r, this, tag, sheet, CPoint(int32_t(stripX * zoom), 0));
        panel->addView(button);
        return button;
    };
    confirmButton = kick(kPanelWidth - 262, 1006, kConfirmButton);
    cancelButton = kick(kPanelWidth - 82, 671, kCancelButton);

    // Subscribing comes last, when the views that show fills are in place.
    if (IEventBus* bus = getEventBus())
        bus->subscribe(kShowConfigEvent, this);
}

// Cuts both ways back into the dialog: a folder chooser's late answer finds the flag cleared or
// gone, and the bus no longer calls this object.
ConfigDialog::~ConfigDialog() {
    *alive = false;
    if (IEventBus* bus = getEventBus())
        bus->unsubscribeAll(this);
}

CTextLabel* ConfigDialog::addLabel(const CRect& at100, const std::string& text, CHoriTxtAlign align) {
    auto* label = new CTextLabel(dialogstyle::zoomed(at100, zoom), text.c_str(), nullptr, kNoFrame);
    label->setTransparency(true);
    label->setFont(font);
    label->setFontColor(dialogstyle::kText);
    label->setHoriAlign(align);
    panel->addView(label);
    return label;
}

// The section's text-field factory gives the fields their colours; the dialog its font.
CTextEdit* ConfigDialog::addEdit(const CRect& at100, int32_t tag) {
    // The rectangle goes to the factory unscaled, unlike those of labels and boxes, which are
    // zoomed in this class.
    CTextEdit* edit = addTextEdit(at100.left, at100.top, at100.getWidth(), at100.getHeight(), tag, false);
    edit->setMaxChars(kMaxNameChars);
    edit->setFont(font);
    edit->setTextInset(CPoint(3, 1));
    panel->addView(edit);
    return edit;
}

CCheckBox* ConfigDialog::addBox(const CRect& at100, int32_t tag, const std::string& title) {
    auto* box = new CCheckBox(dialogstyle::zoomed(at100, zoom), this, tag, -1,
                              getBitmap(dialogstyle::kCheckBox), title);
    box->setFont(font);
    box->setFontColor(dialogstyle::kText);
    panel->addView(box);
    return box;
}

CControl* ConfigDialog::getControl(int32_t tag) const {
    switch (tag) {
    case kConfirmButton: return confirmButton;
    case kCancelButton: return cancelButton;
    case kBrowseButton: return browseButton;
    case kAuthorEdit: return authorEdit;
    case kVendorEdit: return vendorEdit;
    case kConfirmBox: return confirmBox;
    case kSaveWithoutBox: return saveWithoutBox;
    case kInitBox: return initBox;
    case kConvertBox: return convertBox;
    default: return nullptr;
    }
}

std::string ConfigDialog::getPathText() const { return pathLabel->getText(); }

void ConfigDialog::setBox(CCheckBox* box, bool on) {
    box->setValue(on ? box->getMax() : box->getMin());
    box->invalid();
}

int ConfigDialog::process(IEvent* event) {
    if (event->getType() == kShowConfigEvent)
        show(static_cast<ShowConfigDialogEvent*>(event)->dialogId());
    return event->getType();
}

void ConfigDialog::show(int32_t caller) {
    const Config* config = getConfig();
    if (!config)
        return;
    state.open(*config, caller);
    authorEdit->setText(config->defaultAuthor);
    vendorEdit->setText(config->defaultVendor);
    pathLabel->setText(ConfigDialogState::displayFolder(config->workspaceDir));
    // The boxes follow the state, not the settings, because open has already settled the case
    // where both options for a modified preset are stored as on.
    setBox(confirmBox, state.confirm);
    setBox(saveWithoutBox, state.saveWithout);
    setBox(initBox, state.init);
    setBox(convertBox, state.convert);
    ModalDialogOpenedEvent opened(caller);
    if (IEventBus* bus = getEventBus())
        bus->post(&opened);
    setVisible(true);
    invalid();
    dialogstyle::holdFrame(getFrame(), this, nullptr);
}

void ConfigDialog::close(bool confirm) {
    setVisible(false);
    dialogstyle::releaseFrame(getFrame(), this);
    IEventBus* bus = getEventBus();
    // Takes the caller's id before cancel or confirmInto resets it to 0.
    ModalDialogClosedEvent closed(state.callerId);
    if (bus)
        bus->post(&closed);
    Config* config = getConfig();
    // Without settings to write to, a confirm ends like a cancel.
    if (!confirm || !config) {
        state.cancel();
        return;
    }
    const int32_t changes = state.confirmInto(*config, authorEdit->getText(), vendorEdit->getText());
    if (changes != 0 && bus) {
        ConfigChangedEvent changed(changes);
        bus->post(&changed);
    }
}

void ConfigDialog::valueChanged(CControl* control) {
    // Ignores controls while hidden, including the release that a button sends after its press has
    // closed the dialog.
    if (!isShown())
        return;
    // A button reports its maximum and then its minimum, so the button cases below act only when
    // this is true.
    const bool on = control->getValue() > control->getMin();
    switch (control->getTag()) {
    case kConfirmBox:
        if (state.setConfirm(on))
            setBox(saveWithoutBox, false);
        break;
    case kSaveWithoutBox:
        if (state.setSaveWithout(on))
            setBox(confirmBox, false);
        break;
    case kInitBox:
        state.setInit(on);
        break;
    case kConvertBox:
        state.setConvert(on);
        break;
    case kBrowseButton:
        // The callback holds only a weak pointer, so it does not keep the flag alive past the
        // dialog. The picked folder stays in the state until a confirm stores it.
        if (on && folderChooser)
            folderChooser("Select workspace directory", [this, alive = std::weak_ptr<bool>(alive)](
                                                            const std::string& folder) {
                const auto stillHere = alive.lock();
                if (stillHere && *stillHere && state.pickFolder(folder)) {
                    pathLabel->setText(ConfigDialogState::displayFolder(state.chosenFolder));
                    pathLabel->invalid();
                }
            });
        break;
    case kCancelButton:
        if (on)
            close(false);
        break;
    case kConfirmButton:
        if (on)
            close(true);
        break;
    default:
        break;
    }
}

} // namespace orvik
