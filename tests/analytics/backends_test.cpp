#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <thread>

#include "analytics/cloudnest_analytics_service.h"
#include "analytics/null_analytics_service.h"
#include "platform/services/cloud_store_file.h"
#include "platform/system/data_folder.h"
#include "tests/analytics/analytics_fixture.h"

using namespace Velmora::Analytics;
using platform::EventParameterValue;

namespace {

TEST(ToParameter, ConvertsEachValueKindByItsExactType) {
  enum class Fruit { Apple };
  (void)Fruit::Apple;
  struct Case {
    const char* what;
    AnalyticsValue value;
    EventParameterValue expected;
  };
  // Only some integer types stay numbers: the signed 16, 32 and 64 bit ones and the unsigned byte
  // become int64, while uint32, uint64 and the signed byte become text. The largest uint64 could
  // not fit an int64 at all. A float is widened as it is, so 0.1f is expected as the double
  // nearest to nothing but itself, which differs from the literal 0.1.
  const Case cases[] = {
      {"null", AnalyticsValue(), std::string()},
      {"null text pointer", static_cast<const char*>(nullptr), std::string()},
      {"text", "shop", std::string("shop")},
      {"true", true, std::int64_t{1}},
      {"false", false, std::int64_t{0}},
      {"int64", std::int64_t{-9'000'000'000}, std::int64_t{-9'000'000'000}},
      {"int32", std::int32_t{-5}, std::int64_t{-5}},
      {"int16", std::int16_t{-300}, std::int64_t{-300}},
      {"byte", std::uint8_t{255}, std::int64_t{255}},
      {"double", 2.25, 2.25},
      {"float", 0.5f, 0.5},
      {"float widened exactly", 0.1f, static_cast<double>(0.1f)},
      {"enum", AnalyticsValue::Enum("Apple"), std::string("Apple")},
      {"uint32", std::uint32_t{4'000'000'000u}, std::string("4000000000")},
      {"uint64", std::numeric_limits<std::uint64_t>::max(), std::string("18446744073709551615")},
      {"signed byte", std::int8_t{-7}, std::string("-7")},
      {"char", 'x', std::string("x")},
      {"other", OtherValue{"(1, 2)"}, std::string("(1, 2)")},
  };
  // EXPECT lets the loop go on after a mismatch, and the label in the message tells which row
  // failed.
  for (const auto& c : cases) {
    const auto p = CloudnestAnalyticsService::ToParameter("k", c.value);
    EXPECT_EQ(p.name, "k") << c.what;
    EXPECT_EQ(p.value, c.expected) << c.what;
  }
}

TEST(NullAnalyticsService, IsReadyAndSwallowsEverything) {
  NullAnalyticsService s;
  EXPECT_TRUE(s.IsReady());
  // These calls return nothing to compare; the test holds as long as they come back without
  // throwing or crashing.
  s.LogEvent("e", AnalyticsMap{{"a", 1}});
  s.WriteUserDocument("users", "u", AnalyticsMap{{"a", 1}});
  s.IncrementUserField("users", "u", "f", 1);
}

class CloudnestBackend : public analyticstest::AnalyticsWorld {};

TEST_F(CloudnestBackend, LogsEventsWithTypedParametersInTheCallersOrder) {
  CloudnestAnalyticsService s;
  ASSERT_TRUE(s.IsReady());
  s.SetUserId("uid1");
  s.LogEvent("plain", AnalyticsMap{});
  s.LogEvent("typed", AnalyticsMap{{"z", "text"}, {"a", true}, {"m", 0.5f}});
  const auto events = Events();
  // ASSERT stops the test here, because the lines below index into the list and would read past
  // its end if an event were missing.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "plain");
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[0].userId, "uid1");
  ASSERT_EQ(events[1].parameters.size(), 3u);
  // The names z, a, m are in neither rising nor falling order, so a container that sorted its keys
  // would fail here.
  EXPECT_EQ(events[1].parameters[0], (platform::EventParameter{"z", std::string("text")}));
  EXPECT_EQ(events[1].parameters[1], (platform::EventParameter{"a", std::int64_t{1}}));
  EXPECT_EQ(events[1].parameters[2], (platform::EventParameter{"m", 0.5}));
}

TEST_F(CloudnestBackend, WritesASnapshotOfTheFieldsAndSkipsMissingAddresses) {
  CloudnestAnalyticsService s;
  AnalyticsMap fields{{"highest_stage", 12}, {"tutorial_6_done", true}, {"name", "x"}};
  s.WriteUserDocument("users", "u1", fields);
  // The write must have taken its own copy by now. Had it kept a reference to the map, the
  // document could show 99 or no fields instead of 12.
  fields.Set("highest_stage", 99);  // the caller reuses its map at once
  fields.Clear();
  // Each of these four calls lacks one part of its address: the id, the collection, the field
  // name, the id again. They are dropped silently, which the check for warnings at the end
  // confirms.
  s.WriteUserDocument("users", "", AnalyticsMap{{"a", 1}});
  s.WriteUserDocument("", "u1", AnalyticsMap{{"a", 1}});
  s.IncrementUserField("users", "u1", "", 5);
  s.IncrementUserField("users", "", "stages_cleared", 5);

  const auto doc = Document("users", "u1");
  ASSERT_TRUE(doc);
  EXPECT_EQ(*doc, (platform::DocumentFields{{"highest_stage", std::int64_t{12}},
                                            {"name", std::string("x")},
                                            {"tutorial_6_done", true}}));
  EXPECT_FALSE(Document("users", ""));
  EXPECT_FALSE(log->Contains(platform::LogLevel::Warning, "[Analytics]"));
}

TEST_F(CloudnestBackend, MergesKeepOtherFieldsAndAFirstOnlyFieldKeepsItsFirstValue) {
  CloudnestAnalyticsService s;
  s.WriteUserDocument("users", "u1", AnalyticsMap{{"a", 1}, {"first", TextIfMissing{"one"}}});
  // The second write adds b beside a instead of replacing the document, and its "two" is ignored
  // because the field already holds "one".
  s.WriteUserDocument("users", "u1", AnalyticsMap{{"b", 2}, {"first", TextIfMissing{"two"}}});
  const auto doc = Document("users", "u1");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->at("a"), platform::DocumentValue(std::int64_t{1}));
  EXPECT_EQ(doc->at("b"), platform::DocumentValue(std::int64_t{2}));
  EXPECT_EQ(doc->at("first"), platform::DocumentValue(std::string("one")));
}

TEST_F(CloudnestBackend, ConcurrentIncrementsAreNotLost) {
  CloudnestAnalyticsService s;
  s.IncrementUserField("users", "u1", "session_count", 1);
  s.IncrementUserField("users", "u1", "session_count", 1);  // back to back: both count
  // The database is shared by every thread that finishes a task; increments from several of
  // them meet on the worker at once.
  constexpr int kThreads = 4;
  // Four threads of 500 increments by 3 must add up to 6000; an update that read an old total and
  // wrote it back would leave less.
  constexpr int kEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&s] {
      for (int i = 0; i < kEach; ++i) s.IncrementUserField("users", "u1", "total_Gold_earned", 3);
    });
  // The threads hold a reference to the service, so they must end before it goes out of scope, and
  // the total is complete only once they have made their calls.
  for (auto& t : threads) t.join();
  const auto doc = Document("users", "u1");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->at("session_count"), platform::DocumentValue(std::int64_t{2}));
  EXPECT_EQ(doc->at("total_Gold_earned"), platform::DocumentValue(std::int64_t{3 * kThreads * kEach}));
}

