// The player's one save root: balances, heroes and skills with levels and cards, equipped hero
// and skills, stage, tutorial flags, settings and the per-day records. It lives in the static
// `data` for the whole process and is written whole to "Save.dat" as one MS-NRBF stream.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/big_int.h"
#include "core/currency_type.h"
#include "core/daily_quest_id.h"
#include "core/language.h"
#include "core/ordered_map.h"
#include "core/prop_color.h"
#include "core/save_records.h"
#include "core/sort_type.h"
#include "platform/core/event.h"
#include "platform/system/date_time.h"

// The empty base of the save root; it adds nothing to the stream.
class Writable {};

class SaveDataObject : public Writable {
 public:
  // The daily reward steps of one game day.
  struct DailyReward {
    static constexpr std::int32_t RewardStepCount = 5;
    // What each step grants, in step order.
    struct StepReward {
      CurrencyType currency;
      std::int32_t amount;
    };
    static constexpr std::array<StepReward, RewardStepCount> StepRewards{{
        {CurrencyType::Gold, 70}, {CurrencyType::Gold, 150}, {CurrencyType::Gem, 30}, {CurrencyType::Gem, 60},
        {CurrencyType::Key01, 3}}};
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
  OrderedMap<platform::DateTime, DailyShopProduct> dailyShopProduct;  // by local day key
  OrderedMap<platform::DateTime, DailyReward> dailyReward;             // by local day key
  OrderedMap<platform::DateTime, DailyQuest> dailyQuest;               // by local day key
  platform::DateTime latestTime;  // last accepted network time, UTC; its local date is the game day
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
  platform::DateTime lastShopAdsTime;  // nothing sets it
  platform::DateTime lastAdsTime;      // nothing sets it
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
  static platform::DateTime QuestRewardTypeEpochLocal() { return platform::DateTime::FromCivil(2020, 1, 1); }
  // The stored day of a new player.
  static platform::DateTime NewPlayerLatestTime() {
    return platform::DateTime::FromCivil(2026, 3, 26, 0, 0, 0, platform::DateTimeKind::Utc);
  }

  // ---- Process-wide state.
  static std::unique_ptr<SaveDataObject> data;  // the root, or none before start-up
  static std::string dataPath;                  // folder of the save file
  static std::string saveFileName;              // "Save.dat"

  // ---- The save file.
  static void SetDataPathFileName(const std::string& dataPath, const std::string& saveFileName);
  // Reads the file into data; true when a root was read (the integrity fill has then run). An
  // unreadable file that is not empty is moved aside first, so the new player never replaces it;
  // a save that exists but can't be opened stays where it is and this run writes nothing.
  static bool LoadData();
  // Makes the new player's root and writes it at once. The balance tables must be loaded.
  static void InitNewSaveDataObject();
  // Writes data to the file now (nothing while the save that could not be opened is held).
  static void Save();
  // Save() when a root exists.
  static void SaveImmediate();
  // One write delaySeconds of game time after the last call (SaveDataSaveScheduler).
  static void QueueSave(float delaySeconds);
  // Makes every absent map present and empty; writes nothing.
  static void CheckIntegrity();

  // ---- Days.
  // The day key of an instant: 00:00 of its local calendar date, marked local. A time not marked
  // UTC counts as local time.
  static platform::DateTime LocalCalendarDayFromUtc(platform::DateTime utcInstant);
  // Which of the three quest reward columns pays on a day, 0 to 2.
  static std::int32_t GetQuestRewardTypeIndexForLocalDay(platform::DateTime localCalendarDate);
  // Fresh per-day records for day d, drawn from the given table numbers (in table order).
  static DailyShopProduct NewDailyShopProduct(platform::DateTime d, const std::vector<std::int32_t>& characterNums,
                                              const std::vector<std::int32_t>& skillNums);
  static DailyReward NewDailyReward() { return DailyReward{}; }
  static DailyQuest NewDailyQuest(platform::DateTime d, const std::vector<std::int32_t>& questNums);

