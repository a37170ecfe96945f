// Profiler counters: named values that platform systems publish once a frame (what the renderer
// drew, how long the main thread worked), recorders that keep the latest values of one counter,
// frame timings captured on request, and garbage-collection counts.
//
//   auto r = CounterRecorder::Start(CounterCategory::Render, "Draw Calls Count", 15);
//   if (r.Valid()) use(r.LastValue());   // the value of the last frame that published one
//
// A counter no platform system defines cannot be started: its recorder is invalid for the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

enum class CounterCategory { Memory, Render };

// The counters the platform provides.
namespace counter_names {
inline constexpr std::string_view kDrawCalls = "Draw Calls Count";      // Render: items the renderer drew
inline constexpr std::string_view kBatches = "Batches Count";           // Render: runs of items drawn alike
inline constexpr std::string_view kSetPassCalls = "SetPass Calls Count";  // Render: changes of render state
inline constexpr std::string_view kCpuMainThreadFrameTime = "CPU Main Thread Frame Time";  // Render: ns
}  // namespace counter_names

class Counters {
 public:
  using Id = std::size_t;
  // Makes a counter known, so recorders of it can start; the same id again for a known one.
  static Id Define(CounterCategory category, std::string_view name);
  static bool IsDefined(CounterCategory category, std::string_view name);
  // Hands this frame's value to every running recorder of the counter (cheap without any).
  static void Publish(Id counter, std::int64_t value);

  // Nanoseconds of a monotonic clock, read to time the main thread's frames; tests replace it
  // (an empty function goes back to the steady clock).
  using CpuClock = std::function<std::int64_t()>;
  static void SetCpuClock(CpuClock clock);
  static std::int64_t CpuNowNs();

  // Collections of one generation so far: there is no garbage collector here, so always 0.
  static std::int32_t CollectionCount(std::int32_t /*generation*/) { return 0; }
};

// Keeps the latest `capacity` values of one counter from the moment it starts.
class CounterRecorder {
 public:
  CounterRecorder() = default;  // not started
  // Invalid when no counter of that category and name is defined.
  static CounterRecorder Start(CounterCategory category, std::string_view name, int capacity);

  bool Valid() const { return ring_ != nullptr; }
  // The newest value; 0 before the first.
  std::int64_t LastValue() const;
  // Values kept, at most the capacity.
  int Count() const;
  // Stops recording; the recorder is invalid afterwards.
  void Dispose();

  struct Ring;  // the kept values, shared with the counter that feeds them

 private:
  std::shared_ptr<Ring> ring_;
};

// The timings of one finished frame.
struct FrameTiming {
  double cpuFrameTimeMs = 0;  // the main thread's work
  double gpuFrameTimeMs = 0;  // the graphics device's work
};

// Frame timings are captured on request: Capture takes the last finished frame's timings, and
// Latest hands back that capture. The GPU time comes from a timer the render backend installs
// where it can measure one; without it (or when it knows nothing) Capture takes nothing.
class FrameTimings {
 public:
  static void Capture();
  static bool Latest(FrameTiming& out);
  // Milliseconds of GPU work of the last finished frame, or none when unknown.
  using GpuTimer = std::function<std::optional<double>()>;
  static void SetGpuTimer(GpuTimer timer);
  // The main thread's time of the frame that just ended (the engine reports it).
  static void ReportCpuFrameTime(double ms);
  // No timer, no capture, the steady clock for frame times (the reset point for tests).
  static void Reset();
};

}  // namespace platform
