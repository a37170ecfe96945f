/*
 * Checks which calls the analytics facade makes on its backend by installing a service that writes
 * each call into a vector the test owns. A test either calls the static facade functions or starts
 * a component that follows the currencies, then compares operation, arguments, map and delta.
 * Balance changes come through SaveDataObject or are raised directly on the currency feed. The
 * installed service and the save data are static state, so the fixture sets up its own before a
 * test acts.
 */
#include <gtest/gtest.h>

#include "analytics/analytics_names.h"
#include "analytics/currency_feed.h"
#include "core/save_data_object.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "tests/analytics/analytics_fixture.h"
#include "tests/support/test_seam.h"

using namespace Velmora::Analytics;

namespace {

// Records every call, copying what it is given.
class RecordingService : public IAnalyticsService {
 public:
  // One call in flat form: op names the method, a to c hold its string arguments in order, and map
  // and delta stay empty or zero where the method has none. Both LogEvent overloads use the same
  // op, so an event without parameters shows as an empty map. The strings are owned because a
  // string_view's text may be gone after the call.
  struct Call {
    std::string op, a, b, c;
    AnalyticsMap map;
    std::int64_t delta = 0;
  };
  // Holds a reference, so the test can still read the calls after giving the service away.
  explicit RecordingService(std::vector<Call>& calls) : calls_(calls) {}
  bool IsReady() const override { return true; }
  void SetUserId(std::string_view id) override { calls_.push_back({"SetUserId", std::string(id), {}, {}, {}, 0}); }
  void SetUserProperty(std::string_view k, std::string_view v) override {
    calls_.push_back({"SetUserProperty", std::string(k), std::string(v), {}, {}, 0});
  }
  void LogEvent(std::string_view name) override { calls_.push_back({"LogEvent", std::string(name), {}, {}, {}, 0}); }
  void LogEvent(std::string_view name, const AnalyticsMap& p) override {
    calls_.push_back({"LogEvent", std::string(name), {}, {}, p, 0});
  }
  void WriteUserDocument(std::string_view c, std::string_view d, const AnalyticsMap& f) override {
    calls_.push_back({"Write", std::string(c), std::string(d), {}, f, 0});
  }
  void IncrementUserField(std::string_view c, std::string_view d, std::string_view f, std::int64_t n) override {
    calls_.push_back({"Increment", std::string(c), std::string(d), std::string(f), {}, n});
  }

 private:
  std::vector<Call>& calls_;
};

class AnalyticsLogging : public analyticstest::AnalyticsWorld {
 protected:
  void SetUp() override {
    AnalyticsWorld::SetUp();
    UseRecorder("uid");
  }
  // Calling this again acts as a reset, since the new service writes to the same, now empty,
  // vector. The user id travels separately from the service, so a test can have a working backend
  // without a user.
  void UseRecorder(std::string userId) {
    calls.clear();
    TestSeam::UseAnalyticsService(std::make_unique<RecordingService>(calls), std::move(userId));
  }
  // A facade component that only follows the currencies, started on the given balances.
  AnalyticsManager* StartTracker(std::int32_t gold, std::int32_t gem, std::int32_t key) {
    // Balances are in place before the component starts, because the start takes them as the
    // baseline for later differences.
    SaveDataObject::data = std::make_unique<SaveDataObject>();
    SaveDataObject::data->gold = gold;
    SaveDataObject::data->gem = gem;
    SaveDataObject::data->key01 = key;
    TestSeam::SetQueuedSaveHandler([](float) {});  // no save file here
    // Wait for the start-up chain: its backend swap would otherwise land mid-test.
    auto* m = StartManager(/*trackSessions=*/false);
    UseRecorder("uid");  // forget the start-up's own calls
    return m;
  }
  // Raises the save state's event as a balance change would.
  static void Raise(CurrencyType type, std::int32_t value) { CurrencyFeed::Changed(type).Raise(value); }
  // Keeps call order and returns copies. Useful because one balance change records an increment
  // next to its event.
  std::vector<RecordingService::Call> Named(const std::string& op) const {
    std::vector<RecordingService::Call> out;
    for (const auto& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }

  std::vector<RecordingService::Call> calls;
};

TEST_F(AnalyticsLogging, PairsBecomeOneParameterMapAndARepeatedKeyKeepsTheLastValue) {
  AnalyticsManager::Log("stage_clear", "stage_id", std::int64_t{4}, "wave_num", std::int64_t{5}, "stage_id",
                        std::int64_t{7});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].map, (AnalyticsMap{{"stage_id", std::int64_t{7}}, {"wave_num", std::int64_t{5}}}));
  EXPECT_EQ(AnalyticsManager::ParamPool::PooledCount(), 1u);  // the map went back
}

