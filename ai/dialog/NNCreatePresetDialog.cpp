// The generation dialog's views and its controls' actions.

#include "ai/dialog/NNCreatePresetDialog.h"

#include "ai/AI.h"
#include "ai/AICipher.h"
#include "ai/CredentialStore.h"
#include "ai/GenerationFolder.h"
#include "ai/GenerationValues.h"
#include "ai/SecretText.h"
#include "ai/NNPresetDataHolder.h"
#include "core/Config.h"
#include "core/events/AIEvents.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "editor/CKickButtonExt.h"
#include "editor/CSubImageView.h"
#include "core/StringUtils.h"
#include "editor/DialogStyle.h"
#include "platform/gui/CFrame.h"
#include "presets/Chunk.h"
#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/dialogs/ToolkitFileOpsUi.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/os/WebBrowser.h"
#include "presets/FileOps.h"
#include "resources/SkinAtlas.h"
#include "workspace/MetadataStorage.h"
#include "workspace/NewFileIndexer.h"
#include "workspace/PresetManagerModel.h"
#include "workspace/WorkspacePath.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

namespace orvik {

using namespace vstgui;

namespace {

// Sizes at 100 % zoom, as are the coordinates in the build methods. The pages start kTabHeight
// below the panel's top, so a control at y 42 on a page lies at 66 in the panel.
constexpr double kPanelWidth = 480;
constexpr double kPanelHeight = 408;
constexpr double kTabHeight = 24;

constexpr CColor kPanelColour{0x1C, 0x22, 0x2C, 0xF5};
constexpr CColor kActiveColour{0x3C, 0x44, 0x4F, 0xFF};
constexpr CColor kDisabledColour{0x60, 0x60, 0x60, 0xF5};
constexpr CColor kTextColour{0xCE, 0xDD, 0xE9, 0xFF};
constexpr CColor kFrameColour{0xC0, 0xC0, 0xC0, 0xFF};
constexpr CColor kHighlight{0x5A, 0x8F, 0xC8, 0xFF};

constexpr int32_t kGenerationSheet = 914;
constexpr int32_t kStrengthKnob = 915;
constexpr int32_t kStrengthKnobFrames = 63;

constexpr const char* kGenerateIdle = "Generate";
constexpr const char* kGenerateBusy = "Sending...";
// The ID actions button's marks: a menu sign, and an arrow while its menu opens. Both are
// in the dialog font, so they never show as a missing glyph.
constexpr const char* kIdActionsIdle = "\xE2\x89\xA1";    // U+2261
constexpr const char* kIdActionsPressed = "\xE2\x96\xBC"; // U+25BC

CRect zoomedRect(const CRect& r, double zoom) { return dialogstyle::zoomed(r, zoom); }

} // namespace

// Builds the dialog hidden. The order matters: the fonts come before the controls that take them,
// the panel before its children, both pages before the build methods that fill them, and showPage
// after the tabs and pages it switches. The events are subscribed last, when every view a handler
// could touch exists.
NNCreatePresetDialog::NNCreatePresetDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const CRect& rect,
                                           CFrame* frame, CBitmap* background)
    : Section(effect, slot, baseTag, rect, frame, background), random([] { return std::rand(); }),
      openWeb([](const std::string& address) { return os::openWebAddress(address); }) {
    const Chunk* chunk = getChunk();
    const int32_t scale = chunk ? chunk->getGuiScale() : 1;
    // GUI scales 1, 2 and 3 give 11, 16.5 and 22 points, which is 1, 1.5 and 2 times the base
    // size; the small font follows the same steps from 10. Without a chunk the scale counts as 1.
    font = owned(new CFontDesc("Arial", scale == 3 ? 22 : scale == 2 ? 16.5 : 11));
    smallFont = owned(new CFontDesc("Arial", scale == 3 ? 20 : scale == 2 ? 15 : 10));
    statusTimer = owned(new CVSTGUITimer(this, kStatusPeriodMs, false));

    setTransparency(false);
    setBackgroundColor(dialogstyle::kDim);
    setVisible(false);
    setMouseEnabled(true);

    panel = dialogstyle::addCentredPanel(this, kPanelWidth, kPanelHeight, zoom, kPanelColour);

    CPoint closeOffset(resources::atlas::kDialogClose.x, resources::atlas::kDialogClose.y);
    buttons[kCloseButton] = addKickButtonExt(dialogstyle::kButtonSheet, 460, 2, kCloseButton, -1, closeOffset,
                                             resources::atlas::kDialogClose.width, panel);
    const auto& logo = resources::atlas::kGenerationLogo;
    panel->addView(new CSubImageView(zoomedRect(CRect(2, 6, 32, 18), zoom), getBitmap(kGenerationSheet),
                                     CPoint(logo.x * zoom, logo.y * zoom)));
    mainTab = addTextButton(kMainTab, CRect(36, 0, 84, 24), "Main", panel);
    mainTab->setStyle(CTextButton::kOnOffStyle);
    configTab = addTextButton(kConfigTab, CRect(84, 0, 132, 24), "Config", panel);
    configTab->setStyle(CTextButton::kOnOffStyle);
    // The tabs start with the look of ordinary buttons from addTextButton; this replaces the
    // rounded corners and colours so that the selected tab stands out.
    for (CTextButton* tab : {mainTab, configTab}) {
        tab->setRoundRadius(0);
        tab->setBackColor(kPanelColour);
        tab->setBackColorHighlighted(kActiveColour);
        tab->setTextColorHighlighted(kTextColour);
        tab->setFrameColorHighlighted(kHighlight);
    }
    addTextButton(kExportButton, CRect(330, 2, 378, 22), "Export", panel);
    addTextButton(kImportButton, CRect(384, 2, 432, 22), "Import", panel);

    // Both pages take the same rectangle below the tabs, so just one of them may be visible at a
    // time; showPage sees to that.
    const CRect pageRect = zoomedRect(CRect(0, kTabHeight, kPanelWidth, kPanelHeight), zoom);
    mainPage = new CViewContainer(pageRect);
    configPage = new CViewContainer(pageRect);
    for (CViewContainer* page : {mainPage, configPage}) {
        page->setTransparency(true);
        panel->addView(page);
    }
    buildMainPage();
    buildConfigPage();
    showPage(true);

    if (CFrame* target = getFrame())
        target->registerMouseObserver(this);
    // subscribed records that there is something to undo, so the teardown leaves the bus alone
    // when there was none at construction.
    if (IEventBus* bus = getEventBus()) {
        for (int id : {ShowNNGeneratePresetDialogEvent::kId, AIDialogSubmitResultEvent::kId, AIErrorEvent::kId,
                       GetAISubscriptionInfoEvent::kId, GetAISubscriptionInfoResponse::kId,
                       AIGenerationResultSavedEvent::kId, ModalDialogOpenedEvent::kId})
            bus->subscribe(id, this);
        subscribed = true;
    }
}

