/*
 * Checks that the scene's ActionCam holds the two cameras under CameraRig with one shared field of
 * view, then follows a red three-circle attack from the skill object it summons to the camera's
 * return. The stage must be taking player input before the attack is handed over, because the test
 * calls the stage controller directly and skips the mouse.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/action_cam.h"
#include "battle/att_obj_anim_event.h"
#include "platform/render/camera.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/ui_driver.h"

using namespace stagetest;
using platform::Object;

namespace {

class StageCameraRig : public StageScene {};

TEST_F(StageCameraRig, TheShippedRigHoldsBothCamerasAndAnswersTheHerosSpecialAttack) {
  Load(7);
  Step();
  ActionCam* cam = ActionCam::mCam.get();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->object()->name(), "CameraRig");
  EXPECT_EQ(cam->mainCam.get(), Object::FindInScenes<platform::Camera>("CameraRig/BattleCamera"));
  EXPECT_EQ(cam->particleCam.get(), Object::FindInScenes<platform::Camera>("CameraRig/ParticleCamera"));
  EXPECT_EQ(cam->initFov, cam->mainCam->fieldOfView);
  EXPECT_EQ(cam->particleCam->fieldOfView, cam->initFov);
  // Copied before the fight moves the rig, since the last check compares the position with it
  // exactly.
  const platform::Vec3 home = cam->initPos;

  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  ASSERT_TRUE(StepUntil([] { return StageController::IsPlayerInput(); }, 2));
  // A link of three red circles, handed over as the board hands it over.
  StageController::SetPlayerAction();
  stage_->CircleSelectAttack(3, PropColor::Red);

  AttObjAnimEvent* skill = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    for (auto* s : Object::FindAllOfType<AttObjAnimEvent>())
      if (s->character) skill = s;
    return skill != nullptr;
  }, 5)) << "the special attack summons its skill object";
  EXPECT_EQ(skill->character->object()->name(), "Hero");
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_TRUE(StepUntil([&] { return skill->ObjAnim->Inspect().state.rfind("Skill", 0) == 0; }, 0.1))
      << "its own clip plays";

  bool shook = false;
  ASSERT_TRUE(StepUntil([&] {
    // Latched every frame, because the shake can be over before the enemy's turn begins.
    shook = shook || cam->camAnim->Inspect().state.rfind("Shake", 0) == 0;
    return StageController::IsEnemyTurn();
  }, 10));
  EXPECT_TRUE(shook) << "the finishing hit shakes the rig";
  EXPECT_FALSE(skill->object()->activeSelf()) << "the object went back by itself";
  ASSERT_TRUE(StepUntil([&] { return cam->transform().position() == home; }, 5)) << "the camera came home";
}

}  // namespace