TEST_F(AnalyticsLogging, CountersAndProfileWritesNeedAUserIdAndANonZeroDelta) {
  // A zero delta is dropped before it reaches the service, so the two recorded calls are the
  // increment by 1 and the profile write.
  AnalyticsManager::IncrementUserStat("stages_cleared", 0);
  AnalyticsManager::IncrementUserStat("stages_cleared", 1);
  AnalyticsManager::WriteUserProfile(AnalyticsMap{{"highest_stage", 3}});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, "Increment");
  EXPECT_EQ(calls[0].a, "users");
  EXPECT_EQ(calls[0].b, "uid");
  EXPECT_EQ(calls[0].c, "stages_cleared");
  EXPECT_EQ(calls[0].delta, 1);
  EXPECT_EQ(calls[1].op, "Write");
  EXPECT_EQ(calls[1].b, "uid");

  std::vector<RecordingService::Call> none;
  // With an empty user id the increment and the profile write have no document to go to and are
  // dropped, while an event needs no user.
  TestSeam::UseAnalyticsService(std::make_unique<RecordingService>(none), "");
  AnalyticsManager::IncrementUserStat("stages_cleared", 1);
  AnalyticsManager::WriteUserProfile(AnalyticsMap{{"highest_stage", 3}});
  AnalyticsManager::Log("enemy_killed", "stage_id", std::int64_t{1});
  ASSERT_EQ(none.size(), 1u);  // only the event
  EXPECT_EQ(none[0].op, "LogEvent");
}

TEST_F(AnalyticsLogging, ThePoolKeepsAtMostThirtyTwoMaps) {
  std::vector<std::unique_ptr<AnalyticsMap>> rented;
  // One more than the pool keeps: when all 33 come back, the last is let go and the count stays at
  // 32.
  for (int i = 0; i < 33; ++i) rented.push_back(AnalyticsManager::ParamPool::Rent());
  EXPECT_GE(rented[0]->Capacity(), 8u);
  for (auto& m : rented) AnalyticsManager::ParamPool::Return(std::move(m));
  EXPECT_EQ(AnalyticsManager::ParamPool::PooledCount(), 32u);
  // Null is accepted. The rental after it must still give a real, empty map.
  AnalyticsManager::ParamPool::Return(nullptr);
  auto again = AnalyticsManager::ParamPool::Rent();
  EXPECT_TRUE(again->empty());
}

// Each change makes two calls, the event first and then a counter named after currency and
// direction. Gold going from 100 to 70 gives currency_spent with 30, and Key01 going from 0 to 10
// gives currency_earned with 10; the delta is a magnitude, and the sign lives in the name.
TEST_F(AnalyticsLogging, AFallingBalanceIsSpentAndARisingOneEarned) {
  StartTracker(100, 5, 0);
  SaveDataObject::AddGold(-30);
  SaveDataObject::AddKey01(10);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].a, "currency_spent");
  EXPECT_EQ(calls[0].map, (AnalyticsMap{{"currency_type", "Gold"}, {"delta", std::int64_t{30}}, {"source", "unknown"}}));
  EXPECT_EQ(calls[1].op, "Increment");
  EXPECT_EQ(calls[1].c, "total_Gold_spent");
  EXPECT_EQ(calls[1].delta, 30);
  EXPECT_EQ(calls[2].a, "currency_earned");
  EXPECT_EQ(calls[2].map, (AnalyticsMap{{"currency_type", "Key01"}, {"delta", std::int64_t{10}}, {"source", "unknown"}}));
  EXPECT_EQ(calls[3].c, "total_Key01_earned");
}

