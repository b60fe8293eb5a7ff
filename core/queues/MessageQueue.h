#pragma once

#include "core/queues/UIMessages.h"

#include <concurrentqueue.h>

#include <cstddef>

namespace orvik {

// Lock-free multi-producer, single-consumer queue of small message records with a fixed
// capacity. Each posting thread gets its own producer the first time it posts (that one
// time allocates the producer record); posting never allocates a block: when every slot
// is in use the message is dropped and post returns false.
template <class Message>
class MessageQueue {
public:
  static constexpr size_t kDefaultCapacity = 4096;

  explicit MessageQueue(size_t capacity = kDefaultCapacity) : queue(capacity) {}
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  // Any thread. False when the message was dropped.
  bool post(const Message& message) { return queue.try_enqueue(message); }
  // The single consumer. False when the queue is empty.
  bool tryTake(Message& message) { return queue.try_dequeue(message); }
  // Approximate number of messages waiting.
  size_t sizeApprox() const { return queue.size_approx(); }

private:
  // moodycamel's default producer index holds 32 blocks of 32 (1024 messages) per
  // producer; one producer must be able to fill the whole capacity (128 blocks).
  struct Traits : moodycamel::ConcurrentQueueDefaultTraits {
    static const size_t BLOCK_SIZE = 32;
    static const size_t IMPLICIT_INITIAL_INDEX_SIZE = 256;
    static const size_t EXPLICIT_INITIAL_INDEX_SIZE = 256;
  };

  moodycamel::ConcurrentQueue<Message, Traits> queue;
};

using FromUIQueue = MessageQueue<FromUIMessage>;
using ToUIQueue = MessageQueue<ToUIMessage>;

}  // namespace orvik
