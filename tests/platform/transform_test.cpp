#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

class Transforms : public testsupport::HeadlessWorld {};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, WorldPoseComposesParentScaleRotationAndPosition) {
  auto* p = Object::Create("p");
  p->transform().SetLocalPosition({10, 0, 0});
  p->transform().SetLocalEulerAngles({0, 0, 90});
  p->transform().SetLocalScale({2, 2, 2});
  auto* c = Object::Create("c", p);
  c->transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position: (1,0,0) doubles to (2,0,0), the quarter turn about z
  // makes it (0,2,0), and the parent's position moves it to (10,2,0).
  ExpectNear(c->transform().position(), {10, 2, 0});
  ExpectNear(c->transform().lossyScale(), {2, 2, 2});
  // The same steps backwards: less the parent's position it is (0,4,0), turned back (4,0,0),
  // halved (2,0,0).
  c->transform().SetPosition({10, 4, 0});
  ExpectNear(c->transform().localPosition(), {2, 0, 0});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
  auto* a = Object::Create("a");
  a->transform().SetLocalPosition({5, 5, 0});
  a->transform().SetLocalScale({0.5f, 0.5f, 1});
  auto* c = Object::Create("c");
  c->transform().SetLocalPosition({1, 2, 3});
  c->transform().SetParent(&a->transform());
  // To stay at (1,2,3) under a parent at (5,5,0) with scale 0.5, the local position has to become
  // (-8,-6,3) and the local scale (2,2,1).
  ExpectNear(c->transform().position(), {1, 2, 3});
  ExpectNear(c->transform().lossyScale(), {1, 1, 1});
  // With false the local values are kept instead, so without a parent they become the world
  // values.
  c->transform().SetParent(nullptr, false);
  EXPECT_EQ(c->parent(), nullptr);
  ExpectNear(c->transform().position(), c->transform().localPosition());
}

TEST_F(Transforms, SiblingIndexMovesChildren) {
  auto* p = Object::Create("p");
  auto* a = Object::Create("a", p);
  auto* b = Object::Create("b", p);
  auto* c = Object::Create("c", p);
  // The order becomes c, a, b, which puts a at 1. Moving c to the end gives a, b, c and puts b at
  // 1.
  c->transform().SetSiblingIndex(0);
  EXPECT_EQ(p->children()[0].get(), c);
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  c->transform().SetAsLastSibling();
  EXPECT_EQ(p->children()[2].get(), c);
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
}

TEST_F(Transforms, ReparentingUnderInactiveParentDisablesAndBack) {
  struct Counter : Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
  };
  auto* off = Object::Create("off");
  off->SetActive(false);
  auto* c = Object::Create("c");
  auto* k = c->AddComponent<Counter>();
  c->transform().SetParent(&off->transform());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(k->disables, 1);
  c->transform().SetParent(nullptr);
  // The first enable came when the component was added to an active object; this is the second,
  // caused by leaving the inactive parent.
  EXPECT_EQ(k->enables, 2);
}

TEST_F(Transforms, EulerRoundTrips) {
  for (Vec3 e : {Vec3{0, 0, 90}, Vec3{30, 40, 50}, Vec3{0, 180, 0}}) {
    Quat q = Quat::Euler(e);
    // The angles may come back as another triple for the same rotation, so the test compares what
    // both do to a vector whose three parts all differ.
    Vec3 back = q.EulerAngles();
    Quat q2 = Quat::Euler(back);
    ExpectNear(q * Vec3{1, 2, 3}, q2 * Vec3{1, 2, 3});
  }
}

// The z angle alone, as the UI's drawing reads it, is the z of the three angles bit for bit,
// near the poles too (where the z angle is folded into y).
TEST_F(Transforms, TheZAngleAloneIsTheZOfAllThree) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{0, 0, 90}, Vec3{0, 0, -33.3f}, Vec3{30, 40, 50}, Vec3{0, 180, 0},
                 Vec3{90, 0, 20}, Vec3{-90, 10, 200}, Vec3{89.99f, 0, 45}, Vec3{12, -170, 359}}) {
    const Quat q = Quat::Euler(e);
    const float alone = q.EulerAngleZ(), all = q.EulerAngles().z;
    EXPECT_EQ(std::memcmp(&alone, &all, sizeof alone), 0) << e.x << " " << e.y << " " << e.z << ": " << alone << " " << all;
  }
  const Quat negativeZeros{-0.0f, -0.0f, -0.0f, 1};
  const float alone = negativeZeros.EulerAngleZ(), all = negativeZeros.EulerAngles().z;
  EXPECT_EQ(std::memcmp(&alone, &all, sizeof alone), 0);
}

