/*
 * Checks the tutorial's gates apart from its overlay and timing: whether a link ends the stage's
 * lesson, whether input is blocked, and whether a finger is on a circle. Each test puts a director
 * on a bare object, calls the static functions and reads the answer back from the director's
 * flags. With no director, or with no lesson running, IsTutEnd lets any link through.
 */
#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "screens/tutorial_manager.h"
#include "tests/support/battle_world.h"

namespace {

class TutorialGates : public testsupport::BattleWorld {
 protected:
  TutorialManager* MakeDirector() {
    return platform::Object::Create("TutorialManager")->AddComponent<TutorialManager>();
  }
};

TEST_F(TutorialGates, WithNoLessonEveryGateIsOpen) {
  EXPECT_TRUE(TutorialManager::IsTutEnd(PropColor::Yel, 3));  // no director at all
  TutorialManager* tutor = MakeDirector();
  EXPECT_TRUE(tutor->tutEnd);
  EXPECT_FALSE(TutorialManager::isBlockInput);
  for (int stage : {1, 4, 6, 12}) {
    SetStage(stage);
    for (PropColor c : {PropColor::Red, PropColor::Yel, PropColor::BluYel})
      EXPECT_TRUE(TutorialManager::IsTutEnd(c, 9)) << "stage " << stage;
  }
}

TEST_F(TutorialGates, ALessonEndsOnlyWithTheLinkItAsksFor) {
  struct Case {
    int stage;
    PropColor color;
    int count;
    bool ends;
  };
  // Stages 4 and 5 want an exact length: blue 5 ends stage 5, blue 6 does not. A two-colour link
  // does not count as blue on stage 2.
  const Case cases[] = {
      {1, PropColor::Red, 6, false},    {1, PropColor::Red, 7, true},     {1, PropColor::Blu, 9, false},
      {2, PropColor::Blu, 8, true},     {2, PropColor::RedBlu, 8, false}, {2, PropColor::BluYel, 8, false},
      {3, PropColor::Yel, 3, true},     {3, PropColor::Red, 3, false},    {4, PropColor::Red, 6, false},
      {4, PropColor::Red, 4, true},     {5, PropColor::Blu, 5, true},     {5, PropColor::Blu, 6, false},
  };
  TutorialManager* tutor = MakeDirector();
  for (const Case& c : cases) {
    SetStage(c.stage);
    // Puts the lesson back in progress, since a row that ended it leaves the flag true.
    tutor->tutEnd = false;
    log->Clear();
    EXPECT_EQ(TutorialManager::IsTutEnd(c.color, c.count), c.ends) << "stage " << c.stage << " count " << c.count;
    EXPECT_EQ(tutor->tutEnd, c.ends);
    EXPECT_TRUE(log->Contains(c.ends ? "IsTutEnd : True" : "IsTutEnd : False"));
  }
}

TEST_F(TutorialGates, SelectingFlagFollowsTheFingerAndSetTutEndOpensTheStage) {
  TutorialManager* tutor = MakeDirector();
  TutorialManager::SetCircleSelecting();
  EXPECT_TRUE(tutor->circleSelecting);
  TutorialManager::SetCircleNotSelecting();
  EXPECT_FALSE(tutor->circleSelecting);
  tutor->tutEnd = false;
  tutor->SetTutEnd();
  EXPECT_TRUE(tutor->tutEnd);
}

}  // namespace
