// The in-run buff table ("Datas/BuffData"): offer class, offer weights and effect values per
// level, exclusions, names and texts of every buff (numbers from 13001). Built once by
// InitStaticData; afterwards only read through the static queries.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/balance_table.h"

class BuffData : public BalanceTable<BuffData> {
 public:
  // The buffs whose effect is applied at once when taken.
  static const std::vector<int32_t> immediateNum;

  // Buff numbers in file order.
  static const std::vector<int32_t>& GetAllNum();
  // "TypeNum": the offer class; -1 for a number the table lacks.
  static int32_t GetTypeNum(int32_t num);
  // "Name"; "" for a number the table lacks.
  static const std::string& GetName(int32_t num);
  // The translated description (key = the number), "Desc" as fallback.
  static std::string GetDesc(int32_t num);
  // Number of "Chance" entries: the highest level the buff can reach.
  static int32_t GetMaxLv(int32_t num);
  // Offer weight while held at currentLv (0 = not held).
  static int32_t GetChanceNum(int32_t num, int32_t currentLv);
  // Effect value at a level (1 = first "EffectNum" entry).
  static float GetEffectNum(int32_t num, int32_t currentLv);
  // Buffs no longer offered once this one is held (possibly empty).
  static const std::vector<int32_t>& GetDuplicateNum(int32_t num);

  BuffData(Key, DataWrapper data) : BalanceTable(std::move(data)) {}

 private:
  friend BalanceTable;
  static TableResult<std::unique_ptr<BuffData>> Build();
  static const char* const kNotLoaded;
  static std::unique_ptr<BuffData>& Slot() { return bfData; }

  std::map<int32_t, std::vector<float>> effectNum;     ///< number -> effect per level from 1
  std::map<int32_t, std::vector<int32_t>> chanceNum;   ///< number -> weight per held level from 0
  std::map<int32_t, std::vector<int32_t>> duplicateNum;///< number -> excluded buff numbers

  static std::unique_ptr<BuffData> bfData;
};
