/*
 * Checks which colliders a point query returns and that it sees changes made in code without
 * waiting for a step. Objects are placed with the board fixture, ObjectsAt turns the colliders
 * found into their objects, and the lists are compared in order. Most tests run without gravity so
 * that positions stay as set; the edge test switches it back on.
 */
#include <gtest/gtest.h>

#include "tests/physics2d/board_fixture.h"

using namespace platform;
using physics2d_test::Board;

namespace {

class PointQuery : public Board {
 protected:
  void SetUp() override {
    Board::SetUp();
    Physics2D::SetGravity({0, 0});
  }
  static std::vector<Object*> ObjectsAt(Vec2 p) {
    std::vector<Object*> out;
    for (Collider2D* c : Physics2D::OverlapPointAll(p)) out.push_back(c->object());
    return out;
  }
};

TEST_F(PointQuery, FindsExactlyTheCircleUnderThePointUntilItsObjectIsDeactivated) {
  auto* a = Circle({-1, 0});
  auto* b = Circle({0, 0});
  auto* c = Circle({1, 0});
  Step();
  // The point is about 0.22 from the centre of b, inside its radius of 0.3.
  EXPECT_EQ(ObjectsAt({0.1f, 0.2f}), std::vector<Object*>{b});
  EXPECT_EQ(ObjectsAt({-0.95f, 0}), std::vector<Object*>{a});
  // This is the gap between b, which ends at 0.3, and c, which starts at 0.7.
  EXPECT_EQ(ObjectsAt({0.5f, 0}), std::vector<Object*>{});
  EXPECT_EQ(ObjectsAt({1, 0.29f}), std::vector<Object*>{c});

  // No step runs between these changes and the queries, so the query must follow activation and
  // destruction at once.
  b->SetActive(false);
  EXPECT_EQ(ObjectsAt({0.1f, 0.2f}), std::vector<Object*>{});
  b->SetActive(true);
  EXPECT_EQ(ObjectsAt({0.1f, 0.2f}), std::vector<Object*>{b});
  Object::DestroyImmediate(b);
  EXPECT_EQ(ObjectsAt({0.1f, 0.2f}), std::vector<Object*>{});
}

TEST_F(PointQuery, ReturnsEveryColliderAtThePointInTheOrderTheyJoinedAndCarriesTheLayer) {
  auto* area = Wall("Area", {0, 0}, {4, 4});
  auto* first = Circle({0, 0});
  auto* second = Circle({0.1f, 0});
  // Leaving and joining again keeps a collider's place.
  first->SetActive(false);
  first->SetActive(true);
  // The point is 0.05 from both circle centres and inside the box, so three colliders match, in
  // order of creation.
  EXPECT_EQ(ObjectsAt({0.05f, 0}), (std::vector<Object*>{area, first, second}));
  int circleLayer = Layers::NameToLayer("Circle");
  int onCircleLayer = 0;
  for (Collider2D* col : Physics2D::OverlapPointAll({0.05f, 0})) onCircleLayer += col->layer() == circleLayer;
  EXPECT_EQ(onCircleLayer, 2);
}

TEST_F(PointQuery, APoseSetInCodeIsFoundAtOnce) {
  auto* c = Circle({0, 0});
  Step();
  c->transform().SetPosition({2, 3, 0});
  EXPECT_EQ(ObjectsAt({2, 3}), std::vector<Object*>{c});
  EXPECT_EQ(ObjectsAt({0, 0}), std::vector<Object*>{});
}

TEST_F(PointQuery, TheRadiusFollowsAScaleSetAfterTheComponentsAndAfterTheFirstStep) {
  // The board scales a pooled copy after taking it: the scale comes after the collider exists.
  auto* o = Object::Create("Copy");
  o->AddComponent<CircleCollider2D>();
  o->AddComponent<Body2D>();
  auto* board = Object::Create("Board");
  o->transform().SetParent(&board->transform());
  // The default radius of 0.5 shrinks to 0.3, hence the probes at 0.29 and 0.31, taken before any
  // step has run.
  o->transform().SetLocalScale({0.6f, 0.6f, 1});
  EXPECT_EQ(ObjectsAt({0.29f, 0}), std::vector<Object*>{o});
  EXPECT_EQ(ObjectsAt({0.31f, 0}), std::vector<Object*>{});
  Step();

  struct Case {
    Vec3 local, parent;
    float radius;
  };
  // The world radius is 0.5 times the combined scale: 0.5 * 0.4 * 2 = 0.4 in the second case. With
  // unequal axes the larger one counts, so {1, 0.5} still gives 0.5.
  for (Case c : {Case{{0.4f, 0.4f, 1}, {1, 1, 1}, 0.2f}, Case{{0.4f, 0.4f, 1}, {2, 2, 1}, 0.4f},
                 Case{{1, 0.5f, 1}, {1, 1, 1}, 0.5f}}) {
    o->transform().SetLocalScale(c.local);
    board->transform().SetLocalScale(c.parent);
    Vec2 centre = o->transform().position().xy();
    EXPECT_FLOAT_EQ(o->GetComponent<CircleCollider2D>()->worldRadius(), c.radius);
    EXPECT_EQ(ObjectsAt(centre + Vec2{c.radius * 0.95f, 0}), std::vector<Object*>{o});
    EXPECT_EQ(ObjectsAt(centre + Vec2{c.radius * 1.05f, 0}), std::vector<Object*>{});
    // The step makes the next case change the scale of a collider that has already been simulated.
    Step();
  }
}

TEST_F(PointQuery, EdgesHoldCirclesButContainNoPoint) {
  Physics2D::SetGravity({0, -9.81f});
  auto* floor = Object::Create("Floor");
  floor->AddComponent<EdgeCollider2D>()->SetPoints({{-3, -1}, {3, -1}});
  auto* c = Circle({0, 0});
  Step(120);
  // The circle rests one radius above the edge: -1 + 0.3 = -0.7.
  EXPECT_NEAR(c->transform().position().y, -0.7f, 0.02f);
  // Even a point exactly on the edge finds nothing, since an edge has no inside.
  EXPECT_EQ(ObjectsAt({0, -1}), std::vector<Object*>{});
}

}  // namespace
