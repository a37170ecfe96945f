/*
 * Checks the manager's start-up chain: a stored fallback id first, then the availability check,
 * the sign-in, and the choice of backend and user id. Scripts make the services answer, fail or
 * cancel, and the log, the settings file and the store show which way the chain went. Unavailable
 * services lead to a backend that drops everything, while a failed sign-in still sends data under
 * the fallback id. Relaunching on the same folder shows what outlives a run.
 */
#include <gtest/gtest.h>

#include "analytics/analytics_user_id.h"
#include "analytics/device_info_collector.h"
#include "platform/input/screen.h"
#include "platform/system/settings.h"
#include "tests/analytics/analytics_fixture.h"

using namespace Velmora::Analytics;
using analyticstest::Param;
using platform::DocumentValue;
using platform::EventParameterValue;

namespace {

class AnalyticsStartup : public analyticstest::AnalyticsWorld {
 protected:
  std::string StoredFallbackId() {
    platform::Settings::Reset();  // read the file, not the memory
    return platform::Settings::Get(AnalyticsUserId::PrefKey);
  }
};

TEST_F(AnalyticsStartup, FirstStartStoresANewFallbackIdBeforeTheCheckAndLaterStartsReuseIt) {
  CreateManager();
  // Nothing has been stepped: the check has not answered, the id is on disk already.
  const std::string id = StoredFallbackId();
  EXPECT_TRUE(AnalyticsUserId::IsWellFormed(id)) << id;
  EXPECT_EQ(AnalyticsManager::UserId(), id);

  // The second run must take the id from the settings file, since the relaunch cleared the statics
  // and the settings held in memory.
  Relaunch({platform::AvailabilityStatus::ServicesMissing, false, {}});
  CreateManager();
  EXPECT_EQ(AnalyticsManager::UserId(), id);
  EXPECT_EQ(StoredFallbackId(), id);
}

TEST_F(AnalyticsStartup, AMalformedStoredFallbackIdIsReplaced) {
  // Each entry breaks the form in its own way: path characters, upper case digits, too short, a
  // slash in the last of 32 places, and 33 characters. The id becomes part of a document path, so
  // a slash in it would change the address.
  const char* bad[] = {"../../users/x", "0123456789ABCDEF0123456789ABCDEF", "abc", "0123456789abcdef0123456789abcde/",
                       "0123456789abcdef0123456789abcdef0"};
  for (const char* stored : bad) {
    platform::Settings::Set(AnalyticsUserId::PrefKey, stored);
    // Saved to the file as well, so the later read from disk proves that the new id replaced the
    // bad one there and not just in memory.
    ASSERT_EQ(platform::Settings::Save(), platform::FileResult::Ok);
    // Cleared in each round, otherwise the warning of an earlier entry would satisfy the check for
    // this one.
    log->Clear();
    const std::string id = AnalyticsUserId::GetOrCreateFallback();
    EXPECT_TRUE(AnalyticsUserId::IsWellFormed(id)) << stored;
    EXPECT_EQ(StoredFallbackId(), id) << stored;
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "[Analytics] Stored fallback user_id is malformed"));
  }
}

TEST_F(AnalyticsStartup, UnavailableServicesWarnAndSessionsGoToTheNullBackend) {
  UseServices({platform::AvailabilityStatus::ServicesMissing, false, {}});
  auto* m = StartManager();
  ASSERT_TRUE(m);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                            "[Analytics] Cloudnest unavailable: ServicesMissing. Using Null service."));
  // The session logic runs the same on the null backend; only the sending is lost. The event and
  // the pause below therefore leave nothing in the store.
  EXPECT_TRUE(m->sessionActive);
  AnalyticsManager::Log("stage_start", "stage_id", std::int64_t{1});
  engine().SetPaused(true);
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(Document("users", AnalyticsManager::UserId()));
}

TEST_F(AnalyticsStartup, AFailedAvailabilityCheckCountsAsUnavailable) {
  // The status says Available but the check itself failed, and the failure has to win over the
  // status.
  UseServices({platform::AvailabilityStatus::Available, true, "check timed out"});
  auto* m = StartManager();
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->backendReady);
  EXPECT_TRUE(m->sessionActive);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                            "[Analytics] Cloudnest availability check failed: check timed out. Using Null service."));
  EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsStartup, EventsBeforeTheBackendIsReadyAreDroppedAndLaterOnesSent) {
  auto* m = CreateManager(/*trackSessions=*/false);
  // Sent while the start-up chain is still open. It is dropped and not queued, so wave 2 must not
  // turn up once the backend is ready.
  AnalyticsManager::Log("wave_reached", "stage_id", std::int64_t{3}, "wave_num", std::int64_t{2});
  platform::Handle<AnalyticsManager> h(m);
  ASSERT_TRUE(StepUntil([&] { return h->backendReady; }));
  AnalyticsManager::Log("wave_reached", "stage_id", std::int64_t{3}, "wave_num", std::int64_t{3});
  const auto events = EventsNamed("wave_reached");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Param(events[0], "wave_num"), EventParameterValue(std::int64_t{3}));
}

