// The generation dialog's answers to the bus, its status timer and its hover help.

#include "ai/dialog/NNCreatePresetDialog.h"

#include "ai/AIRecords.h"
#include "ai/CredentialStore.h"
#include "ai/GenerationValues.h"
#include "ai/SecretText.h"
#include "core/Config.h"
#include "core/events/AIEvents.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "editor/DialogStyle.h"
#include "platform/kit/NumberText.h"
#include "platform/gui/CVSTGUITimer.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/CTextEdit.h"
#include "workspace/MetadataStorage.h"

#include <sstream>

namespace orvik {

using namespace vstgui;

namespace {

// Turns bus events, timer ticks and mouse hovers into the texts and button states of the dialog.
// An opening fills the controls from the event's parameters and, when an ID is stored, posts a
// question about the account; a later answer event decides whether Generate may be used. Texts are
// shared ground: answers and hover help write to the same labels the tick resets, so each of them
// stops the timer when its text has to stay. The mouse leaving a control starts the timer again.
// The error flag ties these together by holding back hover help until a tick has cleared it.
constexpr int32_t kClientMessageDialog = 24;


} // namespace

// Payload pointers are checked before use: a missing error text becomes an empty string, and an
// account answer without its record is dropped.
int NNCreatePresetDialog::process(IEvent* event) {
    switch (event->getType()) {
    // The dialog's own opening posts the same event type with id 9, which fails the comparison
    // with 24, so it does not hide itself.
    case ModalDialogOpenedEvent::kId:
        // The client's own message box must be seen: this dialog steps aside.
        if (static_cast<ModalDialogOpenedEvent*>(event)->dialogId() == kClientMessageDialog && isVisible())
            hideDialog();
        break;
    case ShowNNGeneratePresetDialogEvent::kId:
        show(static_cast<ShowNNGeneratePresetDialogEvent*>(event)->params());
        break;
    case AIDialogSubmitResultEvent::kId:
        onSubmitResult();
        break;
    case AIGenerationResultSavedEvent::kId:
        onResultSaved(static_cast<AIGenerationResultSavedEvent*>(event)->text());
        break;
    case AIErrorEvent::kId: {
        auto* error = static_cast<AIErrorEvent*>(event);
        onError(error->second() ? *error->second() : std::string(), error->third() ? *error->third() : std::string());
        break;
    }
    // This is the question, not the answer: seeing it pass on the bus, whoever posted it, is
    // enough to show that an answer is awaited.
    case GetAISubscriptionInfoEvent::kId:
        setText(configAssistantText, "Updating...");
        break;
    case GetAISubscriptionInfoResponse::kId: {
        auto* answer = static_cast<GetAISubscriptionInfoResponse*>(event);
        if (answer->second())
            onSubscriptionInfo(*answer->second(), answer->silent());
        break;
    }
    default:
        break;
    }
    return event->getType();
}

void NNCreatePresetDialog::show(const AIParams& params) {
    if (IEventBus* bus = getEventBus()) {
        ModalDialogOpenedEvent opened(kDialogId);
        bus->post(&opened);
    }
    const AIParams choices = params;
    // Each opening starts from the default text: the account lines of an earlier opening
    // would otherwise pile up under it.
    setText(mainAssistantText, "");
    // The catalogue is read anew at each opening and before the menus are rebuilt; the hover help
    // later takes its descriptions from the same object.
    if (Config* config = getConfig())
        modelDescription.load(*config);
    else
        modelDescription.loadBuiltIn();
    // With -1 for every level no index is forced, so the choice falls to the names in the
    // parameters, else to the first entry.
    rebuildMenus(-1, -1, -1, -1, -1, kNetFlag | kModelFlag | kTimbreFlag | kModeFlag | kCorrectorFlag, &choices);

    setFieldText(kAmountField, std::to_string(choices.presetCount));
    // Joins four parts into one number, seed0 weighing most: 1, 2, 3, 4 give 16777216 + 131072 +
    // 768 + 4 = 16909060. The 64-bit casts matter, as a seed0 of 128 already makes 2147483648, one
    // more than a signed 32-bit integer holds.
    const int64_t seed = int64_t(choices.seed0) * 16777216 + int64_t(choices.seed1) * 65536 +
                         int64_t(choices.seed2) * 256 + int64_t(choices.seed3);
    setFieldText(kSeedField, std::to_string(seed));
    const std::string weight = kit::formatGeneral(choices.weight, 15);
    // The number is read back from the formatted text, so the value and the text handed over
    // agree; text without a leading number gives 0.
    setDnaQ(generation::leadingNumber(weight).value_or(0.0), weight);

    // Has to come before the account question: onSubscriptionInfo takes text without '*' in this
    // field for a newly typed ID and would store it.
    showStoredIdMasked();
    updateTaskStatusLine();
    std::string id = loadAIId().first;
    const bool haveId = !id.empty();
    if (haveId)
        if (IEventBus* bus = getEventBus()) {
            // The event carries a pointer to the local string. That works because the bus calls
            // its subscribers during post, and the string is wiped only afterwards.
            GetAISubscriptionInfoEvent ask(&id, true);
            bus->post(&ask);
        }
    wipeSecret(id);
    setGenerateBusy(false);
    // Generate takes no clicks at first; an account answer with status "active" and presets left
    // enables it.
    generate->setMouseEnabled(false);
    if (!haveId) {
        showPage(false);
        enableButton(generate, false);
        enableButton(validate, false);
        setText(mainAssistantText, kSwitchToConfigText);
        setText(configAssistantText, kCopyIdText);
        setText(informationView, "");
    }
    // Without force this fills the text only if it is still empty, so the hint to switch to the
    // Config tab survives.
    showDefaultAssistantText(false);
    panel->setVisible(true);
    setVisible(true);
    invalid();
    dialogstyle::holdFrame(getFrame(), this, nullptr);
}

void NNCreatePresetDialog::onSubmitResult() {
    updateTaskStatusLine();
    setText(mainAssistantText, "Request is successfully submitted.");
    setGenerateBusy(false);
    enableButton(generate, true);
}

// Stopping the timer keeps the folder line on screen until the mouse next leaves a control. The
// line is appended, so several results finishing in a row all stay listed.
void NNCreatePresetDialog::onResultSaved(const std::string& folder) {
    {
        MutexLock guard(mutex);
        statusTimer->stop();
    }
    updateTaskStatusLine();
    appendLine(mainAssistantText, "Presets are stored in " + folder + " folder.");
}

// Stops the timer so the error is not replaced at once. The flag then makes onMouseEntered return
// early, and onMouseExited starts the countdown that ends the error.
void NNCreatePresetDialog::onError(const std::string& message, const std::string& title) {
    {
        MutexLock guard(mutex);
        statusTimer->stop();
        errorShown = true;
    }
    panel->setMouseEnabled(true);
    // The title goes to the status line on the main page only; with the Config page in front, just
    // the message is shown.
    if (isMainPageShown()) {
        setText(mainAssistantText, message);
        setText(statusLine, title);
    } else {
        setText(configAssistantText, message);
    }
    setGenerateBusy(false);
    enableButton(generate, true);
    enableButton(validate, true);
}

void NNCreatePresetDialog::onSubscriptionInfo(const AITokenInfo& info, bool silent) {
    panel->setMouseEnabled(true);
    // A count of -1 means no number to report, so no line is written; 0 is a real count and is
    // shown.
    if (info.presetsLeftToday != -1)
        appendLine(mainAssistantText, "Presets left (today): " + std::to_string(info.presetsLeftToday));
    if (!info.infoMainPage.empty())
        appendLine(mainAssistantText, info.infoMainPage);
    setText(informationView, generation::accountInformation(info));
    setText(configAssistantText, "");

    CTextEdit* field = getTextEdit(kIdField);
    bool notStored = false;
    // A '*' marks the masked form. Testing for it keeps the mask from being stored over the real
    // ID.
    if (silent && !field->getText().empty() && field->getText().find('*') == std::string::npos) {
        // The answer to Validate: the ID the user entered is good, keep it and hide it.
        // When it cannot be kept, the field keeps it, so the user can try again.
        std::string entered = field->getText();
        notStored = storeAIId(entered) != CredentialResult::Success;
        wipeSecret(entered);
        if (!notStored)
            showStoredIdMasked();
    }
    // For an active account, 5 presets left enable Generate, 0 disables it, and -1 leaves it as it
    // was.
    if (info.status == "active") {
        enableButton(validate, true);
        if (info.presetsLeftToday > 0)
            enableButton(generate, true);
        else if (info.presetsLeftToday == 0)
            enableButton(generate, false);
    } else {
        showPage(false);
        setText(mainAssistantText, kSwitchToConfigText);
        setText(configAssistantText,
                field->getText().empty() ? std::string(kCopyIdAnswerText) : generation::accountStateText(info.status));
        setText(informationView, "");
        enableButton(generate, false);
        enableButton(validate, false);
    }
    // Comes last because the steps above clear or overwrite this label, which would lose the
    // warning.
    if (notStored)
        setText(configAssistantText, kIdNotStoredText);
    redrawTexts();
}

// The completion text needs an earlier positive count: a first count of 0 leaves the line empty,
// while 3 followed by 0 shows that all tasks are completed. The early return leaves lastTaskCount
// untouched, so that text can appear again on later calls.
void NNCreatePresetDialog::updateTaskStatusLine() {
    MetadataStorage* storage = getMetadataStorage();
    int32_t count = 0;
    if (!storage || storage->countAiTasks(count).isError() || count < 1) {
        setText(statusLine, lastTaskCount < 1 ? std::string() : std::string("All AI tasks are completed"));
        return;
    }
    lastTaskCount = count;
    setText(statusLine, "AI tasks in progress: " + std::to_string(count));
}

void NNCreatePresetDialog::showDefaultAssistantText(bool force) {
    if (!force && !mainAssistantText->getText().empty())
        return;
    setText(mainAssistantText, kDefaultText);
}

CMessageResult NNCreatePresetDialog::notify(CBaseObject* sender, IdStringPtr message) {
    if (isMessage(message, CVSTGUITimer::kMsgTimer)) {
        onStatusTick();
        return kMessageNotified;
    }
    return Section::notify(sender, message);
}

// An error takes two ticks to go: the first clears the flag and the title and returns, leaving the
// message readable for another period; the next one restores the usual texts.
void NNCreatePresetDialog::onStatusTick() {
    MutexLock guard(mutex);
    if (errorShown) {
        errorShown = false;
        setText(statusLine, "");
        return;
    }
    if (generate->getMouseEnabled()) {
        showDefaultAssistantText(true);
    } else {
        setText(mainAssistantText, kSwitchToConfigText);
        setText(configAssistantText, kCopyIdText);
        setText(informationView, "");
    }
    redrawTexts();
}

// Finds the help text by comparing the view with the dialog's controls. Views of the main page
// write to its assistant text, the final branch switches to the Config page's label, and an
// unknown view changes no text.
void NNCreatePresetDialog::onMouseEntered(CView* view, CFrame*) {
    if (errorShown || !statusTimer)
        return;
    // Stopped before the checks below, so no tick can replace the help while the mouse rests on
    // the control.
    statusTimer->stop();
    // The descriptions are looked up by net, model, timbre and mode titles, so all four menus need
    // a current entry.
    if (!isVisible() || menuTitle(kNetMenu).empty() || menuTitle(kModelMenu).empty() ||
        menuTitle(kTimbreMenu).empty() || menuTitle(kModeMenu).empty())
        return;
    const std::string net = menuTitle(kNetMenu);
    const std::string model = menuTitle(kModelMenu);
    const std::string timbre = menuTitle(kTimbreMenu);
    CTextLabel* into = mainAssistantText;
    std::string text;
    if (view == getMenu(kModelMenu)) {
        text = modelDescription.modelDesc(net, model);
    } else if (view == getMenu(kTimbreMenu)) {
        text = modelDescription.timbreDesc(net, model, timbre);
    } else if (view == getMenu(kModeMenu)) {
        text = modelDescription.modeDesc(net, model, timbre, menuTitle(kModeMenu));
    } else if (view == dice || view == getTextEdit(kSeedField)) {
        text = "Random number telling Tolvar AI how to generate a set of presets by using patterns and relationships "
               "it has learned from training data. This allows an endless variety of presets to be created.";
    } else if (view == dnaQKnob || view == getTextEdit(kDnaQField)) {
        text = "Affects the fidelity of generation. Higher values provide more accurate result, while lower values "
               "add randomness.";
    } else if (view == getMenu(kCorrectorMenu)) {
        text = "Corrector performs final tuning of some parameters in the resulting presets.";
    } else if (view == getTextEdit(kAmountField)) {
        text = "Preset amount to be generated. Please use the value between 1 and 128.";
    } else if (view == generate) {
        text = "Starting Tolvar AI presets generation.";
    } else if (view == getMenu(kNetMenu)) {
        text = "Current version of Tolvar AI.";
    } else {
        into = configAssistantText;
        if (view == idActionsButton)
            text = "Pop-up menu for actions with the ID.";
        else if (view == getControl(kAccountPageButton))
            text = "Open the account page in the system browser.";
        else if (view == validate)
            text = "ID Verification online.";
        else if (view == getTextEdit(kIdField))
            text = "Text field with account ID.";
        else
            return;
    }
    setText(into, text);
}

void NNCreatePresetDialog::onMouseExited(CView*, CFrame*) {
    // Only a shown dialog has texts to bring back.
    if (!statusTimer || !isVisible())
        return;
    // Stopping first restarts the count, so moving across several controls gives the last text a
    // full period.
    statusTimer->stop();
    statusTimer->start();
}

} // namespace orvik
