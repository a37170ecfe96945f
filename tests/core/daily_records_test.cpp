// Today's records: fetching, making and repairing them; quest progress, points and reward tiers;
// the reward texts; the daily reward steps; and the forward-only move of the game day.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/net_time_checker.h"
#include "platform/system/local_time.h"
#include "tests/core/profile_fixture.h"

namespace {

using S = SaveDataObject;
using platform::DateTime;

// Works on the profile's record of the current game day, 2026-03-26 at the start of a test.
// Immediate() and Queued() count writes since the last ResetCounts(), so tests reset them right
// before the call they measure.
class Daily : public ProfileFixture {
 protected:
  // Rebuilds one table from the given CSV text instead of the designers' file.
  template <class Table>
  void UseTable(const std::string& name, const std::string& csv) {
    testsupport::TempFolder root;
    std::filesystem::create_directories(root.path() / "Datas");
    std::ofstream(root.path() / "Datas" / (name + ".csv")) << csv;
    platform::Resources::SetRoot(root.path());
    // Drops cached resources so that the build reads the new CSV and not text loaded earlier.
    platform::Resources::UnloadAll();
    ASSERT_TRUE(Table::InitStaticData().ok());
    // The built table keeps the test's rows, but other tables may still be loaded later and need
    // the normal assets. The second unload keeps resources cached from the temporary folder from
    // being used for them.
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    platform::Resources::UnloadAll();
  }
  // Reaches the stored record directly, without the repairs that GetDailyQuest() makes. Today's
  // record must exist, since the result of Find is dereferenced unchecked.
  DailyQuest& Quest() { return *root().dailyQuest.Find(Today()); }
  // Sets progress behind the service's back: no cap at the target, no event and no write.
  void SetCount(std::int32_t quest, std::int32_t count) { (*Quest().questCount)[quest] = count; }
};

// ---- Fetching.

TEST_F(Daily, AFetchMakesAMissingRecordAndWritesOnlyThen) {
  struct Case {
    const char* name;
    std::function<void()> forget;
    std::function<bool()> fetch;  // true when a record came back
  };
  const Case cases[] = {
      {"shop", [this] { root().dailyShopProduct = {}; }, [] { return S::GetDailyShopProduct() != nullptr; }},
      {"reward", [this] { root().dailyReward = {}; }, [] { return S::GetDailyReward() != nullptr; }},
      {"quest", [this] { root().dailyQuest = {}; }, [] { return S::GetDailyQuest() != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.forget();
    // Reset after the record is dropped, so the count holds the fetch's writes alone. It is not
    // reset between the two fetches: staying at 1 shows that the second wrote nothing.
    ResetCounts();
    EXPECT_TRUE(c.fetch());
    EXPECT_EQ(Immediate(), 1) << "made";
    EXPECT_TRUE(c.fetch());
    EXPECT_EQ(Immediate(), 1) << "present: no write";
    EXPECT_EQ(Queued(), 0);
  }
  // A record made by a fetch equals one built directly, because it depends on nothing but the day
  // and the table numbers.
  EXPECT_EQ(*S::GetDailyShopProduct(), S::NewDailyShopProduct(Today(), CharacterData::GetAllNum(), SkillData::GetAllNum()));
  EXPECT_EQ(*S::GetDailyQuest(), S::NewDailyQuest(Today(), QuestListData::GetAllNums()));
}

TEST_F(Daily, AStoredStepCountOutOfRangeIsClampedWithoutAWrite) {
  // There are five steps, so 7 reads as 5 and -2 as 0.
  for (auto [stored, read] : {std::pair{7, 5}, {-2, 0}, {3, 3}}) {
    root().dailyReward.Find(Today())->claimedCount = stored;
    ResetCounts();
    EXPECT_EQ(S::GetDailyReward()->claimedCount, read) << stored;
    EXPECT_EQ(Immediate(), 0);
  }
}

TEST_F(Daily, ADamagedQuestRecordIsRepairedAndWritten) {
  // Both maps are lost at once, yet one write covers the whole repair.
  Quest().questCount.reset();
  Quest().questPointClaimed.reset();
  ResetCounts();
  const DailyQuest* q = S::GetDailyQuest();
  EXPECT_EQ(Immediate(), 1);
  EXPECT_EQ(*q, S::NewDailyQuest(Today(), QuestListData::GetAllNums()));

  // A quest added to the table since this morning: a claimed flag is backfilled, progress is not.
  UseTable<QuestListData>("QuestListData", "Number,Point,Count,Desc\n14001,20,30,a\n14008,10,1,new\n");
  ResetCounts();
  q = S::GetDailyQuest();
  EXPECT_EQ(Immediate(), 1);
  EXPECT_TRUE(q->questPointClaimed->Contains(14008));
  EXPECT_FALSE(q->questCount->Contains(14008));
  S::AddDailyQuestCount(14008, 1);
  EXPECT_EQ(S::GetDailyQuestCount(14008), 0);
  EXPECT_EQ(events_.questCount, 0);
}

TEST_F(Daily, EveryQuestFetchKeepsTheDaysRewardTypeAndOnlyTheFiveTierBits) {
  // Both values are wrong on purpose. The type is worked out again from the date, 2276 % 3 = 2,
  // and 0x7F loses the two bits above the five tiers: 127 & 31 = 31. This happens in memory
  // without a write.
  Quest().rewardType = 1;
  Quest().rewardedCount = 0x7F;
  ResetCounts();
  const DailyQuest* q = S::GetDailyQuest();
  EXPECT_EQ(q->rewardType, 2) << "2026-03-26 is 2276 days after 2020-01-01";
  EXPECT_EQ(q->rewardedCount, 31);
  EXPECT_EQ(Immediate(), 0);
}

// ---- Quest progress and points.

TEST_F(Daily, QuestProgressRisesToItsTargetAndNoFurther) {
  struct Case {
    const char* name;
    std::int32_t quest;  // 14002 needs 3
    std::int32_t before;
    std::int32_t delta;
    std::int32_t after;
    bool moves;
  };
  const Case cases[] = {
      {"one up", 14002, 0, 1, 1, true},
      {"capped at the target", 14002, 2, 5, 3, true},
      {"already done", 14002, 3, 1, 3, false},
      {"zero delta", 14002, 1, 0, 1, false},
      {"not a quest", 13001, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 13001 has no entry and must not get one: setting its count here would turn the "not a quest"
    // case into a quest.
    if (Quest().questCount->Contains(c.quest)) SetCount(c.quest, c.before);
    ResetCounts();
    S::AddDailyQuestCount(c.quest, c.delta);
    EXPECT_EQ(S::GetDailyQuestCount(c.quest), c.after);
    EXPECT_EQ(Queued(), c.moves ? 1 : 0);
    EXPECT_EQ(events_.questCount, c.moves ? 1 : 0);
    EXPECT_EQ(Immediate(), 0);
  }
}

TEST_F(Daily, PointsAreClaimedOnceForACompleteQuest) {
  EXPECT_FALSE(S::CanClaimDailyQuestPoints(14002));
  EXPECT_FALSE(S::TryClaimDailyQuestPoints(14002));
  SetCount(14002, 3);
  ASSERT_TRUE(S::IsDailyQuestComplete(14002));
  // Points are written at once, unlike progress, which is queued. The second claim below must
  // leave the total and the event count as they are.
  ResetCounts();
  EXPECT_TRUE(S::TryClaimDailyQuestPoints(14002));
  EXPECT_EQ(S::GetDailyQuestPointsTotal(), 20);
  EXPECT_TRUE(S::IsDailyQuestPointClaimed(14002));
  EXPECT_EQ(Immediate(), 1);
  EXPECT_EQ(events_.questPoints, 1);
  EXPECT_FALSE(S::TryClaimDailyQuestPoints(14002));
  EXPECT_EQ(S::GetDailyQuestPointsTotal(), 20);
  EXPECT_EQ(events_.questPoints, 1);
}

// A plain "count >= target" test would hold for 0 >= 0 and pay points for doing nothing.
TEST_F(Daily, AQuestWithTargetZeroIsNeverComplete) {
  UseTable<QuestListData>("QuestListData", "Number,Point,Count,Desc\n14001,20,0,none\n");
  EXPECT_FALSE(S::IsDailyQuestComplete(14001));
  EXPECT_FALSE(S::TryClaimDailyQuestPoints(14001));
  EXPECT_EQ(S::GetDailyQuestCount(14001), 0);
}

TEST_F(Daily, PointsShowAtMostOneHundred) {
  // The stored sum may pass 100 and stays whole; the cap belongs to the display value alone.
  Quest().pointSum = 120;
  EXPECT_EQ(S::GetDailyQuestPointsTotal(), 120);
  EXPECT_EQ(S::GetDailyQuestPointsDisplay(), 100);
}

// ---- Reward tiers.

TEST_F(Daily, OneClaimTakesEveryReachedTierAndWritesOnce) {
  Quest().pointSum = 65;  // tiers need 20, 40, 60, 80, 100
  EXPECT_TRUE(S::IsQuestRewardTierClaimableNow(2));
  EXPECT_FALSE(S::IsQuestRewardTierClaimableNow(3));
  ResetCounts();
  EXPECT_TRUE(S::TryClaimAllUnlockedQuestRewardTiers());
  // Tiers count from zero and each has one bit: 20, 40 and 60 are reached with 65 points, so bits
  // 1 + 2 + 4 = 7 are set. The mask is written once for all three, while the three key grants each
  // raise their own event.
  EXPECT_EQ(Quest().rewardedCount, 7);
  EXPECT_EQ(Immediate(), 1);
  EXPECT_EQ(events_.questReward, 1);
  // Reward type 2 today: the third column, 2 + 3 + 5 keys, each grant queueing its write.
  EXPECT_EQ(S::GetKey01(), 10);
  EXPECT_EQ(events_.key01, 3);
  EXPECT_EQ(Queued(), 3);
  for (int tier : {0, 1, 2}) EXPECT_TRUE(S::IsQuestRewardTierClaimed(tier));
  EXPECT_FALSE(S::IsQuestRewardTierClaimed(3));
  EXPECT_FALSE(S::IsQuestRewardTierClaimableNow(0)) << "claimed already";

  ResetCounts();
  EXPECT_FALSE(S::TryClaimAllUnlockedQuestRewardTiers()) << "nothing new";
  EXPECT_EQ(Immediate() + Queued() + events_.Total(), 0);
}

TEST_F(Daily, OnlyTiersZeroToFourCanBeClaimed) {
  // Six rows, all reached with 10 points, so the points cannot be what refuses the last one. Its
  // 100 gold would stand out in the balance: five tiers pay 1 each.
  UseTable<QuestRewardData>("QuestRewardData",
                            "Number,Grade,PointSum,Type1,Type2,Type3\n"
                            "1,1,10,gold|1,gold|1,gold|1\n2,2,10,gold|1,gold|1,gold|1\n3,3,10,gold|1,gold|1,gold|1\n"
                            "4,4,10,gold|1,gold|1,gold|1\n5,5,10,gold|1,gold|1,gold|1\n6,6,10,gold|100,gold|100,gold|100\n");
  Quest().pointSum = 50;
  // Tier 40 also lies beyond the width of a 32-bit mask, so the range has to be checked before the
  // tier is used as a shift.
  for (int tier : {-1, 5, 6, 40}) {
    EXPECT_FALSE(S::IsQuestRewardTierClaimableNow(tier)) << tier;
    EXPECT_FALSE(S::IsQuestRewardTierClaimed(tier)) << tier;
  }
  EXPECT_TRUE(S::IsQuestRewardTierClaimableNow(4));
  EXPECT_TRUE(S::TryClaimAllUnlockedQuestRewardTiers());
  EXPECT_EQ(Quest().rewardedCount, 31);
  EXPECT_EQ(S::GetGoldAmount(), 5) << "the sixth row pays nothing";
  EXPECT_FALSE(S::IsQuestRewardTierClaimableNow(5));
}

TEST_F(Daily, TheRewardTableIsLoadedWhenATierIsAskedFor) {
  // Empties the table; the query below must load it again by itself before it can compare points.
  QuestRewardData::ResetStatics();
  Quest().pointSum = 20;
  EXPECT_TRUE(S::IsQuestRewardTierClaimableNow(0));
  EXPECT_TRUE(QuestRewardData::IsLoaded());
}

TEST_F(Daily, RewardTextsGrantOnlyAPositiveAmountOfAKnownKind) {
  struct Case {
    const char* text;
    std::int32_t gold, gem, key01;
  };
  // Spaces around both parts and the case of the kind do not matter. The text must have exactly
  // two parts and the amount must be a number to its last character, so "gold|5x" grants nothing
  // instead of 5.
  const Case cases[] = {
      {" Gold | 50 ", 50, 0, 0}, {"gem|10", 0, 10, 0}, {"KEY01|3", 0, 0, 3}, {"gold|0", 0, 0, 0},
      {"gold|-5", 0, 0, 0},      {"gold50", 0, 0, 0},  {"gold|5|5", 0, 0, 0}, {"ruby|5", 0, 0, 0},
      {"", 0, 0, 0},             {"   ", 0, 0, 0},    {"gold|abc", 0, 0, 0},  {"gold|5x", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    root().gold = root().gem = root().key01 = 0;
    S::ApplyQuestRewardSpec(c.text);
    EXPECT_EQ(root().gold, c.gold);
    EXPECT_EQ(root().gem, c.gem);
    EXPECT_EQ(root().key01, c.key01);
  }
}

// ---- Daily reward steps.

TEST_F(Daily, RewardStepsAreClaimedStrictlyInOrder) {
  // With no step claimed the next one is step 0, so step 1 is refused and pays nothing.
  EXPECT_FALSE(S::TryClaimDailyRewardStep(1));
  EXPECT_EQ(S::GetGoldAmount(), 0);
  struct Step {
    std::int32_t gold, gem, key01;
  };
  // Running totals, not single rewards: the steps add 70 gold, 150 gold, 30 gems, 60 gems and 3
  // keys.
  const Step totals[] = {{70, 0, 0}, {220, 0, 0}, {220, 30, 0}, {220, 90, 0}, {220, 90, 3}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ResetCounts();
    EXPECT_TRUE(S::TryClaimDailyRewardStep(i));
    EXPECT_EQ(S::GetGoldAmount(), totals[i].gold);
    EXPECT_EQ(S::GetGemAmount(), totals[i].gem);
    EXPECT_EQ(S::GetKey01(), totals[i].key01);
    // The claimed count doubles as the index of the next step, which is why claiming step i again
    // fails: the record now expects i + 1.
    EXPECT_EQ(S::GetDailyReward()->claimedCount, i + 1);
    EXPECT_EQ(Immediate(), 1);
    EXPECT_EQ(Queued(), 1) << "the grant's own write";
    EXPECT_FALSE(S::TryClaimDailyRewardStep(i)) << "once";
  }
  // After five claims the count is 5, so step 5 would match the order rule. Only a check of the
  // range refuses it.
  for (int refused : {5, -1}) EXPECT_FALSE(S::TryClaimDailyRewardStep(refused));
}

// ---- The game day.

TEST_F(Daily, TheDayMovesForwardOnlyToALaterLocalDay) {
  using platform::DateTimeKind;
  struct Case {
    const char* name;
    const char* tz;
    DateTime answer;        // handed to SaveTime
    platform::CivilDate expectedDay;  // the game day afterwards
    bool moves;
  };
  const auto utc = [](int d, int h) { return DateTime::FromCivil(2026, 3, d, h, 0, 0, DateTimeKind::Utc); };
  // West of UTC the new player starts on the 25th: midnight UTC is 19:00 there. An answer of 03:00
  // UTC is 22:00 on the same day and moves nothing, while 06:00 UTC is 01:00 on the 26th and does.
  const Case cases[] = {
      // The new player's day is the local date of 2026-03-26 00:00 UTC.
      {"offset answer in UTC+9", "JST-9", NetTimeChecker::ApplyDayOffset(utc(26, 10), 1), {2026, 3, 27}, true},
      {"same day in UTC+9", "JST-9", utc(26, 14), {2026, 3, 26}, false},
      {"west of UTC, still the 25th", "EST5", utc(26, 3), {2026, 3, 25}, false},
      {"west of UTC, the 26th", "EST5", utc(26, 6), {2026, 3, 26}, true},
      {"earlier day", "UTC0", utc(20, 12), {2026, 3, 26}, false},
      {"unmarked time reads as local", "JST-9", DateTime::FromCivil(2026, 3, 28, 1), {2026, 3, 28}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The zone is set before the save is made, because the new player's first game day already
    // depends on it.
    ScopedTimeZone zone(c.tz);
    SaveDataObject::InitNewSaveDataObject();
    const DateTime before = root().latestTime;
    ResetCounts();
    S::SaveTime(c.answer);
    const platform::CivilDate day = Today().Civil();
    EXPECT_EQ(day.year, c.expectedDay.year);
    EXPECT_EQ(day.month, c.expectedDay.month);
    EXPECT_EQ(day.day, c.expectedDay.day);
    EXPECT_EQ(Immediate(), c.moves ? 1 : 0);
    // The stored instant is in UTC whatever kind the answer had; the game day is derived from it
    // as a local date.
    EXPECT_EQ(root().latestTime.Kind(), DateTimeKind::Utc);
    if (!c.moves) {
      // A refused answer leaves the stored time untouched, not just the day.
      EXPECT_EQ(root().latestTime, before);
      EXPECT_EQ(root().dailyQuest.size(), 1u);
      continue;
    }
    // The unmarked answer, 01:00 on the 28th in UTC+9, is stored as 16:00 UTC on the 27th, though
    // the game day is the 28th.
    EXPECT_EQ(root().latestTime, platform::ToUniversalTime(c.answer));
    const DateTime d = Today();
    ASSERT_TRUE(root().dailyQuest.Contains(d));
    EXPECT_EQ(*root().dailyQuest.Find(d), S::NewDailyQuest(d, QuestListData::GetAllNums()));
    EXPECT_EQ(*root().dailyShopProduct.Find(d), S::NewDailyShopProduct(d, CharacterData::GetAllNum(), SkillData::GetAllNum()));
    EXPECT_EQ(root().dailyReward.Find(d)->claimedCount, 0);
    EXPECT_EQ(root().dailyQuest.size(), 2u) << "the old day's record stays";
  }
}

TEST_F(Daily, ANewDayRestartsProgressAndASecondAnswerThatDayChangesNothing) {
  SetCount(14002, 3);
  ASSERT_TRUE(S::TryClaimDailyQuestPoints(14002));
  ASSERT_TRUE(S::TryClaimDailyRewardStep(0));
  const DateTime next = DateTime::FromCivil(2026, 3, 27, 9, 0, 0, platform::DateTimeKind::Utc);
  S::SaveTime(next);
  EXPECT_EQ(S::GetDailyQuestPointsTotal(), 0);
  EXPECT_EQ(S::GetDailyQuestCount(14002), 0);
  // Step 0 was claimed before the move; the new day has its own record, whose count starts at 0.
  EXPECT_TRUE(S::TryClaimDailyRewardStep(0));

  ResetCounts();
  // A later hour of the day already reached: the comparison is by day, so neither the time nor the
  // file changes.
  S::SaveTime(DateTime::FromCivil(2026, 3, 27, 20, 0, 0, platform::DateTimeKind::Utc));
  EXPECT_EQ(root().latestTime, next) << "the same day keeps the first answer";
  EXPECT_EQ(Immediate(), 0);
}

}  // namespace
