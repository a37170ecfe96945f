// The records the save root holds besides its plain values: one of each daily record per game
// day, and the rewarded-ad load statistics.
#pragma once

#include <cstdint>
#include <optional>

#include "core/ordered_map.h"

// The daily shop's three offers of one game day and whether each was bought.
struct DailyShopProduct {
  std::int32_t item01 = 0;       // character number offered
  std::int32_t item01State = 0;  // 0 = not bought
  std::int32_t item02 = 0;       // skill number offered
  std::int32_t item02State = 0;
  std::int32_t item03 = 0;       // the day's third offer, 0 to 2
  std::int32_t item03State = 0;
  std::int32_t grade = 0;        // always 0
  friend bool operator==(const DailyShopProduct&, const DailyShopProduct&) = default;
};

// The daily quests of one game day.
struct DailyQuest {
  std::int32_t pointSum = 0;       // quest points claimed today
  std::int32_t rewardedCount = 0;  // bit i set = reward tier i claimed today (bits 0 to 4)
  std::int32_t rewardType = 0;     // which of the three reward columns pays today, 0 to 2
  // Progress per quest number; absent in a damaged record until the day's fetch repairs it.
  std::optional<OrderedMap<std::int32_t, std::int32_t>> questCount;
  // Points claimed per quest number; absent in a damaged record until the day's fetch repairs it.
  std::optional<OrderedMap<std::int32_t, bool>> questPointClaimed;
  friend bool operator==(const DailyQuest&, const DailyQuest&) = default;
};

// Count, sum, minimum and maximum of rewarded-ad load times in seconds.
struct RewardedAdLoadStats {
  std::int32_t sampleCount = 0;
  double sumSeconds = 0;
  float minSeconds = 0;
  float maxSeconds = 0;
  friend bool operator==(const RewardedAdLoadStats&, const RewardedAdLoadStats&) = default;
};
