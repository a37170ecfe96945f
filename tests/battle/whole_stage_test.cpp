// Whole stages of the shipped battle scene, played with the mouse from the start button to the
// stage end: links drawn across the board through the window's input path, every wave fought
// with the designers' models, clips, tables and the hero's real stats.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/enemy_wave_show.h"
#include "board/circle_property.h"
#include "board/circle_selector.h"
#include "fx/object_pool_controller.h"
#include "platform/physics2d/body2d.h"
#include "platform/ui/text.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/board_finger.h"
#include "tests/support/pool_counts.h"

using namespace stagetest;
using platform::Object;
using platform::Time;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class WholeStage : public StageScene {
 protected:
  // What the player saw after one frame.
  struct Seen {
    double time;
    std::string waveText;
    GameState state;
    int shownRecord;  // the enemy record whose model is shown, -1 for none
    std::int32_t foePwr, foeHp;  // the enemy's battle character
    PropColor foeColour;
  };

  void LoadAndWatch(std::int32_t stage) {
    Load(stage);
    row = enemy_->enemyWaveShow.get();
    ASSERT_TRUE(row && row->waveText);
    board = StageController::GetCircleManager();
    ASSERT_TRUE(board);
    foe = enemy_->myChar.get();
    hero = hero_->myChar.get();
    ASSERT_TRUE(foe && hero);
  }

  // One frame, and what it showed.
  void Frame() {
    Step();
    int shown = -1;
    for (std::size_t i = 0; i < row->enemyInfos.size(); ++i)
      if (Object* m = row->enemyInfos[i].instObject.get(); m && m->activeInHierarchy()) shown = static_cast<int>(i);
    seen.push_back({Time::timeAsDouble(), row->waveText->text(), stage_->gameState, shown, foe->attPower, foe->maxHP,
                    foe->color});
  }
  template <class F>
  bool FramesUntil(F done, double seconds) {
    const double end = Time::timeAsDouble() + seconds;
    while (!done()) {
      if (Time::timeAsDouble() > end) return false;
      Frame();
    }
    return true;
  }

  bool Settled() const {
    if (static_cast<int>(board->circles.size()) < board->maxCount() - 1) return false;
    for (const auto& c : board->circles) {
      auto* body = c ? c->GetComponent<platform::Body2D>() : nullptr;
      if (body && body->velocity().Length() > 0.02f) return false;
    }
    return true;
  }

  // Links every circle of the enemy's colour when it has three or more, else of the colour the
  // board holds most of, by pressing, sliding and lifting the mouse. False when no colour has three.
  bool LinkOnce() {
    std::map<PropColor, std::vector<Object*>> byColour;
    for (const auto& c : board->circles)
      if (auto* p = c ? c->GetComponent<CircleProperty>() : nullptr; p && CircleProperty::IsSingle(p->colorValue))
        byColour[p->colorValue].push_back(c.get());
    std::vector<Object*> path = byColour[foe->color];
    if (path.size() < 3)
      for (auto& [colour, circles] : byColour)
        if (circles.size() > path.size()) path = circles;
    if (path.size() < 3) return false;
    linkColours.push_back(byColour[foe->color].size() >= 3 ? foe->color : PropColor::none);
    testsupport::BoardFinger(board->cam.get()).Drag(path);
    return true;
  }

  // Plays links whenever the board takes them until the stage is over.
  void PlayToEnd(double maxSeconds) {
    const double end = Time::timeAsDouble() + maxSeconds;
    while (!StageController::IsGameOver()) {
      ASSERT_LT(Time::timeAsDouble(), end) << "the stage never ended";
      if (StageController::IsPlayerInput() && Settled()) {
        ASSERT_TRUE(LinkOnce()) << "no colour with three circles";
        ++links;
        ASSERT_TRUE(FramesUntil([] { return !StageController::IsPlayerInput(); }, 1)) << "the link was not taken";
      } else {
        Frame();
      }
    }
  }

  // Copies taken out of the pool and not given back, by template.
  static int Out(const ObjectPoolController::TemplateRef& t) { return testsupport::CheckedOut(t); }
  // Every new set-up draws its own models, so the enemies' copies count together.
  std::map<std::string, int> PoolOut() const {
    std::map<std::string, int> out;
    for (PropColor c : {PropColor::Red, PropColor::Blu, PropColor::Yel})
      for (int n = 1; n <= 11; ++n)
        if (auto t = platform::Resources::Load<platform::Template>("Prefabs/Characters/Enemys/" +
                                                                   EnemyController::GetPrefabName(c, n)))
          out["enemy models"] += Out(t);
    for (const auto& [num, t] : hero_->charPrefabs) out["hero " + std::to_string(num)] = Out(t);
    out["circles beyond the board"] = Out(board->circlePrefab) - static_cast<int>(board->circles.size());
    out["shadows"] = Out(board->circleShadowPrefab);
    if (auto* selector = Object::FindAnyOfType<CircleSelector>()) out["nodes"] = Out(selector->nodePrefab);
    if (hero->dmgText) out["damage numbers"] = Out(hero->dmgText);
    return out;
  }

  EnemyWaveShow* row = nullptr;
  CircleManager* board = nullptr;
  CharController* foe = nullptr;
  CharController* hero = nullptr;
  std::vector<Seen> seen;
  std::vector<PropColor> linkColours;
  int links = 0;
};

