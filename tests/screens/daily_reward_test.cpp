// The daily rewards panel in the battle scene, pressed through the pointer path, with the local
// ad network behind its rewarded steps and the real cloud store behind analytics.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "analytics/cloud_services.h"
#include "analytics/cloudnest_analytics_service.h"
#include "core/binary_stream.h"
#include "core/daily_quest_id.h"
#include "fx/resource_fly_effect.h"
#include "platform/assets/resources.h"
#include "platform/services/ad_network.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/daily_reward_manager.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/local_ad_service.h"
#include "tests/support/manual_executor.h"
#include "tests/support/test_seam.h"

namespace {

using platform::AdNetwork;
using platform::Object;
using Velmora::Analytics::AnalyticsManager;
using Velmora::Analytics::CloudServices;

// The save counts daily quests by plain number, so the enum value is cast once here.
constexpr auto kShowAdsQuest = static_cast<std::int32_t>(DailyQuestId::ShowAds);

constexpr const char* kHolder = "Canvas/Menu/Overlays/DailyRewardUI";
constexpr const char* kOpen = "Canvas/Menu/Panels/PlayUI/Panel/ItemDailyReward";
constexpr const char* kOpenBadge = "Canvas/Menu/Panels/PlayUI/Panel/ItemDailyReward/ImageBadge";
// The tests count this and the next text in the log, so both have to match what the game writes,
// character for character.
constexpr const char* kNotEarned = "[DailyRewardManager] 리워드 미지급(광고 미완료·닫기·표시 실패 등) — 보상 수령 없음.";
constexpr const char* kAlreadyActive = "[Adcove][INTERNAL] Test Suite reward flow already active.";

// A test calls Start first, which fills `ads` and `panel` and leaves the panel open. It then
// presses slots by path and checks each claim in several places: the save in memory, the save
// file, the analytics store and the objects on screen.
class DailyRewards : public stagetest::StageScene {
 protected:
  // A new player on stage 8 with the ad service up, the analytics facade following the
  // currencies into the cloud store; the panel opened as its button does.
  void Start(platform::AdNetworkScript script, bool withAds = true) {
    // The script is in place before the ad service is created further down, so that service starts
    // with it.
    AdNetwork::SetScript(script);
    CloudServices::Options cloud;
    cloud.dataFolder = dataDir();
    // Results of the cloud start-up wait in this manual executor until RunPending hands them over,
    // so the test decides when the facade becomes ready.
    cloud.handBack = handBack.executor();
    cloud.availability.status = platform::AvailabilityStatus::ServicesDisabled;
    CloudServices::Use(std::move(cloud));
    auto* facade = Object::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    facade->trackSessions = false;
    Step();
    // The facade is not ready until the pending result has been run, so the wait comes first, then
    // RunPending, then the check.
    ASSERT_TRUE(handBack.WaitForPending(1));
    handBack.RunPending();
    ASSERT_TRUE(facade->backendReady);
    // Without ads, `ads` stays null and no ad service exists when the scene loads.
    if (withAds) {
      ads = testsupport::CreateLocalAdService();
      Step(3);
      ASSERT_TRUE(ads->initSucceeded());
    }
    Load(8);
    // Events from here on are stored for user "uid", the same key under which the first test reads
    // the user document.
    TestSeam::UseAnalyticsService(std::make_unique<Velmora::Analytics::CloudnestAnalyticsService>(), "uid");
    panel = Object::FindInScenes<DailyRewardManager>(kHolder);
    ASSERT_TRUE(panel);
    ASSERT_FALSE(Object::FindInScenes(std::string(kHolder) + "/Panel")->activeSelf()) << "hidden until opened";
    // The menu shows the stage's items as it opens: play the stage a moment and go back to it.
    for (std::int32_t lesson = 1; lesson <= 30; ++lesson) SaveDataObject::SetFinishTutorial(lesson);
    ASSERT_TRUE(PlayAndReturnToTheMenu());
    ASSERT_TRUE(testsupport::PressButton(kOpen));
    Step();
  }
  // `after` is how long the ad screen stays before it closes by itself; with nullopt it stays
  // until CloseScreen is called. With `opens` false no screen comes up, so the player never leaves
  // the game.
  static platform::AdNetworkScript Returning(std::optional<float> after = 1.0f, bool opens = true) {
    platform::AdNetworkScript s;
    s.closeAfterSeconds = after;
    s.testSuiteOpens = opens;
    return s;
  }