NNCreatePresetDialog::~NNCreatePresetDialog() {
    // Covers a dialog destroyed without beforeDelete. After beforeDelete has run, subscribed is
    // false and statusTimer is null, and nothing is done twice.
    if (subscribed)
        if (IEventBus* bus = getEventBus())
            bus->unsubscribeAll(this);
    if (statusTimer)
        statusTimer->stop();
}

// Cuts every link through which the dialog could still be called (bus, mouse observer, timer) and
// wipes the ID field. This comes before the base class's teardown because it still uses the frame
// and the text field.
void NNCreatePresetDialog::beforeDelete() {
    if (IEventBus* bus = getEventBus(); bus && subscribed)
        bus->unsubscribeAll(this);
    subscribed = false;
    if (CFrame* target = getFrame())
        target->unregisterMouseObserver(this);
    if (statusTimer) {
        statusTimer->stop();
        statusTimer = nullptr;
    }
    clearIdField();
    Section::beforeDelete();
}

void NNCreatePresetDialog::buildMainPage() {
    CViewContainer* page = mainPage;
    // The rows are 60 apart: captions start at 22, 82, 142 and so on, with the control 20 below
    // its caption. A new row has to keep this step to stay beside its number badge.
    addCaptionedMenu(kNetMenu, CRect(84, 42, 216, 60), "Net version", CRect(84, 22, 216, 34), page);
    addCaptionedMenu(kModelMenu, CRect(84, 102, 216, 120), "Model", CRect(84, 82, 216, 94), page);
    addCaptionedMenu(kTimbreMenu, CRect(84, 162, 216, 180), "Timbre", CRect(84, 142, 216, 154), page);
    addCaptionedMenu(kModeMenu, CRect(84, 222, 216, 240), "Mode", CRect(84, 202, 216, 214), page);
    addCaptionedTextEdit(kSeedField, CRect(84, 282, 180, 300), "Seed", CRect(84, 262, 216, 274), page)->setMaxChars(kSeedMaxChars);
    CPoint diceOffset(resources::atlas::kDice.x, resources::atlas::kDice.y);
    dice = addKickButtonExt(kGenerationSheet, 186, 279, kDiceButton, -1, diceOffset, resources::atlas::kDice.width, page);
    // Entered by hand, since only addTextButton fills the buttons map itself; getControl finds the
    // dice through this entry.
    buttons[kDiceButton] = dice;
    addCaptionedTextEdit(kDnaQField, CRect(84, 342, 180, 360), "DNA Q (0-100)", CRect(84, 322, 216, 334), page)
        ->setMaxChars(kDnaQMaxChars);
    dnaQKnob = addKnob(kStrengthKnob, kStrengthKnobFrames, 186, 336, kDnaQKnob, -1, 0.5f, page);
    addCaptionedMenu(kCorrectorMenu, CRect(324, 222, 456, 240), "Corrector", CRect(324, 202, 456, 214), page);
    // Four characters leave room for numbers above the limit, such as 9999; the range is applied
    // when Generate is pressed.
    addCaptionedTextEdit(kAmountField, CRect(324, 282, 456, 300), "Presets amount", CRect(324, 262, 456, 274), page)
        ->setMaxChars(4);
    generate = addTextButton(kGenerateButton, CRect(324, 324, 456, 360), kGenerateIdle, page);
    generate->setFont(font);

    // This view only supplies the box and its caption and is told not to draw text. The two
    // transparent labels made next lie on top of it: the messages from 44 to 158 and the status
    // line from 158 to 178, so each can change without rewriting the other.
    CTextLabel* box = addCaptionedTextView(CRect(252, 42, 456, 180), "Assistant", CRect(252, 22, 456, 34), page);
    box->setStyle(box->getStyle() | kNoTextStyle);
    mainAssistantText = new CTextLabel(zoomedRect(CRect(254, 44, 454, 158), zoom), nullptr, nullptr,
                                       kNoFrame | kMultiLineStyle);
    statusLine = new CTextLabel(zoomedRect(CRect(254, 158, 454, 178), zoom), nullptr, nullptr, kNoFrame);
    for (CTextLabel* view : {mainAssistantText, statusLine}) {
        view->setTransparency(true);
        view->setFont(smallFont);
        view->setFontColor(kTextColour);
        view->setHoriAlign(kLeftText);
        view->setTextInset(CPoint(3, 2));
        view->setMouseEnabled(false);
        page->addView(view);
    }

    // Badges 1 to 6 go down the left column at 24, 84 and on to 324. Badges 7 to 9 stand at 204,
    // 264 and 324 beside the corrector, the amount and the Generate button.
    for (int32_t k = 0; k < 6; ++k)
        addRowBadge(page, k + 1, 12, 24 + 60 * k);
    for (int32_t k = 0; k < 3; ++k)
        addRowBadge(page, k + 7, 252, 204 + 60 * k);
    const auto& ornament = resources::atlas::kOrnament;
    for (double y : {306.0, 366.0})
        page->addView(new CSubImageView(zoomedRect(CRect(130, y, 204, y + 8), zoom), getBitmap(kGenerationSheet),
                                        CPoint(ornament.x * zoom, ornament.y * zoom)));
}

