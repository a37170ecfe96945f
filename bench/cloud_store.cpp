// What the cloud stand-ins cost. "Queued" benchmarks time the calling (main) thread alone:
// putting an analytics event or a counter increment on the writer's queue; the SQLite work runs
// on the writer's thread, and "drain_ms" is how long it took to finish after the last call.
// "Stored" benchmarks time each call through to the store: a batch of calls, then the wait until
// the writer has put every one of them in SQLite; "per_event" is the whole cost of one,
// in wall time (the work is on other threads).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/document_database.h"

#include "bench/scratch_folder.h"

namespace {

constexpr int kCalls = 10000;

template <class Drain>
void ReportDrain(benchmark::State& state, Drain&& drain) {
  const auto start = std::chrono::steady_clock::now();
  drain();
  state.counters["drain_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kBatch = 100;

void ReportPerEvent(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::vector<platform::EventParameter> ThreeParameters() {
  return {{"currency_type", std::string("Gold")}, {"delta", std::int64_t{30}}, {"source", std::string("stage_reward")}};
}

void BM_LogEventWithThreeParametersStored(benchmark::State& state) {
  ScratchFolder folder;
  auto service = platform::AnalyticsService::Open(folder.path);
  if (!service) return state.SkipWithError("cannot open the analytics store");
  service->SetUserId("bench-user-0123456789abcdefgh");
  auto params = ThreeParameters();
  std::int64_t i = 0;
  for (auto _ : state) {
    for (int k = 0; k < kBatch; ++k) {
      params[1].value = ++i;
      service->LogEvent("currency_earned", params);
    }
    service->Flush();
  }
  ReportPerEvent(state);
}
BENCHMARK(BM_LogEventWithThreeParametersStored)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_IncrementUserFieldStored(benchmark::State& state) {
  ScratchFolder folder;
  auto db = platform::DocumentDatabase::Open(folder.path);
  if (!db) return state.SkipWithError("cannot open the document database");
  const std::string uid = "bench-user-0123456789abcdefgh";
  std::atomic<int> failed{0};
  for (auto _ : state) {
    for (int k = 0; k < kBatch; ++k) {
      platform::FieldWrites fields{{"enemies_killed", platform::FieldIncrement{1}}};
      db->SetMerge("users", uid, fields, [&](const platform::TaskOutcome& o) { failed += o.status == platform::TaskStatus::Completed ? 0 : 1; });
    }
    db->Flush();
  }
  if (failed > 0) state.SkipWithError("increments failed");
  ReportPerEvent(state);
}
BENCHMARK(BM_IncrementUserFieldStored)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LogEventWithThreeParametersQueued(benchmark::State& state) {
  ScratchFolder folder;
  auto service = platform::AnalyticsService::Open(folder.path);
  if (!service) {
    state.SkipWithError("cannot open the analytics store");
    return;
  }
  service->SetUserId("bench-user-0123456789abcdefgh");
  auto params = ThreeParameters();
  std::int64_t i = 0;
  for (auto _ : state) {
    params[1].value = ++i;
    service->LogEvent("currency_earned", params);
  }
  ReportDrain(state, [&] { service->Flush(); });
}
BENCHMARK(BM_LogEventWithThreeParametersQueued)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

void BM_LogEventPlainQueued(benchmark::State& state) {
  ScratchFolder folder;
  auto service = platform::AnalyticsService::Open(folder.path);
  if (!service) {
    state.SkipWithError("cannot open the analytics store");
    return;
  }
  for (auto _ : state) service->LogEvent("app_session_start");
  ReportDrain(state, [&] { service->Flush(); });
}
BENCHMARK(BM_LogEventPlainQueued)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

void BM_IncrementUserFieldQueued(benchmark::State& state) {
  ScratchFolder folder;
  auto db = platform::DocumentDatabase::Open(folder.path);
  if (!db) {
    state.SkipWithError("cannot open the document database");
    return;
  }
  const std::string uid = "bench-user-0123456789abcdefgh";
  for (auto _ : state) {
    // As the game's backend does it: a one-entry map with the server-side increment.
    platform::FieldWrites fields{{"enemies_killed", platform::FieldIncrement{1}}};
    db->SetMerge("users", uid, fields, [](const platform::TaskOutcome&) {});
  }
  ReportDrain(state, [&] { db->Flush(); });
}
BENCHMARK(BM_IncrementUserFieldQueued)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
