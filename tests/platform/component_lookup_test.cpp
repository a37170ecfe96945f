#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

class ComponentLookup : public testsupport::HeadlessWorld {};

struct Shape : Component {};
struct Circle : Shape {};
struct Square : Shape {};
// An interface beside the component base, as the click and clip-event receivers are.
struct Tappable {
  virtual ~Tappable() = default;
  virtual int Taps() const = 0;
};
struct Badge : Component, Tappable {
  int Taps() const override { return 7; }
};
struct Plain : Component {};

// The answers are remembered per pair of types: asking twice, and for other objects of the same
// type, must give each object's own part.
TEST_F(ComponentLookup, FindsByTypeBaseAndInterfaceOnEveryAsking) {
  auto* o = Object::Create("o");
  auto* plain = o->AddComponent<Plain>();
  auto* circle = o->AddComponent<Circle>();
  auto* badge = o->AddComponent<Badge>();
  auto* square = o->AddComponent<Square>();
  auto* other = Object::Create("other")->AddComponent<Badge>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(o->GetComponent<Plain>(), plain);
    EXPECT_EQ(o->GetComponent<Shape>(), circle);
    EXPECT_EQ(o->GetComponent<Square>(), square);
    EXPECT_EQ(o->GetComponents<Shape>(), (std::vector<Shape*>{circle, square}));
    EXPECT_EQ(o->GetComponent<Tappable>(), static_cast<Tappable*>(badge));
    EXPECT_EQ(o->GetComponent<Tappable>()->Taps(), 7);
    EXPECT_EQ(other->object()->GetComponent<Tappable>(), static_cast<Tappable*>(other));
    EXPECT_EQ(other->object()->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(As<Tappable>(static_cast<Component*>(plain)), nullptr);
    EXPECT_EQ(As<Shape>(static_cast<Component*>(square)), square);
  }
  // A component being destroyed is no longer found.
  Object::Destroy(circle);
  EXPECT_EQ(o->GetComponent<Shape>(), square);
}

}  // namespace
