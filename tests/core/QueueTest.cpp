/*
 * Fills and drains the two message queues between editor and core to pin their capacity of 4096,
 * their order and the reuse of slots. The tests number messages through the index field, so a
 * lost, repeated or reordered message shows up as a wrong index when it is taken.
 */
#include "core/queues/MessageQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orvik {
namespace {

// Stops at the first refusal, so the accepted messages carry the indices 0 to accepted - 1 without
// gaps. A limit above the capacity makes the queue, not the loop, end the filling.
template <class Queue, class Message>
int fill(Queue& queue, Message m, int limit) {
  int accepted = 0;
  for (int i = 0; i < limit; ++i) {
    m.index = i;
    if (!queue.post(m)) break;
    ++accepted;
  }
  return accepted;
}

TEST(MessageQueue, HoldsFullCapacityFromOneThreadThenRefuses) {
  ToUIQueue queue;
  EXPECT_EQ(fill(queue, ToUIMessage{ToUIMessage::ParameterChanged, 0, 0.5f}, 5000), 4096);
  EXPECT_FALSE(queue.post({ToUIMessage::RefreshAllParameters, 0, 0.0f}));
  ToUIMessage m;
  for (int i = 0; i < 4096; ++i) {
    ASSERT_TRUE(queue.tryTake(m));
    ASSERT_EQ(m.index, i);
    ASSERT_EQ(m.kind, ToUIMessage::ParameterChanged);
  }
  EXPECT_FALSE(queue.tryTake(m));
}

TEST(MessageQueue, DrainingMakesRoomAgainAndTheCapacityStays) {
  FromUIQueue queue;
  const FromUIMessage set{FromUIMessage::SetParameter, 0, 0.25};
  ASSERT_EQ(fill(queue, set, 5000), 4096);
  FromUIMessage m;
  // 32 messages make up one whole block, and the post that follows relies on that block being
  // free.
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(queue.tryTake(m));
  EXPECT_TRUE(queue.post(set));  // a drained block is free again
  while (queue.tryTake(m)) {
  }
  // Several full cycles: the slots come back every time. A producer keeps the block it
  // is writing into, so up to one block's worth of slots may stay unusable after a drain.
  for (int cycle = 0; cycle < 5; ++cycle) {
    const int accepted = fill(queue, set, 5000);
    EXPECT_GE(accepted, 4096 - 31) << "cycle " << cycle;
    EXPECT_LE(accepted, 4096) << "cycle " << cycle;
    int taken = 0;
    while (queue.tryTake(m)) ++taken;
    EXPECT_EQ(taken, accepted);
  }
}

TEST(MessageQueue, SeveralProducersShareTheCapacityAndKeepTheirOrder) {
  // Four threads of 1024 posts fill the 4096 slots exactly, so no post may be refused.
  ToUIQueue queue;
  constexpr int kPerThread = 1024;
  std::vector<std::thread> producers;
  std::vector<int> accepted(4, 0);
  for (int t = 0; t < 4; ++t)
    producers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        if (queue.post({t, i, 0.0f})) ++accepted[static_cast<size_t>(t)];
    });
  // Joining first makes the counts written by the threads visible here.
  for (auto& p : producers) p.join();
  int next[4] = {0, 0, 0, 0};
  ToUIMessage m;
  int total = 0;
  while (queue.tryTake(m)) {
    // The kind field carries the producer's number. Order is checked within each producer, since
    // messages of different threads may interleave freely.
    ASSERT_EQ(m.index, next[m.kind]) << "producer " << m.kind;
    ++next[m.kind];
    ++total;
  }
  EXPECT_EQ(total, 4 * kPerThread);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(accepted[static_cast<size_t>(t)], kPerThread);
}

TEST(MessageQueue, KnownEditorToCoreKinds) {
  EXPECT_FALSE(FromUIMessage::isKnownKind(250));
  EXPECT_TRUE(FromUIMessage::isKnownKind(FromUIMessage::SetParameter));
  EXPECT_TRUE(FromUIMessage::isKnownKind(FromUIMessage::EditorAttached));
  EXPECT_FALSE(FromUIMessage::isKnownKind(256));
}

}  // namespace
}  // namespace orvik
