/*
 * Runs the physics through whole frames and checks how bodies fall, rest, freeze and react to
 * changes made in code. The tests build on the board fixture, let time pass with Step and then
 * read transforms and bodies. Several compare positions for exact equality, so even a tiny drift
 * or a different order of calculation fails. A plain Step is a sixtieth of a second, while the
 * physics advances in fixed steps of 0.02 s, so the two counts differ.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/time.h"
#include "tests/physics2d/board_fixture.h"

using namespace platform;
using physics2d_test::Board;

namespace {

TEST_F(Board, TwentyFiveCirclesSettleInTheWellAndStayAtRest) {
  BuildWell();
  DropCircles(25);
  int frames = 0;
  // The limit of 600 frames turns a pile that never sleeps into a failure instead of an endless
  // loop.
  while (!AllAsleep() && frames < 60 * 10) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(AllAsleep()) << "still moving after 10 s";
  for (auto* c : circles) {
    Vec3 p = c->transform().position();
    // The floor's top is at -4 and the walls' inner faces at -2.1 and 2.1; a centre beyond them
    // would mean the circle got through.
    EXPECT_GT(p.y, -4.0f);
    EXPECT_GT(p.x, -2.1f);
    EXPECT_LT(p.x, 2.1f);
    EXPECT_LT(c->GetComponent<Body2D>()->velocity().Length(), 0.01f);
  }
  auto rest = Positions();
  Step(60 * 5);
  // Sleeping circles must not move by a single bit in five more seconds.
  EXPECT_EQ(Positions(), rest);
}

TEST_F(Board, FreezingHoldsEveryPositionBitForBitAndUnfreezingLetsThemFall) {
  BuildWell();
  DropCircles(25);
  Step(20);  // mid-fall, still touching nothing
  for (auto* c : circles) {
    auto* b = c->GetComponent<Body2D>();
    b->SetBodyType(BodyType2D::Kinematic);
    // A kinematic body ignores gravity but keeps its velocity, so without clearing both speeds the
    // circles would drift on.
    b->SetVelocity({});
    b->SetAngularVelocity(0);
  }
  auto frozen = Positions();
  auto rotations = std::vector<Quat>{};
  for (auto* c : circles) rotations.push_back(c->transform().rotation());
  Step(300);
  EXPECT_EQ(Positions(), frozen);
  for (size_t i = 0; i < circles.size(); ++i) EXPECT_EQ(circles[i]->transform().rotation(), rotations[i]);

  for (auto* c : circles) c->GetComponent<Body2D>()->SetBodyType(BodyType2D::Dynamic);
  Step(10);
  auto after = Positions();
  for (size_t i = 0; i < circles.size(); ++i) EXPECT_LT(after[i].y, frozen[i].y) << "circle " << i;
}

TEST_F(Board, KinematicBodiesIgnoreGravityAndPassThroughEachOther) {
  auto* a = Circle({-1, 0});
  auto* b = Circle({1, 0});
  for (auto* o : {a, b}) o->GetComponent<Body2D>()->SetBodyType(BodyType2D::Kinematic);
  a->GetComponent<Body2D>()->SetVelocity({1, 0});
  b->GetComponent<Body2D>()->SetVelocity({-1, 0});
  Step(120);  // two seconds: they meet after one and carry on
  // At 1 unit a second for two seconds the circle goes from -1 to 1, with no push from the other
  // one on the way.
  EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(b->transform().position().x, -1.0f, 1e-3f);
  // The exact zero shows that gravity never acted on it.
  EXPECT_EQ(a->transform().position().y, 0.0f);
}

TEST_F(Board, StepsFollowScaledTimeAndStopAtTimeScaleZero) {
  BuildWell();
  DropCircles(5);
  struct Case {
    float timeScale;
    std::int64_t stepsPerSecond;
  };
  for (Case c : {Case{1.0f, 50}, Case{0.5f, 25}, Case{0.0f, 0}}) {
    Time::SetTimeScale(c.timeScale);
    auto before = Positions();
    // The counter keeps running, so the steps of this case are the difference.
    std::int64_t steps = Physics2D::stepsTaken();
    Step(60);
    // 60 frames are one real second, or 1 / 0.02 = 50 steps at full speed and 25 at half speed.
    // One step of slack covers time left over between frames.
    EXPECT_NEAR(static_cast<double>(Physics2D::stepsTaken() - steps), static_cast<double>(c.stepsPerSecond), 1.0)
        << "time scale " << c.timeScale;
    if (c.timeScale == 0) EXPECT_EQ(Positions(), before);
    else EXPECT_NE(Positions(), before);
  }
  Time::SetTimeScale(1);
}

TEST_F(Board, TheSameSceneSimulatesTheSameBitForBit) {
  auto run = [&] {
    // On the second run the list still holds pointers from the scene that was reset, so it is
    // emptied before building.
    circles.clear();
    BuildWell();
    DropCircles(25);
    Step(180);
    return Positions();
  };
  auto first = run();
  // Takes the first scene away; otherwise the second well would be built on top of it.
  Engine::Reset();
  auto second = run();
  EXPECT_EQ(first, second);
}

TEST_F(Board, APoseSetInCodeMovesTheBodyBeforeTheNextStep) {
  Physics2D::SetGravity({0, 0});
  auto* c = Circle({0, 0});
  Step();
  c->transform().SetPosition({3, 2, 0});
  // The body reports the new pose before any step has run.
  EXPECT_EQ(c->GetComponent<Body2D>()->position(), (Vec2{3, 2}));
  c->GetComponent<Body2D>()->SetVelocity({1, 0});
  Step(50, 0.02);
  // 50 frames of 0.02 s at 1 unit a second lead from 3 to 4.
  EXPECT_NEAR(c->transform().position().x, 4.0f, 1e-4f);
  EXPECT_EQ(c->transform().position().y, 2.0f);
}

TEST_F(Board, AWallMovedInCodeWakesWhatRestsOnIt) {
  auto* floor = Wall("Floor", {0, -1}, {4, 1});
  auto* c = Circle({0, 0});
  Step(180);
  // The circle has to be asleep first, or the test would not show that moving the wall wakes it.
  ASSERT_FALSE(c->GetComponent<Body2D>()->awake());
  float rest = c->transform().position().y;
  floor->transform().SetPosition({0, -3, 0});
  Step(60);
  // The floor's top drops from -0.5 to -2.5, so the circle can fall 2 units, from about -0.2 to
  // -2.2.
  EXPECT_LT(c->transform().position().y, rest - 1.5f);
}

TEST_F(Board, BodyFieldsApplyToTheRunningSimulation) {
  auto* falls = Circle({-1, 0});
  auto* floats = Circle({1, 0});
  floats->GetComponent<Body2D>()->SetGravityScale(0);
  Step(60);
  EXPECT_LT(falls->transform().position().y, -4.0f);
  EXPECT_EQ(floats->transform().position().y, 0.0f);

  Physics2D::SetGravity({0, 0});
  auto* spinner = Circle({0, 5});
  auto* body = spinner->GetComponent<Body2D>();
  // Angular velocity is in degrees a second: one second at 90 turns the body by 90 degrees.
  body->SetAngularVelocity(90);
  Step(50, 0.02);
  EXPECT_NEAR(body->rotation(), 90.0f, 0.5f);
  body->SetFixedRotation(true);
  float held = body->rotation();
  Step(10);
  // Fixing the rotation stops the spin set above, and the angle then holds exactly.
  EXPECT_EQ(body->rotation(), held);
}

TEST_F(Board, DisablingTheBodyLeavesAStaticColliderBehind) {
  auto* c = Circle({0, 0});
  c->GetComponent<Body2D>()->SetEnabled(false);
  Step(60);
  EXPECT_EQ(c->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 1u);
  // Without an enabled body the collider belongs to none; it stays in place and queries still find
  // it.
  EXPECT_EQ(c->GetComponent<CircleCollider2D>()->attachedBody(), nullptr);
  c->GetComponent<Body2D>()->SetEnabled(true);
  EXPECT_EQ(c->GetComponent<CircleCollider2D>()->attachedBody(), c->GetComponent<Body2D>());
  Step(30);
  EXPECT_LT(c->transform().position().y, -1.0f);
}

TEST_F(Board, AReactivatedBodyStartsAtRestWhereItsObjectIs) {
  auto* c = Circle({0, 0});
  Step(30);
  c->SetActive(false);
  c->transform().SetPosition({1, 1, 0});
  Step(30);
  // While inactive the object keeps the position given in code, and no simulation moves it.
  EXPECT_EQ(c->transform().position(), (Vec3{1, 1, 0}));
  c->SetActive(true);
  // The speed gained in the first half second of falling is dropped, not resumed.
  EXPECT_EQ(c->GetComponent<Body2D>()->velocity(), (Vec2{0, 0}));
  EXPECT_EQ(c->GetComponent<Body2D>()->position(), (Vec2{1, 1}));
}

TEST_F(Board, BadSettingsAreRefusedWithALogLine) {
  // Zero, a negative number and NAN are refused alike, and the step of 0.02 stays in force.
  for (float bad : {0.0f, -0.02f, NAN}) {
    Physics2D::SetFixedTimeStep(bad);
    EXPECT_EQ(Physics2D::fixedTimeStep(), 0.02f);
  }
  EXPECT_TRUE(log->Contains("fixed time step"));

  // A body type number from a damaged file falls back to dynamic.
  auto* o = Object::Create("Odd");
  // The object is inactive while the bad number is set, so the fallback is checked on a body that
  // becomes active with it.
  o->SetActive(false);
  auto* body = o->AddComponent<Body2D>();
  body->SetBodyType(static_cast<BodyType2D>(7));
  o->SetActive(true);
  EXPECT_EQ(body->bodyType(), BodyType2D::Dynamic);
  EXPECT_TRUE(log->Contains("unknown body type 7"));
}

}  // namespace
