// The battle scene as a new player meets it: loaded headless on a 9:16 screen with an empty
// data folder, played with the mouse through the window's input path. Shared by the tests of
// the opening lessons and of the set-up screen's steps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "battle/buff_manager.h"
#include "battle/char_controller.h"
#include "battle/player_controller.h"
#include "battle/stage_controller.h"
#include "board/circle_manager.h"
#include "board/circle_property.h"
#include "board/circle_selector.h"
#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/screen.h"
#include "platform/physics2d/body2d.h"
#include "platform/system/data_folder.h"
#include "screens/tutorial_manager.h"
#include "tests/support/board_finger.h"
#include "tests/support/headless_world.h"
#include "tests/support/ui_driver.h"

namespace screentest {

using platform::Object;

using C = PropColor;
// What the board shows: each circle with its colour and number, in board order.
using BoardLook = std::vector<std::tuple<Object*, PropColor, std::int32_t>>;

class NewPlayerWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    Boot();
    ASSERT_EQ(SaveDataObject::GetStageNow(), 1) << "a new player";
  }
  // The battle scene loaded on the data folder, its stage set up and its board at rest.
  void Boot() {
    platform::DataFolder::Set(dataDir());
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    platform::RegisterSceneFiles();
    platform::Screen::SetSize(1080, 1920);
    platform::Time::SetTimeScale(1);
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Stage01"));
    Step(2);
    board = StageController::GetCircleManager();
    ASSERT_TRUE(board && TutorialManager::tutor);
    ASSERT_TRUE(StageController::IsBeforeGame());
    Settle();
  }
  // The app closed (nothing flushed) and started again on the same save.
  void RestartApp() {
    platform::SceneManager::ClearRegistrations();
    Restart();
    Boot();
  }
  void TearDown() override {
    HeadlessWorld::TearDown();
    platform::SceneManager::ClearRegistrations();
  }

  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
  TutorialManager* tutor() const { return TutorialManager::tutor.get(); }
  CharController* Hero() const { return StageController::sc->player->myChar.get(); }
  testsupport::BoardFinger Finger() const { return testsupport::BoardFinger(board->cam.get()); }

  // Sets up stage s as the next-stage button would after a win of the stage before.
  void GoToStage(int s) {
    while (SaveDataObject::GetStageNow() < s) SaveDataObject::SetStageNext();
    StageController::sc->ResetStage();
    StepSeconds(1);
    ASSERT_TRUE(StageController::IsBeforeGame());
    ASSERT_EQ(StageController::CurrentPlayingStageId, s);
    Settle();
  }
  // The start button, pressed as a finger would, and the 0.5 s until play.
  void Start() {
    ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
    StepSeconds(0.6);
    ASSERT_TRUE(StageController::IsPlayerInput());
  }
  // Steps until the board is full and every circle has rested for a while.
  void Settle() {
    int resting = 0;
    for (int i = 0; i < 1500 && resting < 30; ++i) {
      Step();
      bool still = static_cast<int>(board->circles.size()) >= board->maxCount() - 1;
      for (const auto& c : board->circles) {
        auto* body = c ? c->GetComponent<platform::Body2D>() : nullptr;
        if (body && body->bodyType() == platform::BodyType2D::Dynamic && body->velocity().Length() > 0.02f) still = false;
      }
      resting = still ? resting + 1 : 0;
    }
    ASSERT_GE(resting, 30) << "the board never settled";
  }

  // The overlay's pages on screen, by stage.
  static std::vector<int> ShownPages() {
    std::vector<int> out;
    for (int s = 1; s <= 5; ++s) {
      Object* page = Object::FindInScenes("Canvas/TutBotPos/TutorialOverlay/Page0" + std::to_string(s));
      EXPECT_TRUE(page);
      if (page && page->activeInHierarchy()) out.push_back(s);
    }
    return out;
  }

  static CircleProperty* Prop(Object* o) { return o->GetComponent<CircleProperty>(); }
  BoardLook Look() const {
    BoardLook out;
    for (const auto& c : board->circles) out.emplace_back(c.get(), Prop(c.get())->colorValue, Prop(c.get())->value);
    return out;
  }
  // `count` board circles of exactly `color`, from the first `within` of the board (its
  // opening layout comes first), in board order.
  std::vector<Object*> Circles(PropColor color, int count, std::size_t within = SIZE_MAX) const {
    std::vector<Object*> out;
    for (std::size_t i = 0; i < board->circles.size() && i < within && static_cast<int>(out.size()) < count; ++i)
      if (Prop(board->circles[i].get())->colorValue == color) out.push_back(board->circles[i].get());
    EXPECT_EQ(static_cast<int>(out.size()), count) << "not enough circles of colour " << static_cast<int>(color);
    return out;
  }
  // The circles of each stage's opening layout (assets/Prefabs/Board/TutorialCircles0N).
  static std::size_t LayoutSize(int stage) { return stage <= 2 ? 15 : 10; }

  // A link the lesson refuses: nothing leaves the board, no attack, no enemy turn, and the
  // hint comes back.
  void ExpectRefused(const std::vector<Object*>& path) {
    const BoardLook before = Look();
    const std::int32_t heroHp = Hero()->hpNow;
    Finger().Drag(path, false);
    ASSERT_EQ(Object::FindAnyOfType<CircleSelector>()->selectedCircle.size(), path.size()) << "the finger drew the link";
    Finger().Release(path.back());
    EXPECT_FALSE(tutor()->tutEnd);
    EXPECT_TRUE(StageController::IsPlayerInput());
    EXPECT_EQ(Look(), before) << "the board keeps its circles";
    StepSeconds(5);
    EXPECT_TRUE(StageController::IsPlayerInput()) << "no attack, no enemy turn";
    EXPECT_EQ(Hero()->hpNow, heroHp) << "the enemy has not attacked";
    EXPECT_EQ(Look(), before);
    EXPECT_EQ(tutor()->tutAnim->Inspect().state.rfind("InGame", 0), 0u) << "the hint is back";
  }
  void ExpectAccepted(const std::vector<Object*>& path) {
    Finger().Drag(path);
    EXPECT_TRUE(tutor()->tutEnd);
    EXPECT_TRUE(StageController::IsPlayerAction());
    for (Object* o : path)
      EXPECT_TRUE(std::find(board->circles.begin(), board->circles.end(), o) == board->circles.end());
  }
  // Waits out the lesson's lock: the board opens at its end.
  void PassLock(double seconds) {
    StepSeconds(seconds - 0.2);
    ASSERT_TRUE(TutorialManager::isBlockInput);
    StepSeconds(0.3);
    ASSERT_FALSE(TutorialManager::isBlockInput);
  }

  // Links the longest chain of one colour on the board, the enemy's colour first on a tie.
  void LinkLongest() {
    std::vector<Object*> best;
    for (PropColor c : {StageController::GetEnemyColorNow(), C::Red, C::Blu, C::Yel}) {
      if (static_cast<int>(c) > static_cast<int>(C::Yel)) continue;
      std::vector<Object*> chain;
      for (const auto& o : board->circles)
        if (Prop(o.get())->colorValue == c) chain.push_back(o.get());
      if (chain.size() > best.size()) best = chain;
    }
    if (best.size() >= 3) Finger().Drag(best);
    else Step();
  }
  // Plays links until the stage is over, taking the first buff of every offer; true when it
  // was won.
  bool PlayToTheEnd(int stage) {
    for (int frame = 0; frame < 60 * 900; ++frame) {
      if (StageController::IsGameOver()) {
        StepSeconds(3);
        return SaveDataObject::GetStageNow() == std::int64_t{stage} + 1;
      }
      if (BuffManager::bf && BuffManager::bf->offerOpen()) testsupport::PressButton("Canvas/BuffSelect/Panel/ButtonBuff01");
      if (StageController::IsPlayerInput() && !board->isCircleStop && !TutorialManager::isBlockInput) LinkLongest();
      else Step();
    }
    ADD_FAILURE() << "stage " << stage << " never ended; state " << static_cast<int>(StageController::sc->gameState)
                  << ", offer open " << (BuffManager::bf && BuffManager::bf->offerOpen()) << ", circles " << board->circles.size()
                  << ", stopped " << board->isCircleStop;
    return false;
  }
  // Starts the stage set up now and plays it until it is won (a lost one retried), then presses
  // its next-stage button.
  void WinAndGoOn() {
    const int stage = StageController::CurrentPlayingStageId;
    Start();
    for (int tries = 0;; ++tries) {
      ASSERT_LT(tries, 5) << "stage " << stage << " lost again and again";
      if (PlayToTheEnd(stage)) break;
      ASSERT_TRUE(testsupport::PressButton("Canvas/StagePanel/Reward/RetryButton"));
      StepSeconds(1);
      Settle();
      Start();
    }
    ASSERT_TRUE(testsupport::PressButton("Canvas/StagePanel/Reward/NextButton"));
    StepSeconds(1);
    ASSERT_TRUE(StageController::IsBeforeGame());
    ASSERT_EQ(StageController::CurrentPlayingStageId, stage + 1);
    Settle();
  }
  // Stages 1 to 5 as a new player plays them: each lesson's link, then the stage won.
  void PlayTheLessons() {
    struct Lesson {
      int stage;
      double lock;
      PropColor color;
      int count;  // the link that passes it; 0 for the show-only lesson
    };
    for (const Lesson l : {Lesson{1, 4, C::Red, 7}, {2, 4, C::Blu, 7}, {3, 7, C::Yel, 0}, {4, 4, C::Red, 4}, {5, 4, C::Blu, 4}}) {
      SCOPED_TRACE("stage " + std::to_string(l.stage));
      ASSERT_EQ(StageController::CurrentPlayingStageId, l.stage);
      Start();
      EXPECT_EQ(ShownPages(), std::vector<int>{l.stage});
      PassLock(l.lock);
      if (l.count > 0) ExpectAccepted(Circles(l.color, l.count));
      EXPECT_TRUE(tutor()->tutEnd);
      ASSERT_TRUE(PlayToTheEnd(l.stage)) << "the stage was lost";
      ASSERT_TRUE(testsupport::PressButton("Canvas/StagePanel/Reward/NextButton"));
      StepSeconds(1);
      ASSERT_TRUE(StageController::IsBeforeGame());
      Settle();
    }
  }

  CircleManager* board = nullptr;
};

}  // namespace screentest