void NNCreatePresetDialog::buildConfigPage() {
    CViewContainer* page = configPage;
    addCaption("Copy ID from account", CRect(84, 22, 216, 34), page);
    buttons[kAccountPageButton] = addTextButton(kAccountPageButton, CRect(84, 42, 216, 60), "Open Account Page", page);
    CTextEdit* id = addCaptionedTextEdit(kIdField, CRect(84, 102, 216, 120), "Paste ID", CRect(84, 82, 216, 94), page);
    // Replaces the limit of 8 characters that addCaptionedTextEdit sets, which would cut off an
    // ID.
    id->setMaxChars(kIdMaxChars);
    id->setPlaceholderString("Service ID");
    idActionsButton = addTextButton(kIdActionsButton, CRect(198, 80, 216, 98), kIdActionsIdle, page);
    idActionsButton->setRoundRadius(3);
    // The order of these words fixes the item numbers: Paste is 0, Clear 1 and Undo 2. idAction
    // switches on them and openIdActions takes entry 2 as Undo, so all three places have to change
    // together.
    addOptionMenu(-1, "Paste Clear Undo ", 210, 90, kIdActionsMenu, 0, false, nullptr, page);
    addCaption("Validate ID", CRect(84, 142, 216, 154), page);
    validate = addTextButton(kValidateButton, CRect(84, 162, 216, 180), "Validate", page);
    configAssistantText = addCaptionedTextView(CRect(252, 42, 456, 180), "Assistant", CRect(252, 22, 456, 34), page);
    informationView = addCaptionedTextView(CRect(14, 224, 456, 364), "Information", CRect(12, 204, 456, 216), page);
    for (int32_t k = 0; k < 3; ++k)
        addRowBadge(page, k + 1, 12, 24 + 60 * k);
}

void NNCreatePresetDialog::addRowBadge(CViewContainer* page, int32_t number, double x, double y) {
    const auto& badge = resources::atlas::kRowBadge;
    // The picture and the number share one rectangle, and the picture is added first so that the
    // number is drawn over it. The badge starts 24 to the right of x: for x 12 it spans 36 to 72,
    // just left of the controls at 84.
    page->addView(new CSubImageView(zoomedRect(CRect(x + 24, y, x + 60, y + 36), zoom), getBitmap(kGenerationSheet),
                                    CPoint(badge.x * zoom, badge.y * zoom)));
    auto* label = new CTextLabel(zoomedRect(CRect(x + 24, y, x + 60, y + 36), zoom), std::to_string(number).c_str(),
                                 nullptr, kNoFrame);
    label->setTransparency(true);
    label->setFont(font);
    label->setFontColor(kTextColour);
    label->setHoriAlign(kCenterText);
    label->setMouseEnabled(false);
    page->addView(label);
}