TEST_F(AnalyticsLogging, AHintHoldsForHalfASecondOfUnscaledTime) {
  StartTracker(100, 5, 0);
  platform::Time::SetTimeScale(0);  // a paused battle does not stop the window
  // A hint is not used up by the first change: the gem and gold changes at 0.3 s both carry
  // "shop". The gold change at 0.6 s lies past the window and falls back to "unknown".
  AnalyticsManager::HintNextCurrencySource(AnalyticsSources::Shop);
  Step(18);  // 0.3 s
  SaveDataObject::AddGem(-2);
  SaveDataObject::AddGold(100);
  Step(18);  // 0.6 s after the hint
  SaveDataObject::AddGold(100);
  const auto events = Named("LogEvent");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(*events[0].map.Find("source"), AnalyticsValue("shop"));
  EXPECT_EQ(*events[1].map.Find("source"), AnalyticsValue("shop"));
  EXPECT_EQ(*events[2].map.Find("source"), AnalyticsValue("unknown"));
  EXPECT_EQ(*events[0].map.Find("delta"), AnalyticsValue(std::int64_t{2}));
  // The time scale is global, so it goes back to normal for the tests that follow.
  platform::Time::SetTimeScale(1);
}

// Without a baseline there is nothing to subtract from, so the first value, 150, is stored and not
// reported as a gain of 50 over the saved 100.
TEST_F(AnalyticsLogging, TheFirstEventBeforeTheStartOnlySetsTheBaseline) {
  SaveDataObject::data = std::make_unique<SaveDataObject>();
  SaveDataObject::data->gold = 100;
  TestSeam::SetQueuedSaveHandler([](float) {});
  auto* m = CreateManager(/*trackSessions=*/false);  // enabled, not started yet
  UseRecorder("uid");
  Raise(CurrencyType::Gold, 150);
  EXPECT_TRUE(calls.empty());
  Step();  // the start keeps the baseline it already has
  // Gold keeps 150 from the event; the start does not put back the saved 100.
  EXPECT_EQ(m->lastGold, 150);
  EXPECT_EQ(m->lastGem, 0);
  Raise(CurrencyType::Gold, 150);  // no change: nothing
  EXPECT_TRUE(calls.empty());
  Raise(CurrencyType::Gold, 160);
  ASSERT_EQ(Named("LogEvent").size(), 1u);
  EXPECT_EQ(*calls[0].map.Find("delta"), AnalyticsValue(std::int64_t{10}));
}

// While disabled the component does not hear the 50, so its baseline stays at 100. The next value,
// 40, is therefore reported as 60 spent, not 10.
TEST_F(AnalyticsLogging, ADisabledTrackerFoldsMissedChangesIntoTheNextDifference) {
  auto* m = StartTracker(100, 0, 0);
  m->SetEnabled(false);
  Raise(CurrencyType::Gold, 50);
  EXPECT_TRUE(calls.empty());
  m->SetEnabled(true);
  Raise(CurrencyType::Gold, 40);
  ASSERT_EQ(Named("LogEvent").size(), 1u);
  EXPECT_EQ(*calls[0].map.Find("delta"), AnalyticsValue(std::int64_t{60}));
}

// The subtraction has to be done in 64 bits: 2,000,000,000 minus -2,000,000,000 is 4,000,000,000,
// beyond the 32-bit maximum of 2,147,483,647.
TEST_F(AnalyticsLogging, ExtremeBalancesGiveTheTrueDifference) {
  StartTracker(-2'000'000'000, 0, 0);
  Raise(CurrencyType::Gold, 2'000'000'000);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].a, "currency_earned");
  EXPECT_EQ(*calls[0].map.Find("delta"), AnalyticsValue(std::int64_t{4'000'000'000}));
}

}  // namespace
