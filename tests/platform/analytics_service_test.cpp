/*
 * Checks the analytics service against a store file in a temporary folder that each test gets
 * anew. Events and user properties go in through the logging calls, Flush gets the queued ones
 * written, and the read calls then show what was stored, so a test flushes before it reads. The
 * tests cover order, value kinds, switched-off collection and text that looks like SQL. Two of
 * them go beyond the service: one writes to the same file through the document database, and one
 * reads the tables with SQLite directly, which fixes their names and columns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sqlite3.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/cloud_store_file.h"
#include "platform/services/document_database.h"
#include "tests/support/temp_folder.h"

using namespace platform;

namespace {

class AnalyticsServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so the tests can use service_ without
    // checking it.
    service_ = AnalyticsService::Open(folder_.path());
    ASSERT_TRUE(service_);
  }
  // Declared before service_ and so destroyed after it: the service can still write its queue into
  // the folder while closing.
  testsupport::TempFolder folder_;
  std::unique_ptr<AnalyticsService> service_;
};

TEST_F(AnalyticsServiceTest, EventsAreStoredInCallOrderWithTypedParameters) {
  service_->LogEvent("first");
  // The id applies to events logged from here on. "first" was logged before it and must read back
  // without one, even though both are written later.
  service_->SetUserId("uid-1");
  // The explicit types choose the kind each value is stored as. 2^40 is 1099511627776, which would
  // not survive a 32-bit integer on the way.
  const std::vector<EventParameter> params = {{"currency_type", std::string("Gold")},
                                              {"delta", std::int64_t{30}},
                                              {"ratio", 0.25},
                                              {"big", std::int64_t{1} << 40}};
  service_->LogEvent("currency_spent", params);
  service_->LogEvent("last", {});
  service_->Flush();

  const auto events = service_->ReadEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "first");
  EXPECT_FALSE(events[0].userId);
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[1].name, "currency_spent");
  EXPECT_EQ(events[1].userId, "uid-1");
  EXPECT_EQ(events[1].parameters, params);
  EXPECT_EQ(events[2].name, "last");
  // Only the rising order is promised; the numbers themselves and any gaps between them are left
  // open.
  EXPECT_LT(events[0].sequence, events[1].sequence);
  EXPECT_LT(events[1].sequence, events[2].sequence);
}

TEST_F(AnalyticsServiceTest, NotANumberAndInfinitiesReadBackAsSent) {
  const double inf = std::numeric_limits<double>::infinity();
  // SQLite turns a NaN bound as a double into NULL, so plain binding would lose it. The kind is
  // checked before the value, and isnan is used because a NaN never equals itself.
  service_->LogEvent("odd", std::vector<EventParameter>{
                                {"nan", std::numeric_limits<double>::quiet_NaN()}, {"inf", inf}, {"-inf", -inf}});
  service_->Flush();
  const auto events = service_->ReadEvents();
  ASSERT_EQ(events.size(), 1u);
  const auto& p = events[0].parameters;
  ASSERT_EQ(p.size(), 3u);
  ASSERT_TRUE(std::holds_alternative<double>(p[0].value));
  EXPECT_TRUE(std::isnan(std::get<double>(p[0].value)));
  EXPECT_EQ(p[1].value, EventParameterValue{inf});
  EXPECT_EQ(p[2].value, EventParameterValue{-inf});
}

TEST_F(AnalyticsServiceTest, ManyEventsKeepTheirOrder) {
  // Each event carries its own index, so a swapped, lost or doubled event shows up at the first
  // position where index and place differ.
  for (std::int64_t i = 0; i < 2000; ++i) service_->LogEvent("e", std::vector<EventParameter>{{"i", i}});
  service_->Flush();
  const auto events = service_->ReadEvents();
  ASSERT_EQ(events.size(), 2000u);
  for (std::size_t i = 0; i < events.size(); ++i)
    ASSERT_EQ(std::get<std::int64_t>(events[i].parameters.at(0).value), static_cast<std::int64_t>(i));
}

TEST_F(AnalyticsServiceTest, DisabledCollectionStoresNothing) {
  service_->SetCollectionEnabled(false);
  EXPECT_FALSE(service_->IsCollectionEnabled());
  // Covers both ways of calling LogEvent, with and without parameters, and user properties as
  // well.
  service_->LogEvent("dropped");
  service_->LogEvent("dropped", std::vector<EventParameter>{{"a", std::int64_t{1}}});
  service_->SetUserProperty("device_model", "x");
  service_->Flush();
  EXPECT_TRUE(service_->ReadEvents().empty());
  EXPECT_TRUE(service_->ReadUserProperties().empty());

  // Events logged while collection was off are dropped, not held back: after switching on again,
  // only "kept" is there.
  service_->SetCollectionEnabled(true);
  service_->LogEvent("kept");
  service_->Flush();
  ASSERT_EQ(service_->ReadEvents().size(), 1u);
  EXPECT_EQ(service_->ReadEvents()[0].name, "kept");
}

TEST_F(AnalyticsServiceTest, UserPropertiesKeepTheLastValue) {
  service_->SetUserProperty("device_model", "a");
  service_->SetUserProperty("os_version", "b");
  service_->SetUserProperty("device_model", "c");
  service_->Flush();
  const std::map<std::string, std::string> expected{{"device_model", "c"}, {"os_version", "b"}};
  EXPECT_EQ(service_->ReadUserProperties(), expected);
}

TEST_F(AnalyticsServiceTest, SqlLookingTextIsStoredLiterally) {
  // Pasted into a statement, this name would end the string and drop the events table. The "after"
  // event shows that the table still takes rows.
  const std::string name = "e'); DROP TABLE analytics_events; --";
  service_->LogEvent(name, std::vector<EventParameter>{{"p'--", std::string("v'); --")}});
  service_->LogEvent("after");
  service_->Flush();
  const auto events = service_->ReadEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, name);
  EXPECT_EQ(events[0].parameters.at(0).name, "p'--");
  EXPECT_EQ(std::get<std::string>(events[0].parameters.at(0).value), "v'); --");
}

TEST_F(AnalyticsServiceTest, SharesTheFileWithTheDocumentDatabase) {
  auto documents = DocumentDatabase::Open(folder_.path());
  ASSERT_TRUE(documents);
  // The writes alternate so that both objects are busy on one file together. A write given up
  // because the other held the file would leave fewer than 200 events or a sum below 200.
  for (int i = 0; i < 200; ++i) {
    service_->LogEvent("e");
    documents->SetMerge("users", "u1", {{"n", FieldIncrement{1}}});
  }
  service_->Flush();
  documents->Flush();
  EXPECT_EQ(service_->ReadEvents().size(), 200u);
  EXPECT_EQ(std::get<std::int64_t>(documents->Read("users", "u1")->at("n")), 200);
}

TEST_F(AnalyticsServiceTest, EventsAreReadableWithPlainSql) {
  service_->LogEvent("stage_clear", std::vector<EventParameter>{{"stage_id", std::int64_t{7}}});
  service_.reset();  // writes what is queued
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(CloudStoreFile(folder_.path()).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT e.name, p.name, p.kind, p.value FROM analytics_events e "
                               "JOIN analytics_event_params p ON p.event_seq = e.seq",
                               -1, &s, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "stage_clear");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), "stage_id");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), "integer");
  // The column type is checked first because sqlite3_column_int64 would also turn the text "7"
  // into 7 and hide a wrongly stored kind.
  EXPECT_EQ(sqlite3_column_type(s, 3), SQLITE_INTEGER);
  EXPECT_EQ(sqlite3_column_int64(s, 3), 7);
  sqlite3_finalize(s);
  // The stamp keeps its fraction of a second.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT logged_at_utc FROM analytics_events", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  // Copied into a string because SQLite's text pointer is no longer valid once the statement is
  // finalized.
  const std::string stamp = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z)"))) << stamp;
  sqlite3_finalize(s);
  // Both statements are finalized before this; sqlite3_close refuses to close a connection that
  // still has open ones.
  sqlite3_close(db);
}

}  // namespace
