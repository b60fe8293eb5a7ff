#include "editor/EditorBase.h"

#include "core/events/IEvent.h"

namespace orvik {

int EditorBase::process(IEvent* event) { return event ? event->getType() : 0; }

void EditorBase::onIdle() {}

void EditorBase::notePlayed() {
    if (!historyFlag)
        postToEditor(ToUIMessage{ToUIMessage::StoreHistory, 0, 0.0f});
    historyFlag = true;
}

} // namespace orvik
