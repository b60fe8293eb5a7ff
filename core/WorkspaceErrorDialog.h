#pragma once

#include <string>

namespace orvik {

class IEventBus;

// Shows the message text of a failed workspace operation in the OK dialog, captioned
// "Workspace action error", by posting the request synchronously on the bus. A null bus
// does nothing. Callers holding a workspace result pass its message text.
void postWorkspaceErrorDialog(const std::string& message, IEventBus* bus, int dialogId);

} // namespace orvik
