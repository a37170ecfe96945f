/*
 * Follows sessions through start, pause, resume and quit, and checks the events, session documents
 * and user counters they leave in the store. The first session begins once the backend is ready; a
 * pause ends it, and a resume begins another under a new id. Durations follow the real clock while
 * stamps follow the fixture's UTC clock, so a test that checks both has to move both.
 */
#include <gtest/gtest.h>

#include "analytics/analytics_user_id.h"
#include "platform/core/random.h"
#include "tests/analytics/analytics_fixture.h"
#include "tests/support/engine_random.h"

using namespace Velmora::Analytics;
using analyticstest::Param;
using platform::DocumentValue;
using platform::EventParameterValue;

namespace {

class AnalyticsSessions : public analyticstest::AnalyticsWorld {
 protected:
  // Moves only the clock that durations are measured with; no frame runs and utcNow stays where it
  // is.
  void Wait(double seconds) { realClock().Advance(seconds); }
  std::string SessionsOf(const std::string& uid) { return "users/" + uid + "/sessions"; }
};

TEST_F(AnalyticsSessions, TheUserAndSessionIdsLeaveTheGamesRandomNumbersAsSeeded) {
  platform::Random::InitState(77);
  // These are the numbers the seed gives with nothing in between. An id drawn from the engine's
  // generator would shift the sequence and fail the comparison below.
  const auto seeded = testsupport::NextEngineNumbers();
  platform::Random::InitState(77);
  auto* m = StartManager();  // a new fallback id and the first session
  ASSERT_TRUE(m);
  engine().SetPaused(true);
  engine().SetPaused(false);  // a second session
  EXPECT_EQ(testsupport::NextEngineNumbers(), seeded);
  EXPECT_NE(m->sessionId, AnalyticsManager::UserId());
}

TEST_F(AnalyticsSessions, PauseResumeAndQuitLeaveSessionDocumentsAndCountersInTheStore) {
  auto* m = StartManager();
  ASSERT_TRUE(m);
  const std::string uid = AnalyticsManager::UserId();
  const std::string first = m->sessionId;
  EXPECT_TRUE(AnalyticsUserId::IsWellFormed(first));

  Wait(95.7);
  // Moved by the same 95.7 s, so 09:05:07 becomes the end stamp 09:06:42.7, while the duration is
  // cut to 95 whole seconds.
  utcNow += std::chrono::milliseconds(95'700);
  engine().SetPaused(true);
  EXPECT_FALSE(m->sessionActive);

  Wait(30);  // in the background: not play time
  engine().SetPaused(false);
  const std::string second = m->sessionId;
  EXPECT_NE(second, first);
  Wait(10.2);
  // Quitting must end the second session without a pause before it.
  engine().Quit();

  const auto ends = EventsNamed("app_session_end");
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(Param(ends[0], "session_id"), EventParameterValue(first));
  EXPECT_EQ(Param(ends[0], "duration_seconds"), EventParameterValue(std::int64_t{95}));
  EXPECT_EQ(Param(ends[1], "session_id"), EventParameterValue(second));
  EXPECT_EQ(Param(ends[1], "duration_seconds"), EventParameterValue(std::int64_t{10}));
  EXPECT_EQ(EventsNamed("app_session_start").size(), 2u);

  const auto user = Document("users", uid);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->at("session_count"), DocumentValue(std::int64_t{2}));
  // The sum of the two whole durations, 95 + 10; counting the 30 s in the background would give
  // 135.
  EXPECT_EQ(user->at("total_play_seconds"), DocumentValue(std::int64_t{105}));

  const auto doc = Document(SessionsOf(uid), first);
  ASSERT_TRUE(doc);
  EXPECT_EQ(*doc, (platform::DocumentFields{{"duration_seconds", std::int64_t{95}},
                                            {"end_time_utc", std::string("2025-01-31T09:06:42.7000000Z")},
                                            {"session_id", first},
                                            {"start_time_utc", std::string("2025-01-31T09:05:07.0000000Z")}}));
  EXPECT_EQ(Document(SessionsOf(uid), second)->at("duration_seconds"), DocumentValue(std::int64_t{10}));
}

TEST_F(AnalyticsSessions, AShortSessionAddsNoPlaySeconds) {
  ASSERT_TRUE(StartManager());
  Wait(0.4);
  engine().SetPaused(true);
  const auto user = Document("users", AnalyticsManager::UserId());
  ASSERT_TRUE(user);
  // A play time of 0.4 s is cut to 0, and a zero increment is not sent, so the field is absent
  // rather than 0. The end event still goes out.
  EXPECT_EQ(user->count("total_play_seconds"), 0u);
  EXPECT_EQ(Param(EventsNamed("app_session_end").at(0), "duration_seconds"), EventParameterValue(std::int64_t{0}));
}

TEST_F(AnalyticsSessions, PauseBeforeTheBackendIsReadyChangesNothing) {
  // With no answer to the sign-in the start-up chain never finishes, so pause, resume and quit
  // find no session to end or begin.
  UseServices({}, {platform::SignInScript::Mode::Silent, {}});  // the sign-in never answers
  auto* m = CreateManager();
  Step(3);
  engine().SetPaused(true);
  engine().SetPaused(false);
  EXPECT_FALSE(m->backendReady);
  EXPECT_FALSE(m->sessionActive);
  engine().Quit();
  EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsSessions, WithoutSessionTrackingNoSessionIsEverSent) {
  auto* m = StartManager(/*trackSessions=*/false);
  ASSERT_TRUE(m);
  Wait(20);
  engine().SetPaused(true);
  engine().SetPaused(false);
  // Pause, resume and quit are the moments that would end or begin a session, so each is passed
  // through once.
  engine().Quit();
  EXPECT_TRUE(EventsNamed("app_session_start").empty());
  EXPECT_TRUE(EventsNamed("app_session_end").empty());
  const auto user = Document("users", AnalyticsManager::UserId());
  ASSERT_TRUE(user);  // the device snapshot is there
  EXPECT_EQ(user->count("session_count"), 0u);
  EXPECT_EQ(user->count("total_play_seconds"), 0u);
}

}  // namespace
