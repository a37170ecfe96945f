// Every number of the save at either end of the int range, one at a time: the game starts on a
// save file holding it, the menus that show it are opened with the mouse, and a stage is played
// with the mouse to its end. Each case is its own test, so that a fault names the number.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/screen.h"
#include "platform/system/data_folder.h"
#include "platform/ui/text.h"
#include "tests/battle/stage_player.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/set_up_steps.h"
#include "tests/support/ui_driver.h"
#include "tests/support/test_seam.h"

namespace {

// Past every unlock of the menu (heroes, shop, quests, daily rewards, skills) and every lesson.
constexpr std::int32_t kStage = 20;

DailyShopProduct& Shop(SaveDataObject& s) { return *s.dailyShopProduct.Find(SaveDataObject::LocalCalendarDayFromUtc(s.latestTime)); }
SaveDataObject::DailyReward& Reward(SaveDataObject& s) {
  return *s.dailyReward.Find(SaveDataObject::LocalCalendarDayFromUtc(s.latestTime));
}
DailyQuest& Quest(SaveDataObject& s) { return *s.dailyQuest.Find(SaveDataObject::LocalCalendarDayFromUtc(s.latestTime)); }
template <class Map>
void Every(Map& map, std::int32_t v) {
  for (auto& entry : map) entry.second = v;
}

struct SavedNumber {
  const char* name;
  std::function<void(SaveDataObject&, std::int32_t)> set;
  bool menus = true;  // false where the number locks the menu's tabs
};

const std::vector<SavedNumber>& SavedNumbers() {
  static const std::vector<SavedNumber> numbers = {
      {"Gold", [](SaveDataObject& s, std::int32_t v) { s.gold = v; }},
      {"Gem", [](SaveDataObject& s, std::int32_t v) { s.gem = v; }},
      {"Key01", [](SaveDataObject& s, std::int32_t v) { s.key01 = v; }},
      {"Key02", [](SaveDataObject& s, std::int32_t v) { s.key02 = v; }},
      {"Key03", [](SaveDataObject& s, std::int32_t v) { s.key03 = v; }},
      {"TotalGold", [](SaveDataObject& s, std::int32_t v) { s.totalGold = v; }},
      {"TotalGem", [](SaveDataObject& s, std::int32_t v) { s.totalGem = v; }},
      {"TotalKey01", [](SaveDataObject& s, std::int32_t v) { s.totalKey01 = v; }},
      {"TotalKey02", [](SaveDataObject& s, std::int32_t v) { s.totalKey02 = v; }},
      {"Stage", [](SaveDataObject& s, std::int32_t v) { s.stageNow = v; }, false},
      {"SelectedHero", [](SaveDataObject& s, std::int32_t v) { s.selectedChar = v; }},
      {"EveryHeroLevel", [](SaveDataObject& s, std::int32_t v) { Every(s.charUpgrade, v); }},
      {"EveryHeroCards", [](SaveDataObject& s, std::int32_t v) { Every(s.charCollected, v); }},
      {"EverySkillLevel", [](SaveDataObject& s, std::int32_t v) { Every(s.skillUpgrade, v); }},
      {"EverySkillCards", [](SaveDataObject& s, std::int32_t v) { Every(s.skillCollected, v); }},
      {"EveryEquippedSkill", [](SaveDataObject& s, std::int32_t v) { Every(s.selectedSkill, v); }},
      {"SortOrder", [](SaveDataObject& s, std::int32_t v) { s.sortType = static_cast<SortType>(v); }},
      {"Language",
       [](SaveDataObject& s, std::int32_t v) {
         s.currentLanguage = static_cast<Language>(v);
         s.isLanguageSet = true;
       }},
      {"ShopHeroOffer", [](SaveDataObject& s, std::int32_t v) { Shop(s).item01 = v; }},
      {"ShopHeroOfferState", [](SaveDataObject& s, std::int32_t v) { Shop(s).item01State = v; }},
      {"ShopSkillOffer", [](SaveDataObject& s, std::int32_t v) { Shop(s).item02 = v; }},
      {"ShopSkillOfferState", [](SaveDataObject& s, std::int32_t v) { Shop(s).item02State = v; }},
      {"ShopThirdOffer", [](SaveDataObject& s, std::int32_t v) { Shop(s).item03 = v; }},
      {"ShopThirdOfferState", [](SaveDataObject& s, std::int32_t v) { Shop(s).item03State = v; }},
      {"ShopGrade", [](SaveDataObject& s, std::int32_t v) { Shop(s).grade = v; }},
      {"RewardStepsClaimed", [](SaveDataObject& s, std::int32_t v) { Reward(s).claimedCount = v; }},
      {"QuestPoints", [](SaveDataObject& s, std::int32_t v) { Quest(s).pointSum = v; }},
      {"QuestTiersClaimed", [](SaveDataObject& s, std::int32_t v) { Quest(s).rewardedCount = v; }},
      {"QuestRewardType", [](SaveDataObject& s, std::int32_t v) { Quest(s).rewardType = v; }},
      {"EveryQuestCount", [](SaveDataObject& s, std::int32_t v) { Every(*Quest(s).questCount, v); }},
      {"AdLoadSamples",
       [](SaveDataObject& s, std::int32_t v) {
         if (!s.rewardedAdLoadStats) s.rewardedAdLoadStats.emplace();
         s.rewardedAdLoadStats->sampleCount = v;
       }},
      {"ScoreMantissa", [](SaveDataObject& s, std::int32_t v) { s.score = BigInt(); s.score->num = v; }},
      {"ScorePower", [](SaveDataObject& s, std::int32_t v) { s.score = BigInt(12345); s.score->sizeNum = v; }},
  };
  return numbers;
}

using Case = std::tuple<std::size_t, std::int32_t>;  // which number, its value

class SavedLimits : public stagetest::StageScene, public testing::WithParamInterface<Case> {
 protected:
  const SavedNumber& number() const { return SavedNumbers()[std::get<0>(GetParam())]; }
  std::int32_t value() const { return std::get<1>(GetParam()); }