  // Steps count from 0 and the scene's slots from 1: Slot(1, "/ButtonClaim") ends in
  // Slots/Slot02/ButtonClaim.
  static std::string Slot(int step, const char* part = "") {
    return std::string(kHolder) + "/Panel/Card/Slots/Slot0" + std::to_string(step + 1) + part;
  }
  static bool Press(int step) { return testsupport::PressButton(Slot(step, "/ButtonClaim")); }
  // False for an object that does not exist as well as for one that is inactive itself or under an
  // inactive parent.
  static bool Shown(const std::string& path) {
    Object* o = Object::FindInScenes(path);
    return o && o->activeInHierarchy();
  }
  // As steps are claimed in order, this count is also the index of the next step to claim.
  static std::int32_t Claimed() { return SaveDataObject::GetDailyReward()->claimedCount; }
  // The kinds have the same order as the flying icons' resourceSprites, which the first test
  // indexes with them.
  static std::int32_t Balance(int kind) {
    const auto& d = *SaveDataObject::data;
    return kind == 0 ? d.gold : kind == 1 ? d.gem : d.key01;
  }

  // A fresh copy read from disk, apart from the live SaveDataObject::data, so it shows what was
  // really written.
  std::unique_ptr<SaveDataObject> ReadSaveFile() const {
    return BinaryStream::Load<SaveDataObject>(SaveDataObject::dataPath, SaveDataObject::saveFileName);
  }
  // Today's claimed steps as the save file holds them.
  std::int32_t ClaimedInFile() const {
    auto file = ReadSaveFile();
    // With no readable file, or with anything but a single day's record, the answer is -1, which
    // no expected count equals.
    if (!file || file->dailyReward.size() != 1) return -1;
    return file->dailyReward.begin()->second.claimedCount;
  }
  std::vector<platform::RecordedEvent> StoredEvents(const std::string& name) const {
    auto store = CloudServices::Analytics();
    // Flushed first, so that events still on their way to the store are read too.
    store->Flush();
    std::vector<platform::RecordedEvent> out;
    for (auto& e : store->ReadEvents())
      if (e.name == name) out.push_back(e);
    return out;
  }
  int Logged(const std::string& line) const { return log->Count(line); }

  testsupport::ManualExecutor handBack;
  AdcoveAdsManager* ads = nullptr;
  DailyRewardManager* panel = nullptr;
};

TEST_F(DailyRewards, TheFiveStepsAreClaimedInOrderTheSecondAndFourthAfterAnAd) {
  Start(Returning());
  // The bar has five points and four gaps, so claiming step i fills i / 4 of it: the first claim
  // leaves it at 0 and the third (i = 2) gives 0.5.
  struct Claim {
    int kind;  // 0 gold, 1 gems, 2 keys
    std::int32_t reward;
    std::size_t icons;
    float bar;  // the progress bar once it is claimed
  } claims[] = {{0, 70, 5, 0}, {0, 150, 8, 0.25f}, {1, 30, 5, 0.5f}, {1, 60, 8, 0.75f}, {2, 3, 3, 1}};
  auto* fill = Object::FindInScenes<platform::Image>(std::string(kHolder) + "/Panel/Card/Progress/Fill");
  ASSERT_TRUE(fill);

  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const auto& s = claims[i];
    EXPECT_TRUE(Shown(Slot(i, "/ImageBadge")));
    EXPECT_TRUE(Shown(kOpenBadge));
    for (int later = i + 1; later < 5; ++later) EXPECT_FALSE(Press(later)) << "step " << later << " is not next";
    ASSERT_EQ(Claimed(), i);
    // Balance and quest count are taken before the press, as the checks below compare the change
    // and not the total.
    const std::int32_t before = Balance(s.kind);
    const std::int32_t adQuest = SaveDataObject::GetDailyQuestCount(kShowAdsQuest);

    ASSERT_TRUE(Press(i));
    if (DailyRewardManager::NeedsAd(i)) {
      // The player leaves for the ad; nothing is granted until the game has the focus back.
      EXPECT_FALSE(engine().hasFocus());
      EXPECT_EQ(Claimed(), i);
      // The scripted ad closes after one second, so the claim has to arrive within this limit of
      // two.
      ASSERT_TRUE(StepUntil([&] { return Claimed() == i + 1; }, 2));
      EXPECT_TRUE(engine().hasFocus());
      EXPECT_EQ(SaveDataObject::GetDailyQuestCount(kShowAdsQuest), adQuest + 1);
    } else {
      EXPECT_EQ(SaveDataObject::GetDailyQuestCount(kShowAdsQuest), adQuest);
    }
    // Written at once: the file holds the claim before another frame runs.
    EXPECT_EQ(ClaimedInFile(), i + 1);
    EXPECT_EQ(Balance(s.kind), before + s.reward);
    const auto& flights = ResourceFlyEffect::Find()->activeFlights();
    // Fatal on a mismatch, because the next line reads the first flight.
    ASSERT_EQ(flights.size(), s.icons);
    EXPECT_EQ(flights[0].img->sprite(), ResourceFlyEffect::Find()->resourceSprites[s.kind]);

    EXPECT_TRUE(Shown(Slot(i, "/ImageCover/ImageCheck")));
    EXPECT_FALSE(Shown(Slot(i, "/ImageBadge")));
    // The points light up to the claimed step: after the third claim, Point01 to Point03 are on
    // and the last two off.
    for (int j = 0; j < 5; ++j)
      EXPECT_EQ(Object::FindInScenes<platform::Image>(std::string(kHolder) + "/Panel/Card/Progress/Point0" +
                                                      std::to_string(j + 1))->enabled(), j <= i);
    EXPECT_FLOAT_EQ(fill->fillAmount(), s.bar);
    // The icons land before the next step's own are counted.
    Step(60);
  }
  EXPECT_EQ(SaveDataObject::GetDailyQuestCount(kShowAdsQuest), 2);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Press(i)) << "all taken today";
  EXPECT_FALSE(Shown(kOpenBadge)) << "nothing left today";

  const auto claimed = StoredEvents("daily_reward_claimed");
  ASSERT_EQ(claimed.size(), 5u);
  // The parameter is named day_index but holds the step within the day, 0 to 4 in claim order. The
  // counter is 64-bit to match the stored integer type.
  for (std::int64_t i = 0; i < 5; ++i) {
    ASSERT_EQ(claimed[i].parameters.size(), 1u);
    EXPECT_EQ(claimed[i].parameters[0].name, "day_index");
    EXPECT_EQ(claimed[i].parameters[0].value, platform::EventParameterValue(i));
  }
  // Currency can be earned elsewhere too, so only events whose source is the daily reward are
  // counted, one for each claim.
  int fromDailyReward = 0;
  for (const auto& e : StoredEvents("currency_earned"))
    for (const auto& p : e.parameters)
      if (p.name == "source" && p.value == platform::EventParameterValue(std::string("daily_reward"))) ++fromDailyReward;
  EXPECT_EQ(fromDailyReward, 5);
  auto users = CloudServices::DefaultDatabase();
  users->Flush();
  auto doc = users->Read("users", "uid");
  ASSERT_TRUE(doc);
  EXPECT_EQ(std::get<std::int64_t>(doc->at("daily_rewards_claimed")), 5);
}