TEST_F(CloudnestBackend, AFailedWriteOrIncrementLogsOneWarningAndKeepsNothing) {
  // The script makes writes fail with a fixed text, which must reach the log unchanged behind a
  // prefix that tells a write from an increment.
  UseServices({}, {}, {platform::DocumentScript::WriteMode::Fail, "PERMISSION_DENIED: write rejected"});
  CloudnestAnalyticsService s;
  s.WriteUserDocument("users", "u1", AnalyticsMap{{"a", 1}});
  s.IncrementUserField("users", "u1", "session_count", 1);
  EXPECT_FALSE(Document("users", "u1"));
  EXPECT_EQ(log->Count("[Analytics] Vaultdoc write failed: PERMISSION_DENIED: write rejected"), 1);
  EXPECT_EQ(log->Count("[Analytics] Vaultdoc increment failed: PERMISSION_DENIED: write rejected"), 1);
}

TEST_F(CloudnestBackend, ABadDocumentPathIsRefusedWithAWarning) {
  CloudnestAnalyticsService s;
  // A user id with a slash would make the path point somewhere else; the database refuses it.
  s.WriteUserDocument("users/a/b/sessions", "s1", AnalyticsMap{{"a", 1}});
  // Unlike an empty id, which is skipped without a word, an id that is present but malformed is
  // refused with a warning. The increment below has an empty part between its two slashes.
  s.WriteUserDocument("users", "../etc", AnalyticsMap{{"a", 1}});
  s.IncrementUserField("users//sessions", "s1", "n", 1);
  // Flushed before counting, so that the refusals of the queued calls have been logged.
  CloudServices::DefaultDatabase()->Flush();
  EXPECT_EQ(log->Count("[Analytics] Vaultdoc write failed: invalid collection path \"users/a/b/sessions\""), 1);
  EXPECT_EQ(log->Count("[Analytics] Vaultdoc write failed: invalid document id \"../etc\""), 1);
  EXPECT_EQ(log->Count("[Analytics] Vaultdoc increment failed: invalid collection path"), 1);
  EXPECT_FALSE(Document("users/a/b/sessions", "s1"));
}

