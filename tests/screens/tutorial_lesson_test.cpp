// The in-battle lesson: its lock, its hint rhythm, and the director's life in the scene. The
// overlay here is the designers' animator on a bare object with the five pages it moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "screens/tutorial_manager.h"
#include "tests/support/battle_world.h"

namespace {

using platform::Object;
using platform::Time;

class Lesson : public testsupport::BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    platform::Time::SetTimeScale(1);
    tutor = Object::Create("TutorialManager")->AddComponent<TutorialManager>();
    Object* overlay = Object::Create("TutorialOverlay");
    for (int s = 1; s <= 5; ++s) Object::Create("Card", Object::Create("Page0" + std::to_string(s), overlay));
    anim = overlay->AddComponent<platform::Animator>();
    auto controller = platform::Resources::Load<platform::AnimatorController>("Animators/TutorialOverlay");
    ASSERT_TRUE(controller);
    anim->SetController(controller);
    tutor->tutAnim = anim;
    Step();
    ASSERT_EQ(anim->Inspect().state, "Idle");
  }

  // The pages the overlay shows, by number.
  std::vector<int> ShownPages() const {
    std::vector<int> out;
    for (int s = 1; s <= 5; ++s)
      if (anim->object()->Find("Page0" + std::to_string(s))->activeSelf()) out.push_back(s);
    return out;
  }
  // Steps one frame and notes a hint when the overlay (re)enters a lesson page.
  void Frame() {
    Step();
    auto seen = anim->Inspect();
    if (seen.state.rfind("InGame", 0) == 0 && seen.time == 0) hints.push_back({Time::timeAsDouble(), seen.state});
  }
  void Run(double seconds) {
    const double until = Time::timeAsDouble() + seconds;
    while (Time::timeAsDouble() + 1e-9 < until) Frame();
  }
  void Start(int stage) {
    SetStage(stage);
    tutor->ActivateTutorial(stage, GameState::PlayerInput);
    started = Time::timeAsDouble();
  }
  // Hints seen from `from` seconds after the start on.
  std::vector<double> HintsAfter(double from) const {
    std::vector<double> out;
    for (const auto& h : hints)
      if (h.time - started >= from) out.push_back(h.time - started);
    return out;
  }

  struct Hint {
    double time;
    std::string page;
  };
  TutorialManager* tutor = nullptr;
  platform::Animator* anim = nullptr;
  std::vector<Hint> hints;
  double started = 0;
};

TEST_F(Lesson, EachLessonLocksTheBoardForItsTimeAndThenHintsOrOpens) {
  struct Case {
    int stage;
    double lock;
    bool hints;  // the lesson goes on after the lock
  };
  for (const Case c : {Case{1, 4, true}, {2, 4, true}, {3, 7, false}, {4, 4, true}, {5, 4, true}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    tutor->SetTutEnd();
    Run(0.1);
    hints.clear();
    Start(c.stage);
    Frame();
    EXPECT_FALSE(tutor->tutEnd);
    EXPECT_TRUE(TutorialManager::isBlockInput);
    EXPECT_EQ(anim->Inspect().state, "InGame0" + std::to_string(c.stage));
    EXPECT_EQ(anim->GetInteger("num"), c.stage);
    EXPECT_EQ(ShownPages(), std::vector<int>{c.stage});
    Run(c.lock - 0.1);
    EXPECT_TRUE(TutorialManager::isBlockInput) << "still locked just before its time";
    Run(0.15);
    EXPECT_FALSE(TutorialManager::isBlockInput);
    EXPECT_EQ(tutor->tutEnd, !c.hints);
    Run(8.5);
    EXPECT_EQ(tutor->tutEnd, !c.hints);
    EXPECT_EQ(HintsAfter(0.5).size(), c.hints ? 3u : 0u);
    // The show-only lesson puts its page away by itself once the board opens.
    EXPECT_EQ(ShownPages(), c.hints ? std::vector<int>{c.stage} : std::vector<int>{});
  }
}

TEST_F(Lesson, TheHintRepeatsEveryFourSecondsAndRestsWhileTheFingerIsOnALink) {
  Start(1);
  Run(12.2);
  auto h = HintsAfter(0);
  ASSERT_EQ(h.size(), 4u);  // at the start, when the lock ends, then every 4 s and a frame
  EXPECT_NEAR(h[1], 4.0, 0.02);
  EXPECT_NEAR(h[2] - h[1], 4.0 + 1.0 / 60, 0.02);
  EXPECT_NEAR(h[3] - h[2], 4.0 + 1.0 / 60, 0.02);

  // A finger on a circle: the overlay rests at once and no hint comes while it stays.
  hints.clear();
  TutorialManager::SetCircleSelecting();
  Frame();
  EXPECT_EQ(anim->Inspect().state, "Idle");
  EXPECT_TRUE(ShownPages().empty());
  Run(6);
  EXPECT_TRUE(hints.empty());
  // The link ends after the running wait ran out: the hint returns on the next frame.
  TutorialManager::SetCircleNotSelecting();
  Run(2.0 / 60);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].page, "InGame01");

  // A short touch inside a wait: the hint waits for that wait to run out.
  hints.clear();
  const double last = Time::timeAsDouble();
  Run(1);
  TutorialManager::SetCircleSelecting();
  Run(0.5);
  TutorialManager::SetCircleNotSelecting();
  Run(3);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_NEAR(hints[0].time - last, 4.0 + 1.0 / 60, 0.03);
}