CTextButton* NNCreatePresetDialog::addTextButton(int32_t tag, const CRect& at100, const std::string& title,
                                                 CViewContainer* container) {
    // The dialog is the button's listener, so its clicks arrive in valueChanged under this tag. A
    // tag used twice would replace the earlier entry in buttons.
    auto* button = new CTextButton(zoomedRect(at100, zoom), this, tag, title.c_str());
    button->setFont(smallFont);
    button->setTextColor(kTextColour);
    button->setTextColorHighlighted(kTextColour);
    button->setBackColor(kActiveColour);
    button->setBackColorHighlighted(kHighlight);
    button->setFrameColor(kFrameColour);
    button->setFrameColorHighlighted(kFrameColour);
    button->setRoundRadius(5 * zoom);
    button->setFrameWidth(1);
    container->addView(button);
    buttons[tag] = button;
    return button;
}

CTextLabel* NNCreatePresetDialog::addCaption(const std::string& caption, const CRect& at100, CViewContainer* container) {
    if (caption.empty())
        return nullptr;
    auto* label = new CTextLabel(zoomedRect(at100, zoom), caption.c_str(), nullptr, kNoFrame);
    label->setTransparency(true);
    label->setFont(smallFont);
    label->setFontColor(kTextColour);
    label->setHoriAlign(kLeftText);
    label->setMouseEnabled(false);
    container->addView(label);
    return label;
}

COptionMenu* NNCreatePresetDialog::addCaptionedMenu(int32_t tag, const CRect& at100, const std::string& caption,
                                                    const CRect& captionAt100, CViewContainer* container) {
    addCaption(caption, captionAt100, container);
    auto* menu = new COptionMenu(zoomedRect(at100, zoom), this, tag, nullptr, nullptr, kPopupStyle | kCheckStyle);
    menu->setValue(0);
    menu->setBackColor(kActiveColour);
    menu->setFont(smallFont);
    menu->setFontColor(kTextColour);
    menu->setFrameColor(kFrameColour);
    menu->setStyle(menu->getStyle() | kRoundRectStyle);
    menu->setRoundRectRadius(5 * zoom);
    menu->setHoriAlign(kLeftText);
    menu->setTextInset(CPoint(6 * zoom, 0));
    container->addView(menu);
    menus[tag] = menu;
    return menu;
}

CTextEdit* NNCreatePresetDialog::addCaptionedTextEdit(int32_t tag, const CRect& at100, const std::string& caption,
                                                      const CRect& captionAt100, CViewContainer* container) {
    addCaption(caption, captionAt100, container);
    // The base class's helper gets the unzoomed numbers, unlike the views that are created here
    // directly with zoomedRect.
    CTextEdit* edit = addTextEdit(at100.left, at100.top, at100.getWidth(), at100.getHeight(), tag, false);
    // A default limit; a caller whose field needs another length sets it on the returned field.
    edit->setMaxChars(8);
    edit->setBackColor(kActiveColour);
    edit->setFont(smallFont);
    edit->setFontColor(kTextColour);
    edit->setFrameColor(kFrameColour);
    edit->setTextInset(CPoint(3 * zoom, 1));
    container->addView(edit);
    textEdits[tag] = edit;
    return edit;
}

CTextLabel* NNCreatePresetDialog::addCaptionedTextView(const CRect& at100, const std::string& caption,
                                                       const CRect& captionAt100, CViewContainer* container) {
    addCaption(caption, captionAt100, container);
    auto* view = new CTextLabel(zoomedRect(at100, zoom), nullptr, nullptr, kMultiLineStyle);
    view->setMouseEnabled(false);
    view->setBackColor(kActiveColour);
    view->setFont(smallFont);
    view->setFontColor(kTextColour);
    view->setFrameColor(kFrameColour);
    view->setFrameWidth(1);
    view->setHoriAlign(kLeftText);
    view->setTextInset(CPoint(3 * zoom, 2 * zoom));
    container->addView(view);
    return view;
}

bool NNCreatePresetDialog::isMainPageShown() const { return mainPage->isVisible(); }

// Looks through the three maps first, then handles the two controls that are in none of them: the
// strength knob and the ID actions menu. An unknown tag gives null.
CControl* NNCreatePresetDialog::getControl(int32_t tag) const {
    if (auto it = buttons.find(tag); it != buttons.end())
        return it->second;
    if (auto it = menus.find(tag); it != menus.end())
        return it->second;
    if (auto it = textEdits.find(tag); it != textEdits.end())
        return it->second;
    if (tag == kDnaQKnob)
        return dnaQKnob;
    if (tag == kIdActionsMenu)
        return getOptionMenu(kIdActionsMenu);
    return nullptr;
}

COptionMenu* NNCreatePresetDialog::getMenu(int32_t tag) const {
    auto it = menus.find(tag);
    return it != menus.end() ? it->second : nullptr;
}

// Null for a tag that was never built. Most callers in this file use the result unchecked, so the
// fields they name have to be created in the build methods.
CTextEdit* NNCreatePresetDialog::getTextEdit(int32_t tag) const {
    auto it = textEdits.find(tag);
    return it != textEdits.end() ? it->second : nullptr;
}

std::string NNCreatePresetDialog::mainText() const { return mainAssistantText->getText(); }
std::string NNCreatePresetDialog::statusText() const { return statusLine->getText(); }
std::string NNCreatePresetDialog::configText() const { return configAssistantText->getText(); }
std::string NNCreatePresetDialog::informationText() const { return informationView->getText(); }

