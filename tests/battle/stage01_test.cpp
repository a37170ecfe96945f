#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "tests/battle/stage_scene.h"

using namespace stagetest;
using platform::Object;

namespace {

class Stage01 : public StageScene {};

TEST_F(Stage01, TheSceneStandsReadyOnTheSavedStageAndTheStartButtonStartsIt) {
  Load(7);
  EXPECT_TRUE(StageController::IsBeforeGame());
  auto* num = Object::FindInScenes<platform::Text>("Canvas/StagePanel/StageNum");
  ASSERT_TRUE(num);
  EXPECT_EQ(num->text(), "Level 07");
  EXPECT_TRUE(stage_->menuUI->activeSelf());
  EXPECT_FALSE(stage_->enemyWaveUI->activeSelf());
  EXPECT_EQ(enemy_->waveCnt, 5);
  ASSERT_TRUE(StageController::GetCircleManager());
  EXPECT_TRUE(StepUntil([] { return StageController::GetCircleManager()->circles.size() >= 19; }, 5));

  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  Step();
  EXPECT_FALSE(stage_->menuUI->activeSelf());
  EXPECT_TRUE(StageController::IsBeforeGame()) << "the start waits 0.5 s";
  StepSeconds(0.5);
  EXPECT_TRUE(StageController::IsPlayerInput());
  EXPECT_TRUE(stage_->enemyWaveUI->activeSelf());
  auto* wave = Object::FindInScenes<platform::Text>("Canvas/WaveRow/WaveText");
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->text(), "WAVE1/5");
  EXPECT_EQ(SentNamed("stage_start").size(), 1u);
}

}  // namespace
