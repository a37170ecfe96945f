// Whole stages of the battle scene played through the mouse: stage 7 from its start button to
// the win screen, the reward in the save file and in the analytics records, the slow motion of
// the last blow, the doubling through the local ad network and the next stage; a lost stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "analytics/analytics_manager.h"
#include "analytics/cloud_services.h"
#include "battle/buff_manager.h"
#include "core/binary_stream.h"
#include "core/save_data_object.h"
#include "core/stage_reward_data.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/window_event.h"
#include "platform/services/ad_network.h"
#include "platform/ui/text.h"
#include "tests/battle/stage_player.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/local_ad_service.h"
#include "tests/support/manual_executor.h"

using namespace stagetest;
using platform::AdNetwork;
using platform::Object;
using platform::Time;

namespace {

constexpr const char* kDoubleButton = "Canvas/StagePanel/Reward/DoubleReward";

class StageRun : public StageScene {
 protected:
  // The services the first scene leaves running: the ad service and the analytics facade
  // (its currency records), both kept across the load.
  void LoadWithServices(std::int32_t stage, std::int32_t hero = 12001, std::int32_t level = 1) {
    ads = testsupport::CreateLocalAdService();
    // The cloud is switched off on this device: the facade settles on its no-op backend, which
    // the scene's recorder then replaces; it still follows the currencies.
    Velmora::Analytics::CloudServices::Options cloud;
    cloud.dataFolder = dataDir();
    cloud.handBack = handBack.executor();
    cloud.availability.status = platform::AvailabilityStatus::ServicesDisabled;
    Velmora::Analytics::CloudServices::Use(std::move(cloud));
    auto* analytics = Object::Create("AnalyticsManager")->AddComponent<Velmora::Analytics::AnalyticsManager>();
    analytics->trackSessions = false;
    Step();
    ASSERT_TRUE(handBack.WaitForPending(1));
    handBack.RunPending();
    ASSERT_TRUE(analytics->backendReady);
    Step(3);
    ASSERT_TRUE(ads->initSucceeded());
    Load(stage, hero, level);
    for (std::int32_t lesson = 1; lesson <= 30; ++lesson) SaveDataObject::SetFinishTutorial(lesson);
    player.eachFrame = [this] { EachFrame(); };
  }
  // Hook for what a test watches every frame of play (the buff offers, for one).
  virtual void EachFrame() {}

  std::unique_ptr<SaveDataObject> ReadSaveFile() const {
    return BinaryStream::Load<SaveDataObject>(SaveDataObject::dataPath, SaveDataObject::saveFileName);
  }

  std::vector<testsupport::SentAnalytics> Earned(const std::string& currency) const {
    std::vector<testsupport::SentAnalytics> out;
    for (const auto& s : SentNamed("currency_earned")) {
      const auto* type = s.params.Find("currency_type");
      if (type && std::get_if<std::string>(&type->storage()) &&
          *std::get_if<std::string>(&type->storage()) == currency)
        out.push_back(s);
    }
    return out;
  }
  static std::optional<std::int64_t> Int(const testsupport::SentAnalytics& s, const std::string& key) {
    const auto* v = s.params.Find(key);
    if (!v) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(&v->storage())) return *i;
    return std::nullopt;
  }
  static std::string Text(const testsupport::SentAnalytics& s, const std::string& key) {
    const auto* v = s.params.Find(key);
    const auto* t = v ? std::get_if<std::string>(&v->storage()) : nullptr;
    return t ? *t : "";
  }
  static std::string Label(const char* path) {
    auto* t = Object::FindInScenes<platform::Text>(path);
    return t ? t->text() : "(none)";
  }
  static bool Shown(const char* path) {
    auto* o = Object::FindInScenes<platform::RectTransform>(path);
    return o && o->object()->activeInHierarchy();
  }
  void Click(platform::Vec2 pixel) {
    platform::ApplyWindowEvent({platform::WindowEvent::Kind::MouseDown, pixel});
    Step();
    platform::ApplyWindowEvent({platform::WindowEvent::Kind::MouseUp, pixel});
    Step();
  }

  testsupport::ManualExecutor handBack;
  AdcoveAdsManager* ads = nullptr;
  StagePlayer player;
};

