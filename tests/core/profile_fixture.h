// A new player on the designers' tables in a temporary folder, with the writes and events of
// each operation recorded: immediate writes by the save's write count, queued writes by a
// handler installed in place of the queued writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "platform/core/log.h"
#include "tests/core/table_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_seam.h"

// Sets TZ for the life of the object and puts the old value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    Set(tz);
  }
  ~ScopedTimeZone() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  static void Set(const char* tz) {
    if (tz) {
      setenv("TZ", tz, 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  std::optional<std::string> old_;
};

// The eight change events, counted.
struct EventCounts {
  int gold = 0, gem = 0, key01 = 0, charNew = 0, skillNew = 0, questCount = 0, questPoints = 0, questReward = 0;
  int lastGold = 0, lastGem = 0, lastKey01 = 0;
  int Total() const { return gold + gem + key01 + charNew + skillNew + questCount + questPoints + questReward; }
};

class ProfileFixture : public testing::Test {
 protected:
  void SetUp() override {
    LoadPlayerTables();
    ASSERT_TRUE(QuestRewardData::InitStaticData().ok());
    platform::Log::AddSink(log_);
    SaveDataObject::SetDataPathFileName(dir_.path().string(), "Save.dat");
    TestSeam::SetQueuedSaveHandler([this](float delay) {
      ++queued_;
      lastDelay_ = delay;
    });
    SaveDataObject::InitNewSaveDataObject();
    Subscribe();
    ResetCounts();
  }
  void TearDown() override {
    platform::Log::RemoveSink(log_);
  }

  void ResetCounts() {
    queued_ = 0;
    immediateBase_ = TestSeam::SaveCount();
    events_ = {};
  }
  int Immediate() const { return static_cast<int>(TestSeam::SaveCount() - immediateBase_); }
  int Queued() const { return queued_; }

  SaveDataObject& root() { return *SaveDataObject::data; }
  // Today's key: the new player's day unless a test moved it.
  platform::DateTime Today() const { return SaveDataObject::LocalCalendarDayFromUtc(SaveDataObject::data->latestTime); }

  testsupport::TempFolder dir_;
  std::shared_ptr<testsupport::CaptureSink> log_ = std::make_shared<testsupport::CaptureSink>();
  ScopedTimeZone zone_{"UTC0"};
  EventCounts events_;
  int queued_ = 0;
  float lastDelay_ = -1;
  std::int64_t immediateBase_ = 0;

 private:
  void Subscribe() {
    SaveDataObject::GoldChanged.Add([this](std::int32_t v) { ++events_.gold; events_.lastGold = v; });
    SaveDataObject::GemChanged.Add([this](std::int32_t v) { ++events_.gem; events_.lastGem = v; });
    SaveDataObject::Key01Changed.Add([this](std::int32_t v) { ++events_.key01; events_.lastKey01 = v; });
    SaveDataObject::CharNewChanged.Add([this] { ++events_.charNew; });
    SaveDataObject::SkillNewChanged.Add([this] { ++events_.skillNew; });
    SaveDataObject::DailyQuestCountChanged.Add([this] { ++events_.questCount; });
    SaveDataObject::DailyQuestPointsChanged.Add([this] { ++events_.questPoints; });
    SaveDataObject::DailyQuestRewardChanged.Add([this] { ++events_.questReward; });
  }
};