TEST_F(DailyRewards, AnAdStepWaitsForTheReturnAndKeepsItsSlotWhenThereIsNone) {
  Start(Returning(std::nullopt));
  ASSERT_TRUE(Press(0));
  // Read after the first claim, so its 70 gold is already in and any later change could only come
  // from the ad step.
  const std::int32_t gold = Balance(0);
  ASSERT_TRUE(Press(1));
  Step(1190, 0.1);  // 119 s away
  EXPECT_EQ(Logged(kNotEarned), 0);
  Step(20, 0.1);  // two minutes without a return: the request gives up
  EXPECT_EQ(Logged(kNotEarned), 1);
  // The player comes back after the request has given up; this late return must grant nothing.
  AdNetwork::CloseScreen();
  Step(10);
  EXPECT_EQ(Claimed(), 1);
  EXPECT_EQ(ClaimedInFile(), 1);
  EXPECT_EQ(Balance(0), gold);
  EXPECT_EQ(SaveDataObject::GetDailyQuestCount(kShowAdsQuest), 0);
  EXPECT_TRUE(Shown(Slot(1, "/ImageBadge")));
  EXPECT_TRUE(Press(1)) << "still claimable";
}

TEST_F(DailyRewards, ASecondPressDuringAnOpenRequestIsRefusedAndTheFirstGrantsOnce) {
  Start(Returning(std::nullopt, false));  // no screen: the player stays, the request stays open
  ASSERT_TRUE(Press(0));
  const std::int32_t gold = Balance(0);
  ASSERT_TRUE(Press(1));
  Step();
  // The button still takes the press, but the ad service turns the second request down. That
  // request alone logs the missing reward; the first stays open.
  ASSERT_TRUE(Press(1));
  EXPECT_EQ(Logged(kAlreadyActive), 1);
  EXPECT_EQ(Logged(kNotEarned), 1);
  engine().SetPaused(true);  // the player leaves and comes back: the open request grants
  engine().SetPaused(false);
  Step(10);
  EXPECT_EQ(Claimed(), 2);
  // Granted once: 150 more, not 300 for the two presses.
  EXPECT_EQ(Balance(0), gold + 150);
  EXPECT_EQ(SaveDataObject::GetDailyQuestCount(kShowAdsQuest), 1);
  EXPECT_EQ(StoredEvents("daily_reward_claimed").size(), 2u);
}

