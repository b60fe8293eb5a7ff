#pragma once

#include "core/events/IEventBus.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace orvik {

// Table of subscriptions from event id to processors, in subscription order per id.
//
// A post walks the live table: after each call it looks up the entry that follows the
// one just called, so entries removed during the post (by any processor, in nested posts
// too) are skipped and entries added for the id during the post are called later in the
// same post. The table is guarded by a mutex held only while the walk reads it, never
// while a processor runs: processors may subscribe, unsubscribe and post, and another
// thread may change subscriptions while a post is running.
class EventBus : public IEventBus {
public:
  EventBus() = default;
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;
  ~EventBus() override;

  void subscribe(int id, IEventProcessor* processor) override;
  void unsubscribeAll(IEventProcessor* processor) override;
  void unsubscribe(int id, IEventProcessor* processor) override;
  void post(IEvent* event) override;

  // Number of subscriptions (all ids, or one id).
  int subscriptionCount() const;
  int subscriptionCount(int id) const;
  bool isSubscribed(int id, IEventProcessor* processor) const;

private:
  struct Entry {
    uint64_t order;  // increases with every subscription; gives the call order of an id
    IEventProcessor* processor;
  };

  // Any thread: the subscription table, guarded by mutex.
  mutable std::mutex mutex;
  std::map<int, std::vector<Entry>> table;
  uint64_t nextOrder = 1;
};

}  // namespace orvik
