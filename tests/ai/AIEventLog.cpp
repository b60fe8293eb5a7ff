/*
 * Listens on the event bus and turns the events it subscribed to into short text lines, in order
 * of arrival, so that a test can compare a whole sequence. The constructor subscribes, process()
 * writes, the destructor unsubscribes. Payloads and account data go into separate lists, because
 * the lines leave them out or show only a part.
 */
#include "ai/AIEventLog.h"

#include "core/events/AIEvents.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"

namespace orvik::test {

namespace {

// Must match the cases in process(): an ID that is missing here is never delivered, and one
// without a case is dropped silently.
constexpr int kIds[] = {2, 20, 38, 39, 40, 41, 42, 43, 44, 45, 47};

} // namespace

// Keeps a reference, so the bus must outlive the log.
AIEventLog::AIEventLog(IEventBus& eventBus) : bus(eventBus) {
    for (int id : kIds)
        bus.subscribe(id, this);
}

// Otherwise the bus would keep a pointer to a destroyed log.
AIEventLog::~AIEventLog() { bus.unsubscribeAll(this); }

int AIEventLog::process(IEvent* event) {
    // The casts below are unchecked; each number must stay paired with its event class.
    switch (event->getType()) {
    case 2: {
        auto* e = static_cast<ShowMessageDialogEvent*>(event);
        lines.push_back("Dialog(" + std::to_string(e->dialogId()) + "|" + e->caption() + "|" + e->text() + ")");
        break;
    }
    case 20:
        lines.push_back("GenerateDialog");
        break;
    case 38:
        lines.push_back("Pending(" + static_cast<StartFolderPendingAnimationEvent*>(event)->param()->toText() + ")");
        break;
    case 39:
        lines.push_back("UpdatePending(" + static_cast<UpdateFolderPendingAnimationEvent*>(event)->folder() + ")");
        break;
    case 40: {
        auto* e = static_cast<SaveAITaskUUIDEvent*>(event);
        lines.push_back("Save(" + *e->first() + "|" + e->second()->toText() + ")");
        break;
    }
    case 41: {
        auto* e = static_cast<GetAITaskStatusEvent*>(event);
        const AITaskState& s = *e->taskState();
        lines.push_back("Poll(" + s.accountId + "|" + s.taskId + "|" + s.folder.toText() + "|"
                        + std::to_string(e->startDelay()) + ")");
        break;
    }
    case 42:
        lines.push_back("Submitted(" + std::to_string(static_cast<AIDialogSubmitResultEvent*>(event)->resultCode()) + ")");
        break;
    case 43: {
        auto* e = static_cast<AIGenerationResultEvent*>(event);
        lines.push_back("Result(" + *e->first() + "|" + e->second()->toText() + "|" + (e->cancelled() ? "canceled" : "done")
                        + ")");
        // Stored for cancelled results too, so the entries match the "Result" lines one to one.
        payloads.push_back(*e->third());
        break;
    }
    case 44:
        lines.push_back("Saved(" + static_cast<AIGenerationResultSavedEvent*>(event)->text() + ")");
        break;
    case 45: {
        auto* e = static_cast<AIErrorEvent*>(event);
        // The third value may be null and is then written as "-", as in "Error(429|text|-)".
        lines.push_back("Error(" + std::to_string(*e->first()) + "|" + *e->second() + "|"
                        + (e->third() != nullptr ? *e->third() : std::string("-")) + ")");
        break;
    }
    case 47: {
        auto* e = static_cast<GetAISubscriptionInfoResponse*>(event);
        lines.push_back("Account(" + std::to_string(*e->first()) + "|" + e->second()->status + "|"
                        + (e->silent() ? "silent" : "shown") + ")");
        accounts.push_back(*e->second());
        break;
    }
    default:
        break;
    }
    return 0;
}

} // namespace orvik::test