TEST_F(Lesson, TheLessonFollowsTheStageSavedWhenItStarts) {
  SetStage(4);
  tutor->ActivateTutorial(2, GameState::PlayerInput);  // the caller's number only opens the way
  started = Time::timeAsDouble();
  Frame();
  EXPECT_EQ(anim->GetInteger("num"), 4);
  SetStage(1);  // a later change of the save does not move the running lesson
  Run(8.2);
  for (const auto& h : hints) EXPECT_EQ(h.page, "InGame04");
  EXPECT_EQ(anim->GetInteger("num"), 4);
}

TEST_F(Lesson, OnlyPlayOnTheOpeningStagesStartsALesson) {
  struct Case {
    int stage;
    GameState state;
    bool lesson;
  };
  const Case cases[] = {{1, GameState::Before, false},     {5, GameState::Before, false},
                        {6, GameState::PlayerInput, false}, {11, GameState::Before, false},
                        {3, GameState::EnemyTurn, false},  {5, GameState::PlayerInput, true}};
  for (const Case& c : cases) {
    SetStage(c.stage);
    tutor->ActivateTutorial(c.stage, c.state);
    EXPECT_EQ(!tutor->tutEnd, c.lesson) << "stage " << c.stage;
    EXPECT_EQ(TutorialManager::isBlockInput, c.lesson) << "stage " << c.stage;
  }
}

TEST_F(Lesson, EndingALessonOpensTheStageButTheLockHoldsUntilItsWaitEnds) {
  Start(2);
  Run(1);
  tutor->SetTutEnd();  // the title button
  Frame();
  EXPECT_TRUE(tutor->tutEnd);
  EXPECT_EQ(anim->Inspect().state, "Idle");
  EXPECT_TRUE(TutorialManager::isBlockInput);
  Run(3.1);
  EXPECT_FALSE(TutorialManager::isBlockInput);
  Run(8);
  EXPECT_TRUE(tutor->tutEnd);
  EXPECT_TRUE(HintsAfter(1.5).empty()) << "an ended lesson shows no more hints";
}

