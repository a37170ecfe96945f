// The hero table ("Datas/CharacterData"): stats per level, level-up gold and card costs and
// the gacha weights of every hero (numbers from 12001). Built once by InitStaticData;
// afterwards only read through the static queries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/balance_table.h"

class CharacterData : public BalanceTable<CharacterData> {
 public:
  // The saved level of a hero, for the queries "at the hero's saved level". The save state
  // wires SaveDataObject::GetCharUpgrade here; unwired, every hero reads level 0.
  using SavedLevelReader = std::function<int32_t(int32_t charNum)>;
  static void SetSavedLevelReader(SavedLevelReader reader);

  // --- Stats. Levels are saved levels (0 = not owned).

  // Hero numbers in file order; empty when the table is not built.
  static const std::vector<int32_t>& GetAllNum();
  // "Grade", "PwrBasic", "HPBasic"; -1 for a number the table lacks.
  static int32_t GetGrade(int32_t charNum);
  static int32_t GetBasicPwr(int32_t charNum);
  static int32_t GetBasicHp(int32_t charNum);
  // "PwrUpgrade", "HPUpgrade"; 0 for a number the table lacks.
  static float GetUpgradePwr(int32_t charNum);
  static float GetUpgradeHp(int32_t charNum);
  // basic + upgrade x (lv - 1) in single precision; 0 when lv <= 0.
  static float GetPower(int32_t lv, int32_t charNum);
  static float GetHp(int32_t lv, int32_t charNum);

  // --- Level-up costs.

  // Gold of one level-up at level lv: "GoldCost" x 1 up to 10, x 2 to 30, x 4 to 100, x 8 beyond
  // (held at the int limits).
  static int32_t GetGoldCost(int32_t charNum, int32_t lv);
  // The same at the hero's saved level.
  static int32_t GetGoldCost(int32_t charNum);
  // Gold of upLvCnt level-ups in a row from the saved level (0 when upLvCnt <= 0).
  static int32_t GetGoldCostSum(int32_t charNum, int32_t upLvCnt);
  // Cards of one level-up at that level: 1, 2, 3 (2-9), 4 (10-29), 5 (30-99), 6 (100+).
  static int32_t GetNextLvCardCost(int32_t level);
  // Levels the cards pay for from currentLevel, at most 10; totalCost = the cards they spend.
  static int32_t GetLvUpCnt(int32_t currentLevel, int32_t cardNum, int32_t& totalCost);

  // --- Gacha (rolls through TableRandom).

  // One weighted random hero by "GetChance" / "SpecialChance"; -1 (logged) when the weights
  // total less than 2.
  static int32_t GetSingleGacha();
  static int32_t GetSpecialGacha();
  // Whole percent of the "GetChance" / "SpecialChance" weight held by heroes of that grade.
  static int32_t GetChanceRatePerGrade(int32_t grade);
  static int32_t GetSpecialChanceRatePerGrade(int32_t grade);

  int32_t chanceSum() const { return chanceSum_; }
  int32_t specialChanceSum() const { return specialChanceSum_; }

  CharacterData(Key, DataWrapper data) : BalanceTable(std::move(data)) {}

 private:
  friend BalanceTable;
  static TableResult<std::unique_ptr<CharacterData>> Build();
  static const char* const kNotLoaded;
  static std::unique_ptr<CharacterData>& Slot() { return charData; }
  static int32_t SavedLevel(int32_t charNum);

  int32_t chanceSum_ = 0;         ///< total of "GetChance"
  int32_t specialChanceSum_ = 0;  ///< total of "SpecialChance"

  static std::unique_ptr<CharacterData> charData;
};
