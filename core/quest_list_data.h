// The daily-quest table ("Datas/QuestListData"): points, target count and text of each daily
// quest (14001 to 14007). Built at start-up, or on first use by a caller that finds it absent
// (IsLoaded false); afterwards only read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/balance_table.h"

class QuestListData : public BalanceTable<QuestListData> {
 public:
  // Quest numbers in file order.
  static const std::vector<int32_t>& GetAllNums();
  // "Point" (points the quest adds) and "Count" (its target); -1 for a number the table lacks.
  static int32_t GetPoint(int32_t questNumber);
  static int32_t GetCount(int32_t questNumber);
  // The translated text (key = the number), the last row's "Desc" as fallback.
  static std::string GetDesc(int32_t questNumber);

  QuestListData(Key, DataWrapper data) : BalanceTable(std::move(data)) {}

 private:
  friend BalanceTable;
  static TableResult<std::unique_ptr<QuestListData>> Build();
  static const char* const kNotLoaded;
  static std::unique_ptr<QuestListData>& Slot() { return questData; }

  static std::unique_ptr<QuestListData> questData;
};
