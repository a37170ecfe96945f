// The daily quests panel of the shipped battle scene, played with the pointer: progress from real
// battles, claims of quest points and milestones with their flying icons, refused claims, the
// saved milestone mask, a new day from a real time server, and what reaches the analytics store.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "analytics/cloud_services.h"
#include "analytics/cloudnest_analytics_service.h"
#include "core/binary_stream.h"
#include "core/net_time_checker.h"
#include "core/save_data_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/battle/stage_player.h"
#include "tests/screens/daily_quests_fixture.h"
#include "tests/support/chrony_server.h"
#include "tests/support/test_seam.h"

using namespace questtest;
using platform::DateTime;
using platform::Object;

namespace {

// Reports a quest as the game's reporters do, `times` times.
void Report(std::int32_t quest, int times = 1) {
  for (int i = 0; i < times; ++i) SaveDataObject::AddDailyQuestCount(quest, 1);
}

// Today's milestone mask as the save file holds it.
std::int32_t SavedMask(const std::filesystem::path& dir) {
  std::unique_ptr<SaveDataObject> saved = BinaryStream::Load<SaveDataObject>(dir.string(), "Save.dat");
  if (!saved) return -1;
  const DailyQuest* q = saved->dailyQuest.Find(SaveDataObject::LocalCalendarDayFromUtc(saved->latestTime));
  return q ? q->rewardedCount : -1;
}

// ---- The icon counts of both flights, through claims on tables that pay the counts' edges.

TEST_F(DailyQuests, ClaimsFlyAsManyIconsAsTheirPointsAndRewardsCall) {
  UseTables({
      {"Datas/QuestListData.csv",
       "Number,Point,Count,Desc\n14001,10,1,Ten\n14002,30,1,Thirty\n14003,20,1,Never\n14004,50,1,Fifty\n"
       "14005,60,1,Sixty\n14006,5,1,Five\n14007,0,1,Nothing\n"},
      // The same reward in all three columns, so the day does not matter.
      {"Datas/QuestRewardData.csv",
       "Number,Grade,PointSum,Type1,Type2,Type3\n1,1,10,gold|150,gold|150,gold|150\n2,2,40,gold|725,gold|725,gold|725\n"
       "3,3,90,gold|1000,gold|1000,gold|1000\n4,4,150,key01|3,key01|3,key01|3\n5,5,155,key01|5,key01|5,key01|5\n"},
  });
  LoadToMenu(2);
  for (std::int32_t q : {14001, 14002, 14004, 14005, 14006, 14007}) Report(q);
  ASSERT_TRUE(Open());
  // Claimable lines first by number, then the unfinished one.
  EXPECT_EQ(LineOrder(), (std::vector<std::int32_t>{14001, 14002, 14004, 14005, 14006, 14007, 14003}));
  const std::int32_t gold = SaveDataObject::GetGoldAmount(), keys = SaveDataObject::GetKey01();

  struct Case {
    std::int32_t quest;
    int pointIcons;       // quest-point icons of the claim
    int milestone;        // the button then pressed, -1 for none
    ResourceFlyKind kind;
    int rewardIcons;
  };
  const Case cases[] = {
      {14001, 5, 0, ResourceFlyKind::Gold, 6},    // 3.5 rounds to 4, raised to 5; 150 gold: 3, raised to 6
      {14002, 10, 1, ResourceFlyKind::Gold, 14},  // 10.5 to even 10; 725 gold: 14.5 to even 14
      {14004, 18, 2, ResourceFlyKind::Gold, 20},  // 17.5 to even 18; 1000 gold: 20
      {14005, 18, 3, ResourceFlyKind::Key, 18},   // 21 lowered to 18; 3 keys: 18
      {14006, 5, 4, ResourceFlyKind::Key, 20},    // 1.75 rounds to 2, raised to 5; 5 keys: 30, lowered to 20
      {14007, 0, -1, ResourceFlyKind::Gold, 0},   // no points: nothing flies, the claim still counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    ASSERT_TRUE(Claim(c.quest));
    EXPECT_TRUE(Covered(c.quest));
    EXPECT_EQ(FlyingIcons(ResourceFlyKind::QuestPoint), c.pointIcons);
    if (c.milestone < 0) continue;
    ASSERT_TRUE(PressMilestone(c.milestone));
    EXPECT_EQ(FlyingIcons(c.kind), c.rewardIcons);
    EXPECT_EQ(FlyingIcons(ResourceFlyKind::QuestPoint), 0) << "one burst at a time";
    Step(60);  // the icons land
    EXPECT_EQ(FlyingIcons(c.kind), 0);
  }
  // Claimed lines last, by number.
  EXPECT_EQ(LineOrder(), (std::vector<std::int32_t>{14003, 14001, 14002, 14004, 14005, 14006, 14007}));
  EXPECT_EQ(PointText(), "100/100") << "155 points show capped";
  EXPECT_FLOAT_EQ(BarFill(), 1.f);
  EXPECT_EQ(SaveDataObject::GetDailyQuestPointsTotal(), 155);
  EXPECT_EQ(SaveDataObject::GetGoldAmount() - gold, 150 + 725 + 1000);
  EXPECT_EQ(SaveDataObject::GetKey01() - keys, 3 + 5);
  EXPECT_EQ(SentNamed("daily_quest_claimed").size(), 6u);
}

// ---- Progress from real battles.

TEST_F(DailyQuests, AStageWonWithTheMouseShowsItsKillsClearAndComboOnTheLines) {
  Load(7);
  ASSERT_TRUE(StepUntil([] { return StageController::GetCircleManager()->circles.size() >= 19; }, 5));
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  stagetest::StagePlayer player;
  ASSERT_TRUE(player.PlayToEnd(900));
  ASSERT_TRUE(stage_->isWin);
  ASSERT_TRUE(StepUntil([] { return testsupport::PressButton("Canvas/StagePanel/Reward/NextButton"); }, 5));
  ASSERT_TRUE(StepUntil([] { return StageController::IsBeforeGame(); }, 3));

  ASSERT_TRUE(Open());
  EXPECT_EQ(Progress(14001), "5/30") << "five waves, five kills";
  EXPECT_EQ(Progress(14002), "1/3");
  EXPECT_EQ(Progress(14003), "0/1");
  EXPECT_EQ(Progress(14006), "1/1") << "a link of more than 15 hits";
  EXPECT_FALSE(ClaimInteractable(14001));
  EXPECT_FALSE(ClaimInteractable(14002));
  ASSERT_TRUE(ClaimInteractable(14006));
  EXPECT_EQ(LineOrder().front(), 14006) << "the claimable line comes first";
  EXPECT_TRUE(BadgeLit());

  ASSERT_TRUE(Claim(14006));
  EXPECT_TRUE(Covered(14006));
  EXPECT_FALSE(ClaimInteractable(14006));
  EXPECT_EQ(LineOrder().back(), 14006) << "a claimed line goes last";
  EXPECT_EQ(PointText(), "15/100");
  EXPECT_FLOAT_EQ(BarFill(), 0.15f);
  EXPECT_FALSE(Covered(14001));
}

// ---- Claims that are not allowed.

TEST_F(DailyQuests, AClaimThatIsNotAllowedDoesNothingAtAll) {
  LoadToMenu(2);
  Report(14001, 29);  // one kill short
  Report(14004);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Progress(14001), "29/30");
  ASSERT_TRUE(Claim(14004));
  Step(60);
  sent.clear();
  const std::int64_t writes = TestSeam::SaveCount();
  const std::int32_t gold = SaveDataObject::GetGoldAmount(), keys = SaveDataObject::GetKey01();

