/*
 * Holds the single save root and its file location, loads and writes it, and fills it with a new
 * player's starting values. The path and file name must be set before LoadData, which either
 * installs a root or leaves it null and returns false. The Init functions then fill a root that
 * the caller has to create first, because they dereference it unchecked. Writes go through Save,
 * directly or after a delay, and a flag set during loading can hold them back for the whole run.
 * The day and record builders here are shared by new players and by the daily fetches.
 */
#include "core/save_data_object.h"

#include "core/save_data_save_scheduler.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/binary_stream.h"
#include "core/util.h"
#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"
#include "platform/system/files.h"
#include "platform/system/local_time.h"

using platform::DateTime;

// Owns the root; null until one is loaded or created, and null again after a failed load.
std::unique_ptr<SaveDataObject> SaveDataObject::data;
std::string SaveDataObject::dataPath;
std::string SaveDataObject::saveFileName;
// When set, receives queued saves in place of the scheduler.
std::function<void(float)> SaveDataObject::queuedSaveHandler_;
// Counts writes started, whether or not they succeed; held-back calls are not counted.
std::int64_t SaveDataObject::saveCount_ = 0;
bool SaveDataObject::writesHeld_ = false;

namespace {

// A name beside the save that says it is damaged, stamped with the UTC time of the move.
std::string DamagedName(const std::string& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string name = path + ".damaged-" + stamp;
  // Two moves within the same second would share a stamp, so a taken name gets "-2", then "-3",
  // until one is free; an earlier kept file is not overwritten.
  for (int i = 2; platform::Files::Exists(name); ++i) name = path + ".damaged-" + stamp + "-" + std::to_string(i);
  return name;
}

// Keeps an unreadable save that holds something, so the new player never destroys progress.
void MoveDamagedSaveAside(const std::string& path) {
  // An empty file holds no progress, so it is left in place.
  if (platform::Files::Size(path) <= 0) return;
  const std::string aside = DamagedName(path);
  const platform::FileStatus moved = platform::Files::Rename(path, aside);
  if (moved.ok()) {
    platform::Log::Warning("The unreadable save was kept as " + aside);
  } else {
    platform::Log::Error("The unreadable save could not be kept aside: " + moved.reason);
  }
}

}  // namespace

// Only remembers the location; nothing is read or created until LoadData or Save.
void SaveDataObject::SetDataPathFileName(const std::string& path, const std::string& fileName) {
  dataPath = path;
  saveFileName = fileName;
}

bool SaveDataObject::LoadData() {
  WireTables();
  // Cleared on each load, so a hold from an earlier attempt does not block saving after a
  // successful one.
  writesHeld_ = false;
  const std::string path = BinaryStream::GetFilePath(dataPath, saveFileName, "");
  // What an interrupted write left beside the save would otherwise pile up run after run.
  platform::Files::RemoveLeftoverTemporaries(path);
  BinaryStream::LoadFailure failure = BinaryStream::LoadFailure::None;
  data = BinaryStream::Load<SaveDataObject>(dataPath, saveFileName, &failure);
  if (!data) {
    // NotOpened alone is also what a first run gives, with no file there; only a file that exists
    // yet cannot be opened holds writes.
    if (failure == BinaryStream::LoadFailure::NotOpened && platform::Files::Exists(path)) {
      // Not damage: the progress may be intact behind a permission or be no file of ours at all.
      writesHeld_ = true;
      platform::Log::Error("The save " + path + " could not be opened; it is left as it is and this run plays on without saving");
    } else if (failure == BinaryStream::LoadFailure::Malformed) {
      MoveDamagedSaveAside(path);
    }
    return false;
  }
  CheckIntegrity();
  return true;
}

void SaveDataObject::CheckIntegrity() {
  // Every map of the root is held by value: one absent from the stream was read as empty, so
  // nothing is left to fill here. The per-day quest record's own maps are repaired by the day's
  // fetch, which backfills them from the quest table.
}

void SaveDataObject::Save() {
  if (!data) {
    // A missing root is logged here, while SaveImmediate and QueueSave skip it silently.
    platform::Log::Info("Unkown Error : there is no save root to write");
    return;
  }
  if (writesHeld_) return;
  // Raised before the write, so it counts the attempt.
  ++saveCount_;
  BinaryStream::Save(*data, dataPath, saveFileName);
}

void SaveDataObject::SaveImmediate() {
  if (data) Save();
}

void SaveDataObject::QueueSave(float delaySeconds) {
  if (!data) return;
  // A negative delay is treated as 0.
  const float delay = std::max(delaySeconds, 0.0f);
  if (queuedSaveHandler_) {
    queuedSaveHandler_(delay);
  } else {
    SaveDataSaveScheduler::Instance()->Queue(delay);
  }
}


void SaveDataObject::ResetStatics() {
  data.reset();
  dataPath.clear();
  saveFileName.clear();
  queuedSaveHandler_ = nullptr;
  saveCount_ = 0;
  writesHeld_ = false;
  // A braced list in a range-for needs one element type, so the events are cleared in separate
  // groups that each share a type.
  for (auto* e : {&GoldChanged, &GemChanged, &Key01Changed}) e->Clear();
  for (auto* e : {&CharNewChanged, &SkillNewChanged, &DailyQuestCountChanged, &DailyQuestPointsChanged,
                  &DailyQuestRewardChanged})
    e->Clear();
}

