#include "analytics/cloud_services.h"

#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/reset_hooks.h"
#include "platform/system/data_folder.h"

namespace Velmora::Analytics {

namespace {

struct Set {
  std::shared_ptr<platform::DocumentDatabase> database;
  std::shared_ptr<platform::AnalyticsService> analytics;
  std::shared_ptr<platform::AvailabilityCheck> availability;
  std::shared_ptr<platform::AnonymousAuth> auth;
};

struct State {
  std::mutex mutex;
  bool open = false;
  bool closed = false;                 ///< closed for good (the process is ending)
  bool isDefault = false;              ///< opened by first use, in the data folder of that time
  std::filesystem::path defaultFolder;
  Set set;
};

State& S() {
  static State* s = new State();
  return *s;
}

Set OpenSet(const CloudServices::Options& o) {
  Set set;
  if (o.databaseAvailable) set.database = platform::DocumentDatabase::Open(o.dataFolder, o.documents);
  set.analytics = platform::AnalyticsService::Open(o.dataFolder);
  set.availability = std::make_shared<platform::AvailabilityCheck>(o.handBack, o.availability);
  set.auth = platform::AnonymousAuth::Open(o.dataFolder, o.handBack, o.signIn);
  return set;
}

CloudServices::Options DefaultOptions() {
  CloudServices::Options o;
  o.dataFolder = platform::DataFolder::Path();
  o.handBack = [](std::function<void()> fn) { platform::Engine::Get().Post(std::move(fn)); };
  return o;
}

// The set in use; the default one follows the data folder when it changes. `old` takes a
// replaced set so that it shuts down outside the lock.
Set Current(State& s, Set& old) {
  if (s.closed) return {};
  if (s.open && s.isDefault && platform::DataFolder::Path() != s.defaultFolder) {
    old = std::move(s.set);
    s.open = false;
  }
  if (!s.open) {
    CloudServices::Options o = DefaultOptions();
    s.defaultFolder = o.dataFolder;
    s.set = OpenSet(o);
    s.open = true;
    s.isDefault = true;
  }
  return s.set;
}

// Takes the set out, for the caller to shut down outside the lock; `closed` keeps any other from
// opening.
Set TakeSet(bool closed) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  Set taken = std::move(s.set);
  s.set = {};
  s.open = false;
  s.closed = closed;
  s.isDefault = false;
  return taken;
}

Set CurrentSet() {
  Set old;
  State& s = S();
  std::lock_guard lock(s.mutex);
  return Current(s, old);
}

}  // namespace

std::shared_ptr<platform::DocumentDatabase> CloudServices::DefaultDatabase() {
  return CurrentSet().database;
}

std::shared_ptr<platform::AnalyticsService> CloudServices::Analytics() {
  return CurrentSet().analytics;
}

std::shared_ptr<platform::AvailabilityCheck> CloudServices::Availability() {
  return CurrentSet().availability;
}

std::shared_ptr<platform::AnonymousAuth> CloudServices::Auth() {
  return CurrentSet().auth;
}

void CloudServices::Use(Options options) {
  Set fresh = OpenSet(options);
  Set old;
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    old = std::move(s.set);
    s.set = std::move(fresh);
    s.open = true;
    s.closed = false;
    s.isDefault = false;
  }
  // The old services finish their queued work as they go, outside the lock.
}

void CloudServices::ResetStatics() {
  Set old = TakeSet(false);  // shuts down as it goes, outside the lock
}

void CloudServices::Close() {
  Set closing = TakeSet(true);
  // Each closes its own connection; the last one to close takes the log files with it.
  if (closing.database) closing.database->Close();
  if (closing.analytics) closing.analytics->Close();
  if (closing.auth) closing.auth->Close();
}

}  // namespace Velmora::Analytics

PLATFORM_RESET_HOOK(Velmora::Analytics::CloudServices::ResetStatics);
