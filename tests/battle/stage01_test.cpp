/*
 * Loads the battle scene on stage 7 and presses its buttons by their scene paths, first to start
 * the stage and then to leave it through the pause screen. Both tests read the fixture's stage_
 * next to the static state of StageController, and the second also follows the global time scale.
 * The steps build on each other: the pause is pressed only once the stage takes player input.
 */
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
  // The board fills over several frames, so the count is polled instead of read once.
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

TEST_F(Stage01, TheTitleButtonSetsTheStageUpAgainAtFullSpeedWhateverASlowMotionLeftBehind) {
  Load(7);
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  StepSeconds(0.6);
  ASSERT_TRUE(StageController::IsPlayerInput());
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseButton"));
  EXPECT_TRUE(StageController::IsPaused());
  EXPECT_EQ(platform::Time::timeScale(), 0);
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseScreen/TitleButton"));
  EXPECT_FALSE(stage_->pauseScreen->activeSelf());
  EXPECT_EQ(platform::Time::timeScale(), 1);
  // The reset is still pending after this frame, so the 0.1 set next falls inside its wait and
  // only the reset can bring the scale back to 1.
  Step();
  // A slow motion on a model whose receiver went back to the pool before it could end.
  platform::Time::SetTimeScale(0.1f);
  ASSERT_TRUE(StepUntil([] { return StageController::IsBeforeGame(); }, 1.0));
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_TRUE(stage_->menuUI->activeSelf());
}

}  // namespace
