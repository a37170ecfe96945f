// The daily-quest table ("Datas/QuestListData"): points, target count and text of each daily
// quest (14001 to 14007). Built at start-up, or on first use by a caller that finds it absent
// (IsLoaded false); afterwards only read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data_wrapper.h"
#include "core/table_error.h"

class QuestListData {
 public:
  // Builds the table and makes it the one the queries answer from. On failure (logged) the
  // queries keep answering from the table built before, if any.
  static TableResult<const QuestListData*> InitStaticData();
  static bool IsLoaded();
  // Reset point for tests: forgets the table.
  static void ResetStaticData();

  // Quest numbers in file order.
  static const std::vector<int32_t>& GetAllNums();
  // "Point" (points the quest adds) and "Count" (its target); -1 for a number the table lacks.
  static int32_t GetPoint(int32_t questNumber);
  static int32_t GetCount(int32_t questNumber);
  // The translated text (key = the number), the last row's "Desc" as fallback.
  static std::string GetDesc(int32_t questNumber);

  const DataWrapper& data() const { return data_; }

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  QuestListData(Key, DataWrapper data) : data_(std::move(data)) {}

 private:
  static TableResult<std::unique_ptr<QuestListData>> Build();
  static const QuestListData* Table();

  DataWrapper data_;

  static std::unique_ptr<QuestListData> questData;
};
