/*
 * Feeds published counter values to recorders and holds frame timings, all in one process-wide
 * state behind a mutex. Define gives a counter its id, CounterRecorder::Start attaches a ring to
 * it, and Publish pushes into the attached rings. Recorders own their rings while counters refer
 * to them weakly. Frame timings take a separate path: the reported CPU time waits in the state
 * until Capture pairs it with a GPU reading for Latest to return.
 */
#include "platform/core/profiler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/reset_hooks.h"

namespace platform {

// Grows to capacity, then overwrites the oldest value, which is at next. With capacity 3, pushing
// 1, 2, 3, 4 leaves 4, 2, 3 with next at 1, and Last reads index (1 + 3 - 1) % 3 = 0, which is 4.
// Callers hold the state's mutex.
struct CounterRecorder::Ring {
  std::vector<std::int64_t> values;  // oldest first once full
  std::size_t capacity = 1;
  std::size_t next = 0;
  bool stopped = false;
  void Push(std::int64_t v) {
    if (values.size() < capacity) {
      values.push_back(v);
    } else {
      values[next] = v;
    }
    next = (next + 1) % capacity;
  }
  std::int64_t Last() const {
    if (values.empty()) return 0;
    // Adding capacity first keeps the unsigned subtraction from wrapping when next is 0.
    return values[(next + capacity - 1) % capacity];
  }
};

namespace {

struct Counter {
  CounterCategory category;
  std::string name;
  // Weak, so a recorder dropped without Dispose stops being fed once its last copy is gone.
  std::vector<std::weak_ptr<CounterRecorder::Ring>> recorders;
};

struct State {
  std::mutex mutex;
  std::vector<Counter> counters;
  Counters::CpuClock cpuClock;
  std::atomic<bool> hasCpuClock{false};  // read every frame without the lock
  FrameTimings::GpuTimer gpuTimer;
  double lastCpuMs = 0;
  std::optional<FrameTiming> captured;
};

State& S() {
  // Never deleted, so it remains usable while other static objects are being destroyed.
  static State* s = new State();
  return *s;
}

// Call with the mutex held and use the result before releasing it: adding a counter may reallocate
// the vector and leave the pointer dangling.
Counter* Find(State& s, CounterCategory category, std::string_view name) {
  for (auto& c : s.counters)
    if (c.category == category && c.name == name) return &c;
  return nullptr;
}

}  // namespace

Counters::Id Counters::Define(CounterCategory category, std::string_view name) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // The id is the index in the vector. Counters are never removed, not even by Reset, so ids stay
  // valid.
  if (Counter* c = Find(s, category, name)) return static_cast<Id>(c - s.counters.data());
  s.counters.push_back({category, std::string(name), {}});
  return s.counters.size() - 1;
}

bool Counters::IsDefined(CounterCategory category, std::string_view name) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return Find(s, category, name) != nullptr;
}

void Counters::Publish(Id counter, std::int64_t value) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (counter >= s.counters.size()) return;
  auto& list = s.counters[counter].recorders;
  if (list.empty()) return;
  // Expired and disposed rings are dropped here, at the next publish, rather than at the moment
  // they end.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const auto& w) {
                              auto r = w.lock();
                              return !r || r->stopped;
                            }),
             list.end());
  for (auto& w : list)
    if (auto r = w.lock()) r->Push(value);
}

void Counters::SetCpuClock(CpuClock clock) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.cpuClock = std::move(clock);
  s.hasCpuClock = static_cast<bool>(s.cpuClock);
}

std::int64_t Counters::CpuNowNs() {
  State& s = S();
  if (s.hasCpuClock) {
    // The clock is copied under the lock but called outside it, so a clock that itself uses
    // Counters cannot deadlock. It may have been cleared since the flag was read; the empty copy
    // then falls through to the steady clock.
    CpuClock clock;
    {
      std::lock_guard lock(s.mutex);
      clock = s.cpuClock;
    }
    if (clock) return clock();
  }
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CounterRecorder CounterRecorder::Start(CounterCategory category, std::string_view name, int capacity) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  Counter* c = Find(s, category, name);
  CounterRecorder r;
  if (!c) return r;
  r.ring_ = std::make_shared<Ring>();
  // At least 1, because the ring takes indexes modulo its capacity.
  r.ring_->capacity = static_cast<std::size_t>(std::max(capacity, 1));
  c->recorders.push_back(r.ring_);
  return r;
}

std::int64_t CounterRecorder::LastValue() const {
  if (!ring_) return 0;
  std::lock_guard lock(S().mutex);
  return ring_->Last();
}

int CounterRecorder::Count() const {
  if (!ring_) return 0;
  std::lock_guard lock(S().mutex);
  return static_cast<int>(ring_->values.size());
}

void CounterRecorder::Dispose() {
  if (!ring_) return;
  {
    std::lock_guard lock(S().mutex);
    // Copies of a recorder share the ring, so this ends recording for all of them; the other
    // copies stay valid and keep their last values.
    ring_->stopped = true;
  }
  ring_.reset();
}

void FrameTimings::Capture() {
  State& s = S();
  GpuTimer timer;
  double cpuMs = 0;
  {
    std::lock_guard lock(s.mutex);
    timer = s.gpuTimer;
    cpuMs = s.lastCpuMs;
  }
  // Called without the lock, so the timer may use this state itself.
  const std::optional<double> gpu = timer ? timer() : std::nullopt;
  std::lock_guard lock(s.mutex);
  // Cleared even when no GPU time is known, so Latest reports nothing rather than an older frame.
  s.captured.reset();
  if (gpu) s.captured = FrameTiming{cpuMs, *gpu};
}

bool FrameTimings::Latest(FrameTiming& out) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.captured) return false;
  out = *s.captured;
  return true;
}

void FrameTimings::SetGpuTimer(GpuTimer timer) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.gpuTimer = std::move(timer);
}

void FrameTimings::ReportCpuFrameTime(double ms) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.lastCpuMs = ms;
}

// Defined counters and running recorders survive this.
void FrameTimings::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.gpuTimer = nullptr;
  s.captured.reset();
  s.lastCpuMs = 0;
  s.cpuClock = nullptr;
  s.hasCpuClock = false;
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::FrameTimings::Reset);
