/*
 * Exercises subscribing to, unsubscribing from and raising an Event<int> with free functions,
 * member functions and lambdas. The handlers append their name and argument to one shared vector,
 * so a single comparison checks which ran, in what order and with what value. The fixture empties
 * that vector before a test, and tests that raise twice clear it in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

std::vector<std::string> g_log;
void Free(int v) { g_log.push_back("free" + std::to_string(v)); }
void Other(int v) { g_log.push_back("other" + std::to_string(v)); }

struct Listener : Component {
  std::string tag;
  void On(int v) { g_log.push_back(tag + std::to_string(v)); }
};

class Events : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    // The base set-up comes first; the log needs its own clearing because it is a global that
    // outlives the fixture object.
    HeadlessWorld::SetUp();
    g_log.clear();
  }
};

TEST_F(Events, DuplicatesAreCalledTwiceAndRemoveTakesOutOneEntry) {
  Event<int> e;
  e.Add(&Free);
  e.Add(&Free);
  e.Add(&Other);
  e.Raise(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"free1", "free1", "other1"}));
  EXPECT_TRUE(e.Remove(&Free));
  g_log.clear();
  e.Raise(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"free2", "other2"}));
  // This takes out the second Free entry, so the next Remove finds none and returns false while
  // Other keeps the event non-empty.
  EXPECT_TRUE(e.Remove(&Free));
  EXPECT_FALSE(e.Remove(&Free));
  EXPECT_TRUE(e.HasSubscribers());
  e.Remove(&Other);
  EXPECT_FALSE(e.HasSubscribers());
}

TEST_F(Events, MemberHandlersCompareByObjectAndMethod) {
  auto* a = Object::Create("a")->AddComponent<Listener>();
  auto* b = Object::Create("b")->AddComponent<Listener>();
  a->tag = "a";
  b->tag = "b";
  Event<int> e;
  e.Add({a, &Listener::On});
  e.Add({b, &Listener::On});
  e.Remove({a, &Listener::On});
  e.Raise(3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b3"}));
}

TEST_F(Events, RaiseCallsASnapshotSoHandlersMayChangeTheList) {
  Event<int> e;
  // Kept in a named variable so that the handler below can pass the same delegate to Remove.
  Delegate<int> second = [](int v) { g_log.push_back("second" + std::to_string(v)); };
  Delegate<int> first = [&](int v) {
    g_log.push_back("first" + std::to_string(v));
    // Runs in the middle of Raise(1): second is still called in that pass, and the added Free
    // waits for the next Raise.
    e.Remove(second);
    e.Add(&Free);
  };
  e.Add(first);
  e.Add(second);
  e.Raise(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"first1", "second1"}));
  g_log.clear();
  e.Remove(first);
  e.Raise(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"free2"}));
}

TEST_F(Events, HandlersOfDestroyedComponentsAreSkipped) {
  auto* a = Object::Create("a")->AddComponent<Listener>();
  a->tag = "a";
  Event<int> e;
  e.Add({a, &Listener::On});
  // The subscription is deliberately left in the event; the empty log then shows that Raise itself
  // passes over the dead component.
  Object::Destroy(a->object());
  Step();
  e.Raise(1);
  EXPECT_TRUE(g_log.empty());
}

}  // namespace