  // True when the save on disk could not be opened at start and is being left alone.
  static bool WritesHeld() { return writesHeld_; }

  // ---- Change events. Handlers run inside the operation, in the order they were added.
  static platform::Event<std::int32_t> GoldChanged;   // the new gold balance
  static platform::Event<std::int32_t> GemChanged;    // the new gem balance
  static platform::Event<std::int32_t> Key01Changed;  // the new key balance
  static platform::Event<> CharNewChanged;            // a hero's new badge may have changed
  static platform::Event<> SkillNewChanged;           // a skill's new badge may have changed
  static platform::Event<> DailyQuestCountChanged;    // today's quest progress rose
  static platform::Event<> DailyQuestPointsChanged;   // today's quest points were claimed
  static platform::Event<> DailyQuestRewardChanged;   // today's reward tiers were claimed

  // ---- Profile operations. Each names its write: "queued" (one write 0.25 s of game time after
  // the last queued change), "immediate" (the file now) or none. Without a root, getters read 0
  // (false) and changes do nothing. A number a map lacks reads as 0 (false); an increment of it
  // starts from 0 and makes the entry.

  // Balances. A change adds to the running total too, may go below zero, raises its event with
  // the new balance and then queues a write.
  static void AddGold(std::int32_t amt);
  static void AddGem(std::int32_t amt);
  static void AddKey01(std::int32_t amt);
  static std::int32_t GetGoldAmount();
  static std::int32_t GetGemAmount();
  static std::int32_t GetKey01();

  // Stage and selected hero (immediate).
  static std::int32_t GetStageNow();
  // The stage the battle plays: the saved one, or 1 for a saved one below 1 (a damaged save, or
  // a win at the int maximum wrapped round); the save itself keeps what it holds.
  static std::int32_t GetStageToPlay();
  // The stage after the one played, wrapping at the int maximum.
  static void SetStageNext();
  static std::int32_t GetSelectedChar();
  static void ChangeSelectedCharacter(std::int32_t charNum);

  // Heroes: level (0 = not owned) and cards (queued); AddCharCollected flags the hero new when
  // cards were gained and raises CharNewChanged whatever the count.
  static std::int32_t GetCharUpgrade(std::int32_t charNum);
  static void SetCharUpgrade(std::int32_t charNum, std::int32_t count);  // level += count
  static std::int32_t GetCharCollected(std::int32_t charNum);
  static void SetCharCollected(std::int32_t num, std::int32_t cnt);  // cards = cnt
  static void AddCharCollected(std::int32_t num, std::int32_t cnt);  // cards += cnt
  static bool IsCharNew(std::int32_t num);
  static void ClearAllCharNew();  // queued, raises CharNewChanged
  static bool HasAnyCharNew();

  // Skills, as the heroes; the equipped skill per colour slot is written at once.
  static std::int32_t GetSkillUpgrade(std::int32_t num);
  static void SetSkillUpgrade(std::int32_t num, std::int32_t lv);  // level += lv
  static std::int32_t GetSkillCollected(std::int32_t num);
  static void SetSkillCollected(std::int32_t num, std::int32_t cnt);
  static void AddSkillCollected(std::int32_t num, std::int32_t cnt);
  static bool IsSkillNew(std::int32_t num);
  static void ClearAllSkillNew();
  static bool HasAnySkillNew();
  static std::int32_t GetSelectedSkill(std::int32_t prop);  // prop: a PropColor value
  // The colour-slot map itself, for reading; empty without a root.
  static const OrderedMap<PropColor, std::int32_t>& GetSelectedSkills();
  // Equips the skill in the slot of its own colour (immediate).
  static void ChangeSelectedSkill(std::int32_t num);

  // Character list order (immediate) and tutorial flags (no write: the next write carries it).
  static SortType GetSortType();
  static void SaveSortType(SortType sortType);
  static bool IsFinishedTutorial(std::int32_t stage);
  static void SetFinishTutorial(std::int32_t stage);

