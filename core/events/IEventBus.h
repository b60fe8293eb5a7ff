#pragma once

namespace orvik {

class IEvent;
class IEventProcessor;

// The synchronous event bus of one plug-in instance.
class IEventBus {
public:
  // Adds (id, processor) after the existing subscribers of id; an existing pair is kept
  // as it is, so one post calls a processor once per id.
  virtual void subscribe(int id, IEventProcessor* processor) = 0;
  // Removes every subscription of processor, whatever its id.
  virtual void unsubscribeAll(IEventProcessor* processor) = 0;
  // Removes the pair (id, processor) if present.
  virtual void unsubscribe(int id, IEventProcessor* processor) = 0;
  // Calls every processor subscribed to event->getType(), in subscription order, on the
  // calling thread; returns after the last one. The caller owns the event.
  virtual void post(IEvent* event) = 0;
  virtual ~IEventBus() = default;
};

}  // namespace orvik