void NNCreatePresetDialog::setText(CTextLabel* view, const std::string& text) {
    view->setText(text);
    view->invalid();
}

// The first line goes in without a line break before it: "A" into an empty view and then "B" gives
// "A", a break and "B".
void NNCreatePresetDialog::appendLine(CTextLabel* view, const std::string& line) {
    const std::string old = view->getText();
    setText(view, old.empty() ? line : old + "\n" + line);
}

void NNCreatePresetDialog::redrawTexts() {
    for (CTextLabel* view : {mainAssistantText, statusLine, configAssistantText, informationView})
        view->invalid();
}

// Changes both the mouse handling and the back colour, so that a button that ignores clicks also
// looks disabled.
void NNCreatePresetDialog::enableButton(CTextButton* button, bool enabled) {
    button->setMouseEnabled(enabled);
    button->setBackColor(enabled ? kActiveColour : kDisabledColour);
    button->invalid();
}

// Going busy also blocks the button, which prevents a second request while one is being sent.
// Ending busy restores only the title; making the button clickable again, with its normal colour,
// takes a separate call to enableButton.
void NNCreatePresetDialog::setGenerateBusy(bool busy) {
    generate->setTitle(busy ? kGenerateBusy : kGenerateIdle);
    if (busy) {
        generate->setMouseEnabled(false);
        generate->setBackColor(kPanelColour);
    }
    generate->invalid();
}

// The tab of the visible page stops taking the mouse. It is an on/off button, so a second click
// would otherwise switch it off while its page stays open.
void NNCreatePresetDialog::showPage(bool main) {
    mainPage->setVisible(main);
    configPage->setVisible(!main);
    CTextButton* current = main ? mainTab : configTab;
    CTextButton* other = main ? configTab : mainTab;
    current->setValue(1);
    current->setMouseEnabled(false);
    other->setValue(0);
    other->setMouseEnabled(true);
    panel->invalid();
}

// Fills only the five menu choices. Seed, count, weight and folder keep their defaults here;
// startGeneration sets them itself, and the export passes the field texts separately.
AIParams NNCreatePresetDialog::currentChoices() const {
    AIParams params;
    params.net = menuTitle(kNetMenu);
    params.model = menuTitle(kModelMenu);
    params.corrector = menuTitle(kCorrectorMenu);
    params.timbre = menuTitle(kTimbreMenu);
    params.mode = menuTitle(kModeMenu);
    return params;
}

void NNCreatePresetDialog::setFieldText(int32_t tag, const std::string& text) {
    CTextEdit* field = getTextEdit(tag);
    field->setText(text);
    field->invalid();
}

// value is on the 0-100 scale of the field and the knob runs from 0 to 1, so 50 sets the knob to
// 0.5. The text is passed separately because it can be coarser than the knob's position.
void NNCreatePresetDialog::setDnaQ(double value, const std::string& text) {
    CTextEdit* field = getTextEdit(kDnaQField);
    field->setText(text);
    field->invalid();
    dnaQKnob->setValue(static_cast<float>(value * 0.01));
    dnaQKnob->invalid();
}

// Every control of the dialog reports here and is told apart by its tag. A push button reports its
// press with a value above 0 and its release with 0, so the checks keep an action from running a
// second time on release. The ID actions button is the exception and uses both.
void NNCreatePresetDialog::valueChanged(CControl* control) {
    const int32_t tag = control->getTag();
    const float value = control->getValue();
    switch (tag) {
    case kGenerateButton:
        if (value > 0)
            startGeneration();
        break;
    case kCloseButton:
        if (value > 0)
            close();
        break;
    case kExportButton:
        if (value > 0)
            exportParameters();
        break;
    case kImportButton:
        if (value > 0)
            importParameters();
        break;
    case kMainTab:
    case kConfigTab:
        if (value > 0.5f)
            showPage(tag == kMainTab);
        break;
    case kDiceButton:
        if (value > 0)
            rollDice();
        break;
    case kAccountPageButton:
        // openWeb is a replaceable function; calling an empty one would throw, hence the second
        // test.
        if (value > 0 && openWeb)
            openWeb(kAccountPageAddress);
        break;
    case kValidateButton:
        if (value > 0)
            validateId();
        break;
    case kIdField:
        idTextChanged();
        break;
    case kNetMenu:
    case kModelMenu:
    case kTimbreMenu:
    case kModeMenu:
        menuChanged(tag);
        break;
    case kDnaQField:
        dnaQTextChanged();
        break;
    case kIdActionsMenu: {
        int32_t item = -1;
        // item is passed on only when the menu reports a chosen entry, so the starting value of -1
        // never reaches idAction.
        if (auto* menu = dynamic_cast<COptionMenu*>(control); menu && menu->getLastItemMenu(item))
            idAction(item);
        break;
    }
    case kIdActionsButton:
        openIdActions(value > 0);
        break;
    case kDnaQKnob:
        dnaQKnobChanged();
        break;
    default:
        break;
    }
}

