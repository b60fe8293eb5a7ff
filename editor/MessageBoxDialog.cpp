/*
 * Shows a modal message box and reports the answer over the event bus. The constructor builds the
 * panel, labels and buttons once, hidden, and process then routes the bus requests to them. A show
 * request leaves its id, context and extra value in the dialog, and these travel back with the
 * answer. Clicks and keys both end in closeWithResult, while a close request ends the dialog with
 * no answer. present and dismiss pair holdFrame with releaseFrame.
 */
#include "editor/MessageBoxDialog.h"

#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "editor/DialogButton.h"
#include "editor/DialogStyle.h"
#include "editor/UpdateSettings.h"
#include "platform/gui/Animation.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/VstKeyCode.h"
#include "platform/gui/text/CTextLabel.h"
#include "platform/os/WebBrowser.h"

namespace orvik {

using namespace vstgui;

namespace {

// The buttons by tag: strip offset and width on the button sheet, mask bit, result and
// where the button sits (the centre, the right or the left of the panel).
enum class Place { Centre, Right, Left, WideRight };
struct ButtonInfo {
    int32_t stripX;
    int32_t width;
    int32_t mask;
    int32_t result;
    Place place;
};
// A button's tag is its row here: build, setButtons and valueChanged all index by tag, so rows
// cannot be reordered alone. Ok, Retry and Yes share the centre, and Cancel and No the right, so a
// mask should name at most one button for each place.
constexpr ButtonInfo kButtons[MessageBoxDialog::kButtonCount] = {
    {1007, 64, dialogButtons::Ok, dialogResult::Ok, Place::Centre},
    {671, 64, dialogButtons::Cancel, dialogResult::Cancel, Place::Right},
    {1073, 64, dialogButtons::Retry, dialogResult::Retry, Place::Centre},
    {872, 64, dialogButtons::Yes, dialogResult::Yes, Place::Centre},
    {939, 64, dialogButtons::No, dialogResult::No, Place::Right},
    {805, 64, 32, dialogResult::SaveAs, Place::Left},
    {1442, 100, MessageBoxDialog::kWebPageBit, MessageBoxDialog::kWebPageResult, Place::WideRight},
};

// Bus ids of the requests the dialog follows.
enum : int { kShowEvent = 2, kCloseEvent = 3, kButtonsEvent = 5, kTextEvent = 6 };

// The panel's size at 100 % when the skin has no panel picture.
constexpr double kFallbackPanelWidth = 500;
constexpr double kFallbackPanelHeight = 220;

} // namespace

MessageBoxDialog::MessageBoxDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const CRect& rect,
                                   CFrame* frame, CBitmap* background)
    : MessageBoxDialog(effect, slot, baseTag, rect, frame, background, true) {}

// With messageEvents false the box is built the same way but subscribes to none of the four
// requests.
MessageBoxDialog::MessageBoxDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const CRect& rect,
                                   CFrame* frame, CBitmap* background, bool messageEvents)
    : Section(effect, slot, baseTag, rect, frame, background) {
    build(messageEvents);
}

