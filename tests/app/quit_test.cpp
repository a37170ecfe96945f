// Every way the game ends (its frames run out, a quit signal, the window closed) closes the cloud
// store: no log files are left beside it, and a copy of the store file alone holds every row of
// the run, down to the session's end written on the way out.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/window_close.h"
#include "tests/support/game_process.h"
#include "tests/support/sqlite_rows.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using testsupport::GameProcess;
using testsupport::SqliteColumn;
using testsupport::TempFolder;

namespace {

// Written once the cloud backend is signed in and the session has begun.
constexpr const char* kReadyLine = "[Analytics] Cloudnest ready. uid=";

std::vector<std::string> GameArgs(const fs::path& data, std::vector<std::string> more) {
  std::vector<std::string> args = {"--data-dir", data.string(), "--ntp-servers", "127.0.0.1:9"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The store in `data` was closed whole: nothing beside it, and its file copied elsewhere on its
// own holds the run's rows.
void ExpectStoreStandsAlone(const fs::path& data, const std::string& output) {
  EXPECT_FALSE(fs::exists(data / "cloud_store.sqlite3-wal")) << output;
  EXPECT_FALSE(fs::exists(data / "cloud_store.sqlite3-shm")) << output;
  TempFolder copyFolder("lb_store_copy");
  const fs::path copy = copyFolder.path() / "copy.sqlite3";
  ASSERT_TRUE(fs::copy_file(data / "cloud_store.sqlite3", copy));

  EXPECT_EQ(SqliteColumn(copy, "SELECT name FROM analytics_events ORDER BY seq"),
            (std::vector<std::string>{"app_session_start", "app_session_end"}))
      << output;
  const auto users = SqliteColumn(copy, "SELECT user_id FROM auth_current_user");
  ASSERT_EQ(users.size(), 1u) << output;
  EXPECT_NE(output.find(kReadyLine + users[0]), std::string::npos) << output;
  EXPECT_EQ(SqliteColumn(copy, "SELECT value FROM cloud_document_fields WHERE collection = 'users' AND document_id = '" +
                             users[0] + "' AND field = 'session_count'"),
            (std::vector<std::string>{"1"}));
  // The session's end goes in on the way out, after the loop has ended.
  EXPECT_EQ(SqliteColumn(copy, "SELECT field FROM cloud_document_fields WHERE collection = 'users/" + users[0] +
                             "/sessions' ORDER BY field"),
            (std::vector<std::string>{"duration_seconds", "end_time_utc", "session_id", "start_time_utc"}));
  EXPECT_EQ(SqliteColumn(copy, "SELECT name FROM analytics_user_properties ORDER BY name"),
            (std::vector<std::string>{"device_model", "gfx_device", "os_version"}));
}

void ExpectCleanExit(int status, const std::string& output) {
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                 << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
}

TEST(GameQuit, WhenItsFramesRunOutTheStoreFileAloneHoldsTheRun) {
  TempFolder data("lb_quit_frames");
  // The start-up scene's frames are quick: this many last a good half second, long enough for the
  // sign-in's answer to come back from its worker many times over.
  GameProcess game(testsupport::GameExecutable(), GameArgs(data.path(), {"--headless", "--frames", "60000"}));
  ASSERT_TRUE(game.started());
  const int status = game.Wait();
  ExpectCleanExit(status, game.output());
  ASSERT_NE(game.output().find(kReadyLine), std::string::npos) << "the run ended before its sign-in";
  ExpectStoreStandsAlone(data.path(), game.output());
  EXPECT_TRUE(fs::exists(data.path() / "Save.dat"));
}

TEST(GameQuit, AQuitSignalEndsTheFrameLoopAndTheStoreIsClosed) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    TempFolder data("lb_quit_signal");
    GameProcess game(testsupport::GameExecutable(), GameArgs(data.path(), {"--headless"}));
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WaitForLine(kReadyLine)) << game.output();
    game.Signal(signal);
    const int status = game.Wait();
    ExpectCleanExit(status, game.output());
    ExpectStoreStandsAlone(data.path(), game.output());
  }
}

// Run by with_xvfb.sh (CMake's quit_window_under_xvfb), which gives it a display.
TEST(GameQuitWindow, ClosingTheWindowClosesTheStore) {
  if (!std::getenv("LINKBATTLE_WINDOW_TESTS")) GTEST_SKIP() << "run by tests/render/with_xvfb.sh";
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempFolder data("lb_quit_window");
  GameProcess game(testsupport::GameExecutable(), GameArgs(data.path(), {}));
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.WaitForLine(kReadyLine)) << game.output();
  const unsigned long window = apptest::FindWindow("Link Battle");
  ASSERT_NE(window, 0u) << "no game window";
  std::string error;
  ASSERT_TRUE(apptest::RequestWindowClose(window, error)) << error;
  const int status = game.Wait();
  ExpectCleanExit(status, game.output());
  ExpectStoreStandsAlone(data.path(), game.output());
}

}  // namespace
