// A walled well like the circle board's: a floor and two walls 4.2 apart, and circles of 0.6
// across dropped into it from a grid above.
#pragma once

#include <vector>

#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/physics2d/body2d.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "tests/support/headless_world.h"

namespace physics2d_test {

// Builds the scene for the physics tests and remembers the circles, so that helpers can compare or
// check them together.
class Board : public testsupport::HeadlessWorld {
 protected:
  // A wall gets a collider but no Body2D, which makes it static: gravity does not move it and
  // circles can rest on it.
  platform::Object* Wall(const char* name, platform::Vec2 at, platform::Vec2 size) {
    auto* o = platform::Object::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<platform::BoxCollider2D>()->SetSize(size);
    return o;
  }

  // The inner faces are the floor's top at -4.5 + 0.5 = -4 and the walls' sides at -2.1 and 2.1.
  void BuildWell() {
    Wall("Floor", {0, -4.5f}, {6, 1});
    Wall("WallL", {-2.6f, 0}, {1, 10});
    Wall("WallR", {2.6f, 0}, {1, 10});
  }

  platform::Object* Circle(platform::Vec2 at, float diameter = 0.6f) {
    auto* o = platform::Object::Create("Circle");
    o->SetLayer(platform::Layers::NameToLayer("Circle"));
    o->transform().SetPosition(at);
    o->transform().SetLocalScale({diameter, diameter, 1});
    o->AddComponent<platform::CircleCollider2D>();
    o->AddComponent<platform::Body2D>();
    circles.push_back(o);
    return o;
  }

  // n circles in rows of five, from y = 1 upwards, slightly staggered.
  void DropCircles(int n) {
    for (int i = 0; i < n; ++i) {
      // For i = 7, column 2 of row 1, x is -1.6 + 1.6 + 0.2 = 0.2 and y is 1.7. Steps of 0.8 and
      // 0.7 exceed the diameter of 0.6, so no circles overlap at the start.
      float x = -1.6f + 0.8f * static_cast<float>(i % 5) + (i / 5 % 2 ? 0.2f : 0.0f);
      float y = 1.0f + 0.7f * static_cast<float>(i / 5);
      Circle({x, y});
    }
  }

  // The order is that of creation, so two results can be compared index by index.
  std::vector<platform::Vec3> Positions() const {
    std::vector<platform::Vec3> out;
    for (auto* c : circles) out.push_back(c->transform().position());
    return out;
  }

  bool AllAsleep() const {
    for (auto* c : circles)
      if (c->GetComponent<platform::Body2D>()->awake()) return false;
    return true;
  }

  // Plain pointers to objects of the scene. Clear the list before building again after an engine
  // reset.
  std::vector<platform::Object*> circles;
};

}  // namespace physics2d_test
