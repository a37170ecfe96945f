// Today's records of the save root (shop offers, reward steps, quests with points and reward
// tiers) and the forward-only move of the game day.
#include <algorithm>
#include <optional>
#include <string_view>

#include "core/character_data.h"
#include "core/quest_list_data.h"
#include "core/quest_reward_data.h"
#include "core/quest_reward_spec.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "platform/system/local_time.h"

using platform::DateTime;

namespace {

// The points tier i needs (the reward rows sorted by grade).
std::int32_t TierNeed(const std::vector<std::int32_t>& rows, std::size_t i) {
  // GetPointSum answers -1 for a number the table lacks; the floor at 0 keeps a need from being
  // negative, so pointSum is compared with 0 or more.
  return std::max(QuestRewardData::GetPointSum(rows[i]), 0);
}

}  // namespace

// Reads through data without a check, so callers test data first. The day follows the stored
// latestTime, so it changes only when that does.
DateTime SaveDataObject::Today() { return LocalCalendarDayFromUtc(data->latestTime); }

// Supplies the table lists here because NewDailyShopProduct takes them as arguments; InitData can
// then call the same builder with its own lists.
DailyShopProduct SaveDataObject::FreshDailyShopProduct(DateTime d) {
  return NewDailyShopProduct(d, CharacterData::GetAllNum(), SkillData::GetAllNum());
}

DailyQuest SaveDataObject::FreshDailyQuest(DateTime d) { return NewDailyQuest(d, QuestListData::GetAllNums()); }

// ---- Fetching today's records.

DailyShopProduct* SaveDataObject::GetDailyShopProduct() {
  // Creates today's record on first request and writes it at once. The returned pointer goes into
  // the map's vector, so adding a later day may move the record; use it briefly and fetch it again
  // afterwards.
  if (!data) return nullptr;
  const DateTime d = Today();
  if (!data->dailyShopProduct.Contains(d)) {
    data->dailyShopProduct.Add(d, FreshDailyShopProduct(d));
    SaveImmediate();
  }
  return data->dailyShopProduct.Find(d);
}

SaveDataObject::DailyReward* SaveDataObject::GetDailyReward() {
  if (!data) return nullptr;
  const DateTime d = Today();
  if (DailyReward* r = data->dailyReward.Find(d)) {
    // A count read from the save may lie outside the steps. Clamping on each fetch lets
    // TryClaimDailyRewardStep compare against a value from 0 to RewardStepCount.
    r->claimedCount = std::clamp(r->claimedCount, 0, DailyReward::RewardStepCount);
    return r;
  }
  data->dailyReward.Add(d, NewDailyReward());
  SaveImmediate();
  return data->dailyReward.Find(d);
}

DailyQuest* SaveDataObject::GetDailyQuest() {
  if (!data) return nullptr;
  const DateTime d = Today();
  DailyQuest* q = data->dailyQuest.Find(d);
  if (!q) {
    data->dailyQuest.Add(d, FreshDailyQuest(d));
    SaveImmediate();
    q = data->dailyQuest.Find(d);
  } else {
    // A record that came from a save may lack either of its optional maps, while a fresh one has
    // both. Past this block both exist, which TryClaimDailyQuestPoints relies on when it
    // dereferences questPointClaimed.
    const std::vector<std::int32_t>& nums = QuestListData::GetAllNums();
    bool repaired = false;
    if (!q->questCount) {
      q->questCount.emplace();
      for (std::int32_t n : nums) q->questCount->Add(n, 0);
      repaired = true;
    }
    if (!q->questPointClaimed) {
      q->questPointClaimed.emplace();
      repaired = true;
    }
    // Add leaves an existing claim mark alone and returns false, so only missing quests count as a
    // repair. The |= operator does not short-circuit, so the remaining quests are still added
    // after the first repair.
    for (std::int32_t n : nums) repaired |= q->questPointClaimed->Add(n, false);
    if (repaired) SaveImmediate();
  }
  // Recomputed on each fetch, so a stored variant never outlives the day's rule. The line below
  // drops bits that belong to no tier. Neither change triggers a write by itself.
  q->rewardType = GetQuestRewardTypeIndexForLocalDay(d);
  q->rewardedCount &= DailyQuestRewardTierMask;
  return q;
}

// ---- Quest progress and points.

