// Start-up: the tables, the save and the balance labels, once per run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/buff_data.h"
#include "core/character_data.h"
#include "core/currency_changed_event_relay.h"
#include "core/game_controller.h"
#include "core/localization_manager.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/scene.h"
#include "platform/system/data_folder.h"
#include "platform/system/system_info.h"
#include "platform/ui/text.h"
#include "table_fixture.h"
#include "tests/support/headless_world.h"

namespace fs = std::filesystem;

namespace {

class StartUp : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    setenv("TZ", "UTC0", 1);
    tzset();
    platform::DataFolder::Set(dataDir());
    platform::RegisterSceneFiles();
  }
  void TearDown() override {
    HeadlessWorld::TearDown();
    platform::SceneManager::ClearRegistrations();
  }
  // A balance label of the kept start-up controller (the battle scene has texts of the same
  // names in its reward panel).
  // The text of the kept controller's balance label of that name, in whichever scene it stands.
  std::string Label(const char* path) {
    GameController* kept = GameController::gc.get();
    if (!kept) return "?";
    for (const auto* label : {&kept->goldText, &kept->gemText, &kept->key01Text})
      if (platform::Text* t = label->get(); t && t->object()->name() == path) return t->text();
    return "?";
  }
};

TEST_F(StartUp, FirstRunLoadsTablesMakesThePlayerAndShowsBalances) {
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Boot"));
  EXPECT_TRUE(log->Contains("LoadBalanceData"));
  EXPECT_TRUE(BuffData::IsLoaded() && SkillData::IsLoaded() && CharacterData::IsLoaded());
  ASSERT_TRUE(SaveDataObject::data);
  EXPECT_TRUE(fs::exists(dataDir() / "Save.dat"));
  EXPECT_EQ(Label("GoldCnt"), "0");
  EXPECT_EQ(Label("GemCnt"), "0");
  EXPECT_EQ(Label("KeyCnt"), "0");
  EXPECT_EQ(engine().vSyncCount(), 0);

  SaveDataObject::AddGold(120);
  SaveDataObject::AddGem(-5);
  SaveDataObject::AddKey01(3);
  EXPECT_EQ(Label("GoldCnt"), "120");
  EXPECT_EQ(Label("GemCnt"), "-5");
  EXPECT_EQ(Label("KeyCnt"), "3");
}

TEST_F(StartUp, LaterSceneCopyRemovesItselfAndLabelsKeepFollowing) {
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Boot"));
  auto* kept = GameController::gc.get();
  ASSERT_NE(kept, nullptr);
  const std::size_t subscribers = SaveDataObject::GoldChanged.Count();  // the analytics facade follows gold too
  kept->LoadStage();
  Step(2);
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "Stage01");
  EXPECT_EQ(GameController::gc.get(), kept);
  EXPECT_EQ(platform::Object::FindAllOfType<GameController>().size(), 1u);
  EXPECT_EQ(log->Count("LoadBalanceData"), 1);
  // One subscription each, still the kept instance's; the battle scene's currency relay adds its own.
  EXPECT_EQ(SaveDataObject::GoldChanged.Count(),
            subscribers + platform::Object::FindAllOfType<CurrencyChangedEventRelay>().size());
  // The battle scene's own counters take over; the first scene's labels went with it.
  EXPECT_EQ(platform::Object::FindInScenes("Canvas/Balances/GoldCnt"), nullptr);
  SaveDataObject::AddGold(7);
  EXPECT_EQ(platform::Object::FindInScenes("Canvas/Menu/TopMenu/GoldCounter/Text")->GetComponent<platform::Text>()->text(), "7");
}

TEST_F(StartUp, TheTranslationServiceStartsAfterTheSaveAndStoresTheDevicesLanguage) {
  platform::SystemInfoValues device;
  device.systemLanguage = "Japanese";
  platform::SystemInfo::Override(device);
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Boot"));
  ASSERT_TRUE(LocalizationManager::Instance);
  EXPECT_EQ(LocalizationManager::Instance->CurrentLanguage, Language::ja);
  EXPECT_EQ(BuffData::GetDesc(13014), "攻撃力が上がります。");
  // The file holds the choice: a fresh run reads it back whatever the device says.
  platform::ResetHooks::ResetAll();
  platform::DataFolder::Set(dataDir());
  device.systemLanguage = "French";
  platform::SystemInfo::Override(device);
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Boot"));
  EXPECT_TRUE(SaveDataObject::data->isLanguageSet);
  EXPECT_EQ(LocalizationManager::Instance->CurrentLanguage, Language::ja);
}

TEST_F(StartUp, ReloadedPlayerShowsItsSavedBalances) {
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Boot"));
  SaveDataObject::AddGold(42);
  SaveDataObject::SaveImmediate();
  // The next run: everything process-wide starts over on the same data folder.
  platform::ResetHooks::ResetAll();
  platform::DataFolder::Set(dataDir());
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Boot"));
  EXPECT_EQ(Label("GoldCnt"), "42");
}

TEST_F(StartUp, WithoutLabelsBalanceChangesDoNothingVisible) {
  platform::SceneManager::Register("Bare", [] {
    platform::Object::Create("gc")->AddComponent<GameController>();
    return true;
  });
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Bare"));
  SaveDataObject::AddGold(5);
  GameController::ShowGem(9);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), 5);
}

TEST_F(StartUp, BrokenTableStopsTheSequenceAtThatTable) {
  auto root = testsupport::MakeTempDir("lb_assets");
  fs::copy(LINKBATTLE_SOURCE_DIR "/assets", root, fs::copy_options::recursive);
  std::ofstream(root / "Datas" / "SkillData.csv", std::ios::trunc) << "Number,Grade\n11001,x\n";
  platform::Resources::SetRoot(root);
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Boot"));
  EXPECT_TRUE(BuffData::IsLoaded());
  EXPECT_FALSE(SkillData::IsLoaded());
  EXPECT_FALSE(CharacterData::IsLoaded());
  EXPECT_FALSE(SaveDataObject::data);
  EXPECT_FALSE(fs::exists(dataDir() / "Save.dat"));
  EXPECT_FALSE(log->Contains("LoadBalanceData"));
  EXPECT_TRUE(log->Contains("SkillData"));
  EXPECT_EQ(engine().vSyncCount(), 1);
  fs::remove_all(root);
}

}  // namespace
