// What the analytics facade costs per call, after the real start-up (availability check, sign-in,
// cloud backend). "Queued": the main thread alone, 10,000 events with three pooled parameters
// and 10,000 counter increments through the static API; the stand-ins write on their own
// threads, and "drain_ms" is how long they took to finish after the last call. "Stored": each
// call through to SQLite, a batch of calls and then the wait for the writers; "per_event" is
// the whole cost of one,
// in wall time (the work is on other threads).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "analytics/analytics_manager.h"
#include "analytics/cloud_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/system/data_folder.h"
#include "platform/system/settings.h"

#include "bench/scratch_folder.h"

namespace {

using namespace Velmora::Analytics;

constexpr int kCalls = 10000;

// A started facade on a cloud backend in a scratch folder; put back at the end.
class StartedFacade {
 public:
  StartedFacade() {
    platform::Log::SetStderrMinimum(platform::LogLevel::Warning);
    platform::DataFolder::Set(folder_.path);
    platform::Settings::Reset();
    platform::Engine::Reset();
    AnalyticsManager::ResetStatics();
    CloudServices::Options o;
    o.dataFolder = folder_.path;
    o.handBack = [](std::function<void()> fn) { platform::Engine::Get().Post(std::move(fn)); };
    CloudServices::Use(std::move(o));
    auto* object = platform::Object::Create("Analytics");
    auto* manager = object->AddComponent<AnalyticsManager>();
    manager->trackSessions = false;
    platform::Handle<AnalyticsManager> h(manager);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (h && !h->backendReady && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      platform::Engine::Get().StepFrames(1);
    }
    ready_ = h && h->backendReady && AnalyticsManager::Service().IsReady();
  }
  ~StartedFacade() {
    platform::Engine::Reset();
    CloudServices::ResetStatics();
    AnalyticsManager::ResetStatics();
    platform::Settings::Reset();
    platform::DataFolder::Reset();
  }
  bool ready() const { return ready_; }
  static void Flush() {
    CloudServices::Analytics()->Flush();
    CloudServices::DefaultDatabase()->Flush();
  }
  void Drain(benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    Flush();
    state.counters["drain_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  ScratchFolder folder_;
  bool ready_ = false;
};

constexpr int kBatch = 100;

void ReportPerEvent(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FacadeLogThreeParametersStored(benchmark::State& state) {
  StartedFacade facade;
  if (!facade.ready()) return state.SkipWithError("the facade did not start");
  std::int64_t i = 0;
  for (auto _ : state) {
    for (int k = 0; k < kBatch; ++k)
      AnalyticsManager::Log("currency_earned", "currency_type", "Gold", "delta", ++i, "source", "stage_reward");
    StartedFacade::Flush();
  }
  ReportPerEvent(state);
}
BENCHMARK(BM_FacadeLogThreeParametersStored)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FacadeIncrementUserStatStored(benchmark::State& state) {
  StartedFacade facade;
  if (!facade.ready()) return state.SkipWithError("the facade did not start");
  for (auto _ : state) {
    for (int k = 0; k < kBatch; ++k) AnalyticsManager::IncrementUserStat("total_Gold_earned", 30);
    StartedFacade::Flush();
  }
  ReportPerEvent(state);
}
BENCHMARK(BM_FacadeIncrementUserStatStored)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FacadeLogThreeParametersQueued(benchmark::State& state) {
  StartedFacade facade;
  if (!facade.ready()) {
    state.SkipWithError("the facade did not start");
    return;
  }
  std::int64_t i = 0;
  for (auto _ : state)
    AnalyticsManager::Log("currency_earned", "currency_type", "Gold", "delta", ++i, "source", "stage_reward");
  facade.Drain(state);
}
BENCHMARK(BM_FacadeLogThreeParametersQueued)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

void BM_FacadeIncrementUserStatQueued(benchmark::State& state) {
  StartedFacade facade;
  if (!facade.ready()) {
    state.SkipWithError("the facade did not start");
    return;
  }
  for (auto _ : state) AnalyticsManager::IncrementUserStat("total_Gold_earned", 30);
  facade.Drain(state);
  // Every increment must have reached the document.
  const auto doc = CloudServices::DefaultDatabase()->Read("users", AnalyticsManager::UserId());
  const auto field = doc ? doc->find("total_Gold_earned") : decltype(doc->find(""))();
  const auto* total = doc && field != doc->end() ? std::get_if<std::int64_t>(&field->second) : nullptr;
  if (!total || *total != 30 * static_cast<std::int64_t>(state.iterations()))
    state.SkipWithError("increments were lost");
}
BENCHMARK(BM_FacadeIncrementUserStatQueued)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