  struct Case {
    const char* what;
    std::function<bool()> press;
  };
  const Case cases[] = {
      {"an unfinished quest", [&] { return Claim(14001); }},
      {"a quest claimed already", [&] { return Claim(14004); }},
      {"a quest that never advances", [&] { return Claim(14003); }},
      {"a milestone not reached", [&] { return PressMilestone(0); }},
      {"a milestone beyond the points", [&] { return PressMilestone(4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.press()) << "the button does not take the press";
    for (auto kind : {ResourceFlyKind::QuestPoint, ResourceFlyKind::Gold, ResourceFlyKind::Gem, ResourceFlyKind::Key})
      EXPECT_EQ(FlyingIcons(kind), 0);
  }
  EXPECT_TRUE(sent.empty()) << sent.front().name;
  EXPECT_EQ(TestSeam::SaveCount(), writes);
  EXPECT_EQ(SaveDataObject::GetDailyQuestPointsTotal(), 15);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), gold);
  EXPECT_EQ(SaveDataObject::GetKey01(), keys);
}

// ---- Milestones and their saved mask.

TEST_F(DailyQuests, MilestonesUnlockAtTheTablesPointsAndTheirMaskIsSaved) {
  LoadToMenu(2);
  ASSERT_TRUE(Open());
  // The shipped tiers need 20, 40, 60, 80 and 100 points; the quests pay 20, 20, 15, 15, 15, 15.
  struct Case {
    std::vector<std::pair<std::int32_t, int>> finish;  // quests reported to their target, then claimed
    int points;
    int claimable;  // mask of the milestone buttons that take a press
    int press;      // the button pressed, -1 for none
    int saved;      // the mask in the file afterwards
  };
  const Case cases[] = {
      {{{14001, 30}}, 20, 0b00001, 0, 0b00001},
      {{{14004, 1}, {14006, 1}}, 50, 0b00010, -1, 0b00001},
      {{{14007, 1}}, 65, 0b00110, 2, 0b00111},  // one press claims every reached milestone
      {{{14002, 3}, {14005, 2}}, 100, 0b11000, 3, 0b11111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    for (const auto& [q, times] : c.finish) {
      Report(q, times);
      ASSERT_TRUE(Claim(q)) << q;
    }
    EXPECT_EQ(SaveDataObject::GetDailyQuestPointsTotal(), c.points);
    EXPECT_EQ(PointText(), std::to_string(c.points) + "/100");
    EXPECT_EQ(BadgeLit(), c.claimable != 0);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Milestone(i)->GetComponent<platform::Button>()->interactable(), ((c.claimable >> i) & 1) != 0) << i;
    if (c.press >= 0) {
      ASSERT_TRUE(PressMilestone(c.press));
      EXPECT_GT(FlyingIcons(ResourceFlyKind::Gold) + FlyingIcons(ResourceFlyKind::Gem) + FlyingIcons(ResourceFlyKind::Key), 0);
    }
    EXPECT_EQ(SavedMask(dataDir()), c.saved);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const bool claimed = ((c.saved >> i) & 1) != 0;
      Object* m = Milestone(i);
      EXPECT_EQ(m->Find<platform::Image>("ImageCover")->enabled(), claimed);
      EXPECT_EQ(m->Find<platform::Text>("ImageCover/TextClaimed")->enabled(), claimed);
      EXPECT_FLOAT_EQ(m->Find<platform::Text>("TextAmount")->color().a, claimed ? 0.35f : 1.f);
    }
    Step(60);
  }
  EXPECT_FALSE(BadgeLit());
}