  // Rewarded-ad load times. A negative or non-finite sample is ignored; a taken one is queued.
  static void RecordRewardedAdLoadDurationSeconds(float seconds);
  static std::int32_t GetRewardedAdLoadSampleCount();
  static float GetRewardedAdLoadAverageSeconds();
  static float GetRewardedAdLoadMinSeconds();
  static float GetRewardedAdLoadMaxSeconds();

  // ---- Today's records. Today is the local date of latestTime. A fetch makes a missing record
  // (or repairs a damaged quest record) and then writes at once; otherwise it writes nothing.
  // The pointers are to the stored records (nullptr without a root); they stay valid until a
  // new day's record is added, so callers use them at once and do not keep them.
  static DailyShopProduct* GetDailyShopProduct();
  static DailyReward* GetDailyReward();  // claimedCount clamped into 0 to 5 on every fetch
  static DailyQuest* GetDailyQuest();

  // Quest progress (queued, DailyQuestCountChanged when it moves), capped at the quest's target.
  static void AddDailyQuestCount(std::int32_t questNumber, std::int32_t delta);
  static void AddDailyQuestCount(DailyQuestId quest, std::int32_t delta) {
    AddDailyQuestCount(static_cast<std::int32_t>(quest), delta);
  }
  static std::int32_t GetDailyQuestCount(std::int32_t questNumber);
  static bool IsDailyQuestComplete(std::int32_t questNumber);
  // Quest points: claimable once a day when the quest is complete (immediate on success).
  static bool IsDailyQuestPointClaimed(std::int32_t questNumber);
  static bool CanClaimDailyQuestPoints(std::int32_t questNumber);
  static bool TryClaimDailyQuestPoints(std::int32_t questNumber);
  static std::int32_t GetDailyQuestPointsTotal();
  static std::int32_t GetDailyQuestPointsDisplay();  // at most DailyQuestPointsDisplayMax

  // Reward tiers 0 to 4: the quest reward rows by grade; tier i pays once today's points reach
  // its PointSum. Claiming grants every reached, unclaimed tier at once (immediate on success).
  static bool IsQuestRewardTierClaimed(std::int32_t tierIndex);
  static bool IsQuestRewardTierClaimableNow(std::int32_t tierIndex);
  static bool TryClaimAllUnlockedQuestRewardTiers();
  // Grants a reward text "kind|amount" (kind gold, gem or key01, any case; amount above 0);
  // anything else grants nothing.
  static void ApplyQuestRewardSpec(const std::string& spec);
  static void EnsureQuestRewardDataLoaded();

  // The five daily reward steps, strictly in order (immediate on success).
  static bool TryClaimDailyRewardStep(std::int32_t stepIndex);

  // ---- The game day. Moves latestTime forward to a network time on a later local day, makes
  // that day's records and writes at once; an answer on the same or an earlier day is ignored.
  static void SaveTime(platform::DateTime sTimeUtc);

  // Back to the state before start-up (no root, no path, no queued writer, no event handlers,
  // no writes counted).
  static void ResetStatics();

 private:
  friend struct TestSeam;  // tests/support/test_seam.h: the queued writer replaced, the writes counted

  static void InitData(const std::vector<std::int32_t>& characterNums, const std::vector<std::int32_t>& skillNums,
                       const std::vector<std::int32_t>& questNums);
  static void InitSkilllData(const std::vector<std::int32_t>& skillNums);
  static void InitCharData(const std::vector<std::int32_t>& characterNums);
  // The day key of latestTime; the root must exist.
  static platform::DateTime Today();
  // Fresh records for day d from the loaded tables.
  static DailyShopProduct FreshDailyShopProduct(platform::DateTime d);
  static DailyQuest FreshDailyQuest(platform::DateTime d);
  // Points tables and the save to each other (the hero table reads saved levels).
  static void WireTables();

  // Called with the delay instead of the scheduler, when set.
  static std::function<void(float delaySeconds)> queuedSaveHandler_;
  static std::int64_t saveCount_;  // writes of the root since the last reset
  static bool writesHeld_;
};
