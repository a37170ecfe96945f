// GPU frame times captured frame by frame during a burst, averaged per log row.
#pragma once

#include <vector>

#include "platform/core/profiler.h"

namespace Velmora::Perf {

class PerfGpuBurstSampler {
 public:
  PerfGpuBurstSampler() { _gpuMs.reserve(256); }
  void BeginBurst();
  void EndBurst();
  // Takes this frame's GPU time when a burst is on and the value is plausible (0 < ms < 10000).
  void CaptureFrame();
  // The mean of the values since the last call (then forgotten); -1 outside a burst or without values.
  float ConsumeWindowGpuMsOrMinusOne();
  bool active() const { return _active; }

 private:
  std::vector<float> _gpuMs;
  platform::FrameTiming _timings;
  bool _active = false;
};

}  // namespace Velmora::Perf