void SaveDataObject::AddDailyQuestCount(std::int32_t questNumber, std::int32_t delta) {
  DailyQuest* q = GetDailyQuest();
  // Progress for a quest without a counter in today's record is ignored rather than given a new
  // entry.
  if (!q || !q->questCount) return;
  std::int32_t* count = q->questCount->Find(questNumber);
  if (!count) return;
  // A quest missing from the table gives -1, floored to 0; a counter at 0 then already meets its
  // target and the call ends without a save or an event. Otherwise the sum stops at the target:
  // count 4, delta 3 and target 5 give 5.
  const std::int32_t target = std::max(QuestListData::GetCount(questNumber), 0);
  if (*count >= target || delta == 0) return;
  *count = std::min(Saturating::Add(*count, delta), target);
  QueueSave(DefaultQueuedSaveDelaySeconds);
  // Raised after the counter is updated, so a handler that asks for the count gets the new one.
  DailyQuestCountChanged.Raise();
}

std::int32_t SaveDataObject::GetDailyQuestCount(std::int32_t questNumber) {
  const DailyQuest* q = GetDailyQuest();
  const std::int32_t* count = q && q->questCount ? q->questCount->Find(questNumber) : nullptr;
  if (!count) return 0;
  // The saved count can exceed the target if the table's number was lowered: 10 saved against a
  // target of 5 reads as 5. The record itself is not changed.
  return std::min(*count, std::max(QuestListData::GetCount(questNumber), 0));
}

bool SaveDataObject::IsDailyQuestComplete(std::int32_t questNumber) {
  const DailyQuest* q = GetDailyQuest();
  const std::int32_t* count = q && q->questCount ? q->questCount->Find(questNumber) : nullptr;
  if (!count) return false;
  const std::int32_t target = QuestListData::GetCount(questNumber);
  // The target must be above 0, or a quest with a target of 0 or missing from the table (-1) would
  // count as complete with no progress.
  return target > 0 && *count >= target;
}

bool SaveDataObject::IsDailyQuestPointClaimed(std::int32_t questNumber) {
  const DailyQuest* q = GetDailyQuest();
  return q && q->questPointClaimed && q->questPointClaimed->Get(questNumber, false);
}

bool SaveDataObject::CanClaimDailyQuestPoints(std::int32_t questNumber) {
  return IsDailyQuestComplete(questNumber) && !IsDailyQuestPointClaimed(questNumber);
}

bool SaveDataObject::TryClaimDailyQuestPoints(std::int32_t questNumber) {
  // A true CanClaimDailyQuestPoints also proves that today's record and its claim map exist, so q
  // needs no further check.
  if (!data || !CanClaimDailyQuestPoints(questNumber)) return false;
  DailyQuest* q = GetDailyQuest();
  // The sum stops at the int maximum instead of wrapping negative, which would put all tiers out
  // of reach. Points and claim mark change before the single write, so the file gets both
  // together.
  q->pointSum = Saturating::Add(q->pointSum, std::max(QuestListData::GetPoint(questNumber), 0));
  q->questPointClaimed->Set(questNumber, true);
  SaveImmediate();
  DailyQuestPointsChanged.Raise();
  return true;
}

std::int32_t SaveDataObject::GetDailyQuestPointsTotal() {
  const DailyQuest* q = GetDailyQuest();
  return q ? q->pointSum : 0;
}

std::int32_t SaveDataObject::GetDailyQuestPointsDisplay() {
  // Caps only the shown number; tier checks use the full pointSum.
  return std::min(GetDailyQuestPointsTotal(), DailyQuestPointsDisplayMax);
}

// ---- Reward tiers.

void SaveDataObject::EnsureQuestRewardDataLoaded() {
  // The daily functions can run before the tables were built at start-up, so the tier functions
  // call this before they read the rows.
  if (!QuestRewardData::IsLoaded()) (void)QuestRewardData::InitStaticData();
}

bool SaveDataObject::IsQuestRewardTierClaimed(std::int32_t tierIndex) {
  // The range test comes before the shift below, which needs a valid bit number. Despite its name,
  // rewardedCount is a bit mask: 5 (binary 101) means tiers 0 and 2 are claimed.
  if (tierIndex < 0 || tierIndex >= DailyQuestRewardTierCount || !data) return false;
  const DailyQuest* q = GetDailyQuest();
  return (q->rewardedCount & (1 << tierIndex)) != 0;
}

bool SaveDataObject::IsQuestRewardTierClaimableNow(std::int32_t tierIndex) {
  if (tierIndex < 0 || !data) return false;
  EnsureQuestRewardDataLoaded();
  // A tier index is a position in this grade-sorted list, not a row number;
  // TryClaimAllUnlockedQuestRewardTiers uses the same order, so bit i means the same tier in both.
  const std::vector<std::int32_t> rows = QuestRewardData::GetRowNumbersSortedByGrade();
  // Only tiers 0 to 4 have a bit to claim them by; a sixth row is never claimable.
  if (tierIndex >= DailyQuestRewardTierCount || static_cast<std::size_t>(tierIndex) >= rows.size()) return false;
  if (IsQuestRewardTierClaimed(tierIndex)) return false;
  return GetDailyQuest()->pointSum >= TierNeed(rows, static_cast<std::size_t>(tierIndex));
}