DateTime SaveDataObject::LocalCalendarDayFromUtc(DateTime utcInstant) {
  const DateTime utc = platform::ToUniversalTime(utcInstant);
  // The date is cut after the conversion to local time, because the two calendars can differ:
  // 23:30 UTC is 08:30 the next day at UTC+9. The result is midnight marked Local, the form the
  // per-day maps use as key.
  return platform::ToLocalTime(utc).Date().WithKind(platform::DateTimeKind::Local);
}

std::int32_t SaveDataObject::GetQuestRewardTypeIndexForLocalDay(DateTime localCalendarDate) {
  const std::int64_t n = localCalendarDate.DaysSinceEpoch() - QuestRewardTypeEpochLocal().DaysSinceEpoch();
  // The remainder takes the sign of n, so days before the epoch need the shift: n = 4 gives 1,
  // while n = -1 gives -1 and then 2. The variant thus cycles through 0, 1, 2 without a break at
  // the epoch.
  std::int64_t r = n % 3;
  if (r < 0) r += 3;
  return static_cast<std::int32_t>(r);
}

DailyShopProduct SaveDataObject::NewDailyShopProduct(DateTime d, const std::vector<std::int32_t>& characterNums,
                                                     const std::vector<std::int32_t>& skillNums) {
  DailyShopProduct p;
  p.item01 = Util::PicOne(characterNums, d);
  p.item02 = Util::PicOne(skillNums, d);
  // The third offer depends on the day number alone and repeats every three days: day 20000 gives
  // 2, day 20001 gives 0.
  p.item03 = static_cast<std::int32_t>(d.DaysSinceEpoch() % 3);
  return p;
}

DailyQuest SaveDataObject::NewDailyQuest(DateTime d, const std::vector<std::int32_t>& questNums) {
  DailyQuest q;
  q.rewardType = GetQuestRewardTypeIndexForLocalDay(d);
  // Both optional maps are created and hold an entry for each listed quest, so a later fetch with
  // the same list has nothing to repair.
  q.questCount.emplace();
  q.questPointClaimed.emplace();
  for (std::int32_t n : questNums) {
    q.questCount->Add(n, 0);
    q.questPointClaimed->Add(n, false);
  }
  return q;
}

void SaveDataObject::InitData(const std::vector<std::int32_t>& characterNums, const std::vector<std::int32_t>& skillNums,
                              const std::vector<std::int32_t>& questNums) {
  // The root must already exist. Nothing is written here; saving is left to the caller.
  SaveDataObject& r = *data;
  r.rewardedAdLoadStats = RewardedAdLoadStats{};
  r.gold = r.gem = r.key01 = r.key02 = r.key03 = 0;
  r.stageNow = 1;
  r.sortType = SortType::pwr;
  r.dailyQuest = {};
  r.dailyShopProduct = {};
  r.dailyReward = {};
  // Set before the day is derived from it, so the three records below get the same key that
  // Today() computes and the first fetches find them.
  r.latestTime = NewPlayerLatestTime();
  const DateTime d = LocalCalendarDayFromUtc(r.latestTime);
  r.dailyShopProduct.Add(d, NewDailyShopProduct(d, characterNums, skillNums));
  r.dailyReward.Add(d, NewDailyReward());
  r.dailyQuest.Add(d, NewDailyQuest(d, questNums));
}

void SaveDataObject::InitSkilllData(const std::vector<std::int32_t>& skillNums) {
  SaveDataObject& r = *data;
  r.skillUpgrade = {};
  r.skillCollected = {};
  r.skillNew = {};
  r.selectedSkill = {};
  r.finTutorial = {};
  // Each listed skill gets an entry at 0, so lookups find it before the player has it.
  for (std::int32_t n : skillNums) {
    r.skillUpgrade.Add(n, 0);
    r.skillCollected.Add(n, 0);
    r.skillNew.Add(n, false);
  }
  // Set is needed here: Add would refuse numbers the loop has already entered. It also creates a
  // starter's entry if the list lacks it, so the three selected skills below have upgrade 1 in any
  // case.
  for (std::int32_t n : {11001, 11002, 11003}) r.skillUpgrade.Set(n, 1);
  r.selectedSkill.Add(PropColor::Red, 11001);
  r.selectedSkill.Add(PropColor::Blu, 11002);
  r.selectedSkill.Add(PropColor::Yel, 11003);
}

void SaveDataObject::InitCharData(const std::vector<std::int32_t>& characterNums) {
  SaveDataObject& r = *data;
  r.charUpgrade = {};
  r.charCollected = {};
  r.charNew = {};
  std::string joined;
  for (std::size_t i = 0; i < characterNums.size(); ++i) joined += (i ? ", " : "") + std::to_string(characterNums[i]);
  platform::Log::Info("InitcharData. GetAll Num : " + joined);
  for (std::int32_t n : characterNums) {
    r.charUpgrade.Add(n, 0);
    r.charCollected.Add(n, 0);
    r.charNew.Add(n, false);
  }
  // The starting character is raised from 0 to 1 by Set, which overwrites the loop's entry, and is
  // then selected.
  r.charUpgrade.Set(12001, 1);
  r.selectedChar = 12001;
}

PLATFORM_RESET_HOOK(SaveDataObject::ResetStatics);
