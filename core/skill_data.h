// The skill table ("Datas/SkillData"): power, colour, icon and gacha weight of every skill
// (numbers from 11001), with the level-cost table ("Datas/CostData") whose tiers set both the
// cards a skill level costs and the steps of its power growth. Built once by InitStaticData;
// afterwards only read through the static queries.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/balance_table.h"
#include "core/prop_color.h"

class SkillData : public BalanceTable<SkillData> {
 public:
  // Skill numbers in file order.
  static const std::vector<int32_t>& GetAllNum();
  // "BasicPwr" (percent at level 1), "Grade"; -1 for a number the table lacks.
  static int32_t GetBasicPwr(int32_t num);
  static int32_t GetGrade(int32_t num);
  // "Icon" (the icon sprite's name); "" for a number the table lacks.
  static const std::string& GetIcon(int32_t num);
  // The skill's colour ("R", "B", "Y"); none (logged) for a skill without one.
  static PropColor GetPropColor(int32_t num);
  // The distinct skill colours in order of first appearance in the file.
  static std::vector<PropColor> GetAllColor();
  // Power in percent at level lv: "BasicPwr" plus "UpPwr" of each cost tier per level in it,
  // held at the int limits.
  static int32_t GetPower(int32_t lv, int32_t skillNum);
  // Cards of one level-up at that level (the tier's "Cost"); 0 when no tier applies.
  static int32_t GetNextLvCost(int32_t level);
  // Levels the cards pay for from currentLevel, no cap; lastCard = the cards left.
  static int32_t GetUpgradeLvCnt(int32_t currentLevel, int32_t cardNum);
  static int32_t GetUpgradeLvCnt(int32_t currentLevel, int32_t cardNum, int32_t& lastCard);
  // One weighted random skill by "GetChance" (rolls through TableRandom); -1 (logged) when
  // the weights total less than 2.
  static int32_t GetSingleGacha();

  const DataWrapper& costData() const { return costData_; }
  int32_t chanceSum() const { return chanceSum_; }

  SkillData(Key, DataWrapper data, DataWrapper costData)
      : BalanceTable(std::move(data)), costData_(std::move(costData)) {}

 private:
  friend BalanceTable;
  static TableResult<std::unique_ptr<SkillData>> Build();
  static const char* const kNotLoaded;
  static std::unique_ptr<SkillData>& Slot() { return skillData; }
  // Levels from `level` on at the same card cost (the int maximum when it never changes).
  static int32_t LevelsAtSameCost(int32_t level);

  DataWrapper costData_;                              ///< "Level" and "Cost" of each tier
  std::map<int32_t, std::vector<int32_t>> upPwr;      ///< number -> power per level, per tier
  std::map<int32_t, PropColor> colors;                ///< number -> colour (only R, B, Y)
  int32_t chanceSum_ = 0;                             ///< total of "GetChance"

  static std::unique_ptr<SkillData> skillData;
};
