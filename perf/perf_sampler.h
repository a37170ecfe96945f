// The frame times of the last window of unscaled time, and their statistics.
#pragma once

#include <vector>

namespace Velmora::Perf {

struct PerfWindowStats {
  float fpsWin = 0;   // frames per second over the window (1 / mean frame time)
  float dtAvgMs = 0;  // mean frame time
  float dtP95Ms = 0;  // 95th percentile frame time
  float dtMaxMs = 0;  // longest frame
  static constexpr PerfWindowStats Empty() { return {}; }
};

struct FrameSample {
  double t = 0;  // the frame's unscaled time stamp, seconds
  float dt = 0;  // its unscaled duration, seconds, never below 0
};

class PerfSampler {
 public:
  explicit PerfSampler(double windowSec);
  // Adds the current frame and drops the frames older than the window.
  void AddFrame(float unscaledDt);
  PerfWindowStats ComputeStats() const;

 private:
  double _windowSec;                 // at least 0.1
  std::vector<FrameSample> _frames;  // oldest first
};

}  // namespace Velmora::Perf