TEST_F(DailyRewards, AnAdsRewardAfterASceneLoadStillClaimsTheStep) {
  Start(Returning(1.0f));
  ASSERT_TRUE(Press(0));
  const std::int32_t gold = Balance(0);
  ASSERT_TRUE(Press(1));
  // `panel` points into the old scene and is not used after this, so the grant has to work without
  // the panel that asked for it.
  ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Stage01"));  // the panel goes with the old scene
  ASSERT_TRUE(StepUntil([] { return Claimed() == 2; }, 2));
  EXPECT_EQ(ClaimedInFile(), 2);
  EXPECT_EQ(Balance(0), gold + 150);
  EXPECT_EQ(SaveDataObject::GetDailyQuestCount(kShowAdsQuest), 1);
  EXPECT_EQ(StoredEvents("daily_reward_claimed").size(), 2u);
  // The new scene's panel carries on from the third step.
  auto* fresh = Object::FindInScenes<DailyRewardManager>(kHolder);
  ASSERT_TRUE(fresh);
  Step();
  ASSERT_TRUE(testsupport::PressButton(kOpen));
  Step();
  EXPECT_TRUE(Shown(Slot(2, "/ImageBadge")));
  EXPECT_TRUE(Shown(Slot(1, "/ImageCover/ImageCheck")));
}

TEST_F(DailyRewards, WithoutAnAdServiceTheAdStepsCannotBeClaimed) {
  Start(Returning(), false);
  ASSERT_TRUE(Press(0));
  // The second step is next in order here, so its button refuses only for want of an ad service.
  EXPECT_FALSE(Press(1));
  Step(10);
  EXPECT_EQ(Claimed(), 1);
}

TEST_F(DailyRewards, ANewGameDayStartsAgainFromTheFirstStep) {
  Start(Returning());
  ASSERT_TRUE(Press(0));
  ASSERT_EQ(Claimed(), 1);
  const platform::DateTime today = SaveDataObject::data->latestTime;
  // The game day follows the saved time, so moving that on by one day's ticks starts a new day
  // without waiting.
  SaveDataObject::SaveTime(platform::DateTime::FromTicks(today.Ticks() + platform::DateTime::TicksPerDay, platform::DateTimeKind::Utc));
  // Closed and opened again, so that the panel is shown afresh for the new day.
  ASSERT_TRUE(testsupport::PressButton(std::string(kHolder) + "/Panel/Card/ButtonClose"));
  EXPECT_FALSE(Shown(std::string(kHolder) + "/Panel"));
  ASSERT_TRUE(testsupport::PressButton(kOpen));
  Step();
  EXPECT_EQ(Claimed(), 0);
  EXPECT_TRUE(Shown(kOpenBadge));
  EXPECT_FALSE(Shown(Slot(0, "/ImageCover")));
  EXPECT_TRUE(Shown(Slot(0, "/ImageBadge")));
  EXPECT_TRUE(Press(0));
  EXPECT_EQ(Claimed(), 1);
}

// The slots' labels come from the scene's generator, the rewards from the save: they must agree.
TEST_F(DailyRewards, EachSlotShowsTheRewardItsStepGrants) {
  // The labels and icons are part of the loaded scene, so neither Start nor an open panel is
  // needed.
  Load(8);
  constexpr const char* kIcons[] = {"Gold", "Gem", "Key"};  // in CurrencyType order
  for (std::int32_t step = 0; step < SaveDataObject::DailyReward::RewardStepCount; ++step) {
    SCOPED_TRACE(step);
    const auto& reward = SaveDataObject::DailyReward::StepRewards[static_cast<std::size_t>(step)];
    auto* amount = Object::FindInScenes<platform::Text>(Slot(step, "/TextAmount"));
    auto* icon = Object::FindInScenes<platform::Image>(Slot(step, "/ImageReward"));
    ASSERT_TRUE(amount && icon);
    EXPECT_EQ(amount->text(), "x" + std::to_string(reward.amount));
    const char* name = kIcons[static_cast<std::size_t>(reward.currency)];
    // The first step, 70 gold, must read "x70" and carry the sprite at Sprites/FlyIcons/Gold.
    EXPECT_EQ(icon->sprite(), platform::Resources::Load<platform::Sprite>(std::string("Sprites/FlyIcons/") + name)) << name;
  }
}

}  // namespace
