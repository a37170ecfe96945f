// The profile operations of the save root: balances, heroes, skills, selections, tutorial flags
// and the rewarded-ad load statistics, with the write each one makes.
#include <algorithm>
#include <cmath>

#include "core/character_data.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"

platform::Event<std::int32_t> SaveDataObject::GoldChanged;
platform::Event<std::int32_t> SaveDataObject::GemChanged;
platform::Event<std::int32_t> SaveDataObject::Key01Changed;
platform::Event<> SaveDataObject::CharNewChanged;
platform::Event<> SaveDataObject::SkillNewChanged;
platform::Event<> SaveDataObject::DailyQuestCountChanged;
platform::Event<> SaveDataObject::DailyQuestPointsChanged;
platform::Event<> SaveDataObject::DailyQuestRewardChanged;

namespace {

// Sums wrap at 32 bits as the game's runtime does (no lower or upper bound is enforced).
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  // Going through unsigned makes the wrap defined, where a signed overflow would be undefined
  // behaviour. 2147483647 plus 1 gives -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The change is already in memory when this runs. Further calls inside the delay restart it, so a
// burst of changes ends in one write.
void QueueDefault() { SaveDataObject::QueueSave(SaveDataObject::DefaultQueuedSaveDelaySeconds); }

// Balance change: the total and the balance move together, the event sees the new balance
// before the write is queued.
void ChangeCurrency(std::int32_t& balance, std::int32_t& total, std::int32_t amt,
                    const platform::Event<std::int32_t>& changed) {
  // Spending lowers the total as well, since both take the same signed amount: from balance 100
  // and total 100, an amt of -30 leaves 70 and 70. Both are set before the event, so a handler
  // that reads the root finds them in step.
  total = WrapAdd(total, amt);
  balance = WrapAdd(balance, amt);
  changed.Raise(balance);
  QueueDefault();
}

// Shared by heroes and skills. Unlike a balance change, it queues the write before it raises the
// event, and the event carries no number, so handlers must look up what changed.
void AddCards(OrderedMap<std::int32_t, std::int32_t>& cards, OrderedMap<std::int32_t, bool>& isNew,
              std::int32_t num, std::int32_t cnt, const platform::Event<>& changed) {
  // A number not yet held gets an entry of 0 here, even when cnt is 0. The reference stays usable
  // because the flag below goes into a different map.
  std::int32_t& held = cards[num];
  held = WrapAdd(held, cnt);
  // A loss or a zero change leaves the badge as it was: +3 on an absent number gives 3 cards and a
  // badge, then -1 gives 2 cards with the badge still on.
  if (cnt > 0) isNew.Set(num, true);
  QueueDefault();
  changed.Raise();
}

// Flags are turned off in place and not erased, so the map keeps its numbers. The write is queued
// and the event raised even if no badge was on.
void ClearNew(OrderedMap<std::int32_t, bool>& isNew, const platform::Event<>& changed) {
  for (auto& entry : isNew) entry.second = false;
  QueueDefault();
  changed.Raise();
}

// An entry alone does not count, because cleared badges stay in the map as false. An empty map
// gives false.
bool AnyNew(const OrderedMap<std::int32_t, bool>& isNew) {
  return std::any_of(isNew.begin(), isNew.end(), [](const auto& entry) { return entry.second; });
}

}  // namespace

// The reader looks at the root at the time of each call, so the wiring holds when the root is
// replaced and gives level 0 while there is none.
void SaveDataObject::WireTables() {
  CharacterData::SetSavedLevelReader(&SaveDataObject::GetCharUpgrade);
}

// ---- Balances.

