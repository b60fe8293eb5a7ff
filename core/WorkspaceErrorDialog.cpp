#include "core/WorkspaceErrorDialog.h"

#include "core/Constants.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"

namespace orvik {

void postWorkspaceErrorDialog(const std::string& message, IEventBus* bus, int dialogId) {
    if (bus == nullptr)
        return;
    // The event borrows the message text; it lives until the post returns.
    ShowMessageOkDialogEvent event(message.c_str(), dialogId, workspaceErrorCaption, nullptr);
    bus->post(&event);
}

} // namespace orvik