void NNCreatePresetDialog::startGeneration() {
    // Only the presence of a stored ID matters here. The text is wiped at once and neither the
    // request parameters nor the saved settings receive it from this method.
    std::string id = loadAIId().first;
    const bool haveId = !id.empty();
    wipeSecret(id);
    if (!haveId) {
        setText(mainAssistantText, "Error: ID is not valid.\nSwitch to 'Config' tab and configure ID.");
        errorShown = true;
        return;
    }
    PresetManagerModel* model = getPresetManagerModel();
    Config* config = getConfig();
    MetadataStorage* storage = getMetadataStorage();
    if (!model || !config || !storage)
        return;
    // The seed is taken from the field as it stands now. Text such as "abc" or an empty field
    // gives 0, which is used like any other seed.
    const uint32_t seed = generation::seedFromText(getTextEdit(kSeedField)->getText());
    const std::string folderName = generation::outputFolderNameNow();

    // The new folder always goes into the user library: below the selected folder when
    // that is one of the user library's, else at its root.
    const FolderItem& selected = model->selectedFolder;
    const std::string parent = selected.isFactory ? std::string() : selected.path;
    // Builds the workspace path for a folder name: with parent "Bass" the name "X" becomes
    // "Bass/X", with an empty parent just "X". The reservation check, the error text and the final
    // path all go through it, so they agree on the place.
    const auto outputNamed = [&parent](const std::string& name) {
        return WorkspacePath(parent.empty() ? name : parent + "/" + name, 0);
    };
    // Each request gets a folder of its own: a name on disk or owned by a job still
    // waiting for its presets (of this instance or another) is passed over.
    const std::vector<std::string> stored = model->storedTaskFolders();
    // A snapshot taken once for the whole search. It is compared in the toText form, so the keys
    // built in reserved have to use that same form.
    const std::set<std::string> waiting(stored.begin(), stored.end());
    const auto reserved = [&](const std::string& name) {
        const std::string key = outputNamed(name).toText();
        return waiting.count(key) != 0 || model->isFolderPending(key);
    };
    // An empty absolute path means there is nowhere to create the folder. No attempt is made then,
    // why stays empty, and the message below shows the workspace path without a reason.
    const std::string parentAbsolute = WorkspacePath(parent, 0).absolutePath(*config);
    std::string why;
    const auto made = parentAbsolute.empty() ? std::nullopt
                                             : generation::makeOutputFolder(parentAbsolute, folderName, reserved, why);
    if (!made) {
        const WorkspacePath wanted = outputNamed(folderName);
        const std::string absolute = wanted.absolutePath(*config);
        setText(mainAssistantText, "Failed to create the directory in workspace: " +
                                       (absolute.empty() ? wanted.getPath() : absolute) +
                                       (why.empty() ? std::string() : " (" + why + ")"));
        errorShown = true;
        return;
    }
    // The name that was created can differ from folderName when that one was already taken. From
    // here on only the returned name may be used, or the request and the index would point at
    // another folder.
    const WorkspacePath output = outputNamed(*made);
    // Opens the parent in the tree so that the new folder can be seen. With a factory folder
    // selected the output goes to the user library's root, so that folder is left as it is.
    if (!selected.isFactory)
        model->selectedFolder.expanded = true;

    // "500" gives 128, "-3" gives 1 and an empty field gives 0. The result is written back so that
    // the field shows the number that is really requested.
    const int32_t count = generation::presetCountForRequest(getTextEdit(kAmountField)->getText());
    setFieldText(kAmountField, std::to_string(count));

    AIParams params = currentChoices();
    params.outputFolder = output;
    params.presetCount = count;
    // Most significant byte first: seed 258 gives 0, 0, 1 and 2.
    const auto bytes = generation::seedBytes(seed);
    params.seed0 = bytes[0];
    params.seed1 = bytes[1];
    params.seed2 = bytes[2];
    params.seed3 = bytes[3];
    params.weight = generation::weightForRequest(getTextEdit(kDnaQField)->getText());
    params.version = "1.0";
    params.filename.clear();

    // Busy before the request goes out: a refusal answers at once, and its error must
    // find the button to give back.
    setGenerateBusy(true);
    if (IEventBus* bus = getEventBus()) {
        // The event holds a pointer to the local params, so a handler that needs them after this
        // method has ended must keep its own copy.
        StartAIRequestEvent start(&params);
        bus->post(&start);
    }
    config->aiRequest = params;
    // The settings remember the choices of this request but not its folder, which belongs to this
    // one run. Only the copy in config is emptied; params keeps its folder.
    config->aiRequest.outputFolder = WorkspacePath();
    config->save();

    // The folder is new on disk, so it is entered in the metadata under its workspace path. forget
    // gives up the reference held here, and indexer must not be used after it.
    if (NewFileIndexer* indexer = storage->createFileIndexer(storage->getUserFolder(), 0)) {
        indexer->indexFile(output.getPath(), true);
        indexer->forget();
    }
    storage->updateExpandableFlags();
    if (IEventBus* bus = getEventBus()) {
        UpdateFolderPendingAnimationEvent pending(output.getPath());
        bus->post(&pending);
    }
}