TEST_F(CloudnestBackend, WithoutTheDatabaseSendsNeitherDocumentsNorEvents) {
  UseServices({}, {}, {}, /*databaseAvailable=*/false);
  CloudnestAnalyticsService s;
  EXPECT_FALSE(s.IsReady());
  // Events and user properties need no document, yet they are held back too: without the database
  // the whole backend counts as not ready.
  s.SetUserId("u1");
  s.SetUserProperty("device_model", "x");
  s.LogEvent("e");
  s.LogEvent("e", AnalyticsMap{{"a", 1}});
  s.WriteUserDocument("users", "u1", AnalyticsMap{{"a", 1}});
  s.IncrementUserField("users", "u1", "n", 1);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(UserProperties().empty());
  // The database file is there for the other stand-ins; the document is not.
  UseServices();
  // Read through a new set of services with the database available, since the set used above could
  // not show a document even if one had been stored.
  EXPECT_FALSE(Document("users", "u1"));
}

TEST_F(CloudnestBackend, TheDefaultServicesFollowTheDataFolder) {
  CloudServices::ResetStatics();
  const auto a = dataDir() / "a";
  const auto b = dataDir() / "b";
  platform::DataFolder::Set(a);
  CloudServices::Analytics()->LogEvent("in_a");
  // The event must be written before the folder changes, so that it lands in the store of folder
  // a.
  CloudServices::Analytics()->Flush();
  platform::DataFolder::Set(b);
  CloudServices::Analytics()->LogEvent("in_b");
  // The services are fetched anew after the switch, so the store read here is that of folder b,
  // and in_a must not appear in it.
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "in_b");
  EXPECT_TRUE(std::filesystem::exists(a / platform::kCloudStoreFileName));
}

}  // namespace

#include "analytics/utc_text.h"

namespace {

TEST(UtcText, WritesRoundTripTextWithSevenFractionDigits) {
  using namespace std::chrono;
  // The nanoseconds end in 89 to tell cutting from rounding: 123456789 gives the seven digits
  // 1234567, where rounding would give 1234568.
  const sys_time<nanoseconds> t = sys_days{year{2025} / 1 / 31} + hours{9} + minutes{5} + seconds{7} +
                                  nanoseconds{123'456'789};
  // The cast is needed because the system clock may tick more coarsely than a nanosecond, and such
  // a conversion is not implicit.
  EXPECT_EQ(FormatUtcRoundTrip(time_point_cast<system_clock::duration>(t)), "2025-01-31T09:05:07.1234567Z");
  // A zero fraction still fills its seven digits.
  EXPECT_EQ(FormatUtcRoundTrip(system_clock::time_point{}), "1970-01-01T00:00:00.0000000Z");
}

}  // namespace