void MessageBoxDialog::build(bool messageEvents) {
    if (IEventBus* bus = getEventBus()) {
        if (messageEvents) {
            bus->subscribe(kShowEvent, this);
            bus->subscribe(kCloseEvent, this);
            bus->subscribe(kTextEvent, this);
            bus->subscribe(kButtonsEvent, this);
        }
    }
    // Must exist before the labels, because makeLabel sets it on each of them.
    font = owned(dialogstyle::newDialogFont(this));
    setTransparency(false);
    setBackgroundColor(dialogstyle::kDim);
    setVisible(false);

    CBitmap* panelPicture = getBitmap(dialogstyle::kMessagePanel);
    // The picture's size is used as it is; only the fallback size is multiplied by the zoom.
    const double width = panelPicture ? panelPicture->getWidth() : kFallbackPanelWidth * zoom;
    const double height = panelPicture ? panelPicture->getHeight() : kFallbackPanelHeight * zoom;
    const CRect area = getViewSize();
    const double left = (area.getWidth() - width) / 2;
    const double top = (area.getHeight() - height) / 2;
    panel = new CViewContainer(CRect(left, top, left + width, top + height));
    panel->setTransparency(false);
    panel->setBackgroundColor(dialogstyle::kPanel);
    panel->setBackground(panelPicture);
    addView(panel);

    // From here on positions are in 100 % units, and the zoom is applied when each rectangle is
    // made.
    const int32_t w = panelWidth();
    const int32_t h = panelHeight();
    titleLabel = makeLabel(CRect(50, 10, w - 40, 32), dialogstyle::kText);
    messageLabel = makeLabel(CRect(50, 60, w - 40, h - 40), dialogstyle::kText, kMultiLineStyle);

    CBitmap* sheet = getBitmap(dialogstyle::kButtonSheet);
    // A quarter of the sheet's height is the height of one button.
    const double buttonHeight = sheet ? int32_t(sheet->getHeight() * 0.25) : int32_t(24 * zoom);
    const double y = int32_t(h - 35) * zoom;
    for (int32_t tag = 0; tag < kButtonCount; ++tag) {
        const ButtonInfo& info = kButtons[tag];
        // The outer places keep 16 units to the panel's edge: w - 80 with a width of 64, w - 116
        // with a width of 100. In a panel 500 wide a centred button runs from 218 to 282.
        const int32_t x = info.place == Place::Centre  ? w / 2 - 32
                        : info.place == Place::Right   ? w - 80
                        : info.place == Place::Left    ? 16
                                                       : w - 116;
        const CRect r(x * zoom, y, x * zoom + int32_t(info.width * zoom), y + buttonHeight);
        auto* button = new DialogButton(r, this, tag, sheet, CPoint(int32_t(info.stripX * zoom), 0));
        button->setVisible(false);
        panel->addView(button);
        buttons[std::size_t(tag)] = button;
    }
}

// Undoes what may outlast the dialog: its hold on the frame and the pointer that build gave to the
// bus.
MessageBoxDialog::~MessageBoxDialog() {
    dialogstyle::releaseFrame(getFrame(), this);
    if (IEventBus* bus = getEventBus())
        bus->unsubscribeAll(this);
    removeAllAnimations();
}

CTextLabel* MessageBoxDialog::makeLabel(const CRect& at100, const CColor& color, int32_t style) {
    auto* label = new CTextLabel(dialogstyle::zoomed(at100, zoom), nullptr, nullptr, style | kNoFrame);
    label->setTransparency(true);
    label->setFontColor(color);
    label->setFont(font);
    label->setHoriAlign(kLeftText);
    panel->addView(label);
    return label;
}

DialogButton* MessageBoxDialog::getButton(int32_t tag) const {
    return tag >= 0 && tag < kButtonCount ? buttons[std::size_t(tag)] : nullptr;
}

// Replaces the whole set: a button whose bit is missing from the mask is hidden, and a mask of 0
// hides them all.
void MessageBoxDialog::setButtons(int32_t mask) {
    buttonMask = mask;
    for (int32_t tag = 0; tag < kButtonCount; ++tag)
        buttons[std::size_t(tag)]->setVisible((mask & kButtons[tag].mask) != 0);
    invalid();
}

void MessageBoxDialog::showTitle(const std::string& text) {
    title = text;
    titleLabel->setText(text);
}

void MessageBoxDialog::present(CView* focusView) {
    {
        // Posted while the dialog is still hidden and does not yet hold the frame. dialogId must
        // be set before present is called.
        ModalDialogOpenedEvent opened(dialogId);
        if (IEventBus* bus = getEventBus())
            bus->post(&opened);
    }
    setVisible(true);
    invalid();
    dialogstyle::holdFrame(getFrame(), this, focusView ? focusView : this);
}

// Only hides and lets go of the frame. Callers post the closed event themselves and clear the id
// and context first.
void MessageBoxDialog::dismiss() {
    setVisible(false);
    removeAllAnimations();
    dialogstyle::releaseFrame(getFrame(), this);
}

