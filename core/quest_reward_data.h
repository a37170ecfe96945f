// The daily-quest reward tiers ("Datas/QuestRewardData"): order, points needed and the reward
// of each of three variants ("gold|500", "gem|10", "key01|5"). Built at start-up, or on first
// use by a caller that finds it absent (IsLoaded false); afterwards only read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/balance_table.h"

class QuestRewardData : public BalanceTable<QuestRewardData> {
 public:
  // A new list of the row numbers sorted ascending by "Grade".
  static std::vector<int32_t> GetRowNumbersSortedByGrade();
  // "Grade" and "PointSum"; -1 for a number the table lacks.
  static int32_t GetGrade(int32_t rewardRowNumber);
  static int32_t GetPointSum(int32_t rewardRowNumber);
  // "Type1", "Type2" or "Type3" for typeIndex mod 3 = 0, 1, 2 (remainder taken non-negative:
  // -1 reads "Type3"); last matching row; "" for a number the table lacks.
  static const std::string& GetRewardTypeString(int32_t rewardRowNumber, int32_t typeIndex);

  QuestRewardData(Key, DataWrapper data) : BalanceTable(std::move(data)) {}

 private:
  friend BalanceTable;
  static TableResult<std::unique_ptr<QuestRewardData>> Build();
  static const char* const kNotLoaded;
  static std::unique_ptr<QuestRewardData>& Slot() { return questData; }

  static std::unique_ptr<QuestRewardData> questData;
};