TEST_F(AnalyticsStartup, SignedInStartWritesTheSnapshotAndKeepsTheFirstSeenStamp) {
  // Creating the fallback id before the manager starts gives the test the value that must later
  // appear as legacy_guid under the signed-in user.
  const std::string fallback = AnalyticsUserId::GetOrCreateFallback();
  auto* m = StartManager();
  ASSERT_TRUE(m);
  const std::string uid = AnalyticsManager::UserId();
  EXPECT_NE(uid, fallback);
  EXPECT_TRUE(log->Contains("[Analytics] Cloudnest ready. uid=" + uid + " authed=True"));
  EXPECT_TRUE(log->Contains("[Analytics] Legacy GUID recorded on new uid=" + uid + ": " + fallback));

  auto doc = Document("users", uid);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->at("device_model"), DocumentValue(std::string("TestMaker Phone 7")));
  EXPECT_EQ(doc->at("system_memory_mb"), DocumentValue(std::int64_t{7826}));
  EXPECT_EQ(doc->at("screen_width"), DocumentValue(std::int64_t{1080}));
  EXPECT_EQ(doc->at("screen_height"), DocumentValue(std::int64_t{1920}));
  EXPECT_EQ(doc->at("language"), DocumentValue(std::string("Korean")));
  EXPECT_EQ(doc->at("platform"), DocumentValue(std::string("LinuxPlayer")));
  EXPECT_EQ(doc->at("legacy_guid"), DocumentValue(fallback));
  EXPECT_EQ(doc->at("first_seen_utc"), DocumentValue(std::string("2025-01-31T09:05:07.0000000Z")));
  EXPECT_EQ(doc->at("session_count"), DocumentValue(std::int64_t{1}));
  EXPECT_EQ(UserProperties().at("device_model"), "TestMaker Phone 7");
  const auto starts = EventsNamed("app_session_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].userId, uid);

  // The next start a day later: the same signed-in user, the first sighting stays.
  utcNow += std::chrono::hours(24);
  Relaunch();
  ASSERT_TRUE(StartManager());
  // The signed-in user is kept in the data folder, so the new run continues the same document and
  // session_count goes from 1 to 2.
  EXPECT_EQ(AnalyticsManager::UserId(), uid);
  doc = Document("users", uid);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->at("first_seen_utc"), DocumentValue(std::string("2025-01-31T09:05:07.0000000Z")));
  EXPECT_EQ(doc->at("session_count"), DocumentValue(std::int64_t{2}));
}

TEST_F(AnalyticsStartup, FailedSignInContinuesWithTheFallbackId) {
  UseServices({}, {platform::SignInScript::Mode::Fail, "NETWORK_ERROR: sign-in failed"});
  auto* m = StartManager();
  ASSERT_TRUE(m);
  // This returns the id the manager has already stored; a new one would not match UserId() below.
  const std::string fallback = AnalyticsUserId::GetOrCreateFallback();
  EXPECT_EQ(AnalyticsManager::UserId(), fallback);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                            "[Analytics] Anonymous sign-in failed: NETWORK_ERROR: sign-in failed. "
                            "Continuing with fallback user_id=" + fallback + "."));
  EXPECT_TRUE(log->Contains("[Analytics] Cloudnest ready. uid=" + fallback + " authed=False"));
  const auto doc = Document("users", fallback);
  ASSERT_TRUE(doc);
  // The fallback id is itself the user here, so there is no older id to record.
  EXPECT_EQ(doc->count("legacy_guid"), 0u);
  EXPECT_EQ(doc->at("session_count"), DocumentValue(std::int64_t{1}));
  const auto starts = EventsNamed("app_session_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].userId, fallback);
}

TEST_F(AnalyticsStartup, CancelledSignInWarnsWithoutAMessage) {
  UseServices({}, {platform::SignInScript::Mode::Cancel, {}});
  // A cancelled sign-in carries no error text, which leaves nothing between the colon and the full
  // stop, but the start still completes with the fallback id.
  ASSERT_TRUE(StartManager());
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                            "[Analytics] Anonymous sign-in failed: . Continuing with fallback user_id=" +
                                AnalyticsManager::UserId() + "."));
}

TEST_F(AnalyticsStartup, ASecondCopyRemovesItself) {
  auto* first = CreateManager();
  // The copy is held by a handle because it destroys itself during the step. The handle then tests
  // false, where a raw pointer would dangle.
  platform::Handle<AnalyticsManager> second(CreateManager());
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(AnalyticsManager::Instance(), first);
}

TEST_F(AnalyticsStartup, TheSnapshotReadsTheScreenAndCutsALongDeviceModelForTheUserPropertyOnly) {
  platform::Screen::SetSize(720, 1280);
  platform::Screen::SetDpi(320.9f);
  device.deviceModel = std::string(40, 'M') + "ÉÉÉÉÉÉÉÉÉÉ";  // 50 characters, the last ten of two bytes
  // The changed values must be handed over again before the manager starts, since the snapshot is
  // taken during the start.
  platform::SystemInfo::Override(device);
  ASSERT_TRUE(StartManager());
  // The limit of 36 falls within the 40 plain letters, so the property holds 36 of them, while the
  // document below keeps the full name.
  EXPECT_EQ(UserProperties().at("device_model"), std::string(36, 'M'));
  const auto doc = Document("users", AnalyticsManager::UserId());
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->at("device_model"), DocumentValue(device.deviceModel));
  EXPECT_EQ(doc->at("screen_width"), DocumentValue(std::int64_t{720}));
  EXPECT_EQ(doc->at("screen_height"), DocumentValue(std::int64_t{1280}));
  // The density is cut to a whole number: 320.9 becomes 320, not 321.
  EXPECT_EQ(doc->at("screen_dpi"), DocumentValue(std::int64_t{320}));
  // The limit counts characters and not bytes. Of 30 + 8 characters the first 36 remain, so six of
  // the two-byte letters are kept; 36 bytes would leave room for three.
  EXPECT_EQ(DeviceInfoCollector::Truncate(std::string(30, 'a') + "ÉÉÉÉÉÉÉÉ", 36), std::string(30, 'a') + "ÉÉÉÉÉÉ");
  EXPECT_EQ(DeviceInfoCollector::Truncate("", 36), "");
}

}  // namespace
