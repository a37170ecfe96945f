/*
 * Loads the stage reward table and works out the keys, gold and boss bonus for a stage. Each row
 * opens a band of stages at its "Stage" value, and the band lasts until the next row's, so rows
 * must ascend. The key queries find their band through GetCurrentRewardNum, while the gold query
 * walks all bands up to the stage and adds their shares.
 */
#include "core/stage_reward_data.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/saturating.h"
#include "core/table_random.h"

namespace {

constexpr const char* kPath = "Datas/StageRewardData";
constexpr int32_t kBossColumns = 20;

}  // namespace

std::unique_ptr<StageRewardData> StageRewardData::stageReward;
const char* const StageRewardData::kNotLoaded =
    "StageRewardData is not loaded. Call StageRewardData.InitStaticData() before use.";

TableResult<std::unique_ptr<StageRewardData>> StageRewardData::Build() {
  auto wrapper = DataWrapper::Load(kPath);
  if (!wrapper) return wrapper.error();
  auto table = std::make_unique<StageRewardData>(Key{}, std::move(wrapper.value()));
  DataWrapper& d = table->data_;
  if (auto s = d.RequireUniqueNumbers(); !s) return s;
  for (const char* column : {"Stage", "KEYMIN", "KEYMAX", "GoldDivNum"})
    if (auto s = d.ValuesToInt(column); !s) return s;
  // Boss columns past kBossColumns are not converted here. GetBossBonusKey01 builds the same names
  // and checks HasIntColumn before reading.
  for (int32_t boss = 1; boss <= kBossColumns; ++boss)
    if (auto s = d.TryValuesToInt("Boss" + std::to_string(boss)); !s) return s;
  return table;
}

int32_t StageRewardData::GetCurrentRewardNum(int32_t stageNum) {
  const StageRewardData* t = Table();
  if (!t) return 0;
  const auto& numbers = t->data_.GetAllNumbers();
  const auto& stages = t->data_.GetFullIntData("Stage");
  int32_t band = 0;
  for (size_t i = 0; i < numbers.size() && i < stages.size(); ++i)
    if (stages[i] <= stageNum) band = numbers[i];
  return band;
}

int32_t StageRewardData::GetStageRewardKey(int32_t stageNum) {
  const StageRewardData* t = Table();
  if (!t) return -1;
  const int32_t band = GetCurrentRewardNum(stageNum);
  const int32_t lo = t->data_.GetIntValueByNumber("KEYMIN", band);
  const int32_t hi = t->data_.GetIntValueByNumber("KEYMAX", band);
  if (hi < lo || hi == INT32_MAX) return lo;  // a reversed or unbounded range has only its floor
  // The upper bound is exclusive, so a range of 2 to 4 is drawn as (2, 5).
  return TableRandom::Range(lo, hi + 1);
}

int32_t StageRewardData::GetStageRewardGold(int32_t stageNum) {
  const StageRewardData* t = Table();
  int32_t gold = 10;
  if (!t) return gold;
  const auto& stages = t->data_.GetFullIntData("Stage");
  const auto& divisors = t->data_.GetFullIntData("GoldDivNum");
  const size_t rows = std::min(stages.size(), divisors.size());
  // A divisor of 0 (or a missing band) adds nothing instead of dividing by zero.
  auto share = [&](int32_t stagesInBand, size_t row) {
    // Dividing in 64 bits covers the one quotient that does not fit an int, the minimum divided by
    // -1.
    return row < rows && divisors[row] != 0 ? Saturating::Narrow(int64_t{stagesInBand} / divisors[row]) : 0;
  };
  size_t i = 0;
  int32_t remaining = stageNum;
  // With "Stage" 1, 51, 101 and "GoldDivNum" 5, 10, 20, stage 70 gets 10 + 50 / 5 + 20 / 10 = 22.
  // Each band's share is rounded on its own.
  while (remaining > 0 && i + 1 < rows) {
    const int32_t length = Saturating::Sub(stages[i + 1], stages[i]);
    if (length >= remaining) break;
    gold = Saturating::Add(gold, share(length, i));
    remaining = Saturating::Sub(remaining, length);
    ++i;
  }
  // Pays the band the stage ends in, including the last row, which has no following "Stage" to
  // give it a length.
  if (remaining > 0) gold = Saturating::Add(gold, share(remaining, i));
  return gold;
}

int32_t StageRewardData::GetBossBonusKey01(int32_t stageNum, int32_t strongNum) {
  if (strongNum <= 0) return 0;
  const StageRewardData* t = Table();
  if (!t) return 0;
  const std::string column = "Boss" + std::to_string(strongNum);
  if (!t->data_.HasIntColumn(column)) return 0;
  const int32_t keys = t->data_.GetIntValueByNumber(column, GetCurrentRewardNum(stageNum));
  // A negative value, such as a lookup's -1 for an absent band, must not take keys away.
  return keys < 0 ? 0 : keys;
}
