// The player's one save root: balances, heroes and skills with levels and cards, equipped hero
// and skills, stage, tutorial flags, settings and the per-day records. It lives in the static
// `data` for the whole process and is written whole to "Save.dat" as one MS-NRBF stream.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/big_int.h"
#include "core/language.h"
#include "core/ordered_map.h"
#include "core/prop_color.h"
#include "core/save_records.h"
#include "core/sort_type.h"
#include "platform/system/date_time.h"

using platform::DateTime;

// The empty base of the save root; it adds nothing to the stream.
class Writable {};

class SaveDataObject : public Writable {
 public:
  // The daily reward steps of one game day.
  struct DailyReward {
    static constexpr std::int32_t RewardStepCount = 5;
    std::int32_t claimedCount = 0;  // steps claimed today, 0 to RewardStepCount
    friend bool operator==(const DailyReward&, const DailyReward&) = default;
  };

  // ---- Stored members, in stream order.
  std::optional<BigInt> score;  // high score; nothing sets it
  std::int32_t gold = 0;
  std::int32_t gem = 0;
  std::int32_t key01 = 0;  // the gacha key
  std::int32_t key02 = 0;  // nothing changes it
  std::int32_t key03 = 0;  // nothing changes it
  OrderedMap<DateTime, DailyShopProduct> dailyShopProduct;  // by local day key
  OrderedMap<DateTime, DailyReward> dailyReward;             // by local day key
  OrderedMap<DateTime, DailyQuest> dailyQuest;               // by local day key
  DateTime latestTime;  // last accepted network time, UTC; its local date is the game day
  Language currentLanguage = Language::ko;
  bool isLanguageSet = false;
  OrderedMap<std::int32_t, std::int32_t> skillUpgrade;    // skill level; 0 = not owned
  OrderedMap<std::int32_t, std::int32_t> skillCollected;  // skill cards held
  OrderedMap<std::int32_t, bool> skillNew;                // badge flag
  OrderedMap<PropColor, std::int32_t> selectedSkill;      // equipped skill per colour slot
  OrderedMap<std::int32_t, std::int32_t> charUpgrade;     // character level; 0 = not owned
  OrderedMap<std::int32_t, std::int32_t> charCollected;   // character cards held
  OrderedMap<std::int32_t, bool> charNew;                 // badge flag
  std::int32_t selectedChar = 0;
  std::int32_t stageNow = 0;
  DateTime lastShopAdsTime;  // nothing sets it
  DateTime lastAdsTime;      // nothing sets it
  SortType sortType = SortType::grd;
  OrderedMap<std::int32_t, bool> finTutorial;  // lesson number -> finished
  std::int32_t totalGold = 0;   // net sum of every gold change
  std::int32_t totalGem = 0;
  std::int32_t totalKey01 = 0;
  std::int32_t totalKey02 = 0;
  std::optional<RewardedAdLoadStats> rewardedAdLoadStats;  // absent in older saves
  std::vector<std::int32_t> availableNum;                  // a fixed list; read by nothing


  // ---- Constants.
  static constexpr float DefaultQueuedSaveDelaySeconds = 0.25f;  // seconds of game time
  static constexpr std::int32_t DailyQuestRewardTierCount = 5;
  static constexpr std::int32_t DailyQuestRewardTierMask = 31;
  static constexpr std::int32_t DailyQuestPointsDisplayMax = 100;
  // 2020-01-01 00:00, no time-zone mark.
  static DateTime QuestRewardTypeEpochLocal() { return DateTime::FromCivil(2020, 1, 1); }
  // The stored day of a new player.
  static DateTime NewPlayerLatestTime() { return DateTime::FromCivil(2026, 3, 26, 0, 0, 0, platform::DateTimeKind::Utc); }

  // ---- Process-wide state.
  static std::unique_ptr<SaveDataObject> data;  // the root, or none before start-up
  static std::string dataPath;                  // folder of the save file
  static std::string saveFileName;              // "Save.dat"

  // ---- The save file.
  static void SetDataPathFileName(const std::string& dataPath, const std::string& saveFileName);
  // Reads the file into data; true when a root was read (the integrity fill has then run). An
  // unreadable file that is not empty is moved aside first, so the new player never replaces it.
  static bool LoadData();
  // Makes the new player's root and writes it at once. The balance tables must be loaded.
  static void InitNewSaveDataObject();
  // Writes data to the file now.
  static void Save();
  // Save() when a root exists.
  static void SaveImmediate();
  // One write delaySeconds of game time after the last call (SaveDataSaveScheduler), or through
  // the handler installed for tests.
  static void QueueSave(float delaySeconds);
  // Makes every absent map present and empty; writes nothing.
  static void CheckIntegrity();

  // Replaces the queued writer (tests record queued writes with it); called with the delay (>= 0).
  using QueuedSaveHandler = std::function<void(float delaySeconds)>;
  static void SetQueuedSaveHandler(QueuedSaveHandler handler);

  // ---- Days.
  // The day key of an instant: 00:00 of its local calendar date, marked local. A time not marked
  // UTC counts as local time.
  static DateTime LocalCalendarDayFromUtc(DateTime utcInstant);
  // Which of the three quest reward columns pays on a day, 0 to 2.
  static std::int32_t GetQuestRewardTypeIndexForLocalDay(DateTime localCalendarDate);
  // Fresh per-day records for day d, drawn from the given table numbers (in table order).
  static DailyShopProduct NewDailyShopProduct(DateTime d, const std::vector<std::int32_t>& characterNums,
                                              const std::vector<std::int32_t>& skillNums);
  static DailyReward NewDailyReward() { return DailyReward{}; }
  static DailyQuest NewDailyQuest(DateTime d, const std::vector<std::int32_t>& questNums);

  // Back to the state before start-up (no root, no path, no queued writer). For tests.
  static void ResetStatics();

 private:
  static void InitData(const std::vector<std::int32_t>& characterNums, const std::vector<std::int32_t>& skillNums,
                       const std::vector<std::int32_t>& questNums);
  static void InitSkilllData(const std::vector<std::int32_t>& skillNums);
  static void InitCharData(const std::vector<std::int32_t>& characterNums);
  static QueuedSaveHandler queuedSaveHandler_;
};
