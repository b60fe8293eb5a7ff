#include "core/queues/DisplayBlock.h"
#include "core/queues/MessageQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvik {
namespace {

TEST(MessageQueue, HoldsFullCapacityFromOneThreadThenRefuses) {
  ToUIQueue queue;
  for (int i = 0; i < 4096; ++i)
    ASSERT_TRUE(queue.post({ToUIMessage::ParameterChanged, i, 0.5f})) << "message " << i;
  EXPECT_FALSE(queue.post({ToUIMessage::ParameterChanged, 4096, 0.5f}));
  ToUIMessage m;
  for (int i = 0; i < 4096; ++i) {
    ASSERT_TRUE(queue.tryTake(m));
    EXPECT_EQ(m.index, i);
  }
  EXPECT_FALSE(queue.tryTake(m));
}

}  // namespace
}  // namespace orvik
