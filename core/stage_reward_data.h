// The stage-reward table ("Datas/StageRewardData"): bands of stages, each from its "Stage"
// on, with the key reward range, the boss bonus keys ("Boss1"..."Boss20", each optional) and
// the gold growth divisor. Built once by InitStaticData; afterwards only read.
#pragma once

#include <cstdint>
#include <memory>

#include "core/balance_table.h"

class StageRewardData : public BalanceTable<StageRewardData> {
 public:
  // The band of a stage: number of the last row whose "Stage" is at most stageNum; 0 for none.
  static int32_t GetCurrentRewardNum(int32_t stageNum);
  // Random keys in "KEYMIN"..."KEYMAX" of the band, both included (rolls through TableRandom);
  // -1 for a stage before the first band.
  static int32_t GetStageRewardKey(int32_t stageNum);
  // Gold for clearing the stage: 10 plus, per band passed, its stages / its "GoldDivNum".
  static int32_t GetStageRewardGold(int32_t stageNum);
  // Bonus keys for a boss of strength strongNum ("Boss" + strongNum) in the stage's band;
  // 0 for strongNum <= 0, an absent column, no band or a value below 0.
  static int32_t GetBossBonusKey01(int32_t stageNum, int32_t strongNum);

  StageRewardData(Key, DataWrapper data) : BalanceTable(std::move(data)) {}

 private:
  friend BalanceTable;
  static TableResult<std::unique_ptr<StageRewardData>> Build();
  static const char* const kNotLoaded;
  static std::unique_ptr<StageRewardData>& Slot() { return stageReward; }

  static std::unique_ptr<StageRewardData> stageReward;
};
