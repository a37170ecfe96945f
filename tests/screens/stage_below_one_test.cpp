// A save whose stage is below 1 (damaged, or wrapped round by a win at the int maximum), loaded
// by the game and played with the mouse: stage 1's fight without a lesson, and a win stores
// stage 2.
#include <climits>
#include <cstdint>
#include <string>

#include "core/binary_stream.h"
#include "platform/ui/text.h"
#include "tests/screens/new_player_world.h"

namespace {

using StageBelowOne = screentest::NewPlayerWorld;

// Reads the stage from the file itself, so a value changed only in memory does not count. -1
// stands for a file that does not load, and no check here expects -1.
std::int32_t StageInTheFile(const std::filesystem::path& dir) {
  std::unique_ptr<SaveDataObject> saved = BinaryStream::Load<SaveDataObject>(dir.string(), "Save.dat");
  return saved ? saved->stageNow : -1;
}

std::string StageLabel() {
  auto* label = platform::Object::FindInScenes<platform::Text>("Canvas/StagePanel/StageNum");
  return label ? label->text() : "<no label>";
}

TEST_F(StageBelowOne, IsPlayedAsStageOneWithoutALessonAndAWinStoresStageTwo) {
  // Zero, an ordinary negative and the lowest int; the last would still be far below 1 if a win
  // merely added 1 to it.
  for (const std::int32_t saved : {0, -7, INT_MIN}) {
    SCOPED_TRACE(saved);
    SaveDataObject::data->stageNow = saved;
    // The value has to be in the file before the restart, which loads the save anew.
    SaveDataObject::Save();
    RestartApp();
    ASSERT_EQ(SaveDataObject::GetStageNow(), saved) << "the save is read as it is";
    ASSERT_EQ(StageInTheFile(dataDir()), saved) << "and nothing is written over it";
    // The message carries the saved value, so each pass counts its own line; exactly 1 means the
    // fallback is reported once per start.
    EXPECT_EQ(log->Count("StageController: the saved stage " + std::to_string(saved) + " is below 1; stage 1 is played"),
              1);
    EXPECT_EQ(StageController::CurrentPlayingStageId, 1);
    EXPECT_EQ(StageLabel(), "Level 01");
    for (const auto& c : board->circles)
      EXPECT_NE(Prop(c.get())->colorValue, PropColor::Yel) << "stage 1 draws no yellow";

    Start();
    EXPECT_TRUE(tutor()->tutEnd) << "no lesson holds the links";
    EXPECT_FALSE(TutorialManager::isBlockInput);
    EXPECT_TRUE(ShownPages().empty()) << "no lesson card";
    LinkLongest();
    EXPECT_FALSE(log->Contains("IsTutEnd : False")) << "the first link is taken";
    EXPECT_TRUE(StageController::IsPlayerAction());
    PlayToTheEnd(1);
    ASSERT_TRUE(StageController::IsGameOver());
    ASSERT_TRUE(StageController::sc->isWin) << "stage 1's fight is won";
    // The sum starts from the stage played, not the one saved: -7 leads to 1 + 1 = 2, not to -6.
    EXPECT_EQ(SaveDataObject::GetStageNow(), 2) << "the stage played, plus 1";
    EXPECT_EQ(StageInTheFile(dataDir()), 2);

    // Moving on shows that the repaired value is used: stage 2 is played as itself.
    ASSERT_TRUE(testsupport::PressButton("Canvas/StagePanel/Reward/NextButton"));
    StepSeconds(1);
    EXPECT_EQ(StageController::CurrentPlayingStageId, 2);
    EXPECT_EQ(StageLabel(), "Level 02");
  }
}

// Follows the wrap through a whole round: win at the maximum, fall back to stage 1, win again and
// store 2.
TEST_F(StageBelowOne, AWinAtTheLastStageWrapsRoundToStageOne) {
  // A hero strong enough to clear the last stage.
  SaveDataObject::data->stageNow = INT_MAX;
  SaveDataObject::data->charUpgrade.Set(12001, INT_MAX);
  SaveDataObject::Save();
  RestartApp();
  ASSERT_EQ(StageController::CurrentPlayingStageId, INT_MAX);
  Start();
  PlayToTheEnd(INT_MAX);
  ASSERT_TRUE(StageController::IsGameOver());
  ASSERT_TRUE(StageController::sc->isWin) << "the last stage is won";
  // 2147483647 + 1 wraps to -2147483648. Here the stage played is the saved one, so nothing resets
  // the sum to a low stage.
  EXPECT_EQ(SaveDataObject::GetStageNow(), INT_MIN) << "the stage wraps as every sum of the save does";
  EXPECT_EQ(StageInTheFile(dataDir()), INT_MIN);

  // Emptied so that the single message counted below can come only from the move to the next
  // stage, this time without a restart.
  log->Clear();
  ASSERT_TRUE(testsupport::PressButton("Canvas/StagePanel/Reward/NextButton"));
  StepSeconds(1);
  Settle();
  EXPECT_EQ(log->Count("StageController: the saved stage -2147483648 is below 1; stage 1 is played"), 1);
  EXPECT_EQ(StageController::CurrentPlayingStageId, 1);
  EXPECT_EQ(StageLabel(), "Level 01");
  Start();
  EXPECT_TRUE(tutor()->tutEnd) << "no lesson";
  PlayToTheEnd(1);
  ASSERT_TRUE(StageController::sc->isWin);
  // One win at the fallback stage brings the save back into the normal range.
  EXPECT_EQ(SaveDataObject::GetStageNow(), 2);
}

}  // namespace