TEST_F(Lesson, ALessonLeftRunningByAResetNeitherOpensNorEndsALaterOne) {
  // Stage 3's routine would open the board and end the lesson at 7 s.
  Start(3);
  Run(2);
  tutor->SetTutEnd();  // back to the title
  Run(1.5);
  hints.clear();
  Start(1);  // the next start of play, 3.5 s into the old routine's wait
  Run(3.6);  // past the old routine's 7 s
  EXPECT_TRUE(TutorialManager::isBlockInput) << "the new lock holds its full 4 s";
  EXPECT_FALSE(tutor->tutEnd) << "the new lesson is not marked done";
  Run(0.5);
  EXPECT_FALSE(TutorialManager::isBlockInput);
  EXPECT_FALSE(tutor->tutEnd);
  Run(8.5);
  // Only the running lesson hints: stage 1's page, on its own rhythm.
  auto h = HintsAfter(0.5);
  ASSERT_EQ(h.size(), 3u);
  for (const auto& hint : hints) EXPECT_EQ(hint.page, "InGame01");
  EXPECT_TRUE(TutorialManager::IsTutEnd(PropColor::Red, 7));
}

TEST_F(Lesson, TwoStartsOfOneLessonLeaveOneHintRhythm) {
  Start(4);
  Run(1);
  Start(4);
  Run(4.2);
  EXPECT_FALSE(TutorialManager::isBlockInput);
  hints.clear();
  Run(12);
  ASSERT_EQ(hints.size(), 3u);
  EXPECT_NEAR(hints[1].time - hints[0].time, 4.0 + 1.0 / 60, 0.02);
}

TEST_F(Lesson, TheBoardIsNeverLeftLockedWhenTheDirectorGoes) {
  Start(1);
  Run(1);
  ASSERT_TRUE(TutorialManager::isBlockInput);
  Object::Destroy(tutor->object());
  Step();
  EXPECT_FALSE(TutorialManager::tutor);
  EXPECT_FALSE(TutorialManager::isBlockInput);

  // A scene load mid-lock: the old director goes and the new one starts with the board open.
  platform::RegisterSceneFiles();
  auto* next = Object::Create("TutorialManager")->AddComponent<TutorialManager>();
  Step();
  next->ActivateTutorial(1, GameState::PlayerInput);
  ASSERT_TRUE(TutorialManager::isBlockInput);
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("BoardTest"));
  Step();
  ASSERT_TRUE(TutorialManager::tutor);
  EXPECT_NE(TutorialManager::tutor.get(), next);
  EXPECT_FALSE(TutorialManager::isBlockInput);
  EXPECT_TRUE(TutorialManager::tutor->tutEnd);
}

TEST_F(Lesson, ASecondDirectorRemovesItsOwnObjectAndLeavesTheLessonAlone) {
  Start(2);
  Object* copy = Object::Create("Copy");
  copy->AddComponent<TutorialManager>();
  Step();
  EXPECT_EQ(TutorialManager::tutor.get(), tutor);
  EXPECT_EQ(Object::FindAllOfType<TutorialManager>().size(), 1u);
  EXPECT_TRUE(TutorialManager::isBlockInput);
  EXPECT_FALSE(tutor->tutEnd);
}

TEST_F(Lesson, TheOverlayMarkerSitsOverTheBoardBottomOnACanvas1080Wide) {
  platform::Screen::SetSize(540, 960);
  Object* camObj = Object::Create("BoardCamera2D");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<platform::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 4;
  Object* bottom = Object::Create("StageBottom");
  bottom->transform().SetPosition({0.5f, -3.5f, 0});
  Object* canvas = Object::Create("Canvas");
  canvas->AddComponent<platform::RectTransform>();
  Object* marker = Object::Create("TutBotPos", canvas);
  auto* rect = marker->AddComponent<platform::RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});

  Object::Destroy(tutor->object());
  Step();
  auto* placed = Object::Create("Director")->AddComponent<TutorialManager>();
  placed->cam2D = cam;
  placed->stageBottom = bottom;
  placed->tutBotPos = rect;
  Step(2);  // placed once before its first frame
  platform::Vec3 screen = cam->WorldToScreenPoint(bottom->transform().position());
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, screen.x * 2);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, screen.y * 2);
  EXPECT_NEAR(rect->anchoredPosition().x, 540 + 0.5f * 1080 / (8 * 540.f / 960), 0.5f);
}

}  // namespace
