#pragma once

namespace orvik {

// Base of every notification on the event bus. getType is the bus key (0..47); several
// classes may share one id by deriving from another event class.
class IEvent {
public:
  virtual ~IEvent() = default;
  virtual int getType() const = 0;
};

}  // namespace orvik
