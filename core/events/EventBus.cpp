/*
 * Delivers events synchronously from a table that keeps each id's entries sorted by a rising order
 * number. subscribe appends with the next number and removals keep the relative order, so post can
 * binary-search for its next entry. Each method that touches the table locks the non-recursive
 * mutex itself, so none may be called with it held.
 */
#include "core/events/EventBus.h"

#include "core/events/IEvent.h"
#include "core/events/IEventProcessor.h"

#include <algorithm>

namespace orvik {

EventBus::~EventBus() = default;

void EventBus::subscribe(int id, IEventProcessor* processor) {
  if (processor == nullptr) return;
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<Entry>& entries = table[id];
  for (const Entry& e : entries)
    if (e.processor == processor) return;
  // Numbers start at 1, so a walk starting from 0 finds the first entry. A processor that
  // unsubscribes and subscribes again during a post gets a higher number and is called again.
  entries.push_back({nextOrder++, processor});
}

void EventBus::unsubscribeAll(IEventProcessor* processor) {
  std::lock_guard<std::mutex> lock(mutex);
  for (auto it = table.begin(); it != table.end();) {
    std::erase_if(it->second, [processor](const Entry& e) { return e.processor == processor; });
    it = it->second.empty() ? table.erase(it) : std::next(it);
  }
}

void EventBus::unsubscribe(int id, IEventProcessor* processor) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto it = table.find(id);
  if (it == table.end()) return;
  std::erase_if(it->second, [processor](const Entry& e) { return e.processor == processor; });
  if (it->second.empty()) table.erase(it);
}

void EventBus::post(IEvent* event) {
  if (event == nullptr) return;
  const int id = event->getType();
  // Walk by subscription order: each step looks for the first entry of the id that is
  // younger than the one called last, so removals and additions made while a processor
  // runs are seen by the rest of the walk.
  uint64_t lastCalled = 0;
  for (;;) {
    IEventProcessor* next = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex);
      const auto it = table.find(id);
      if (it == table.end()) return;
      const auto& entries = it->second;
      // With orders 1, 4, 7 and lastCalled 4 this finds 7, even if entry 4 has just been removed.
      const auto found = std::upper_bound(
          entries.begin(), entries.end(), lastCalled,
          [](uint64_t order, const Entry& e) { return order < e.order; });
      if (found == entries.end()) return;
      lastCalled = found->order;
      next = found->processor;
    }
    // Runs after the lock's scope ends; otherwise a processor that subscribes or posts would
    // deadlock.
    next->process(event);
  }
}

int EventBus::subscriptionCount() const {
  std::lock_guard<std::mutex> lock(mutex);
  size_t n = 0;
  // A processor subscribed to three ids counts three times.
  for (const auto& [id, entries] : table) n += entries.size();
  return static_cast<int>(n);
}

int EventBus::subscriptionCount(int id) const {
  std::lock_guard<std::mutex> lock(mutex);
  const auto it = table.find(id);
  return it == table.end() ? 0 : static_cast<int>(it->second.size());
}

bool EventBus::isSubscribed(int id, IEventProcessor* processor) const {
  std::lock_guard<std::mutex> lock(mutex);
  const auto it = table.find(id);
  if (it == table.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [processor](const Entry& e) { return e.processor == processor; });
}

}  // namespace orvik
