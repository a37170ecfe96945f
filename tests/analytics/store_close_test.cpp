// Closing the cloud services at the end of a run: what is still queued reaches the store, the
// store's log is folded into its file and removed, and handles still held see closed services.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/analytics/analytics_fixture.h"
#include "tests/support/sqlite_rows.h"
#include "tests/support/temp_folder.h"

using namespace Velmora::Analytics;
namespace fs = std::filesystem;

namespace {

class StoreClose : public analyticstest::AnalyticsWorld {};

TEST_F(StoreClose, QueuedRowsReachTheFileWhichThenStandsAlone) {
  ASSERT_TRUE(StartManager());
  const std::string uid = AnalyticsManager::UserId();
  // Queued on the writers' threads, not waited for.
  AnalyticsManager::Log("after_start", "n", std::int64_t{7});
  AnalyticsManager::IncrementUserStat("stages_cleared", 2);
  engine().Quit();  // the session's end
  CloudServices::Close();

  EXPECT_FALSE(fs::exists(dataDir() / "cloud_store.sqlite3-wal"));
  EXPECT_FALSE(fs::exists(dataDir() / "cloud_store.sqlite3-shm"));
  testsupport::TempFolder elsewhere("lb_store_copy");
  const fs::path copy = elsewhere.path() / "copy.sqlite3";
  ASSERT_TRUE(fs::copy_file(dataDir() / "cloud_store.sqlite3", copy));
  EXPECT_EQ(testsupport::SqliteColumn(copy, "SELECT name FROM analytics_events ORDER BY seq"),
            (std::vector<std::string>{"app_session_start", "after_start", "app_session_end"}));
  EXPECT_EQ(testsupport::SqliteColumn(copy, "SELECT value FROM cloud_document_fields WHERE document_id = '" + uid +
                                                "' AND field = 'stages_cleared'"),
            (std::vector<std::string>{"2"}));
  EXPECT_EQ(testsupport::SqliteColumn(copy, "SELECT user_id FROM auth_current_user"), (std::vector<std::string>{uid}));
}

TEST_F(StoreClose, AfterItHeldHandlesFaultAndNothingOpensAgain) {
  ASSERT_TRUE(StartManager());
  CloudServices::Close();
  // The backend still holds the database: its write faults at once with a line.
  AnalyticsManager::IncrementUserStat("stages_cleared", 1);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                            "[Analytics] Vaultdoc increment failed: the cloud store is closed"));
  AnalyticsManager::Log("too_late");
  EXPECT_EQ(CloudServices::Analytics(), nullptr);
  EXPECT_EQ(CloudServices::DefaultDatabase(), nullptr);
  EXPECT_FALSE(fs::exists(dataDir() / "cloud_store.sqlite3-wal"));
  EXPECT_TRUE(testsupport::SqliteColumn(dataDir() / "cloud_store.sqlite3",
                                        "SELECT name FROM analytics_events WHERE name = 'too_late'")
                  .empty());
}

}  // namespace
