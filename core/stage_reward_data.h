// The stage-reward table ("Datas/StageRewardData"): bands of stages, each from its "Stage"
// on, with the key reward range, the boss bonus keys ("Boss1"..."Boss20", each optional) and
// the gold growth divisor. Built once by InitStaticData; afterwards only read.
#pragma once

#include <cstdint>
#include <memory>

#include "core/data_wrapper.h"
#include "core/table_error.h"

class StageRewardData {
 public:
  // Builds the table and makes it the one the queries answer from. On failure (logged) the
  // queries keep answering from the table built before, if any.
  static TableResult<const StageRewardData*> InitStaticData();
  static bool IsLoaded();
  // Reset point for tests: forgets the table.
  static void ResetStaticData();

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

  const DataWrapper& data() const { return data_; }

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  StageRewardData(Key, DataWrapper data) : data_(std::move(data)) {}

 private:
  static TableResult<std::unique_ptr<StageRewardData>> Build();
  static const StageRewardData* Table();

  DataWrapper data_;

  static std::unique_ptr<StageRewardData> stageReward;
};