TEST_F(WholeStage, StageSevenIsWonWaveByWaveWithTheMouseAndItsResetLeavesThePoolAsItWas) {
  LoadAndWatch(7);
  // The level-1 first hero: the table's base stats.
  EXPECT_EQ(hero->attPower, 40);
  EXPECT_EQ(hero->MaxHP(), 800);
  EXPECT_EQ(hero->color, PropColor::none);

  // Five waves of grade 0: the stats in single precision, wave 1 and 5 in the main colour (Red).
  struct Want {
    std::int32_t pwr, hp;
  };
  const Want want[] = {{39, 410}, {39, 452}, {39, 494}, {40, 536}, {40, 578}};
  ASSERT_EQ(row->enemyInfos.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const CharInfo& r = row->enemyInfos[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(r.wave, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(r.grade, 0);
    EXPECT_EQ(r.pwr, want[i].pwr);
    EXPECT_EQ(r.hp, want[i].hp);
    ASSERT_TRUE(r.instObject);
    const char letter = r.atrColor == PropColor::Red ? 'R' : r.atrColor == PropColor::Blu ? 'B' : 'Y';
    EXPECT_EQ(r.instObject->name().substr(0, 6), std::string("Enemy") + letter) << "a model of its colour";
  }
  EXPECT_EQ(row->enemyInfos[0].atrColor, PropColor::Red);
  EXPECT_EQ(row->enemyInfos[4].atrColor, PropColor::Red);
  EXPECT_EQ(row->waveText->text(), "WAVE1/5");

  ASSERT_TRUE(StepUntil([&] { return Settled(); }, 10));
  const auto baseline = PoolOut();
  EXPECT_EQ(baseline.at("hero 12001"), 1);
  EXPECT_EQ(baseline.at("enemy models"), 5) << "one per wave";

  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  ASSERT_TRUE(FramesUntil([] { return StageController::IsPlayerInput(); }, 1));
  PlayToEnd(600);
  ASSERT_TRUE(StageController::IsGameOver());
  EXPECT_TRUE(stage_->isWin);
  EXPECT_EQ(SaveDataObject::GetStageNow(), 8);
  EXPECT_GE(links, 5);
  ASSERT_EQ(SentNamed("stage_clear").size(), 1u);

  // Each new wave: the text moves on in the frame the enemy died, the next model shows one
  // frame later with its record's stats, and 0.6 s after it entered the turn comes back.
  for (int wave = 2; wave <= 5; ++wave) {
    SCOPED_TRACE(wave);
    const std::string text = "WAVE" + std::to_string(wave) + "/5";
    auto changed = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.waveText == text; });
    ASSERT_NE(changed, seen.end());
    EXPECT_EQ(changed->shownRecord, -1) << "the dead enemy is gone, the next not yet shown";
    ASSERT_NE(changed + 1, seen.end());
    EXPECT_EQ((changed + 1)->shownRecord, wave - 1) << "shown exactly one frame after the text";
    EXPECT_EQ((changed + 1)->foePwr, want[wave - 1].pwr);
    EXPECT_EQ((changed + 1)->foeHp, want[wave - 1].hp);
    EXPECT_EQ((changed + 1)->foeColour, row->enemyInfos[wave - 1].atrColor);
    const double entered = (changed + 1)->time;
    auto back = std::find_if(changed + 1, seen.end(), [](const Seen& s) { return s.state != GameState::EnemyTurn; });
    ASSERT_NE(back, seen.end());
    EXPECT_EQ(back->state, GameState::PlayerInput);
    // The forced end after 0.6 s, then the hand-over's 0.1 s.
    EXPECT_GE(back->time - entered, 0.7 - 1e-6);
    EXPECT_LE(back->time - entered, 0.7 + 2 * kFrame + 1e-6);
  }
  std::vector<std::int64_t> reached;
  for (const auto& s : SentNamed("wave_reached")) {
    EXPECT_EQ(testsupport::IntParam(s, "stage_id"), 7);
    reached.push_back(testsupport::IntParam(s, "wave_num").value_or(-1));
  }
  EXPECT_EQ(reached, (std::vector<std::int64_t>{2, 3, 4, 5}));

  // The reward screen's next-stage button sets stage 8 up; nothing of stage 7 stays out.
  ASSERT_TRUE(FramesUntil([] { return testsupport::PressButton("Canvas/StagePanel/Reward/NextButton"); }, 5));
  ASSERT_TRUE(FramesUntil([] { return StageController::IsBeforeGame(); }, 3));
  EXPECT_EQ(row->waveText->text(), "WAVE1/5");
  EXPECT_EQ(enemy_->stageNum, 8);
  ASSERT_TRUE(FramesUntil([&] { return Settled(); }, 10));
  StepSeconds(2);  // damage numbers and shadows go back by their lifetime
  EXPECT_EQ(PoolOut(), baseline);
}

TEST_F(WholeStage, AFreshHeroLosesStageSixtyToItsRealEnemies) {
  LoadAndWatch(60);
  EXPECT_EQ(enemy_->waveCnt, 10);
  EXPECT_EQ(row->enemyInfos[0].pwr, 75);
  EXPECT_EQ(row->enemyInfos[0].hp, 2000);
  const std::int32_t gold = SaveDataObject::GetGoldAmount();
  ASSERT_TRUE(StepUntil([&] { return Settled(); }, 10));
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  PlayToEnd(900);
  EXPECT_FALSE(stage_->isWin);
  EXPECT_EQ(hero->hpNow, 0);
  EXPECT_GT(foe->hpNow, 0);
  EXPECT_EQ(SaveDataObject::GetStageNow(), 60) << "a loss keeps the stage";
  EXPECT_EQ(SentNamed("stage_fail").size(), 1u);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), gold + 10);
}

}  // namespace
