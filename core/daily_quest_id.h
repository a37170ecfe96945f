// The daily quest numbers, as the quest table, the save's records and the reporters write them.
// ClearTop is never reported.
#pragma once

#include <cstdint>

enum class DailyQuestId : std::int32_t {
  DefeatEnemies = 14001,  // an enemy killed
  ClearStages = 14002,    // a stage won
  ClearTop = 14003,
  Gacha = 14004,          // a hero batch bought with keys
  ShowAds = 14005,        // a rewarded ad watched for a daily reward step
  Combo15 = 14006,        // an attack of more than 15 combo hits
  ClearNoDamage = 14007,  // the stage-ending hit while the hero's HP is full
};
