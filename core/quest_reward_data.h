// The daily-quest reward tiers ("Datas/QuestRewardData"): order, points needed and the reward
// of each of three variants ("gold|500", "gem|10", "key01|5"). Built at start-up, or on first
// use by a caller that finds it absent (IsLoaded false); afterwards only read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data_wrapper.h"
#include "core/table_error.h"

class QuestRewardData {
 public:
  // Builds the table and makes it the one the queries answer from. On failure (logged) the
  // queries keep answering from the table built before, if any.
  static TableResult<const QuestRewardData*> InitStaticData();
  static bool IsLoaded();
  // Reset point for tests: forgets the table.
  static void ResetStaticData();

  // A new list of the row numbers sorted ascending by "Grade".
  static std::vector<int32_t> GetRowNumbersSortedByGrade();
  // "Grade" and "PointSum"; -1 for a number the table lacks.
  static int32_t GetGrade(int32_t rewardRowNumber);
  static int32_t GetPointSum(int32_t rewardRowNumber);
  // "Type1", "Type2" or "Type3" for typeIndex mod 3 = 0, 1, 2 (remainder taken non-negative:
  // -1 reads "Type3"); last matching row; "" for a number the table lacks.
  static const std::string& GetRewardTypeString(int32_t rewardRowNumber, int32_t typeIndex);

  const DataWrapper& data() const { return data_; }

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  QuestRewardData(Key, DataWrapper data) : data_(std::move(data)) {}

 private:
  static TableResult<std::unique_ptr<QuestRewardData>> Build();
  static const QuestRewardData* Table();

  DataWrapper data_;

  static std::unique_ptr<QuestRewardData> questData;
};
