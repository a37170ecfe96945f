// The purchase service as the shop sees it: by type and member names only, with no build-time
// link to the service's own header.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "ads/iap_product_ids.h"
#include "platform/assets/named_types.h"
#include "platform/core/component_types.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "tests/support/headless_world.h"

namespace adstest {
namespace {

using platform::NamedTypes;

// Lookups use this name with its assembly part, while MakeService creates the component by the
// bare "IapManager".
constexpr const char* kType = "IapManager,Assembly-Gamelore";
using Handler = platform::Delegate<std::string, std::string>;

class IapByName : public testsupport::HeadlessWorld {
 protected:
  platform::Object* MakeService(const std::string& name) {
    auto* o = platform::Object::Create(name);
    o->AddComponent(platform::ComponentTypes::Create("IapManager"));
    return o;
  }
  // The lookup is expected to succeed even after the service is destroyed; the value it gives then
  // fails IsLive. EXPECT is used because a gtest ASSERT can't return from a function with a
  // result.
  std::any Instance() {
    auto r = NamedTypes::GetStatic(kType, "Instance");
    EXPECT_TRUE(r.ok()) << r.message;
    return r.value;
  }
  bool IsLive(const std::any& instance) { return NamedTypes::Find(kType)->IsInstance(instance); }
};

// No frame is stepped between Buy and the checks, so the failure must arrive inside the call.
// Known, unknown and empty ids all get the same reason, and the id comes back unchanged.
TEST_F(IapByName, EveryPurchaseFailsBeforeBuyReturns) {
  MakeService("Iap");
  Step(1);
  std::any service = Instance();
  ASSERT_TRUE(IsLive(service));
  std::vector<std::pair<std::string, std::string>> failures;
  // The delegate is kept in a variable because removing it later needs the same one that was
  // added.
  Handler handler([&](std::string id, std::string reason) { failures.emplace_back(std::move(id), std::move(reason)); });
  ASSERT_TRUE(NamedTypes::AddHandler(kType, service, "PurchaseFailed", std::any(handler)).ok());

  // Declaring id as std::string matters: std::any remembers the exact type, and a bare literal
  // would be stored as const char*.
  for (const std::string id : {"orb_130", "orb_620", "orb_5000", "not_a_pack", ""}) {
    SCOPED_TRACE(id);
    failures.clear();
    auto r = NamedTypes::Call(kType, service, "Buy", {std::any(id)});
    ASSERT_TRUE(r.ok()) << r.message;
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, id);
    EXPECT_EQ(failures[0].second, "KESTRO_PURCHASING not enabled");
  }

  auto removed = NamedTypes::RemoveHandler(kType, service, "PurchaseFailed", std::any(handler));
  ASSERT_TRUE(removed.ok());
  EXPECT_TRUE(std::any_cast<bool>(removed.value));
  // Without its handler, Buy still succeeds as a call but adds nothing to the list.
  failures.clear();
  EXPECT_TRUE(NamedTypes::Call(kType, service, "Buy", {std::any(std::string("orb_130"))}).ok());
  EXPECT_TRUE(failures.empty());
}

TEST_F(IapByName, ASecondCopyRemovesItselfAndTheFirstKeepsItsSubscribers) {
  platform::Object* first = MakeService("First");
  Step(1);
  std::any service = Instance();
  int failures = 0;
  Handler handler([&](std::string, std::string) { ++failures; });
  ASSERT_TRUE(NamedTypes::AddHandler(kType, service, "PurchaseFailed", std::any(handler)).ok());

  // A handle turns false once its object is gone, so it can be tested after the second copy has
  // removed itself, where a raw pointer would dangle.
  platform::Handle<platform::Object> second(MakeService("Second"));
  Step(1);
  EXPECT_FALSE(second);
  std::any again = Instance();
  ASSERT_TRUE(IsLive(again));
  EXPECT_TRUE(NamedTypes::Call(kType, again, "Buy", {std::any(std::string("orb_620"))}).ok());
  // The handler was added through the first instance, so a count of 1 from the instance read again
  // shows that the subscription survived.
  EXPECT_EQ(failures, 1);

  platform::Object::Destroy(first);
  Step(1);
  // With the service destroyed, Instance can still be read but isn't live, and a call through it
  // reports NoInstance.
  EXPECT_FALSE(IsLive(Instance()));
  EXPECT_EQ(NamedTypes::Call(kType, Instance(), "Buy", {std::any(std::string("orb_620"))}).failure,
            platform::NamedFailure::NoInstance);
}

TEST(IapProductIdsTest, OnlyTheExactIdsHaveGems) {
  struct Case {
    const char* id;
    bool known;
    std::int32_t gems;
  };
  for (const Case& c : {Case{"orb_130", true, 130}, Case{"orb_620", true, 620}, Case{"orb_5000", true, 5000},
                        Case{"ORB_5000", false, 0}, Case{"orb_5000 ", false, 0}, Case{"", false, 0}}) {
    SCOPED_TRACE(c.id);
    // Starting from -1 shows that an unknown id writes 0 to the output instead of leaving it
    // untouched.
    std::int32_t gems = -1;
    EXPECT_EQ(IapProductIds::TryGetGemAmount(c.id, gems), c.known);
    EXPECT_EQ(gems, c.gems);
  }
}

}  // namespace
}  // namespace adstest
