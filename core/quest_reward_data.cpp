/*
 * Loads the reward tiers, checks their columns and reads them by row number. Callers take the row
 * numbers in grade order and then ask for the points and reward text of each. Without a table they
 * get an empty list, -1 or empty text.
 */
#include "core/quest_reward_data.h"

#include <algorithm>

namespace {

constexpr const char* kPath = "Datas/QuestRewardData";
constexpr const char* kTypeColumns[3] = {"Type1", "Type2", "Type3"};
const std::string kNoText;

}  // namespace

std::unique_ptr<QuestRewardData> QuestRewardData::questData;
const char* const QuestRewardData::kNotLoaded =
    "QuestRewardData is not loaded. Call QuestRewardData.InitStaticData() before use.";

TableResult<std::unique_ptr<QuestRewardData>> QuestRewardData::Build() {
  auto wrapper = DataWrapper::Load(kPath);
  if (!wrapper) return wrapper.error();
  auto table = std::make_unique<QuestRewardData>(Key{}, std::move(wrapper.value()));
  DataWrapper& d = table->data_;
  if (auto s = d.RequireUniqueNumbers(); !s) return s;
  if (auto s = d.ValuesToInt("Grade"); !s) return s;
  if (auto s = d.ValuesToInt("PointSum"); !s) return s;
  for (const char* column : kTypeColumns)
    if (auto s = d.RequireColumn(column); !s) return s;
  return table;
}

// Sorts positions rather than row numbers, because a grade is found by its position in the file.
// Rows 5, 6, 7 with grades 3, 1, 2 give positions 1, 2, 0 and so the list 6, 7, 5.
std::vector<int32_t> QuestRewardData::GetRowNumbersSortedByGrade() {
  const QuestRewardData* t = Table();
  if (!t) return {};
  std::vector<int32_t> rows = t->data_.GetAllNumbers();
  const auto& grades = t->data_.GetFullIntData("Grade");
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so rows of equal grade keep their file order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return grades[a] < grades[b]; });
  std::vector<int32_t> sorted;
  sorted.reserve(rows.size());
  for (size_t i : order) sorted.push_back(rows[i]);
  return sorted;
}

int32_t QuestRewardData::GetGrade(int32_t rewardRowNumber) {
  const QuestRewardData* t = Table();
  return t ? t->data_.GetIntValueByNumber("Grade", rewardRowNumber) : -1;
}

int32_t QuestRewardData::GetPointSum(int32_t rewardRowNumber) {
  const QuestRewardData* t = Table();
  return t ? t->data_.GetIntValueByNumber("PointSum", rewardRowNumber) : -1;
}

const std::string& QuestRewardData::GetRewardTypeString(int32_t rewardRowNumber, int32_t typeIndex) {
  const QuestRewardData* t = Table();
  if (!t) return kNoText;
  // In C++ the remainder takes the sign of typeIndex, so 3 is added before the second one: -4
  // gives -1, then 2, which is Type3.
  const int32_t variant = ((typeIndex % 3) + 3) % 3;
  return t->data_.GetStringValueByNumber(kTypeColumns[variant], rewardRowNumber);
}