void NNCreatePresetDialog::hideDialog() {
    {
        // The timer is stopped under the mutex, and the inner block ends the lock before the view
        // calls that follow, so those run without it.
        MutexLock guard(mutex);
        statusTimer->stop();
    }
    // A hidden dialog keeps no ID text in its field.
    clearIdField();
    setVisible(false);
    dialogstyle::releaseFrame(getFrame(), this);
}

// hideDialog alone takes the dialog away without telling anyone; this adds the event that lets
// others know the modal dialog has ended.
void NNCreatePresetDialog::close() {
    hideDialog();
    if (IEventBus* bus = getEventBus()) {
        ModalDialogClosedEvent closed(kDialogId);
        bus->post(&closed);
    }
}

void NNCreatePresetDialog::exportParameters() {
    NNPresetDataHolder holder;
    // The field texts go in as typed, not as Generate would clamp them. writeParametersFile turns
    // a text that is not a number into one, so its output is valid JSON and the result of loadText
    // is not examined.
    holder.loadText(generation::writeParametersFile(currentChoices(), getTextEdit(kAmountField)->getText(),
                                                    getTextEdit(kSeedField)->getText(),
                                                    getTextEdit(kDnaQField)->getText()));
    // The toolkit's own dialogs are used unless fileOpsUi has been set to another implementation.
    ToolkitFileOpsUi dialogs(getFrame(), zoom);
    if (!FileOps(fileOpsUi ? *fileOpsUi : dialogs).saveFile(holder))
        showActionError("The parameters file could not be saved.");
}

void NNCreatePresetDialog::showActionError(const std::string& text) {
    // Export and Import can be pressed from either page, so the message goes to the assistant box
    // of the page that is visible.
    setText(isMainPageShown() ? mainAssistantText : configAssistantText, text);
    errorShown = true;
}

void NNCreatePresetDialog::importParameters() {
    NNPresetDataHolder holder;
    ToolkitFileOpsUi dialogs(getFrame(), zoom);
    const int32_t opened = FileOps(fileOpsUi ? *fileOpsUi : dialogs).openFiles(holder);
    if (opened == FileOps::kFailed)
        showActionError("The file is not an Orvik AI Parameters file; nothing was changed.");
    // Every result other than an opened file leaves here before any field has changed; only
    // kFailed has shown a message.
    if (opened != FileOps::kOpened)
        return;
    const generation::ImportedParameters imported = generation::readParametersFile(holder.getJson(), random);
    // All five menus are rebuilt together because the lists depend on each other: the net decides
    // the models, the model its timbres, and so on down to the correctors.
    rebuildMenus(-1, -1, -1, -1, -1, kNetFlag | kModelFlag | kTimbreFlag | kModeFlag | kCorrectorFlag,
                 &imported.params);
    setFieldText(kAmountField, std::to_string(imported.presetCount));
    // The seed is shown signed, so a seed of 4294967295 appears as -1. Nothing is lost:
    // seedFromText keeps the low 32 bits, which turns -1 back into 4294967295.
    setFieldText(kSeedField, std::to_string(imported.seed));
    setDnaQ(imported.weight, std::to_string(imported.weight));
}

void NNCreatePresetDialog::rollDice() { setFieldText(kSeedField, std::to_string(generation::diceSeed(random))); }

// Sends either the typed ID or, when the field shows only a mask, the stored one that the mask
// stands for. Both ways out wipe the local copy.
void NNCreatePresetDialog::validateId() {
    CTextEdit* field = getTextEdit(kIdField);
    std::string id = idFieldIsMasked() ? loadAIId().first : trim(field->getText());
    if (!AI::isValidServiceId(id) || id.empty()) {
        wipeSecret(id);
        setText(configAssistantText, kIdNotValidText);
        enableButton(validate, false);
        return;
    }
    errorShown = false;
    // Locks the whole panel while the check runs, including its close button. Nothing in this
    // method unlocks it, so that is left to the handling of the answer.
    panel->setMouseEnabled(false);
    setText(configAssistantText, "Start token validation... Don't close the window.");
    if (IEventBus* bus = getEventBus()) {
        // The event points at id, which is wiped as soon as post returns; a handler has to take
        // what it needs of the text during the post.
        GetAISubscriptionInfoEvent ask(&id, false);
        bus->post(&ask);
    }
    wipeSecret(id);
}

bool NNCreatePresetDialog::idFieldIsMasked() const {
    // A single star anywhere marks the text as a mask, so this holds only as long as a real ID
    // never contains one.
    return getTextEdit(kIdField)->getText().find('*') != std::string::npos;
}

void NNCreatePresetDialog::idTextChanged() {
    CTextEdit* field = getTextEdit(kIdField);
    std::string text = trim(field->getText());
    bool usable = !text.empty();
    if (usable && text.find('*') != std::string::npos) {
        std::string stored = loadAIId().first;
        // A mask is accepted only while it equals the mask of the stored ID exactly. After an edit
        // to even one of its characters it stands for nothing, and Validate is disabled.
        usable = !stored.empty() && text == maskAIId(stored);
        wipeSecret(stored);
    } else if (usable) {
        usable = AI::isValidServiceId(text);
        if (!usable)
            setText(configAssistantText, kIdNotValidText);
    }
    enableButton(validate, usable);
    // Writes the trimmed text back only when trimming changed something. The old text is wiped
    // first so that replacing it leaves no copy of an ID behind.
    if (text != field->getText()) {
        field->wipeText();
        field->setText(text);
    }
    wipeSecret(text);
}

