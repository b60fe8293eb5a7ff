/*
 * Turns a dialog answer into a change, and a failed change into a new question. The bus hands
 * answers to process, which ignores other dialog ids and runs execute on a positive result. If
 * execute answers false, process posts a Retry/Cancel dialog under the same id, so its answer
 * comes back to the same action. GUIAction's execute fetches the panel's model and index and
 * leaves the change to carryOut.
 */
#include "browser/Action.h"

#include "browser/PresetManager.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"

#include <utility>

namespace orvik {

Action::Action(IEventBus* bus, int32_t dialogId) : bus(bus), dialogId(dialogId) {
    if (bus)
        bus->subscribe(MessageDialogCloseResultEvent::kId, this);
}

Action::~Action() {
    if (bus)
        bus->unsubscribeAll(this);
}

int Action::process(IEvent* event) {
    if (!event || event->getType() != MessageDialogCloseResultEvent::kId)
        return 0;
    auto* answer = static_cast<MessageDialogCloseResultEvent*>(event);
    if (answer->dialogId() != dialogId)
        return 0;
    const int32_t result = answer->result();
    // Any other result ends the exchange, so the kept texts are dropped and cannot turn up in a
    // later Retry.
    if (result != dialogResult::Ok && result != dialogResult::Yes && result != dialogResult::Retry) {
        lastTexts.reset();
        return 0;
    }
    bool done = false;
    if (auto* text = dynamic_cast<TextMessageDialogCloseResultEvent*>(answer)) {
        // Stored before execute runs, because a failure needs them for the Retry.
        lastTexts = Texts{text->initialText(), text->enteredText()};
        done = execute(*text);
    } else if (result == dialogResult::Retry && lastTexts) {
        // The Retry of a text question: the name the user typed the first time.
        TextMessageDialogCloseResultEvent again(answer->context(), result, dialogId, answer->value(),
                                                lastTexts->initial, lastTexts->entered);
        done = execute(again);
    } else {
        done = execute(*answer);
    }
    if (done) {
        lastTexts.reset();
        return 0;
    }
    // Held in a named string so that the pointer from c_str stays valid through the post.
    const std::string reason = errorText();
    ShowMessageRetryCancelDialogEvent retry(reason.c_str(), dialogId, std::string(), nullptr);
    if (bus)
        bus->post(&retry);
    return 0;
}

GUIAction::GUIAction(PresetManager* owner, int32_t dialogId, std::string failedText, bool namesSomething)
    : Action(owner ? owner->getEventBus() : nullptr, dialogId), owner(owner), failedText(std::move(failedText)),
      namesSomething(namesSomething) {}

bool GUIAction::execute(MessageDialogCloseResultEvent& event) {
    errorMessage.clear();
    auto* text = namesSomething ? dynamic_cast<TextMessageDialogCloseResultEvent*>(&event) : nullptr;
    PresetManagerModel* model = owner->getModel();
    MetadataStorage* storage = owner->getMetadataStorage();
    if ((namesSomething && !text) || !model || !storage)
        return fail(failedText);
    return carryOut(event, text, model, storage);
}

bool GUIAction::fail(const std::string& reason) {
    errorMessage = reason;
    return false;
}

} // namespace orvik