TEST_F(StageRun, StageSevenFromTheStartButtonToTheWinScreenAndOnToStageEight) {
  LoadWithServices(7);
  // Waves 2 to 5 each open one offer, drawn only from what the exclusions leave selectable.
  std::int32_t offers = 0;
  bool wasOpen = false;
  player.eachFrame = [&] {
    const bool open = BuffManager::bf && BuffManager::bf->offerOpen();
    if (open && !wasOpen) {
      ++offers;
      const BuffManager::BuffWeights selectable = BuffManager::bf->GetSelectableBuffs();
      const std::vector<std::int32_t>& drawn = BuffManager::bf->candidateBuffs;
      EXPECT_FALSE(drawn.empty());
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto it = std::find_if(selectable.begin(), selectable.end(), [&](const auto& w) { return w.first == drawn[i]; });
        EXPECT_TRUE(it != selectable.end() && it->second > 0) << "offer " << offers << " drew " << drawn[i];
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), drawn[i]), 1) << "offer " << offers << " drew " << drawn[i] << " twice";
      }
    }
    wasOpen = open;
  };
  const std::int32_t gold0 = SaveDataObject::GetGoldAmount(), keys0 = SaveDataObject::GetKey01();
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  ASSERT_TRUE(player.PlayToEnd(900)) << "the stage ended within 15 minutes of game time";
  ASSERT_TRUE(stage_->isWin);
  EXPECT_EQ(offers, 4);
  const double blowRealtime = Time::realtimeSinceStartup();

  // The win wrote stage 8 at once, before the reward's queued write came due.
  std::unique_ptr<SaveDataObject> file = ReadSaveFile();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->stageNow, 8);
  EXPECT_EQ(SaveDataObject::GetStageNow(), 8);
  EXPECT_EQ(stage_->rewardGold, StageRewardData::GetStageRewardGold(7));
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold0, stage_->rewardGold);
  EXPECT_GE(stage_->rewardKey, 1);
  EXPECT_LE(stage_->rewardKey, 2);
  EXPECT_EQ(SaveDataObject::GetKey01() - keys0, stage_->rewardKey);

  auto clears = SentNamed("stage_clear");
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(Int(clears[0], "stage_id"), 7);
  EXPECT_EQ(Int(clears[0], "wave_num"), 5);
  EXPECT_TRUE(Int(clears[0], "play_seconds").has_value());
  for (const char* currency : {"Key01", "Gold"}) {
    auto earned = Earned(currency);
    ASSERT_EQ(earned.size(), 1u) << currency;
    EXPECT_EQ(Text(earned[0], "source"), "stage_reward") << currency;
  }
  EXPECT_EQ(Int(Earned("Gold")[0], "delta"), stage_->rewardGold);
  EXPECT_EQ(Int(Earned("Key01")[0], "delta"), stage_->rewardKey);

  // The last blow slowed, then full speed about 1.1 s of real time later.
  EXPECT_LT(Time::timeScale(), 0.05f);
  while (Time::timeScale() < 1 && Time::realtimeSinceStartup() - blowRealtime < 3) Step();
  Step();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_NEAR(Time::realtimeSinceStartup() - blowRealtime, 1.12, 0.06);

  // The win screen with its numbers; the double-reward button through the local ad network.
  EXPECT_EQ(Label("Canvas/StagePanel/Reward/GoldCnt"), std::to_string(stage_->rewardGold));
  EXPECT_EQ(Label("Canvas/StagePanel/Reward/KeyCnt"), "X" + std::to_string(stage_->rewardKey));
  EXPECT_TRUE(Shown("Canvas/StagePanel/Reward/TitleClear"));
  EXPECT_FALSE(Shown("Canvas/StagePanel/Reward/RetryButton"));
  const std::int32_t gold1 = SaveDataObject::GetGoldAmount(), keys1 = SaveDataObject::GetKey01();
  ASSERT_TRUE(testsupport::PressButton(kDoubleButton));
  Step();
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::TestSuite);
  StepSeconds(1);
  Click(AdNetwork::CloseButtonRect().center());  // back from the ad service's screen
  StepSeconds(0.2);
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold1, stage_->rewardGold);
  EXPECT_EQ(SaveDataObject::GetKey01() - keys1, stage_->rewardKey);
  EXPECT_EQ(Label("Canvas/StagePanel/Reward/GoldCnt"), std::to_string(2 * stage_->rewardGold));
  EXPECT_FALSE(Shown(kDoubleButton));
  auto doubled = Earned("Gold");
  ASSERT_EQ(doubled.size(), 2u);
  EXPECT_EQ(Text(doubled[1], "source"), "stage_reward_doubled");
  stage_->ApplyDoubledStageReward();  // a second earned callback
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold1, stage_->rewardGold);
  EXPECT_EQ(SaveDataObject::GetKey01() - keys1, stage_->rewardKey);

  ASSERT_TRUE(testsupport::PressButton("Canvas/StagePanel/Reward/NextButton"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(StepUntil([] { return StageController::IsBeforeGame(); }, 2));
  EXPECT_EQ(StageController::CurrentPlayingStageId, 8);
  EXPECT_EQ(Label("Canvas/StagePanel/StageNum"), "Level 08");
  EXPECT_TRUE(Shown("Canvas/Menu/StartButton"));
}

TEST_F(StageRun, ALostStagePaysTenGoldShowsNoDoublingAndRetriesTheSameStage) {
  LoadWithServices(60);
  const std::int32_t gold0 = SaveDataObject::GetGoldAmount(), keys0 = SaveDataObject::GetKey01();
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  ASSERT_TRUE(player.PlayToEnd(900));
  ASSERT_FALSE(stage_->isWin) << "a level-1 hero on stage 60";
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold0, 10);
  EXPECT_EQ(SaveDataObject::GetKey01(), keys0);
  EXPECT_EQ(SaveDataObject::GetStageNow(), 60);
  StepSeconds(2);
  EXPECT_FALSE(Shown(kDoubleButton));
  EXPECT_TRUE(Shown("Canvas/StagePanel/Reward/TitleFail"));
  EXPECT_FALSE(Shown("Canvas/StagePanel/Reward/KeyCnt"));
  EXPECT_EQ(Label("Canvas/StagePanel/Reward/GoldCnt"), "10");
  EXPECT_EQ(SentNamed("stage_fail").size(), 1u);
  EXPECT_TRUE(Earned("Key01").empty());

  ASSERT_TRUE(testsupport::PressButton("Canvas/StagePanel/Reward/RetryButton"));
  EXPECT_TRUE(StepUntil([] { return StageController::IsBeforeGame(); }, 2));
  EXPECT_EQ(StageController::CurrentPlayingStageId, 60);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
