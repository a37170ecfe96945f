// The battle scene "Stage01" as the game ships it, headless: loaded from its file with the
// designers' tables and models, a new player on a chosen stage, analytics recorded, and the
// mouse driven through the window's input path (buttons and the board alike).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "battle/char_controller.h"
#include "battle/enemy_controller.h"
#include "battle/player_controller.h"
#include "battle/stage_controller.h"
#include "board/circle_manager.h"
#include "core/game_state.h"
#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/system/data_folder.h"
#include "tests/support/headless_world.h"
#include "tests/support/recording_analytics.h"
#include "tests/support/set_up_steps.h"
#include "tests/support/test_seam.h"
#include "tests/support/ui_driver.h"

namespace stagetest {

class StageScene : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    platform::DataFolder::Set(dataDir());
    platform::RegisterSceneFiles();
  }
  void TearDown() override {
    HeadlessWorld::TearDown();
    platform::SceneManager::ClearRegistrations();
  }

  // Loads the scene for a new player on `stage` with hero `hero` at `level`, past the set-up
  // screen's steps; the scene's components start with the first frame, after the save is set.
  void Load(std::int32_t stage, std::int32_t hero = 12001, std::int32_t level = 1) {
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Stage01"));
    ASSERT_TRUE(SaveDataObject::data);
    SaveDataObject::data->stageNow = stage;
    testsupport::FinishSetUpSteps();
    SaveDataObject::ChangeSelectedCharacter(hero);
    SaveDataObject::data->charUpgrade.Set(hero, level);
    TestSeam::UseAnalyticsService(std::make_unique<testsupport::RecordingAnalytics>(sent), "uid");
    stage_ = StageController::sc.get();
    ASSERT_TRUE(stage_);
    hero_ = stage_->player.get();
    enemy_ = stage_->enemy.get();
    ASSERT_TRUE(hero_ && enemy_);
    Step();
  }

  void StepSeconds(double seconds) {
    const double end = platform::Time::timeAsDouble() + seconds - 1e-9;
    while (platform::Time::timeAsDouble() < end) Step();
  }
  // Steps until `done` holds, at most `seconds` of game time; false when it never did.
  template <class F>
  bool StepUntil(F done, double seconds = 30) {
    const double end = platform::Time::timeAsDouble() + seconds;
    while (!done()) {
      if (platform::Time::timeAsDouble() > end) return false;
      Step();
    }
    return true;
  }

  // The enemy on the board falls at its turn: the next wave's enemy comes and, with it, the buff offer.
  void NextWave() {
    stage_->gameState = GameState::EnemyTurn;
    enemy_->myChar->hpNow = 0;
    enemy_->StartTurn();
  }

  // Starts the stage with START, then leaves it through the pause screen's title button: the
  // menu opens again and shows what the stage set after the scene loaded unlocks (the play
  // panel's items). False when a button was not there to press or the menu did not come back.
  bool PlayAndReturnToTheMenu() {
    if (!testsupport::PressButton("Canvas/Menu/StartButton")) return false;
    StepSeconds(0.6);
    if (!testsupport::PressButton("Canvas/PauseButton")) return false;
    if (!testsupport::PressButton("Canvas/PauseScreen/TitleButton")) return false;
    return StepUntil([] { return StageController::IsBeforeGame(); }, 3);
  }

  std::vector<testsupport::SentAnalytics> SentNamed(const std::string& name) const {
    std::vector<testsupport::SentAnalytics> out;
    for (const auto& s : sent)
      if (s.name == name) out.push_back(s);
    return out;
  }

  std::vector<testsupport::SentAnalytics> sent;
  StageController* stage_ = nullptr;
  PlayerController* hero_ = nullptr;
  EnemyController* enemy_ = nullptr;
};

}  // namespace stagetest