void SaveDataObject::AddGold(std::int32_t amt) {
  if (data) ChangeCurrency(data->gold, data->totalGold, amt, GoldChanged);
}
void SaveDataObject::AddGem(std::int32_t amt) {
  if (data) ChangeCurrency(data->gem, data->totalGem, amt, GemChanged);
}
void SaveDataObject::AddKey01(std::int32_t amt) {
  if (data) ChangeCurrency(data->key01, data->totalKey01, amt, Key01Changed);
}
std::int32_t SaveDataObject::GetGoldAmount() { return data ? data->gold : 0; }
std::int32_t SaveDataObject::GetGemAmount() { return data ? data->gem : 0; }
std::int32_t SaveDataObject::GetKey01() { return data ? data->key01 : 0; }

// ---- Stage and selected hero.

std::int32_t SaveDataObject::GetStageNow() { return data ? data->stageNow : 0; }
std::int32_t SaveDataObject::GetStageToPlay() { return std::max(GetStageNow(), 1); }
void SaveDataObject::SetStageNext() {
  if (!data) return;
  // Counts from the stage played, not the stored one. A new save holds 0 and plays stage 1, so a
  // win must store 2; adding 1 to the stored 0 would play stage 1 again.
  data->stageNow = WrapAdd(GetStageToPlay(), 1);
  SaveImmediate();
}
std::int32_t SaveDataObject::GetSelectedChar() { return data ? data->selectedChar : 0; }
void SaveDataObject::ChangeSelectedCharacter(std::int32_t charNum) {
  if (!data) return;
  data->selectedChar = charNum;
  SaveImmediate();
}

// ---- Heroes.

std::int32_t SaveDataObject::GetCharUpgrade(std::int32_t charNum) {
  return data ? data->charUpgrade.Get(charNum, 0) : 0;
}
void SaveDataObject::SetCharUpgrade(std::int32_t charNum, std::int32_t count) {
  if (!data) return;
  // An absent hero starts at level 0, so a first call with count 1 makes it owned at level 1. No
  // event is raised for levels.
  std::int32_t& level = data->charUpgrade[charNum];
  level = WrapAdd(level, count);
  QueueDefault();
}
std::int32_t SaveDataObject::GetCharCollected(std::int32_t charNum) {
  return data ? data->charCollected.Get(charNum, 0) : 0;
}
void SaveDataObject::SetCharCollected(std::int32_t num, std::int32_t cnt) {
  if (!data) return;
  // Overwrites the count and touches neither the badge nor CharNewChanged, unlike
  // AddCharCollected.
  data->charCollected.Set(num, cnt);
  QueueDefault();
}
void SaveDataObject::AddCharCollected(std::int32_t num, std::int32_t cnt) {
  if (data) AddCards(data->charCollected, data->charNew, num, cnt, CharNewChanged);
}
bool SaveDataObject::IsCharNew(std::int32_t num) { return data && data->charNew.Get(num, false); }
void SaveDataObject::ClearAllCharNew() {
  if (data) ClearNew(data->charNew, CharNewChanged);
}
bool SaveDataObject::HasAnyCharNew() { return data && AnyNew(data->charNew); }

// ---- Skills.

std::int32_t SaveDataObject::GetSkillUpgrade(std::int32_t num) { return data ? data->skillUpgrade.Get(num, 0) : 0; }
void SaveDataObject::SetSkillUpgrade(std::int32_t num, std::int32_t lv) {
  if (!data) return;
  std::int32_t& level = data->skillUpgrade[num];
  level = WrapAdd(level, lv);
  QueueDefault();
}
std::int32_t SaveDataObject::GetSkillCollected(std::int32_t num) {
  return data ? data->skillCollected.Get(num, 0) : 0;
}
void SaveDataObject::SetSkillCollected(std::int32_t num, std::int32_t cnt) {
  if (!data) return;
  data->skillCollected.Set(num, cnt);
  QueueDefault();
}
void SaveDataObject::AddSkillCollected(std::int32_t num, std::int32_t cnt) {
  if (data) AddCards(data->skillCollected, data->skillNew, num, cnt, SkillNewChanged);
}
bool SaveDataObject::IsSkillNew(std::int32_t num) { return data && data->skillNew.Get(num, false); }
void SaveDataObject::ClearAllSkillNew() {
  if (data) ClearNew(data->skillNew, SkillNewChanged);
}
bool SaveDataObject::HasAnySkillNew() { return data && AnyNew(data->skillNew); }

