#include "analytics/cloud_services.h"

#include <mutex>

#include "platform/core/engine.h"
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

const Set& Current(State& s) {
  if (!s.open) {
    s.set = OpenSet(DefaultOptions());
    s.open = true;
  }
  return s.set;
}

}  // namespace

std::shared_ptr<platform::DocumentDatabase> CloudServices::DefaultDatabase() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return Current(s).database;
}

std::shared_ptr<platform::AnalyticsService> CloudServices::Analytics() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return Current(s).analytics;
}

std::shared_ptr<platform::AvailabilityCheck> CloudServices::Availability() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return Current(s).availability;
}

std::shared_ptr<platform::AnonymousAuth> CloudServices::Auth() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return Current(s).auth;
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
  }
  // The old services finish their queued work as they go, outside the lock.
}

void CloudServices::Reset() {
  Set old;
  State& s = S();
  std::lock_guard lock(s.mutex);
  old = std::move(s.set);
  s.set = {};
  s.open = false;
}

}  // namespace Velmora::Analytics