bool SaveDataObject::TryClaimAllUnlockedQuestRewardTiers() {
  if (!data) return false;
  EnsureQuestRewardDataLoaded();
  const std::vector<std::int32_t> rows = QuestRewardData::GetRowNumbersSortedByGrade();
  // The day is fixed before any reward is granted, so the mask is stored in the record it was read
  // from even if a handler moves the game day.
  const DateTime day = Today();
  DailyQuest* q = GetDailyQuest();
  // Variant, points and mask are copied out because q is not used once rewards start to flow.
  const std::int32_t type = q->rewardType;
  const std::int32_t points = q->pointSum;
  std::int32_t mask = q->rewardedCount & DailyQuestRewardTierMask;
  bool claimed = false;
  const std::size_t tiers = std::min<std::size_t>(DailyQuestRewardTierCount, rows.size());
  for (std::size_t i = 0; i < tiers; ++i) {
    // Each tier is judged alone. With needs 20, 40 and 60, points 45 and mask 1, tier 0 is skipped
    // as claimed, tier 1 is paid, tier 2 is out of reach, and the mask becomes 3.
    if (points < TierNeed(rows, i) || (mask & (1 << i)) != 0) continue;
    ApplyQuestRewardSpec(QuestRewardData::GetRewardTypeString(rows[i], std::max(type, 0) % 3));
    mask |= 1 << i;
    claimed = true;
  }
  if (!claimed) return false;
  // Currency handlers ran in between: find today's record again rather than keep a pointer across them.
  data->dailyQuest.Find(day)->rewardedCount = mask;
  SaveImmediate();
  DailyQuestRewardChanged.Raise();
  return true;
}

void SaveDataObject::ApplyQuestRewardSpec(const std::string& spec) {
  const std::optional<QuestRewardSpec> reward = TryParseRewardSpec(spec);
  // Text that names no valid reward grants nothing.
  if (!reward) return;
  if (reward->kind == "gold") {
    AddGold(reward->amount);
  } else if (reward->kind == "gem") {
    AddGem(reward->amount);
  } else {
    // TryParseRewardSpec lets through only gold, gem and key01, so key01 is what remains here.
    AddKey01(reward->amount);
  }
}

// ---- Daily reward steps.

bool SaveDataObject::TryClaimDailyRewardStep(std::int32_t stepIndex) {
  if (stepIndex < 0 || stepIndex >= DailyReward::RewardStepCount || !data) return false;
  const DateTime day = Today();
  // Steps are claimed strictly in order: with claimedCount 2 only step 2 succeeds, since 0 and 1
  // are taken and 3 is too early. The fetch also creates today's record, so the lookup after the
  // grant finds one.
  if (stepIndex != GetDailyReward()->claimedCount) return false;
  const DailyReward::StepReward& reward = DailyReward::StepRewards[static_cast<std::size_t>(stepIndex)];
  switch (reward.currency) {
    case CurrencyType::Gold: AddGold(reward.amount); break;
    case CurrencyType::Gem: AddGem(reward.amount); break;
    case CurrencyType::Key01: AddKey01(reward.amount); break;
  }
  // Looked up again because a currency handler may have added a day and moved the records in
  // memory.
  data->dailyReward.Find(day)->claimedCount = stepIndex + 1;
  SaveImmediate();
  return true;
}

// ---- The game day.

void SaveDataObject::SaveTime(DateTime sTimeUtc) {
  if (!data) return;
  const DateTime u = platform::ToUniversalTime(sTimeUtc);
  const DateTime oldDay = Today();
  const DateTime newDay = LocalCalendarDayFromUtc(u);
  // Only a strictly later local day passes. An earlier time, or a later hour of the same day,
  // changes nothing, latestTime included.
  if (!(oldDay < newDay)) return;
  data->latestTime = u;
  // All three records for the new day are prepared before one write, instead of each fetch
  // creating and saving its own. Records already present are kept, and those of earlier days stay
  // in the maps.
  if (!data->dailyQuest.Contains(newDay)) data->dailyQuest.Add(newDay, FreshDailyQuest(newDay));
  if (!data->dailyShopProduct.Contains(newDay)) data->dailyShopProduct.Add(newDay, FreshDailyShopProduct(newDay));
  if (!data->dailyReward.Contains(newDay)) data->dailyReward.Add(newDay, NewDailyReward());
  SaveImmediate();
}
