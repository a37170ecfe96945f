/*
 * Reaches static properties, events and methods of C++ components by string name, with arguments
 * and results passed as std::any. SetUp registers two types under their names, and every lookup
 * then goes through NamedTypes with one of those names. What goes wrong comes back as a
 * NamedResult with a failure code and a message, even when the called member throws. The store
 * instance is a static handle shared by the tests, so TearDown resets it as well as removing the
 * names.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/assets/named_types.h"
#include "platform/core/object.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

constexpr const char* kStore = "TestStore,Assembly-Test";

// Stands in for a service reached by name: a kept instance, an event, a method, a static call.
class TestStore : public Component {
  PLATFORM_METHODS(TestStore)

 public:
  static inline Handle<TestStore> instance;
  Event<std::string, std::string> Failed;
  // "boom" throws before the event is raised. Any other id reaches the handlers of Failed together
  // with a fixed reason.
  void Buy(const std::string& id) {
    if (id == "boom") throw std::runtime_error("store down");
    Failed.Raise(id, "not enabled");
  }
  // Counts "gold" once and other kinds twice, so ("key", 6) gives 12. The result depends on both
  // arguments, which shows that they arrive in the right order.
  static int Fly(std::string kind, std::int32_t count) { return count * (kind == "gold" ? 1 : 2); }
  // The strings are the names callers must use; they needn't match the C++ ones, as "Instance" and
  // instance show.
  static void DeclareMethods(MethodTable& m) {
    m.StaticProperty("Instance", &TestStore::instance)
        .Event("Failed", &TestStore::Failed)
        .Method("Buy", &TestStore::Buy)
        .StaticMethod("Fly", &TestStore::Fly);
  }
};

// A store built on the first: reached by its own name, with its base's members and one more.
constexpr const char* kOutlet = "TestOutlet,Assembly-Test";
class TestOutlet : public TestStore {
  PLATFORM_METHODS(TestOutlet)

 public:
  std::int32_t Stock() const { return 7; }
  static void DeclareMethods(MethodTable& m) {
    // Declares the base's members into this type's own table, which is how "Buy" and "Failed" can
    // be found under kOutlet.
    TestStore::DeclareMethods(m);
    m.Method("Stock", &TestOutlet::Stock);
  }
};

class NamedTypesTest : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    NamedTypes::Register<TestStore>(kStore);
    NamedTypes::Register<TestOutlet>(kOutlet);
  }
  void TearDown() override {
    NamedTypes::Unregister(kStore);
    NamedTypes::Unregister(kOutlet);
    // Leaves no handle from one test for the next to find.
    TestStore::instance.Reset();
    HeadlessWorld::TearDown();
  }
};

// Follows one purchase through the whole route: fetch the instance, attach a handler, call the
// method, see the event arrive, then detach.
TEST_F(NamedTypesTest, ReachesAStaticPropertyAnEventAndMethods) {
  TestStore::instance = Object::Create("Store")->AddComponent<TestStore>();
  auto inst = NamedTypes::GetStatic(kStore, "Instance");
  ASSERT_TRUE(inst.ok()) << inst.message;
  ASSERT_TRUE(NamedTypes::Find(kStore)->IsInstance(inst.value));

  std::vector<std::string> got;
  // The any must hold exactly this delegate type. It is kept in a variable because removal below
  // has to pass the same handler that was added.
  std::any handler = Delegate<std::string, std::string>([&](std::string id, std::string why) { got.push_back(id + "/" + why); });
  ASSERT_TRUE(NamedTypes::AddHandler(kStore, inst.value, "Failed", handler).ok());
  // Spells out std::string, since an any made from a bare literal would hold a const char* and not
  // match the parameter type.
  ASSERT_TRUE(NamedTypes::Call(kStore, inst.value, "Buy", {std::any(std::string("orb_620"))}).ok());
  EXPECT_EQ(got, (std::vector<std::string>{"orb_620/not enabled"}));

  auto removed = NamedTypes::RemoveHandler(kStore, inst.value, "Failed", handler);
  ASSERT_TRUE(removed.ok());
  // ok() tells that the call went through; the bool inside tells whether a handler was really
  // removed.
  EXPECT_TRUE(std::any_cast<bool>(removed.value));
  NamedTypes::Call(kStore, inst.value, "Buy", {std::any(std::string("orb_130"))});
  // Still 1: the second purchase raised the event with nobody listening.
  EXPECT_EQ(got.size(), 1u);

  auto fly = NamedTypes::CallStatic(kStore, "Fly", {std::any(std::string("key")), std::any(std::int32_t{6})});
  ASSERT_TRUE(fly.ok()) << fly.message;
  EXPECT_EQ(std::any_cast<int>(fly.value), 12);
}

TEST_F(NamedTypesTest, EveryFailedLookupOrCallIsAReportedFailure) {
  TestStore::instance = Object::Create("Store")->AddComponent<TestStore>();
  const std::any inst = NamedTypes::GetStatic(kStore, "Instance").value;
  const std::any text = std::string("orb_130");
  struct Case {
    const char* what;
    NamedResult result;
    NamedFailure expected;
  };
  // The calls run here, while the table is being built; the loop below only looks at the stored
  // results. The last row, where Buy throws, must be caught inside Call, or it would end the test
  // at this point.
  const Case cases[] = {
      {"unknown type", NamedTypes::GetStatic("Nope,Assembly-Gamelore", "Instance"), NamedFailure::UnknownType},
      {"unknown property", NamedTypes::GetStatic(kStore, "Instanse"), NamedFailure::UnknownMember},
      {"unknown event", NamedTypes::AddHandler(kStore, inst, "Done", Delegate<std::string, std::string>()), NamedFailure::UnknownMember},
      {"wrong handler type", NamedTypes::AddHandler(kStore, inst, "Failed", Delegate<int>()), NamedFailure::WrongArguments},
      {"unknown method", NamedTypes::Call(kStore, inst, "Sell", {text}), NamedFailure::UnknownMember},
      {"wrong argument type", NamedTypes::Call(kStore, inst, "Buy", {std::any(42)}), NamedFailure::WrongArguments},
      {"wrong argument count", NamedTypes::Call(kStore, inst, "Buy", {}), NamedFailure::WrongArguments},
      {"no instance", NamedTypes::Call(kStore, std::any(), "Buy", {text}), NamedFailure::NoInstance},
      {"member throws", NamedTypes::Call(kStore, inst, "Buy", {std::any(std::string("boom"))}), NamedFailure::Threw},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.result.ok());
    EXPECT_EQ(c.result.failure, c.expected);
    EXPECT_FALSE(c.result.message.empty());
  }

  // The kept instance is gone: the property still answers, with an empty handle.
  Object::DestroyImmediate(TestStore::instance->object());
  auto gone = NamedTypes::GetStatic(kStore, "Instance");
  ASSERT_TRUE(gone.ok());
  // A lookup that succeeds may therefore still give nothing usable, so a caller has to check
  // IsInstance as well as ok().
  EXPECT_FALSE(NamedTypes::Find(kStore)->IsInstance(gone.value));
  EXPECT_EQ(NamedTypes::Call(kStore, gone.value, "Buy", {text}).failure, NamedFailure::NoInstance);
}

TEST_F(NamedTypesTest, ADerivedTypeReachesItsBasesMembersByItsOwnName) {
  auto* outlet = Object::Create("Outlet")->AddComponent<TestOutlet>();
  std::vector<std::string> got;
  std::any handler = Delegate<std::string, std::string>([&](std::string id, std::string) { got.push_back(id); });
  ASSERT_TRUE(NamedTypes::AddHandler(kOutlet, outlet, "Failed", handler).ok());
  ASSERT_TRUE(NamedTypes::Call(kOutlet, outlet, "Buy", {std::any(std::string("orb_130"))}).ok());
  EXPECT_EQ(got, (std::vector<std::string>{"orb_130"}));
  // Passes the outlet as a Component*, where the calls above pass a TestOutlet*. Both must be
  // accepted as an instance.
  auto stock = NamedTypes::Call(kOutlet, std::any(static_cast<Component*>(outlet)), "Stock", {});
  ASSERT_TRUE(stock.ok()) << stock.message;
  EXPECT_EQ(std::any_cast<std::int32_t>(stock.value), 7);
  // A plain store is not an outlet, and has no "Stock".
  auto* store = Object::Create("Store")->AddComponent<TestStore>();
  // The two failures differ: under kOutlet the member exists but the object is of the wrong type,
  // while under kStore the object fits but the member doesn't exist.
  EXPECT_EQ(NamedTypes::Call(kOutlet, store, "Stock", {}).failure, NamedFailure::NoInstance);
  EXPECT_EQ(NamedTypes::Call(kStore, store, "Stock", {}).failure, NamedFailure::UnknownMember);
}

}  // namespace