void NNCreatePresetDialog::dnaQTextChanged() {
    const std::string text = getTextEdit(kDnaQField)->getText();
    // "37.9" sets the knob to 0.379 while the field shows 37; "150" sets the knob to 1 and shows
    // 100.
    setDnaQ(generation::dnaQValue(text), std::to_string(generation::dnaQFromText(text)));
}

void NNCreatePresetDialog::dnaQKnobChanged() {
    CTextEdit* field = getTextEdit(kDnaQField);
    // The fraction is cut off, not rounded: a knob at 0.505 shows 50. Only the text is written,
    // because going through setDnaQ would move the knob back to the whole number while it is being
    // turned.
    field->setText(std::to_string(static_cast<int32_t>(dnaQKnob->getValue() * 100.0f)));
    field->invalid();
}

void NNCreatePresetDialog::idAction(int32_t item) {
    CTextEdit* field = getTextEdit(kIdField);
    TextUndoStack& undo = getTextUndoStack();
    switch (item) {
    case 0: { // Paste
        std::optional<std::string> clip = Clipboard::getText(getFrame());
        if (!clip || clip->empty())
            break;
        // The clip is cut to kPasteMaxBytes before trimming, so a huge clipboard text is never
        // copied whole into the field. The local copy of the clip is wiped as soon as this part
        // has been taken from it.
        std::string pasted = trim(clip->substr(0, std::min(clip->size(), kPasteMaxBytes)));
        wipeSecret(*clip);
        // The field's text is (or hides) a service ID: it never goes onto the undo stack.
        undo.push(field->getText(), true);
        field->wipeText();
        field->setText(pasted);
        field->invalid();
        // The length is tested on the pasted text itself, so a text longer than the field allows
        // is refused even if the part that fits would look like an ID.
        const bool valid = !pasted.empty() && pasted.size() <= std::size_t(kIdMaxChars) && AI::isValidServiceId(pasted);
        enableButton(validate, valid);
        if (!valid)
            setText(configAssistantText, kIdNotValidText);
        wipeSecret(pasted);
        break;
    }
    case 1: // Clear
        undo.push(field->getText(), true);
        clearIdField();
        enableButton(validate, false);
        // Without a stored ID a request would be turned down at once, so Generate is disabled
        // together with Validate.
        enableButton(generate, false);
        setText(informationView, "");
        // Storing an empty text removes the ID. NotFound counts as success, since nothing was
        // stored and the wanted state is already reached.
        if (const int32_t removed = storeAIId("");
            removed == CredentialResult::Success || removed == CredentialResult::NotFound)
            setText(configAssistantText, "ID information is removed from Orvik.");
        else
            setText(configAssistantText, "The stored ID could not be removed from this computer.");
        invalid();
        break;
    case 2: { // Undo
        // Validate is enabled without looking at the restored text, because validateId checks the
        // ID again when it is pressed.
        enableButton(validate, true);
        std::string previous;
        // With nothing to take back the field keeps its text. previous is wiped in both cases.
        if (undo.pop(previous)) {
            field->setText(previous);
            field->invalid();
        }
        wipeSecret(previous);
        break;
    }
    default:
        break;
    }
    if (COptionMenu* menu = getOptionMenu(kIdActionsMenu))
        menu->invalid();
}

// Called for the press and for the release of the button. The press changes the mark and opens the
// menu; the release only puts the idle mark back.
void NNCreatePresetDialog::openIdActions(bool pressed) {
    idActionsButton->setTitle(pressed ? kIdActionsPressed : kIdActionsIdle);
    idActionsButton->invalid();
    if (!pressed)
        return;
    COptionMenu* menu = getOptionMenu(kIdActionsMenu);
    if (!menu)
        return;
    // Undo can be chosen only while the stack holds something. This is looked up at each opening,
    // since the stack changes between them.
    if (CMenuItem* undoItem = menu->getEntry(2))
        undoItem->setEnabled(!getTextUndoStack().empty());
    // The chosen entry does not come back from this call; it arrives in valueChanged under
    // kIdActionsMenu and goes on to idAction.
    menu->popup();
}

// Puts only the masked form into the field. Its stars make idFieldIsMasked true, so a later
// Validate uses the stored ID and not the visible text.
void NNCreatePresetDialog::showStoredIdMasked() {
    std::string stored = loadAIId().first;
    CTextEdit* field = getTextEdit(kIdField);
    field->wipeText();
    field->setText(maskAIId(stored));
    field->invalid();
    wipeSecret(stored);
}

void NNCreatePresetDialog::clearIdField() {
    // Also called during teardown, so unlike the other users of the field it allows for one that
    // does not exist.
    if (CTextEdit* field = getTextEdit(kIdField)) {
        field->wipeText();
        field->invalid();
    }
}

} // namespace orvik