std::int32_t SaveDataObject::GetSelectedSkill(std::int32_t prop) {
  // The number is cast without a range check; one that matches no slot in the map reads as 0.
  return data ? data->selectedSkill.Get(static_cast<PropColor>(prop), 0) : 0;
}
const OrderedMap<PropColor, std::int32_t>& SaveDataObject::GetSelectedSkills() {
  // Static because a reference to it is returned. Both arms of the conditional below are lvalues,
  // so no map is copied.
  static const OrderedMap<PropColor, std::int32_t> none;
  return data ? data->selectedSkill : none;
}
void SaveDataObject::ChangeSelectedSkill(std::int32_t num) {
  if (!data) return;
  // The slot comes from the skill itself, so callers cannot put it under another colour.
  data->selectedSkill.Set(SkillData::GetPropColor(num), num);
  SaveImmediate();
}

// ---- Sort order and tutorial.

SortType SaveDataObject::GetSortType() { return data ? data->sortType : SortType::grd; }
void SaveDataObject::SaveSortType(SortType sortType) {
  if (!data) return;
  data->sortType = sortType;
  SaveImmediate();
}
bool SaveDataObject::IsFinishedTutorial(std::int32_t stage) { return data && data->finTutorial.Get(stage, false); }
void SaveDataObject::SetFinishTutorial(std::int32_t stage) {
  if (data) data->finTutorial.Set(stage, true);
}

// ---- Rewarded-ad load statistics.

void SaveDataObject::RecordRewardedAdLoadDurationSeconds(float seconds) {
  // The finite test is needed for NaN, which would pass the comparison with 0. A sample of exactly
  // 0 is taken.
  if (!data || !std::isfinite(seconds) || seconds < 0) return;
  if (!data->rewardedAdLoadStats) data->rewardedAdLoadStats.emplace();
  RewardedAdLoadStats& s = *data->rewardedAdLoadStats;
  const std::int32_t n = s.sampleCount;
  s.sampleCount = n + 1;
  s.sumSeconds += static_cast<double>(seconds);
  // The first sample sets both extremes, so the initial field values never compete with real ones.
  // Samples 2, 5 and 3 end with count 3, sum 10, minimum 2 and maximum 5.
  if (n == 0) {
    s.minSeconds = s.maxSeconds = seconds;
  } else {
    s.minSeconds = std::min(s.minSeconds, seconds);
    s.maxSeconds = std::max(s.maxSeconds, seconds);
  }
  QueueDefault();
}

namespace {
// One gate for the average, minimum and maximum: no root, no record or a count of 0 or less all
// give nullptr. That keeps the average from dividing by zero.
const RewardedAdLoadStats* SampledStats() {
  const auto& d = SaveDataObject::data;
  if (!d || !d->rewardedAdLoadStats || d->rewardedAdLoadStats->sampleCount <= 0) return nullptr;
  return &*d->rewardedAdLoadStats;
}
}  // namespace

std::int32_t SaveDataObject::GetRewardedAdLoadSampleCount() {
  return data && data->rewardedAdLoadStats ? data->rewardedAdLoadStats->sampleCount : 0;
}
float SaveDataObject::GetRewardedAdLoadAverageSeconds() {
  const RewardedAdLoadStats* s = SampledStats();
  // The division is done in double and narrowed only at the end: sum 10 over 3 samples gives about
  // 3.33.
  return s ? static_cast<float>(s->sumSeconds / s->sampleCount) : 0.0f;
}
float SaveDataObject::GetRewardedAdLoadMinSeconds() {
  const RewardedAdLoadStats* s = SampledStats();
  return s ? s->minSeconds : 0.0f;
}
float SaveDataObject::GetRewardedAdLoadMaxSeconds() {
  const RewardedAdLoadStats* s = SampledStats();
  return s ? s->maxSeconds : 0.0f;
}
