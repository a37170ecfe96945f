// What the cloud stand-ins cost the calling (main) thread: queuing an analytics event or a
// counter increment. The disk work happens on the writers' threads; "drain_ms" is how long they
// took to finish the whole run after the last call.
#include <benchmark/benchmark.h>

#include <stdlib.h>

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

void BM_LogEventWithThreeParameters(benchmark::State& state) {
  ScratchFolder folder;
  auto service = platform::AnalyticsService::Open(folder.path);
  if (!service) {
    state.SkipWithError("cannot open the analytics store");
    return;
  }
  service->SetUserId("bench-user-0123456789abcdefgh");
  std::vector<platform::EventParameter> params = {
      {"currency_type", std::string("Gold")}, {"delta", std::int64_t{30}}, {"source", std::string("stage_reward")}};
  std::int64_t i = 0;
  for (auto _ : state) {
    params[1].value = ++i;
    service->LogEvent("currency_earned", params);
  }
  ReportDrain(state, [&] { service->Flush(); });
}
BENCHMARK(BM_LogEventWithThreeParameters)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

void BM_LogEventPlain(benchmark::State& state) {
  ScratchFolder folder;
  auto service = platform::AnalyticsService::Open(folder.path);
  if (!service) {
    state.SkipWithError("cannot open the analytics store");
    return;
  }
  for (auto _ : state) service->LogEvent("app_session_start");
  ReportDrain(state, [&] { service->Flush(); });
}
BENCHMARK(BM_LogEventPlain)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

void BM_IncrementUserField(benchmark::State& state) {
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
BENCHMARK(BM_IncrementUserField)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
