/*
 * Builds two fixed save roots in code and turns a save root into text, so that tests can compare a
 * root before and after a trip through the file as two strings. The dump goes through the members
 * in a fixed order and sends each map through one shared helper, which keeps the map's own order
 * and takes formatters for key and value. Dates are written as ticks with their kind, and the ad
 * load times as bit patterns, so that differences which ordinary printing or comparing would hide
 * still show. The functions share no state and return their results by value.
 */
#include "tests/core/save_dump.h"

#include <fmt/format.h>

#include <cstring>

using platform::DateTime;
using platform::DateTimeKind;

namespace {

DateTime Local(int y, int m, int d) { return DateTime::FromCivil(y, m, d, 0, 0, 0, DateTimeKind::Local); }

// The kind is written beside the ticks because two dates can have equal ticks and differ only in
// kind; without it, a kind lost on the way through the file would go unseen.
std::string D(DateTime t) { return fmt::format("{}:{}", t.Ticks(), static_cast<int>(t.Kind())); }
std::string I(std::int32_t v) { return std::to_string(v); }
std::string B(bool v) { return v ? "1" : "0"; }

// Takes a pointer so that an unset map can be told from an empty one: the first prints "null", the
// second "0". A map with the single entry 12002=true prints " 1 12002=1" after its name.
template <class K, class V, class FK, class FV>
void Map(std::string& b, const std::string& name, const OrderedMap<K, V>* m, FK key, FV value) {
  b += name + ":";
  if (m == nullptr) {
    b += " null\n";
    return;
  }
  b += " " + std::to_string(m->size());
  for (const auto& [k, v] : *m) b += " " + key(k) + "=" + value(v);
  b += "\n";
}

}  // namespace

// Gives nearly every member a value, with differing numbers so that swapped members show. The
// finTutorial map stays empty here and is filled in SparseSave.
SaveDataObject RichSave() {
  SaveDataObject s;
  s.score = BigInt::FromParts(12345, 3);
  s.gold = 1234; s.gem = -5; s.key01 = 7; s.key02 = 1; s.key03 = 2;
  // Three days in a row, with values derived from the day index so that no two records are alike.
  // Quest 14001 gets a count of 14001 % 4 = 1 and is unclaimed on the first day; on the second it
  // gets 2 and is claimed.
  for (int i = 0; i < 3; ++i) {
    const DateTime day = Local(2026, 3, 24 + i);
    s.dailyShopProduct.Add(day, DailyShopProduct{12001 + i, i % 2, 11001 + i, 1 - i % 2, i, i, 0});
    s.dailyReward.Add(day, SaveDataObject::DailyReward{i + 1});
    DailyQuest q;
    q.pointSum = 10 * i;
    q.rewardedCount = i;
    q.rewardType = i % 3;
    // Both maps are optional in the record and must be created before anything is added through
    // them.
    q.questCount.emplace();
    q.questPointClaimed.emplace();
    for (int n = 14001; n <= 14007; ++n) {
      q.questCount->Add(n, (n + i) % 4);
      q.questPointClaimed->Add(n, (n + i) % 2 == 0);
    }
    s.dailyQuest.Add(day, q);
  }
  s.latestTime = DateTime::FromCivil(2026, 3, 26, 10, 0, 0, DateTimeKind::Utc);
  s.currentLanguage = Language::ja;
  s.isLanguageSet = true;
  // Only the first entry spells out std::pair: the element type of the list is deduced from it,
  // and the bare braces after it follow.
  for (auto [k, v] : {std::pair{11001, 1}, {11002, 3}, {11003, 1}, {11004, 0}}) s.skillUpgrade.Add(k, v);
  for (auto [k, v] : {std::pair{11001, 5}, {11002, 0}, {11003, 2}, {11004, 9}}) s.skillCollected.Add(k, v);
  s.skillNew.Add(11001, false);
  s.skillNew.Add(11004, true);
  s.selectedSkill.Add(PropColor::Red, 11001);
  s.selectedSkill.Add(PropColor::Blu, 11004);
  s.selectedSkill.Add(PropColor::Yel, 11003);
  s.charUpgrade.Add(12001, 2);
  s.charUpgrade.Add(12002, 0);
  s.charCollected.Add(12001, 3);
  s.charCollected.Add(12002, 1);
  s.charNew.Add(12002, true);
  s.selectedChar = 12001;
  s.stageNow = 17;
  s.lastShopAdsTime = DateTime::FromCivil(2026, 3, 20, 8, 0, 0, DateTimeKind::Local);
  s.lastAdsTime = DateTime();
  s.sortType = SortType::lvl;
  s.totalGold = 5000; s.totalGem = 300; s.totalKey01 = 20; s.totalKey02 = 1;
  s.rewardedAdLoadStats = RewardedAdLoadStats{3, 5.5, 0.5f, 3.0f};
  s.availableNum = {11001, 11002, 11003, 11004, 11005, 11006, 11007, 11008, 11014};
  return s;
}

