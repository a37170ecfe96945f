// The buff offer inside the battle: offers open from the second wave while the fight goes on,
// the wave-bound attack buff, the immediate heal and maximum-HP buffs, and the stage end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "battle/buff_manager.h"
#include "core/buff_data.h"
#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "tests/battle/fight_world.h"
#include "tests/support/temp_folder.h"

using namespace battletest;

namespace {

class BuffBattle : public FightWorld {
 protected:
  void SetUp() override {
    FightWorld::SetUp();
    // Three buffs, so every offer holds each of them once.
    table_ = testsupport::MakeTempDir("lb_buff_battle");
    std::filesystem::create_directories(table_ / "Datas");
    std::ofstream(table_ / "Datas" / "BuffData.csv") << "Number,TypeNum,Name,Desc,EffectNum,Chance,DuplicateNum\n"
                                                         "13011,10,First Aid,,30/30,10/10, \n"
                                                         "13012,10,Battle Cry,,50.8/60,10/10, \n"
                                                         "13015,10,Vitality,,10/20,10/10, \n";
    platform::Resources::SetRoot(table_);
    ASSERT_TRUE(BuffData::InitStaticData().ok());
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    BuffManager::GetReady();
  }
  void TearDown() override {
    FightWorld::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(table_, ec);
  }
  // The enemy of the current wave falls and the next one comes: the wave count rises, and a
  // second later the player's turn is back.
  void NextWave() {
    stage->gameState = GameState::EnemyTurn;
    foe->hpNow = 0;
    enemySide->StartTurn();
  }
  void NextWaveAndSettle() {
    NextWave();
    StepSeconds(1);
    ASSERT_TRUE(StageController::IsPlayerInput());
  }
  void Take(std::int32_t n) {
    const auto& offer = BuffManager::bf->candidateBuffs;
    auto it = std::find(offer.begin(), offer.end(), n);
    ASSERT_NE(it, offer.end()) << n << " on offer";
    BuffManager::bf->SelectBuff(static_cast<std::int32_t>(it - offer.begin()) + 1);
  }
  std::filesystem::path table_;
};

TEST_F(BuffBattle, OffersOpenFromTheSecondWaveAndNothingWaitsForThePick) {
  SaveDataObject::data->stageNow = 7;
  enemySide->InitEnemys();
  StartStage();
  BuffManager* bf = BuffManager::bf.get();
  EXPECT_FALSE(bf->offerOpen()) << "no offer for the first wave";
  NextWave();
  ASSERT_EQ(StageController::GetWaveNow(), 2);
  EXPECT_TRUE(bf->offerOpen());
  EXPECT_EQ(bf->candidateBuffs.size(), 3u);
  // The next enemy enters and the player's turn comes back with the offer still open.
  StepSeconds(0.9);
  EXPECT_TRUE(StageController::IsPlayerInput());
  EXPECT_TRUE(bf->offerOpen());
  // The same wave asked again opens nothing new.
  const auto offer = bf->candidateBuffs;
  StageController::CheckNextWave(2);
  EXPECT_EQ(bf->candidateBuffs, offer);
}

TEST_F(BuffBattle, TheWaveBoundAttackCountsInTheWaveItWasTakenInOnly) {
  StartStage();
  NextWaveAndSettle();
  Take(13012);
  EXPECT_EQ(BuffManager::GetSingleWaveBuffEffect(2), 50) << "the effect truncated";
  EXPECT_EQ(BuffManager::GetSingleWaveBuffEffect(3), 0);
  NextWaveAndSettle();
  EXPECT_EQ(BuffManager::GetSingleWaveBuffEffect(3), 0) << "the next wave";
  Take(13012);
  EXPECT_EQ(BuffManager::GetSingleWaveBuffEffect(3), 60) << "taken again: its level and its new wave";
  EXPECT_EQ(BuffManager::GetSingleWaveBuffEffect(2), 0);
  StageController::SetGameOver();
  EXPECT_EQ(BuffManager::GetSingleWaveBuffEffect(3), 0) << "nothing after the stage end";
}

TEST_F(BuffBattle, TheImmediateBuffsRaiseTheHerosHpWhenTaken) {
  StartStage();
  hero->InitChar(100, 1000, PropColor::none);
  hero->hpNow = 1000;
  NextWaveAndSettle();
  Take(13015);
  EXPECT_EQ(hero->MaxHP(), 1100);
  EXPECT_EQ(hero->hpNow, 1100) << "1000 + 110, clamped to the raised maximum";
  hero->hpNow = 100;
  NextWaveAndSettle();
  Take(13011);
  EXPECT_EQ(hero->hpNow, 100 + 330) << "30 % of 1100";
  NextWaveAndSettle();
  Take(13015);
  EXPECT_EQ(hero->MaxHP(), 1200) << "level 2";
  EXPECT_EQ(hero->hpNow, 430 + 240);
}

TEST_F(BuffBattle, TheStageEndDropsEveryBuffAndTheResetStartsFromNone) {
  StartStage();
  NextWaveAndSettle();
  Take(13015);
  auto map = BuffManager::GetCollectedBuffs();
  StageController::SetGameOver();
  EXPECT_EQ(BuffManager::GetBuffLevel(13015), 0);
  EXPECT_EQ(BuffManager::GetBuffEffectNum(13015), 0.0f);
  stage->ResetStage();
  StepSeconds(1);
  EXPECT_TRUE(StageController::IsBeforeGame());
  EXPECT_EQ(BuffManager::GetCollectedBuffs(), map) << "the same map, emptied in place";
  EXPECT_TRUE(map->empty());
  EXPECT_FALSE(BuffManager::bf->offerOpen());
  EXPECT_EQ(BuffManager::bf->buffSets, (std::vector<std::int32_t>{13011, 13012, 13015}));
}

}  // namespace
