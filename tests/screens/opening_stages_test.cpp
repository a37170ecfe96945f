// The lessons of stages 1 to 5 in the battle scene, played by a new player with the mouse
// through the window's input path: the start button, links drawn across the board, the pause
// screen's title button.
#include "tests/screens/new_player_world.h"

namespace {

using platform::Object;
using C = PropColor;
using OpeningStages = screentest::NewPlayerWorld;
using screentest::BoardLook;

TEST_F(OpeningStages, StageOneAsksForSevenRedCircles) {
  Start();
  EXPECT_FALSE(tutor()->tutEnd);
  EXPECT_EQ(ShownPages(), std::vector<int>{1});
  EXPECT_FALSE(testsupport::PressButton("Canvas/Menu/StartButton")) << "the menu is gone";
  PassLock(4);
  ExpectRefused(Circles(C::Red, 6));
  ExpectAccepted(Circles(C::Red, 7));
}

TEST_F(OpeningStages, StageTwoRefusesALinkThatStartsOnATwoColourCircle) {
  GoToStage(2);
  Start();
  PassLock(4);
  std::vector<Object*> path = Circles(C::BluYel, 1);
  for (Object* o : Circles(C::Blu, 7)) path.push_back(o);
  ExpectRefused(path);
  ExpectAccepted(Circles(C::Blu, 7));
}

TEST_F(OpeningStages, StageThreeLetsNoTouchReachACircleUntilItsLockEnds) {
  GoToStage(3);
  Start();
  const auto path = Circles(C::Yel, 3);
  const BoardLook before = Look();
  StepSeconds(3);
  Finger().Drag(path, false);
  EXPECT_TRUE(Object::FindAnyOfType<CircleSelector>()->selectedCircle.empty());
  Finger().Release(path.back());
  EXPECT_TRUE(StageController::IsPlayerInput());
  EXPECT_EQ(Look(), before);
  // A time scale of 0 holds the lock as long as it lasts.
  platform::Time::SetTimeScale(0);
  StepSeconds(10);
  Finger().Press(path[0]);
  for (Object* o : path) Finger().MoveTo(o);
  EXPECT_TRUE(Object::FindAnyOfType<CircleSelector>()->selectedCircle.empty());
  Finger().Release(path.back());
  EXPECT_TRUE(StageController::IsPlayerInput());
  platform::Time::SetTimeScale(1);
  StepSeconds(3.8);
  EXPECT_TRUE(TutorialManager::isBlockInput);
  StepSeconds(0.4);
  EXPECT_FALSE(TutorialManager::isBlockInput);
  EXPECT_TRUE(tutor()->tutEnd) << "the show is over; play is free";
  Finger().Drag(path);
  EXPECT_TRUE(StageController::IsPlayerAction());
}

TEST_F(OpeningStages, StageFourAsksForAShortRedLink) {
  GoToStage(4);
  Start();
  PassLock(4);
  ExpectRefused(Circles(C::Red, 6));
  ExpectAccepted(Circles(C::Red, 4));
}

TEST_F(OpeningStages, EachOpeningLayoutLetsItsLessonBePassed) {
  struct Case {
    int stage;
    PropColor color;
    int count;     // circles of the layout the lesson's link takes
    double lock;   // seconds before the board opens
  };
  for (const Case c : {Case{1, C::Red, 7, 4}, {2, C::Blu, 7, 4}, {3, C::Yel, 3, 7}, {4, C::Red, 3, 4}, {5, C::Blu, 5, 4}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    if (c.stage > 1) GoToStage(c.stage);
    Start();
    PassLock(c.lock);
    // Only the layout's own circles: the lesson does not rely on the random refill.
    ExpectAccepted(Circles(c.color, c.count, LayoutSize(c.stage)));
  }
}

TEST_F(OpeningStages, TheTitleButtonDuringALessonLetsTheStageRunItAgainFromTheLock) {
  const BoardLook opening = Look();
  Start();
  PassLock(4);
  StepSeconds(1);
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseButton"));
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseScreen/TitleButton"));
  EXPECT_TRUE(tutor()->tutEnd);
  StepSeconds(1);
  ASSERT_TRUE(StageController::IsBeforeGame());
  // The layout is on the board again, first in the list, as the template lays it out.
  ASSERT_GE(board->circles.size(), LayoutSize(1));
  for (std::size_t i = 0; i < LayoutSize(1); ++i) {
    EXPECT_EQ(Prop(board->circles[i].get())->colorValue, std::get<1>(opening[i])) << i;
    EXPECT_EQ(Prop(board->circles[i].get())->value, std::get<2>(opening[i])) << i;
  }
  Settle();
  Start();
  EXPECT_FALSE(tutor()->tutEnd);
  PassLock(4);
  ExpectRefused(Circles(C::Red, 6));
}

TEST_F(OpeningStages, AfterTheLessonsPlayStartsFreeAndALinkOfAnyColourAttacks) {
  GoToStage(7);
  Start();
  EXPECT_TRUE(tutor()->tutEnd);
  EXPECT_FALSE(TutorialManager::isBlockInput);
  EXPECT_TRUE(ShownPages().empty());
  // The colour the stage's enemies do not start in.
  const auto other = static_cast<PropColor>((StageController::GetMainColorIdx() + 1) % 3);
  Finger().Drag(Circles(other, 3));
  EXPECT_TRUE(StageController::IsPlayerAction());
}

TEST_F(OpeningStages, ASceneLoadDuringTheLockLeavesTheBoardOpen) {
  Start();
  StepSeconds(2);
  ASSERT_TRUE(TutorialManager::isBlockInput);
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Stage01"));
  EXPECT_FALSE(TutorialManager::isBlockInput);
  Step(2);
  EXPECT_FALSE(TutorialManager::isBlockInput);
  EXPECT_TRUE(TutorialManager::tutor->tutEnd);
}

}  // namespace