// ---- A new day from the network time.

TEST_F(DailyQuests, AfterTheDayMovesOnTheNextOpenShowsTheNewDay) {
  LoadToMenu(2);
  Report(14001, 30);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Claim(14001));
  ASSERT_TRUE(PressMilestone(0));
  Report(14004);  // finished, left unclaimed
  EXPECT_TRUE(ClaimInteractable(14004));
  ASSERT_TRUE(Close());
  const DateTime yesterday = SaveDataObject::LocalCalendarDayFromUtc(SaveDataObject::data->latestTime);

  // A real time server answers a checker that starts now, as one does with every scene load.
  testsupport::ChronyServer server;
  ASSERT_TRUE(server.Start()) << server.error();
  NetTimeChecker::SetServerOverride({"127.0.0.1:" + std::to_string(server.port())});
  platform::Object::Create("NetTimeChecker")->AddComponent<NetTimeChecker>();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!log->Contains("Adjusted Time(i=")) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << server.LogText();
    Step(6);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the exchange runs on a worker
  }
  ASSERT_GT(SaveDataObject::LocalCalendarDayFromUtc(SaveDataObject::data->latestTime), yesterday);

  ASSERT_TRUE(Open());
  for (std::int32_t q : {14001, 14004}) {
    SCOPED_TRACE(q);
    EXPECT_EQ(Progress(q), q == 14001 ? "0/30" : "0/1");
    EXPECT_FALSE(ClaimInteractable(q));
    EXPECT_FALSE(Covered(q));
  }
  EXPECT_FALSE(Claim(14004)) << "yesterday's finished quest is not claimable today";
  EXPECT_EQ(PointText(), "0/100");
  EXPECT_FLOAT_EQ(BarFill(), 0.f);
  EXPECT_FALSE(Milestone(0)->Find<platform::Image>("ImageCover")->enabled());
  EXPECT_FALSE(BadgeLit());
  EXPECT_EQ(SavedMask(dataDir()), 0);
}

// ---- What the analytics store receives.

TEST_F(DailyQuests, EachClaimReachesTheAnalyticsStoreAndARefusedOneNothing) {
  LoadToMenu(2);
  // The cloud backend on the store in the data folder, signed in as start-up leaves it.
  auto cloud = std::make_unique<Velmora::Analytics::CloudnestAnalyticsService>();
  ASSERT_TRUE(cloud->IsReady());
  cloud->SetUserId("uid");
  TestSeam::UseAnalyticsService(std::move(cloud), "uid");
  Report(14006);
  Report(14001, 30);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Claim(14006));
  EXPECT_FALSE(Claim(14006));
  ASSERT_TRUE(Claim(14001));
  EXPECT_FALSE(Claim(14002));

  auto analytics = Velmora::Analytics::CloudServices::Analytics();
  ASSERT_TRUE(analytics);
  analytics->Flush();
  std::vector<std::int64_t> claimed;
  for (const auto& e : analytics->ReadEvents()) {
    if (e.name != "daily_quest_claimed") continue;
    ASSERT_EQ(e.parameters.size(), 1u);
    EXPECT_EQ(e.parameters[0].name, "step_id");
    const auto* id = std::get_if<std::int64_t>(&e.parameters[0].value);
    ASSERT_TRUE(id) << "an integer parameter";
    claimed.push_back(*id);
    EXPECT_EQ(e.userId, "uid");
  }
  EXPECT_EQ(claimed, (std::vector<std::int64_t>{14006, 14001}));
  auto database = Velmora::Analytics::CloudServices::DefaultDatabase();
  ASSERT_TRUE(database);
  database->Flush();
  const auto user = database->Read("users", "uid");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->at("daily_quests_claimed"), platform::DocumentValue(std::int64_t{2}));
}

}  // namespace
