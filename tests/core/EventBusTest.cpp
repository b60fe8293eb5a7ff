/*
 * Checks the order, timing and counting of event delivery by letting named recorders append to one
 * shared log, which the tests compare with an expected call string. A recorder logs its name first
 * and then runs its optional action, so an action can change subscriptions or post again in the
 * middle of a delivery and the log still shows the true call order. The bus is handed raw
 * pointers, while the harness owns the recorders behind them. The last test uses atomic counters
 * instead of the log, because two threads work on one bus there.
 */
#include "core/events/EventBus.h"
#include "core/events/EventTemplates.h"
#include "core/events/IEventProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvik {
namespace {

using Ping = NoParamEvent<21>;
using Other = NoParamEvent<5>;

// A processor that records its calls into a shared log and may run an action.
struct Recorder : IEventProcessor {
  Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  int process(IEvent* event) override {
    log.push_back(name);
    if (action) action(event);
    return event->getType();
  }
  std::string name;
  std::vector<std::string>& log;
  std::function<void(IEvent*)> action;
};

// A bus with a few recorders that log into one call string.
struct Harness {
  // The returned reference stays valid when later calls grow the vector, because the vector holds
  // pointers and the recorders themselves do not move.
  Recorder& make(const std::string& name) {
    recorders.push_back(std::make_unique<Recorder>(name, log));
    return *recorders.back();
  }
  void post(IEvent& e) { bus.post(&e); }
  std::string calls() const {
    std::string s;
    for (const auto& n : log) s += n;
    return s;
  }
  EventBus bus;
  // Declared before the recorders, so it is destroyed after them and their reference to it holds
  // for their whole life.
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Recorder>> recorders;
};

class EventBusTest : public ::testing::Test, protected Harness {};

TEST_F(EventBusTest, SubscriptionOrderAndDuplicates) {
  Recorder& a = make("A");
  Recorder& b = make("B");
  Recorder& c = make("C");
  bus.subscribe(21, &a);
  bus.subscribe(21, &b);
  bus.subscribe(21, &c);
  bus.subscribe(21, &a);  // already there: still called once, in its first place
  bus.subscribe(5, &c);
  Ping ping;
  post(ping);
  EXPECT_EQ(calls(), "ABC");
  // Four subscribe calls for id 21 leave three entries, as the second one for A adds nothing.
  EXPECT_EQ(bus.subscriptionCount(21), 3);
  log.clear();
  Other other;
  post(other);
  EXPECT_EQ(calls(), "C");
}

TEST_F(EventBusTest, PostWithoutSubscribersAndAbsentUnsubscribe) {
  Recorder& a = make("A");
  bus.subscribe(5, &a);
  Ping ping;
  post(ping);
  EXPECT_EQ(calls(), "");
  // Removing a pair that was never added, or a null processor, must leave the one entry of id 5 in
  // place.
  bus.unsubscribe(21, &a);
  bus.unsubscribe(5, nullptr);
  EXPECT_EQ(bus.subscriptionCount(), 1);
  bus.post(nullptr);  // ignored
}

TEST_F(EventBusTest, ChangesDuringAPost) {
  struct Case {
    const char* what;
    std::function<void(Harness&, Recorder&, Recorder&, Recorder&)> arrange;
    const char* firstPost;
    const char* secondPost;
  } cases[] = {
      {"A removes itself", [](Harness& t, Recorder& a, Recorder&, Recorder&) {
         a.action = [&t, &a](IEvent*) { t.bus.unsubscribe(21, &a); };
       }, "ABC", "BC"},
      {"A removes the later C", [](Harness& t, Recorder& a, Recorder&, Recorder& c) {
         // C is dropped before its turn in the running post, hence AB. In the second post the same
         // call finds nothing left to remove.
         a.action = [&t, &c](IEvent*) { t.bus.unsubscribe(21, &c); };
       }, "AB", "AB"},
      {"B removes everybody of the id", [](Harness& t, Recorder&, Recorder& b, Recorder&) {
         b.action = [&t](IEvent*) {
           // A and B have been logged by now, so only C loses its turn; the second post then finds
           // no subscriber at all.
           for (auto& r : t.recorders) t.bus.unsubscribeAll(r.get());
         };
       }, "AB", ""},
      {"A adds D, called later in the same post", [](Harness& t, Recorder& a, Recorder&, Recorder&) {
         Recorder& d = t.make("D");
         a.action = [&t, &a, &d](IEvent*) {
           // D joins behind C while A is still running and is reached by the same post.
           t.bus.subscribe(21, &d);
           a.action = nullptr;
         };
       }, "ABCD", "ABCD"},
      {"B posts another id inside its call", [](Harness& t, Recorder&, Recorder& b, Recorder& c) {
         Recorder& e = t.make("e");
         t.bus.subscribe(5, &e);
         t.bus.subscribe(5, &c);
         // The inner post finishes before the outer one goes on: A and B, then e and C for id 5,
         // then C for id 21.
         b.action = [&t](IEvent* event) {
           if (event->getType() != 21) return;
           Other other;
           t.bus.post(&other);
         };
       }, "ABeCC", "ABeCC"},
      {"C re-enters the same id once", [](Harness& t, Recorder&, Recorder&, Recorder& c) {
         c.action = [&t, &c](IEvent* event) {
           c.action = nullptr;
           t.bus.post(event);
         };
       }, "ABCABC", "ABC"},
  };
  for (const Case& k : cases) {
    // Each case gets its own harness, so subscriptions and actions left by one case cannot reach
    // the next.
    Harness t;
    Recorder& a = t.make("A");
    Recorder& b = t.make("B");
    Recorder& c = t.make("C");
    t.bus.subscribe(21, &a);
    t.bus.subscribe(21, &b);
    t.bus.subscribe(21, &c);
    k.arrange(t, a, b, c);
    Ping ping;
    t.post(ping);
    EXPECT_EQ(t.calls(), k.firstPost) << k.what;
    t.log.clear();
    t.post(ping);
    EXPECT_EQ(t.calls(), k.secondPost) << k.what;
  }
}

TEST_F(EventBusTest, UnsubscribeAllLeavesOnlyOthers) {
  Recorder& heavy = make("H");
  Recorder& light = make("L");
  for (int id = 0; id < 16; ++id) bus.subscribe(id, &heavy);
  for (int id = 0; id < 4; ++id) bus.subscribe(id, &light);
  ASSERT_EQ(bus.subscriptionCount(), 20);
  bus.unsubscribeAll(&heavy);
  // The 20 entries are 16 of H and 4 of L. Ids 0 to 3 hold both, so there the removal has to pick
  // H and keep L.
  EXPECT_EQ(bus.subscriptionCount(), 4);
  for (int id = 0; id < 16; ++id) EXPECT_FALSE(bus.isSubscribed(id, &heavy));
  for (int id = 0; id < 4; ++id) EXPECT_TRUE(bus.isSubscribed(id, &light));
}

// One thread posts continuously while another subscribes and unsubscribes processors of
// the same id: no call reaches a processor outside its subscription and nothing breaks.
TEST(EventBusThreads, PostWhileAnotherThreadChangesSubscriptions) {
  struct Counter : IEventProcessor {
    int process(IEvent* e) override {
      calls.fetch_add(1, std::memory_order_relaxed);
      return e->getType();
    }
    std::atomic<int> calls{0};
  };
  EventBus bus;
  Counter steady;
  std::vector<std::unique_ptr<Counter>> churn;
  for (int i = 0; i < 8; ++i) churn.push_back(std::make_unique<Counter>());
  bus.subscribe(21, &steady);

  std::atomic<bool> stop{false};
  // A plain int is enough: only the poster thread writes it, and the main thread reads it after
  // the join.
  int posts = 0;
  std::thread poster([&] {
    Ping ping;
    while (!stop.load()) {
      bus.post(&ping);
      ++posts;
    }
  });
  for (int round = 0; round < 2000; ++round) {
    Counter* c = churn[static_cast<size_t>(round % 8)].get();
    bus.subscribe(21, c);
    if (round % 3 == 0) bus.unsubscribeAll(c);
    else bus.unsubscribe(21, c);
  }
  stop.store(true);
  poster.join();
  EXPECT_EQ(bus.subscriptionCount(), 1);
  // The steady counter is subscribed before the thread starts and stays so, which gives one call
  // per post. The equality also holds if the poster was stopped before its first post.
  EXPECT_EQ(steady.calls.load(), posts);
}

}  // namespace
}  // namespace orvik
