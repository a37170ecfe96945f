// A headless world for the battle, the board and the tutorial gates: the battle's scene
// singletons forgotten before and after each test, and a save root on a chosen stage.
#pragma once

#include <memory>

#include "battle/buff_manager.h"
#include "battle/stage_controller.h"
#include "battle/ui_anim_controller.h"
#include "core/save_data_object.h"
#include "screens/tutorial_manager.h"
#include "tests/support/headless_world.h"

namespace testsupport {

class BattleWorld : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    ForgetBattle();
    SaveDataObject::data = std::make_unique<SaveDataObject>();
    SetStage(6);
  }
  void TearDown() override {
    ForgetBattle();
    HeadlessWorld::TearDown();
  }

  static void SetStage(std::int32_t stage) { SaveDataObject::data->stageNow = stage; }

 private:
  static void ForgetBattle() {
    StageController::ResetStatics();
    BuffManager::ResetStatics();
    TutorialManager::ResetStatics();
    UIAnimController::ResetStatics();
    SaveDataObject::ResetStatics();
  }
};

}  // namespace testsupport
