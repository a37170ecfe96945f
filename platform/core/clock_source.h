// Where the engine's frames take their real time from: the steady clock in play, a clock that
// moves only when told to in tests (Engine::Reset takes one).
#pragma once

#include <chrono>

namespace platform {

// Seconds since some fixed start, as a double.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual double Now() const = 0;
};

class SteadyClock : public ClockSource {
 public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Moves only when told to.
class ManualClock : public ClockSource {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace platform
