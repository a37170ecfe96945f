/*
 * Checks the choices that follow from a date alone: the seeded generator, the pick of the day, the
 * fresh shop and quest records and the reward type cycle. The same day must give the same result
 * on every run, so the expected values are fixed numbers. The final test covers the step before
 * all this, turning an instant into the local calendar day, and switches the process time zone for
 * each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/save_data_object.h"
#include "core/seeded_random.h"
#include "core/util.h"

using platform::DateTime;
using platform::DateTimeKind;

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // Copied into a string at once, because the pointer from getenv may not survive the setenv
    // that follows.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // The C library takes up a changed TZ reliably only after tzset, so both ends of the scope
    // call it.
    tzset();
  }
  ~ZoneScope() {
    // An empty optional means TZ was unset before, which is restored by unsetting it, not by
    // storing an empty text.
    if (old_) setenv("TZ", old_->c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(SeededRandom, FirstDrawsMatchTheReferenceValues) {
  EXPECT_EQ(SeededRandom(0).InternalSample(), 1559595546);
  EXPECT_EQ(SeededRandom(1).InternalSample(), 534011718);
  SeededRandom r(20260326);
  EXPECT_EQ(r.InternalSample(), 1937819511);
  // A sample is the raw draw divided by INT32_MAX: 1937819511 / 2147483647 = 0.902368. Scaled to
  // [0, 10) that gives 9.02, cut to 9.
  EXPECT_NEAR(SeededRandom(20260326).Sample(), 0.902368, 1e-6);
  EXPECT_EQ(SeededRandom(20260326).Next(0, 10), 9);
  // The smallest integer seeds like the largest.
  EXPECT_EQ(SeededRandom(INT32_MIN).InternalSample(), SeededRandom(INT32_MAX).InternalSample());
}

// The list pick lands on index 9, the last hero, and an empty list gives 0. The count pick is
// one-based: 739700 % 3 is 2, plus 1 is 3. A count of 0 has no valid answer and throws.
TEST(DatePicks, PickFromListAndFromCount) {
  const DateTime day = DateTime::FromCivil(2026, 3, 26, 0, 0, 0, DateTimeKind::Local);
  const std::vector<std::int32_t> heroes = {12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008, 12009, 12010};
  EXPECT_EQ(Util::PicOne(heroes, day), 12010);
  EXPECT_EQ(Util::PicOne(std::vector<std::int32_t>{}, day), 0);
  EXPECT_EQ(day.DaysSinceEpoch(), 739700);
  EXPECT_EQ(Util::PicOne(3, day), 739700 % 3 + 1);
  EXPECT_THROW(Util::PicOne(0, day), std::invalid_argument);
}

TEST(DailyRecords, FreshRecordsOfADay) {
  const DateTime day = DateTime::FromCivil(2026, 3, 26, 0, 0, 0, DateTimeKind::Local);
  const DailyShopProduct shop = SaveDataObject::NewDailyShopProduct(day, {12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008, 12009, 12010},
                                                                    {11001, 11002});
  EXPECT_EQ(shop.item01, 12010);
  EXPECT_EQ(shop.item02, 11002);
  EXPECT_EQ(shop.item03, 2);
  EXPECT_EQ(shop.item01State + shop.item02State + shop.item03State + shop.grade, 0);
  EXPECT_EQ(SaveDataObject::NewDailyShopProduct(day, {}, {}).item01, 0);

  const DailyQuest quest = SaveDataObject::NewDailyQuest(day, {14001, 14002, 14003});
  EXPECT_EQ(quest.rewardType, 2);
  // Both maps can be absent, so they are asserted before they are dereferenced.
  ASSERT_TRUE(quest.questCount && quest.questPointClaimed);
  ASSERT_EQ(quest.questCount->size(), 3u);
  EXPECT_EQ(quest.questCount->begin()->first, 14001);
  EXPECT_FALSE(quest.questPointClaimed->Get(14003, true));
}

TEST(DailyRecords, RewardTypeIndexCyclesFromTheEpoch) {
  struct Case { int y, m, d; int index; };
  // The index is the day distance from 2020-01-01 modulo 3, wrapped to stay non-negative. The day
  // before is -1, where the plain C++ remainder would be -1; the expected index is 2.
  const Case cases[] = {{2026, 3, 26, 2}, {2020, 1, 1, 0}, {2020, 1, 2, 1}, {2019, 12, 31, 2}, {2019, 12, 30, 1}, {1, 1, 1, 0}};
  for (const Case& c : cases) {
    const int index = SaveDataObject::GetQuestRewardTypeIndexForLocalDay(DateTime::FromCivil(c.y, c.m, c.d));
    EXPECT_EQ(index, c.index) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(DayKey, LocalCalendarDateOfAnInstant) {
  struct Case { const char* zone; DateTime t; int y, m, d; };
  const DateTime newPlayer = SaveDataObject::NewPlayerLatestTime();
  // POSIX zone texts have the sign reversed: KST-9 is nine hours ahead of UTC. 16:00 UTC on the
  // 26th is therefore 01:00 on the 27th there.
  const Case cases[] = {
      {"UTC0", newPlayer, 2026, 3, 26},
      {"EST5EDT,M3.2.0,M11.1.0", newPlayer, 2026, 3, 25},  // west of UTC
      {"KST-9", newPlayer, 2026, 3, 26},
      {"KST-9", DateTime::FromCivil(2026, 3, 26, 16, 0, 0, DateTimeKind::Utc), 2026, 3, 27},
      // An unmarked time counts as local: 23:30 local stays on its own date.
      {"KST-9", DateTime::FromCivil(2026, 3, 26, 23, 30, 0), 2026, 3, 26},
  };
  for (const Case& c : cases) {
    // Must stand before the conversion, which reads the zone in force at that moment.
    ZoneScope zone(c.zone);
    const DateTime key = SaveDataObject::LocalCalendarDayFromUtc(c.t);
    EXPECT_EQ(key, DateTime::FromCivil(c.y, c.m, c.d)) << c.zone;
    EXPECT_EQ(key.Kind(), DateTimeKind::Local);
  }
}

}  // namespace