void MessageBoxDialog::showRequest(IEvent* event) {
    // The cast relies on process having checked the event type.
    auto* show = static_cast<ShowMessageDialogEvent*>(event);
    showTitle(show->caption());
    message = show->text() ? show->text() : "";
    messageLabel->setText(message);
    dialogId = show->dialogId();
    context = show->context();
    extraValue = show->value();
    // Set afresh for each request, so a ban on Enter does not carry over to the next one.
    returnAllowed = true;
    setButtons(show->buttons());
    if (!show->animationName().empty()) {
        addAnimation(show->animationName().c_str(), static_cast<IAnimationTarget*>(show->animationTarget()),
                     static_cast<ITimingFunction*>(show->timingFunction()));
        // Taken: the poster frees what no dialog took.
        show->setAnimation(show->animationName(), nullptr, nullptr);
    }
    present(nullptr);
}

void MessageBoxDialog::closeWithoutAnswer() {
    // Kept aside because the closed event needs the id after the field is cleared.
    const int32_t id = dialogId;
    context = nullptr;
    dialogId = 0;
    dismiss();
    ModalDialogClosedEvent closed(id);
    if (IEventBus* bus = getEventBus())
        bus->post(&closed);
}

int MessageBoxDialog::process(IEvent* event) {
    switch (event->getType()) {
    case kShowEvent:
        showRequest(event);
        break;
    case kCloseEvent:
        closeWithoutAnswer();
        break;
    // Button and text updates change what is shown but leave the id and context alone, so the open
    // request can still be answered.
    case kButtonsEvent:
        setButtons(static_cast<UpdateDialogButtonsEvent*>(event)->buttons());
        break;
    case kTextEvent:
        message = static_cast<MessageDialogUpdateTextEvent*>(event)->text();
        messageLabel->setText(message);
        break;
    default:
        break;
    }
    // The type is returned for events it ignores as well.
    return event->getType();
}

void MessageBoxDialog::closeWithResult(int32_t result) {
    // The request ends before anyone hears the answer: a requester may ask its next
    // question from inside the answer, and that one must keep its id and context.
    MessageDialogCloseResultEvent answer(context, result, dialogId, extraValue);
    ModalDialogClosedEvent closed(dialogId);
    context = nullptr;
    dialogId = 0;
    dismiss();
    if (IEventBus* bus = getEventBus()) {
        // The answer goes out before the closed event. If request 7 is answered and its handler
        // opens request 8, dialogId is already 8, yet the closed event was built with 7.
        bus->post(&answer);
        bus->post(&closed);
    }
}

void MessageBoxDialog::valueChanged(CControl* control) {
    const int32_t tag = control->getTag();
    // A control going back to zero is no click, and a dialog already hidden must not answer a
    // second time.
    if (control->getValue() <= 0 || tag < 0 || tag >= kButtonCount || !isShown())
        return;
    closeWithResult(kButtons[tag].result);
    if (tag == kWebPage) {
        // Opened after the answer is out and the dialog is gone. A pageOpener, when set, takes the
        // place of the browser call.
        const std::string page = updateSettings().productPageAddress;
        if (pageOpener)
            pageOpener(page);
        else
            os::openWebAddress(page);
    }
}

// Returns 1 for a key it used up and -1 for one it leaves to others; while hidden it leaves them
// all. Enter answers Yes and Escape No whatever buttons are shown, so a requester that offers only
// Ok can still receive either.
int32_t MessageBoxDialog::onKeyDown(VstKeyCode& keyCode) {
    if (!isShown())
        return -1;
    if (keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER) {
        // With returnAllowed off, Enter is used up but gives no answer.
        if (returnAllowed)
            closeWithResult(dialogResult::Yes);
        return 1;
    }
    if (keyCode.virt == VKEY_ESCAPE) {
        closeWithResult(dialogResult::No);
        return 1;
    }
    return -1;
}

} // namespace orvik