TEST(EngineRandom, SeededRangesStayInBoundsAndRepeat) {
  Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    // The integer range leaves out its upper end, giving 3, 4 or 5, whereas the float range may
    // reach it.
    ASSERT_LT(v, 6);
    first.push_back(v);
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    Vec2 p = Random::InsideUnitCircle();
    ASSERT_LE(p.SqrLength(), 1.0f);
  }
  // An empty integer range returns its lower end.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(7);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(Random::Range(3, 6), first[i]);
    // The result is dropped, but the call is needed: the first loop made the same draws between
    // its integers, and skipping them would shift the sequence.
    Random::Range(-1.0f, 1.0f);
    Random::InsideUnitCircle();
  }
}

}  // namespace

namespace {

// The world pose is kept between reads; every change above or at an object must show at once.
TEST_F(Transforms, KeptWorldPoseFollowsEveryChangeAboveIt) {
  struct Case {
    const char* what;
    std::function<void(Object* top, Object* mid, Object* other)> change;
    Vec3 leafPosition;
  };
  // Unchanged, the leaf is at (1,0,0) + (0,1,0) + (1,0,0) = (2,1,0). Scaling mid by 3 stretches
  // just the leaf's own offset, giving (4,1,0), and turning mid sends that offset to (0,1,0),
  // giving (1,2,0). Under the other parent it is -50 + 0 + 1 = -49 in x.
  const Case cases[] = {
      {"top moved", [](Object* top, Object*, Object*) { top->transform().SetLocalPosition({100, 0, 0}); }, {101, 1, 0}},
      {"mid scaled", [](Object*, Object* mid, Object*) { mid->transform().SetLocalScale({3, 3, 3}); }, {4, 1, 0}},
      {"mid turned", [](Object*, Object* mid, Object*) { mid->transform().SetLocalEulerAngles({0, 0, 90}); }, {1, 2, 0}},
      {"mid moved under another parent, pose not kept",
       [](Object*, Object* mid, Object* other) { mid->transform().SetParent(&other->transform(), false); }, {-49, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* top = Object::Create("top");
    top->transform().SetLocalPosition({1, 0, 0});
    auto* other = Object::Create("other");
    other->transform().SetLocalPosition({-50, 0, 0});
    auto* mid = Object::Create("mid", top);
    mid->transform().SetLocalPosition({0, 1, 0});
    auto* leaf = Object::Create("leaf", mid);
    leaf->transform().SetLocalPosition({1, 0, 0});
    // Read once so that every level keeps its pose, then change.
    ExpectNear(leaf->transform().position(), {2, 1, 0});
    ExpectNear(leaf->transform().lossyScale(), {1, 1, 1});
    c.change(top, mid, other);
    ExpectNear(leaf->transform().position(), c.leafPosition);
    // Reaches the same point through mid, so a stale pose at that level shows too.
    ExpectNear(mid->transform().TransformPoint(leaf->transform().localPosition()), c.leafPosition);
    Object::DestroyImmediate(top);
    // Needed besides top, because in the last case mid and leaf now hang under other.
    Object::DestroyImmediate(other);
  }
}

// The drawing path leaves out the steps that move nothing; what it gives must equal what the
// full steps give, level by level, whatever mixture of turned, scaled and plain parents, one
// point at a time or many together.
TEST_F(Transforms, DrawingPointsEqualTransformPointUpEveryKindOfChain) {
  struct Level {
    Vec3 position, euler, scale;
  };
  struct Case {
    const char* what;
    std::vector<Level> chain;  // root first
  };
  const Case cases[] = {
      {"plain parents", {{{1, 2, 3}, {}, {1, 1, 1}}, {{-0.5f, 0.25f, 0}, {}, {1, 1, 1}}, {{0.1f, 0, 7}, {}, {1, 1, 1}}}},
      {"a turned level between plain ones",
       {{{1, 2, 3}, {}, {1, 1, 1}}, {{0, 1, 0}, {10, 20, 33}, {1, 1, 1}}, {{0.3f, -2, 0}, {}, {1, 1, 1}}}},
      {"scaled without turning", {{{0, 0, 0}, {}, {2, 0.5f, 1}}, {{1.5f, 0, -1}, {}, {1, -3, 0.75f}}}},
      {"turned about z only, as the board's circles",
       {{{0, -4, 10}, {}, {1, 1, 1}}, {{1.1f, 2.2f, 0}, {0, 0, 123.4f}, {0.6f, 0.6f, 1}}}},
      {"a turned and scaled skeleton",
       {{{0, 0, 5}, {0, 180, 0}, {1.2f, 1.2f, 1.2f}},
        {{0, 0.9f, 0}, {5, 0, 0}, {1, 1, 1}},
        {{0.1f, 0.3f, 0}, {0, 0, 40}, {1, 1, 1}},
        {{0, 0.4f, 0}, {-30, 10, 0}, {0.8f, 1, 1}},
        {{0, 0.2f, 0}, {}, {1, 1, 1}}}},
  };
  const Vec3 points[] = {{0, 0, 0}, {0.5f, -0.5f, 0}, {-0.25f, 0.75f, 0.5f}, {3, -7, 11}, {1e-3f, 2e4f, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* parent = nullptr;
    Object* root = nullptr;
    for (const Level& l : c.chain) {
      Object* o = Object::Create("level", parent);
      o->transform().SetLocalPosition(l.position);
      o->transform().SetLocalEulerAngles(l.euler);
      o->transform().SetLocalScale(l.scale);
      if (!root) root = o;
      parent = o;
    }
    for (const Object* o = parent; o; o = o->parent()) {
      Vec3 together[std::size(points)];
      std::copy(std::begin(points), std::end(points), together);
      o->transform().TransformPointsForDrawing(together, std::size(points));
      for (std::size_t i = 0; i < std::size(points); ++i) {
        const Vec3 full = o->transform().TransformPoint(points[i]);
        const Vec3 drawn = o->transform().TransformPointForDrawing(points[i]);
        EXPECT_EQ(drawn.x, full.x);
        EXPECT_EQ(drawn.y, full.y);
        EXPECT_EQ(drawn.z, full.z);
        EXPECT_EQ(together[i], drawn) << "the same when drawn with the others";
      }
    }
    Object::DestroyImmediate(root);
  }
}

}  // namespace

namespace {

// Where a rotation sends the forward and up axes.
struct Axes {
  Vec3 forward, up;
};

TEST(LookRotation, TurnsForwardOntoTheDirectionWithUpKeptUpright) {
  struct Case {
    const char* what;
    Vec3 forward, up;
    Axes expected;
  };
  const float h = std::sqrt(0.5f);
  // The up vector is only a hint and is made square to the direction. For up and ahead, taking the
  // part along (0,h,h) out of (0,1,0) leaves (0,0.5,-0.5), which normalises to (0,h,-h). When
  // direction and up lie on one line, that leaves nothing, so those rows expect a plain pitch.
  const Case cases[] = {
      {"ahead", {0, 0, 1}, {0, 1, 0}, {{0, 0, 1}, {0, 1, 0}}},
      {"right, not normalised", {3, 0, 0}, {0, 1, 0}, {{1, 0, 0}, {0, 1, 0}}},
      {"behind (half turn)", {0, 0, -2}, {0, 1, 0}, {{0, 0, -1}, {0, 1, 0}}},
      {"left", {-1, 0, 0}, {0, 1, 0}, {{-1, 0, 0}, {0, 1, 0}}},
      {"up and ahead", {0, 1, 1}, {0, 1, 0}, {{0, h, h}, {0, h, -h}}},
      {"down and right", {1, -1, 0}, {0, 1, 0}, {{h, -h, 0}, {h, h, 0}}},
      {"straight up: a pitch", {0, 5, 0}, {0, 1, 0}, {{0, 1, 0}, {0, 0, -1}}},
      {"straight down: a pitch", {0, -1, 0}, {0, 1, 0}, {{0, -1, 0}, {0, 0, 1}}},
      {"rolled by the up vector", {0, 0, 1}, {1, 0, 0}, {{0, 0, 1}, {1, 0, 0}}},
      {"nowhere: identity", {0, 0, 0}, {0, 1, 0}, {{0, 0, 1}, {0, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Quat q = Quat::LookRotation(c.forward, c.up);
    // Must hold for the directions of length 3, 2 and 0 as well.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    ExpectNear(q * Vec3{0, 0, 1}, c.expected.forward);
    ExpectNear(q * Vec3{0, 1, 0}, c.expected.up);
  }
}

TEST_F(Transforms, LookAtAimsTheWorldForwardAtATargetUnderATurnedParent) {
  auto* p = Object::Create("p");
  p->transform().SetLocalPosition({2, 0, 0});
  p->transform().SetLocalEulerAngles({0, 90, 30});
  auto* c = Object::Create("c", p);
  c->transform().SetLocalPosition({0, 1, 0});
  const Vec3 at = c->transform().position();
  // The offset has length 5, so the forward axis must be (-3,0,4) / 5 = (-0.6,0,0.8) in world
  // space, whatever the parent's turn.
  c->transform().LookAt(at + Vec3{-3, 0, 4});
  ExpectNear(c->transform().forward(), {-0.6f, 0, 0.8f});
  ExpectNear(c->transform().up(), {0, 1, 0});
  ExpectNear(c->transform().position(), at);

  // A target on the object itself gives no direction: the rotation stays.
  const Quat before = c->transform().rotation();
  c->transform().LookAt(at);
  EXPECT_EQ(c->transform().rotation(), before);
}

}  // namespace
