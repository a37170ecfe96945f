/*
 * Keeps a single anonymous user per store and hands it out through scripted sign-ins. Open loads
 * the stored user, SignInAnonymously copies the script and posts a job, and the queue's worker
 * runs SignIn, which returns the known user or creates one. Results reach the callback through the
 * handBack_ executor. The mutex guards the script and the current user; the connection belongs to
 * the worker until Close has stopped it.
 */
#include "platform/services/anonymous_auth.h"

#include <random>

#include "platform/core/log.h"
#include "platform/services/cloud_store_file.h"
#include "platform/services/sqlite_connection.h"

namespace platform {

namespace {

// The CHECK admits only slot 0, so the table can never hold more than one user.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS auth_current_user (
  slot    INTEGER PRIMARY KEY CHECK (slot = 0),
  user_id TEXT NOT NULL
);
)sql";

constexpr int kUserIdLength = 28;

std::string NewUserId() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  // The upper bound is inclusive and sizeof counts the terminating null: 62 characters give a size
  // of 63 and a last index of 61.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kAlphabet)) - 2);
  std::string id;
  for (int i = 0; i < kUserIdLength; ++i) id += kAlphabet[pick(device)];
  return id;
}

}  // namespace

std::unique_ptr<AnonymousAuth> AnonymousAuth::Open(const std::filesystem::path& dataFolder, Executor handBack,
                                                   SignInScript script) {
  std::string error;
  auto connection = OpenCloudStore(dataFolder, kSchema, error);
  if (!connection) {
    Log::Error("[CloudStore] cannot open the sign-in store in {}: {}", dataFolder.string(), error);
    return nullptr;
  }
  std::optional<AuthUser> stored;
  {
    // The inner block finalises this statement before the connection is handed to the new object.
    SqliteStatement read(*connection, "SELECT user_id FROM auth_current_user WHERE slot = 0");
    if (read.Step() == SqliteStatement::Result::Row) stored = AuthUser{read.ColumnText(0)};
  }
  return std::unique_ptr<AnonymousAuth>(
      new AnonymousAuth(std::move(connection), std::move(handBack), std::move(script), std::move(stored)));
}

AnonymousAuth::AnonymousAuth(std::unique_ptr<SqliteConnection> connection, Executor handBack, SignInScript script,
                             std::optional<AuthUser> stored)
    : connection_(std::move(connection)),
      handBack_(std::move(handBack)),
      script_(std::move(script)),
      current_(std::move(stored)),
      queue_([](std::vector<std::function<void()>>& jobs) {
        // Jobs run one after another in the order they were posted, so two sign-ins never overlap.
        for (auto& job : jobs) job();
      }) {}

AnonymousAuth::~AnonymousAuth() = default;

std::optional<AuthUser> AnonymousAuth::CurrentUser() const {
  std::lock_guard lock(mutex_);
  return current_;
}

void AnonymousAuth::SignInAnonymously(Callback done) {
  SignInScript script;
  {
    std::lock_guard lock(mutex_);
    // The copy fixes the script at the time of the call; a later SetScript does not change
    // sign-ins already queued.
    script = script_;
  }
  if (script.mode == SignInScript::Mode::Silent) return;  // the answer never comes
  if (closed_.load()) {
    if (done)
      handBack_([done = std::move(done)] { done({TaskOutcome::Faulted("the cloud store is closed"), std::nullopt}); });
    return;
  }
  queue_.Post([this, script = std::move(script), done = std::move(done)]() mutable {
    SignInResult result = SignIn(script);
    // Without a callback the sign-in still runs and may create the user.
    if (done) handBack_([done = std::move(done), result = std::move(result)] { done(result); });
  });
}

void AnonymousAuth::Close() {
  // The exchange lets only the first call through, and sets the flag before the queue stops so
  // that new sign-ins are answered as faulted.
  if (closed_.exchange(true)) return;
  queue_.Stop();
  if (!connection_->Checkpoint())
    Log::Error("[CloudStore] the sign-in store's log stays beside the store: {}", connection_->LastError());
  connection_.reset();
}

SignInResult AnonymousAuth::SignIn(const SignInScript& script) {
  switch (script.mode) {
    case SignInScript::Mode::Fail: return {TaskOutcome::Faulted(script.failMessage), std::nullopt};
    case SignInScript::Mode::Cancel:
    case SignInScript::Mode::Silent: return {TaskOutcome::Canceled(), std::nullopt};
    case SignInScript::Mode::Succeed: break;
  }
  // Later sign-ins get the same id back without touching the store.
  if (auto user = CurrentUser()) return {TaskOutcome::Completed(), std::move(user)};
  // Only the worker creates users, so no other sign-in can store one meanwhile.
  AuthUser user{NewUserId()};
  SqliteStatement store(*connection_,
                        "INSERT INTO auth_current_user (slot, user_id) VALUES (0, ?1) "
                        "ON CONFLICT (slot) DO UPDATE SET user_id = excluded.user_id");
  if (!store.ok()) return {TaskOutcome::Faulted(connection_->LastError()), std::nullopt};
  store.BindText(1, user.userId);
  if (!store.Run()) return {TaskOutcome::Faulted(connection_->LastError()), std::nullopt};
  // The user becomes visible only after the row is written, so a failed write leaves no current
  // user and the next sign-in tries again with a fresh id.
  std::lock_guard lock(mutex_);
  current_ = user;
  return {TaskOutcome::Completed(), std::move(user)};
}

void AnonymousAuth::SetScript(SignInScript script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

}  // namespace platform
