// A headless world for the battle, the board and the tutorial gates, with a save root on a
// chosen stage.
#pragma once

#include <memory>

#include "battle/buff_manager.h"
#include "battle/stage_controller.h"
#include "tests/support/set_up_steps.h"
#include "battle/ui_anim_controller.h"
#include "core/save_data_object.h"
#include "screens/tutorial_manager.h"
#include "tests/support/headless_world.h"

namespace testsupport {

class BattleWorld : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    SaveDataObject::data = std::make_unique<SaveDataObject>();
    SetStage(6);
    FinishSetUpSteps();
  }

  static void SetStage(std::int32_t stage) { SaveDataObject::data->stageNow = stage; }
};

}  // namespace testsupport
