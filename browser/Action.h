#pragma once

#include "core/events/IEventProcessor.h"
#include "workspace/StorageResult.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvik {

class IEventBus;
class MessageDialogCloseResultEvent;
class MetadataStorage;
class PresetManager;
class PresetManagerModel;
class TextMessageDialogCloseResultEvent;

// A workspace command bound to one message-dialog id. The browser first asks (a yes/no
// question or a text-entry dialog with a name check); when the dialog with this id closes
// with OK, Yes or Retry, the action carries the change out on disk and in the library
// index. A failure is offered again in a Retry/Cancel dialog with the reason, and Retry
// runs the same change once more.
//
// The plain Retry/Cancel dialog answers without the texts of a text-entry question, so
// an action keeps the initial and entered text of the last text answer and a Retry uses
// them. GUI thread only, inside the bus's synchronous post.
class Action : public IEventProcessor {
public:
    // Subscribes to the dialog answers (id 8) on bus.
    Action(IEventBus* bus, int32_t dialogId);
    ~Action() override;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    int process(IEvent* event) override;
    // Carries the change out; false when it failed, errorText then says why.
    virtual bool execute(MessageDialogCloseResultEvent& event) = 0;
    virtual std::string errorText() const = 0;
    int32_t getDialogId() const { return dialogId; }

protected:
    IEventBus* bus;
    const int32_t dialogId;

private:
    struct Texts {
        std::string initial;
        std::string entered;
    };
    std::optional<Texts> lastTexts;
};

// An action of the browser panel: it reaches the model, the library index, the bank and
// the settings through its owner.
class GUIAction : public Action {
public:
    // failedText is the reason given when the panel has no model or index, or when a name
    // question (namesSomething) was answered without its texts.
    GUIAction(PresetManager* owner, int32_t dialogId, std::string failedText, bool namesSomething);
    std::string errorText() const override { return errorMessage; }
    // Clears the last reason and carries the change out with the panel's model and index.
    bool execute(MessageDialogCloseResultEvent& event) final;

protected:
    // The change itself. text holds the answer's texts (null for a yes/no question); model
    // and storage are never null.
    virtual bool carryOut(MessageDialogCloseResultEvent& event, TextMessageDialogCloseResultEvent* text,
                          PresetManagerModel* model, MetadataStorage* storage) = 0;
    // Records the reason and answers false, for `return fail(...)`.
    bool fail(const std::string& reason);
    bool fail(const StorageResult& result) { return fail(result.message); }

    PresetManager* const owner; // the panel; it owns the action
    const std::string failedText;
    const bool namesSomething;
    std::string errorMessage;
};

} // namespace orvik
