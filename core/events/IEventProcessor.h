#pragma once

namespace orvik {

class IEvent;

// A receiver of events. process runs on the posting thread, synchronously inside the
// post; the event and whatever its payload points to live only until process returns,
// so a receiver copies what it keeps.
class IEventProcessor {
public:
  virtual int process(IEvent* event) = 0;
  virtual ~IEventProcessor() = default;
};

}  // namespace orvik