// Leaves most members as constructed. The quest record has counts but no claimed map, so the dump
// must print null for one and entries for the other.
SaveDataObject SparseSave() {
  SaveDataObject s;
  s.dailyReward.Add(Local(2026, 3, 25), SaveDataObject::DailyReward{});
  DailyQuest q;
  q.rewardType = 1;
  q.questCount.emplace();
  q.questCount->Add(14001, 2);
  s.dailyQuest.Add(Local(2026, 3, 25), q);
  s.latestTime = DateTime::FromCivil(2026, 3, 25, 23, 59, 59, DateTimeKind::Utc);
  s.finTutorial.Add(1, true);
  s.finTutorial.Add(2, false);
  return s;
}

std::string DumpSave(const SaveDataObject& s) {
  std::string b;
  // An unset score prints as null, which keeps it apart from a score whose two numbers are 0.
  b += "score: " + (s.score ? I(s.score->num) + " " + I(s.score->sizeNum) : std::string("null")) + "\n";
  b += fmt::format("balances: {} {} {} {} {}\n", s.gold, s.gem, s.key01, s.key02, s.key03);
  Map(b, "dailyShopProduct", &s.dailyShopProduct, D, [](const DailyShopProduct& p) {
    return fmt::format("{},{},{},{},{},{},{}", p.item01, p.item01State, p.item02, p.item02State, p.item03, p.item03State, p.grade);
  });
  Map(b, "dailyReward", &s.dailyReward, D, [](const SaveDataObject::DailyReward& r) { return I(r.claimedCount); });
  Map(b, "dailyQuest", &s.dailyQuest, D,
      [](const DailyQuest& q) { return fmt::format("{},{},{}", q.pointSum, q.rewardedCount, q.rewardType); });
  // The quest lines above hold only plain numbers, so the two nested maps of each day follow on
  // lines of their own, labelled with the day.
  for (const auto& [day, q] : s.dailyQuest) {
    Map(b, "  questCount " + D(day), q.questCount ? &*q.questCount : nullptr, I, I);
    Map(b, "  questPointClaimed " + D(day), q.questPointClaimed ? &*q.questPointClaimed : nullptr, I, B);
  }
  b += "latestTime: " + D(s.latestTime) + "\n";
  b += fmt::format("language: {} {}\n", static_cast<int>(s.currentLanguage), B(s.isLanguageSet));
  Map(b, "skillUpgrade", &s.skillUpgrade, I, I);
  Map(b, "skillCollected", &s.skillCollected, I, I);
  Map(b, "skillNew", &s.skillNew, I, B);
  Map(b, "selectedSkill", &s.selectedSkill, [](PropColor c) { return I(static_cast<std::int32_t>(c)); }, I);
  Map(b, "charUpgrade", &s.charUpgrade, I, I);
  Map(b, "charCollected", &s.charCollected, I, I);
  Map(b, "charNew", &s.charNew, I, B);
  b += fmt::format("selected: {} {}\n", s.selectedChar, s.stageNow);
  b += "adsTimes: " + D(s.lastShopAdsTime) + " " + D(s.lastAdsTime) + "\n";
  b += fmt::format("sortType: {}\n", static_cast<int>(s.sortType));
  Map(b, "finTutorial", &s.finTutorial, I, B);
  b += fmt::format("totals: {} {} {} {}\n", s.totalGold, s.totalGem, s.totalKey01, s.totalKey02);
  b += "rewardedAdLoadStats: ";
  if (s.rewardedAdLoadStats) {
    const RewardedAdLoadStats& st = *s.rewardedAdLoadStats;
    std::int64_t sum;
    std::int32_t mn, mx;
    // Copies the raw bits into integers of the same size, so the comparison is exact and free of
    // decimal rounding: 0.5f is printed as 1056964608.
    std::memcpy(&sum, &st.sumSeconds, 8);
    std::memcpy(&mn, &st.minSeconds, 4);
    std::memcpy(&mx, &st.maxSeconds, 4);
    b += fmt::format("{} {} {} {}\n", st.sampleCount, sum, mn, mx);
  } else {
    b += "null\n";
  }
  b += "availableNum: " + std::to_string(s.availableNum.size());
  for (std::int32_t n : s.availableNum) b += " " + I(n);
  b += "\n";
  return b;
}
