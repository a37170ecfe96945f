/*
 * Drives a whole board frame by frame and checks when circles are added, held back or cleared.
 * Most tests start with Settle(), which leaves 20 circles, then disturb the board through TakeOff,
 * a drag, a reset, a buff or a global switch, and step time before counting again. Board, stage,
 * tutorial and time scale are shared state, so tests that change a switch such as isBlockInput or
 * the time scale set it back themselves. ResetCircles comes before GetReady wherever a board is
 * restarted.
 */
#include "tests/board/board_scene.h"

#include "fx/object_pool_controller.h"
#include "platform/core/time.h"
#include "screens/tutorial_manager.h"

namespace board_test {
namespace {

using C = PropColor;

class Refill : public BoardScene {
 protected:
  // Takes n circles off the board, as a removal would.
  void TakeOff(int n) {
    // The instance goes back to the pool before the list entry is popped, because the raw pointer
    // is read from that entry. n must not exceed the current count: back() on an empty list is
    // undefined.
    for (int i = 0; i < n; ++i) {
      ObjectPoolController::ReturnInstance(board->circles.back().get());
      board->circles.pop_back();
    }
  }
  int Count() const { return static_cast<int>(board->circles.size()); }
};

TEST_F(Refill, TheFirstCirclesDropAfter400msOnePerFrameFromTheDropLine) {
  EXPECT_EQ(Count(), 0);
  // The wait is bracketed instead of hit exactly: nothing at 0.38 s, something three frames later.
  // More than one circle may be there by then, so the next check compares with the count just read
  // and not with 1.
  StepSeconds(0.38f);
  EXPECT_EQ(Count(), 0);
  Step(3);
  ASSERT_GE(Count(), 1);
  const int first = Count();
  Step();
  EXPECT_EQ(Count(), first + 1);
  const float dropY = board->cam->orthographicSize - 2;
  EXPECT_NEAR(board->circles.back()->transform().position().y, dropY, 0.05f);
  for (const auto& c : board->circles) {
    const float x = c->transform().position().x;
    EXPECT_GE(x, board->leftX - 0.05f);
    EXPECT_LE(x, board->rightX + 0.05f);
    EXPECT_FLOAT_EQ(c->transform().localScale().x, board->regularSize);
  }
}

// Refilling starts at two missing, not one: 19 holds for two seconds, while 18 climbs back to 20.
TEST_F(Refill, ABoardMissingOneCircleStaysAndOneMissingTwoGetsTwoOnePerFrame) {
  Settle();
  ASSERT_EQ(Count(), 20);
  TakeOff(1);
  StepSeconds(2);
  EXPECT_EQ(Count(), 19);
  TakeOff(1);
  int frames = 0;
  std::vector<int> seen;
  // The limit of 60 frames ends the loop if no refill comes, so the test fails at the assertion
  // below and does not hang.
  while (Count() < 20 && frames < 60) {
    Step();
    ++frames;
    seen.push_back(Count());
  }
  ASSERT_EQ(Count(), 20);
  // 18, then 19 in one frame and 20 in the next; never more.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], 19);
  StepSeconds(1);
  EXPECT_EQ(Count(), 20);
}

TEST_F(Refill, AnExtraCircleGoesOverTheCountAndTheRefillWaitsForTwoMissingBelowIt) {
  Settle();
  StageController::GetExtraCircle();
  // The extra circle is added at once, without a step, and may exceed the limit of 20.
  EXPECT_EQ(Count(), 21);
  TakeOff(2);  // 19: one missing below 20
  StepSeconds(1);
  EXPECT_EQ(Count(), 19);
}

TEST_F(Refill, NothingDropsWhileThePileIsFrozen) {
  Settle();
  TakeOff(6);
  board->StopCircleTime();
  StepSeconds(2);
  EXPECT_EQ(Count(), 14);
  board->ResumeCircleTime();
  // Half a second must be enough to replace all six circles, 14 to 20, once the pile moves again.
  StepSeconds(0.5f);
  EXPECT_EQ(Count(), 20);
}

TEST_F(Refill, ATimeScaleOfZeroHoldsTheRemovalButNotTheRealTimeCheck) {
  Settle();
  auto path = PaintAll({{C::Red, 1}, {C::Red, 1}, {C::Red, 1}});
  // Everything outside the path is painted another colour, so the three red circles are the only
  // ones that match.
  for (std::size_t i = 3; i < board->circles.size(); ++i) Paint(i, C::Blu, 1);
  Drag(path);
  ASSERT_TRUE(board->isCircleStop);
  platform::Time::SetTimeScale(0);
  StepSeconds(2);
  EXPECT_TRUE(path[0]->activeSelf());  // the removal waits on game time
  EXPECT_TRUE(board->isCircleStop);
  // One second of game time now completes the removal and reopens the pile, although two real
  // seconds had passed with no effect.
  platform::Time::SetTimeScale(1);
  StepSeconds(1);
  EXPECT_FALSE(board->isCircleStop);
  Settle();

  // With the pile open, the check keeps running at a time scale of 0.
  platform::Time::SetTimeScale(0);
  TakeOff(5);
  StepSeconds(1);
  EXPECT_EQ(Count(), 20);
  platform::Time::SetTimeScale(1);
}

// The base count is 20. Level 1 reads the first entry, 5.9, which is cut to 5 and gives 25; level
// 2 reads 2 and gives 22; level 0 adds nothing.
TEST_F(Refill, MoreCirclesRaiseTheCountByTheTruncatedEffect) {
  HoldBuffs({{"13001", "5.9/2"}}, {{13001, 1}});
  EXPECT_EQ(board->maxCount(), 25);
  BuffManager::GetCollectedBuffs()->Set(13001, 0);
  EXPECT_EQ(board->maxCount(), 20);
  // Taken mid-stage, it counts at once: the board reads the live map.
  BuffManager::GetCollectedBuffs()->Set(13001, 2);
  Settle();
  EXPECT_EQ(Count(), 22);
}

// Two refills running side by side could each see room and push the board past 20.
TEST_F(Refill, TwoGetReadyCallsNeverRunTwoRefillsOnOneBoard) {
  Settle();
  board->ResetCircles();
  board->GetReady();
  board->GetReady();
  StepSeconds(3);
  EXPECT_EQ(Count(), 20);
}

TEST_F(Refill, AResetDropsTheLinkInProgress) {
  Settle();
  auto path = PaintAll({{C::Red, 1}, {C::Red, 1}});
  // Passing false leaves the button held, so the link is still open when the reset arrives.
  Drag(path, false);
  ASSERT_EQ(Linked().size(), 2u);
  board->ResetCircles();
  board->GetReady();
  EXPECT_TRUE(Linked().empty());
  Settle();
  // Still holding the mouse: the next circle starts a new link, no stale one joins it.
  Paint(0, C::Red, 1);
  MoveTo(At(0));
  EXPECT_EQ(Linked(), (std::vector<Object*>{At(0)}));
}

TEST_F(Refill, TheStateGoingBackToBeforeOrGameOverDropsTheLinkAndAPauseKeepsIt) {
  Settle();
  struct Case {
    GameState state;
    bool kept;
  };
  for (const Case c : {Case{GameState::Pause, true}, {GameState::Before, false}, {GameState::GameOver, false}}) {
    auto path = PaintAll({{C::Red, 1}, {C::Red, 1}});
    Drag(path, false);
    ASSERT_EQ(Linked().size(), 2u);
    StageController::sc->gameState = c.state;
    Step();
    EXPECT_EQ(Linked().size(), c.kept ? 2u : 0u) << "state " << static_cast<int>(c.state);
    // Input state, button and selection are all put back here, so the next case starts with an
    // empty link and its count of 2 comes from its own drag.
    StageController::SetPlayerInput();
    Release(path.back());
    selector->CancelSelect();
    Step();
  }
}

TEST_F(Refill, AResetDuringTheRemovalDropsTheHandOverButLeavesNoFrozenOrEmptyBoard) {
  Settle();
  if (auto* turns = Object::FindAnyOfType<BoardTestTurns>()) turns->SetEnabled(false);
  PlayerController* hero = AddHero();
  auto path = PaintAll({{C::Red, 1}, {C::Red, 1}, {C::Red, 1}, {C::Red, 1}});
  Drag(path);
  StepSeconds(0.1f);  // one circle gone, three still waiting
  ASSERT_FALSE(path[0]->activeSelf());
  ASSERT_TRUE(path[3]->activeSelf());
  board->ResetCircles();
  // The reset lands between two removals of one link. The circles still waiting must go inactive
  // and the pile must reopen at once, or the new board would start frozen.
  board->GetReady();
  EXPECT_FALSE(board->isCircleStop);
  for (Object* o : path) EXPECT_FALSE(o->activeSelf());
  StepSeconds(2);
  EXPECT_EQ(hero->attackCnt, 0);  // no attack was handed over
  Settle();
  EXPECT_EQ(Count(), 20);
}

TEST_F(Refill, EveryGetReadyOnAnOpeningStagePlacesItsLayoutAgain) {
  SetStage(1);
  for (int round = 0; round < 3; ++round) {
    board->ResetCircles();
    board->GetReady();
    // Counted without a step in between: a layout is placed inside GetReady itself, not dropped
    // one per frame. Later rounds may get pooled circles back, hence the parent check.
    EXPECT_EQ(Count(), 15) << "round " << round;
    for (const auto& c : board->circles) EXPECT_EQ(c->parent(), board->object());
    Settle();
  }
}

TEST_F(Refill, EachOpeningLayoutLetsItsLessonBePassed) {
  struct Case {
    int stage;
    int links;  // circles of the main colour the lesson asks for
  };
  for (const Case c : {Case{1, 7}, {2, 7}, {3, 3}, {4, 3}, {5, 5}}) {
    SetStage(c.stage);
    selector->CancelSelect();
    board->ResetCircles();
    board->GetReady();
    Settle();
    const auto main = static_cast<PropColor>(StageController::GetMainColorIdx());
    std::vector<Object*> path;
    // The layout's own circles come first on the board list.
    for (std::size_t i = 0; i < 15 && static_cast<int>(path.size()) < c.links; ++i)
      if (Prop(At(i))->colorValue == main) path.push_back(At(i));
    ASSERT_EQ(static_cast<int>(path.size()), c.links) << "stage " << c.stage;
    TutorialManager::tutor->tutEnd = false;  // the lesson is running
    Drag(path);
    EXPECT_TRUE(TutorialManager::tutor->tutEnd) << "stage " << c.stage;
    EXPECT_TRUE(StageController::IsPlayerAction());
    // Leaves time for the removal to play out before the next stage resets the board.
    StepSeconds(1.5f);
  }
}

TEST_F(Refill, WhileInputIsBlockedTouchesAreIgnoredButAReleaseEndsTheLink) {
  Settle();
  auto path = PaintAll({{C::Red, 1}, {C::Red, 1}, {C::Red, 1}});
  Drag({path[0], path[1]}, false);
  TutorialManager::isBlockInput = true;
  MoveTo(path[2]);
  EXPECT_EQ(Linked().size(), 2u);
  // A release must still get through the block; otherwise the two linked circles would stay linked
  // after the button is up.
  Release(path[2]);
  EXPECT_TRUE(Linked().empty());
  TutorialManager::isBlockInput = false;
}

}  // namespace
}  // namespace board_test