  // The scene as a fresh start finds it: tables, resources and the data folder set again.
  void StartScene() {
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    platform::DataFolder::Set(dataDir());
    platform::RegisterSceneFiles();
    platform::Screen::SetSize(1080, 1920);
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Stage01"));
    ASSERT_TRUE(SaveDataObject::data);
  }

  // A player past the set-up steps on kStage with the number set, written to the save file;
  // then the game started again on that file.
  void StartOnSave() {
    StartScene();
    SaveDataObject& s = *SaveDataObject::data;
    s.stageNow = kStage;
    testsupport::FinishSetUpSteps();
    number().set(s, value());
    SaveDataObject::Save();
    platform::SceneManager::ClearRegistrations();
    Restart();
    StartScene();
    TestSeam::UseAnalyticsService(std::make_unique<testsupport::RecordingAnalytics>(sent), "uid");
    stage_ = StageController::sc.get();
    ASSERT_TRUE(stage_);
    Step();
  }

  bool Press(const std::string& path) {
    const bool hit = testsupport::PressButton(path);
    Step(2);
    return hit;
  }

  // Each tab and panel that shows saved numbers, opened and closed with the mouse. A popup
  // whose button the number leaves unpressable (a hero or skill not owned) stays shut.
  void TourTheMenus() {
    ASSERT_TRUE(Press("Canvas/Menu/MenuBar/MenuHeroes"));
    ASSERT_TRUE(Press("Canvas/Menu/Panels/CharUI/Panel/SortBar/SortButton"));
    if (Press("Canvas/Menu/Panels/CharUI/Panel/CharPanel/ImageSelectedChar/ButtonLevelUp")) {
      EXPECT_TRUE(Press("Canvas/Menu/Panels/CharUI/PopupWindow/LevelUpWindow/ButtonClose"));
    }
    ASSERT_TRUE(Press("Canvas/Menu/MenuBar/MenuSkills"));
    if (Press("Canvas/Menu/Panels/SkillUI/Panel/SkillPanel/View/Content/SkillButton11001")) {
      EXPECT_TRUE(Press("Canvas/Menu/Panels/SkillUI/PopupSkill/PopupWindow/ButtonClose"));
    }
    ASSERT_TRUE(Press("Canvas/Menu/MenuBar/MenuShop"));
    ASSERT_TRUE(Press("Canvas/Menu/MenuBar/MenuPlay"));
    ASSERT_TRUE(Press("Canvas/Menu/Panels/PlayUI/Panel/ItemDailyQuest"));
    EXPECT_TRUE(Press("Canvas/Menu/Overlays/DailyQuestUI/Panel/PopupWindow/ButtonClose"));
    ASSERT_TRUE(Press("Canvas/Menu/Panels/PlayUI/Panel/ItemDailyReward"));
    EXPECT_TRUE(Press("Canvas/Menu/Overlays/DailyRewardUI/Panel/Card/ButtonClose"));
  }
};

TEST_P(SavedLimits, TheGameStartsOnItAndAStageIsPlayedToItsEnd) {
  StartOnSave();
  if (HasFatalFailure()) return;
  if (number().menus) {
    TourTheMenus();
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  stagetest::StagePlayer player;
  ASSERT_TRUE(player.PlayToEnd(900)) << "the stage never ended";
  EXPECT_GE(player.links, 1);
  auto* gold = platform::Object::FindInScenes<platform::Text>("Canvas/StagePanel/Reward/GoldCnt");
  ASSERT_TRUE(gold);
  EXPECT_FALSE(gold->text().empty()) << "the reward screen shows what the stage paid";
}

INSTANTIATE_TEST_SUITE_P(EachNumber, SavedLimits,
                         testing::Combine(testing::Range<std::size_t>(0, SavedNumbers().size()),
                                          testing::Values(INT_MAX, INT_MIN)),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(SavedNumbers()[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) == INT_MAX ? "AtMax" : "AtMin");
                         });

}  // namespace
