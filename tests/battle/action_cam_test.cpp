#include <gtest/gtest.h>

#include <string>

#include "battle/action_cam.h"
#include "platform/anim/animator.h"
#include "platform/assets/resources.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "tests/support/headless_world.h"

using platform::Camera;
using platform::Object;
using platform::Time;
using platform::Vec3;

namespace {

constexpr Vec3 kHome{0, 2, -10};

// The rig as the battle scene holds it: the shipped controller and two cameras at 60 degrees.
ActionCam* MakeRig() {
  Object* rig = Object::Create("CameraRig");
  rig->transform().SetPosition(kHome);
  rig->AddComponent<platform::Animator>()->SetController(
      platform::Resources::Load<platform::AnimatorController>("Animators/CameraRig"));
  auto* cam = rig->AddComponent<ActionCam>();
  for (const char* name : {"BattleCamera", "ParticleCamera"}) {
    auto* c = Object::Create(name, rig)->AddComponent<Camera>();
    c->fieldOfView = 60;
    (std::string(name) == "BattleCamera" ? cam->mainCam : cam->particleCam) = c;
  }
  return cam;
}

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class BattleCamera : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    cam = MakeRig();
    Step(2);  // started, and one frame later the first pose stored
  }

  float MainFov() const { return cam->mainCam->fieldOfView; }
  float EffectsFov() const { return cam->particleCam->fieldOfView; }
  Vec3 RigPos() const { return cam->transform().position(); }
  std::string RigState() const { return cam->camAnim->Inspect().state; }

  ActionCam* cam = nullptr;
};

TEST_F(BattleCamera, KeepsItsFirstPoseAndZoomsToTheFieldsOfViewOfEachMove) {
  EXPECT_EQ(ActionCam::mCam.get(), cam);
  ExpectNear(cam->initPos, kHome);
  EXPECT_EQ(cam->initFov, 60.0f);

  struct Case {
    const char* what;
    void (*move)(ActionCam&, Vec3);
    float fov;
  };
  const Case cases[] = {
      {"zoom in", [](ActionCam& c, Vec3 p) { c.ZoomInCamera(p, 2); }, 51},
      {"zoom out", [](ActionCam& c, Vec3 p) { c.ZoomOutCamera(p); }, 69},
      {"back home", [](ActionCam& c, Vec3) { c.BackToInitPos(); }, 60},
  };
  const Vec3 at{1, 1.5f, -6};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.move(*cam, at);
    Step(31);
    EXPECT_EQ(MainFov(), c.fov);
    EXPECT_EQ(EffectsFov(), c.fov);
    ExpectNear(RigPos(), c.fov == 60 ? kHome : at);
  }
}

TEST_F(BattleCamera, ASpeedOfTwoHasHalfTheChangeAQuarterOfTheWayThrough) {
  EXPECT_EQ(ActionCam::MoveShare(0.25f, 2), 0.5f);
  EXPECT_NEAR(ActionCam::MoveShare(0.125f, 3), 0.5f, 1e-6f);
  EXPECT_EQ(ActionCam::MoveShare(1.2f, 2), 1.0f);

  // A move takes its first step inside the call, on the last frame's real time: at 80 frames a
  // second, the call and nine frames make 0.125 s, l = 0.25.
  const Vec3 at{2, 0, -4};
  Step(1, 1.0 / 80.0);
  cam->ZoomInCamera(at, 2);
  Step(9, 1.0 / 80.0);
  EXPECT_NEAR(MainFov(), 55.5f, 1e-3f);
  ExpectNear(RigPos(), (kHome + at) * 0.5f, 1e-3f);
}

TEST_F(BattleCamera, AZoomInNearFrozenTimeEndsInHalfASecondOfRealTime) {
  Time::SetTimeScale(0.01f);
  const Vec3 at{-1, 1, -7};
  cam->ZoomInCamera(at, 2);  // the first of its 30 steps of 1/60 s runs in the call
  Step(28);
  EXPECT_GT(MainFov(), 51.0f);
  Step(1);  // 0.5 s of real time; 0.005 s of game time
  EXPECT_EQ(MainFov(), 51.0f);
  ExpectNear(RigPos(), at);
  Step(5);
  EXPECT_EQ(MainFov(), 51.0f);
  ExpectNear(RigPos(), at);
}

TEST_F(BattleCamera, TwoQuickZoomsBothEndOnTheSecondTarget) {
  const Vec3 first{3, 0, -5}, second{-2, 1, -8};
  cam->ZoomOutCamera(first);
  Step(10);
  cam->ZoomInCamera(second, 3);
  // The first move ends 20 frames later and the second 10 after that; each writes the newest
  // target, so no frame after the second call heads back toward the first.
  for (int i = 0; i < 40; ++i) {
    Step(1);
    EXPECT_LE(MainFov(), 60.0f + 9.0f);
  }
  EXPECT_EQ(MainFov(), 51.0f);
  ExpectNear(RigPos(), second);
  Step(10);
  ExpectNear(RigPos(), second);
}

TEST_F(BattleCamera, ShakesAndAnglesPlayOnTheRigAnimator) {
  cam->Shake();
  Step(1);
  EXPECT_EQ(RigState().rfind("Shake", 0), 0u) << RigState();
  EXPECT_LE(cam->camAnim->GetInteger("actIdx"), 3);
  Step(30);
  EXPECT_EQ(RigState(), "Basic");

  cam->ShakeBig();
  Step(1);
  EXPECT_EQ(RigState().rfind("ShakeBig", 0), 0u) << RigState();
  EXPECT_LE(cam->camAnim->GetInteger("actIdx"), 2);

  cam->ZoomOutCamera(kHome);
  Step(1);
  EXPECT_EQ(RigState(), "LookDown");
  cam->BackToNormalAngle();
  Step(1);
  EXPECT_EQ(RigState(), "Basic");
}

TEST_F(BattleCamera, AResetLeavesNoZoomOrShakeRunning) {
  cam->ZoomOutCamera({4, 4, -2});
  cam->ShakeBig();
  Step(8);
  cam->ZoomInCamera({-3, 0, -3}, 2);
  cam->Shake();  // asked in the same frame as the reset: dropped with it
  cam->ResetCam();
  ExpectNear(RigPos(), kHome);
  EXPECT_EQ(MainFov(), 60.0f);
  EXPECT_EQ(EffectsFov(), 60.0f);
  for (int i = 0; i < 40; ++i) {
    Step(1);
    ExpectNear(RigPos(), kHome);
    ASSERT_EQ(MainFov(), 60.0f);
    ASSERT_EQ(RigState(), "Basic");
  }
  // The rig still answers the next stage's moves.
  cam->ZoomInCamera({0, 0, -5}, 2);
  Step(31);
  EXPECT_EQ(MainFov(), 51.0f);
}

TEST_F(BattleCamera, OneRigPerSceneAndAReloadedSceneKeepsItsOwn) {
  ActionCam* second = MakeRig();
  Step(1);
  EXPECT_EQ(ActionCam::mCam.get(), cam);
  EXPECT_EQ(Object::FindAllOfType<ActionCam>(true).size(), 1u);
  (void)second;

  platform::SceneManager::Register("RigScene", [] {
    MakeRig();
    return true;
  });
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("RigScene"));
    Step(2);
    auto rigs = Object::FindAllOfType<ActionCam>(true);
    ASSERT_EQ(rigs.size(), 1u);
    EXPECT_EQ(ActionCam::mCam.get(), rigs.front());
    EXPECT_EQ(rigs.front()->initFov, 60.0f);
  }
}

}  // namespace
