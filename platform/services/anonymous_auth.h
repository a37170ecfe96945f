// The anonymous sign-in stand-in. The signed-in user is kept in the cloud store file, so it is
// the current user again on the next run. Sign-in answers on a worker thread and hands the
// result over through the executor given at open.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/background_queue.h"
#include "platform/services/executor.h"
#include "platform/services/task_outcome.h"

namespace platform {

class SqliteConnection;

struct AuthUser {
  std::string userId;  ///< stable for the life of the install: 28 random letters and digits
};

struct SignInResult {
  TaskOutcome outcome;          ///< Completed, Faulted (with the error text) or Canceled
  std::optional<AuthUser> user;  ///< the signed-in user of a completed sign-in
};

// How the next sign-ins answer, for tests.
struct SignInScript {
  enum class Mode {
    Succeed,  ///< signs in (the stored user, or a new one)
    Fail,     ///< faulted with `failMessage`
    Cancel,   ///< canceled
    Silent,   ///< never answers
  };
  Mode mode = Mode::Succeed;
  std::string failMessage = "NETWORK_ERROR: sign-in failed";  ///< the fault text of a failed sign-in
};

class AnonymousAuth {
 public:
  using Callback = std::function<void(const SignInResult& result)>;

  // Opens the store in `dataFolder` and reads the stored user. None, with an error logged, when
  // the store cannot be opened.
  static std::unique_ptr<AnonymousAuth> Open(const std::filesystem::path& dataFolder, Executor handBack,
                                             SignInScript script = {});
  // Answers still pending are handed over before the worker stops.
  ~AnonymousAuth();

  // Answers the sign-ins still pending, puts the log into the database file and closes it. A
  // later sign-in is answered faulted. Once, from one thread, not from an answer.
  void Close();

  // The signed-in user, kept from an earlier run or the last successful sign-in.
  std::optional<AuthUser> CurrentUser() const;

  // Signs in anonymously; `done` runs through the executor (never, when scripted silent).
  void SignInAnonymously(Callback done);

  void SetScript(SignInScript script);

 private:
  AnonymousAuth(std::unique_ptr<SqliteConnection> connection, Executor handBack, SignInScript script,
                std::optional<AuthUser> stored);
  SignInResult SignIn(const SignInScript& script);

  std::unique_ptr<SqliteConnection> connection_;  ///< used by the worker only
  Executor handBack_;
  mutable std::mutex mutex_;
  SignInScript script_;
  std::optional<AuthUser> current_;
  std::atomic<bool> closed_{false};
  BackgroundQueue<std::function<void()>> queue_;  // last: its worker uses everything above
};

}  // namespace platform
