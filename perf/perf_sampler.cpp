/*
 * Keeps time-stamped frame durations for a sliding window and derives the statistics from them on
 * request. Old frames are dropped only when a new one is added, and ComputeStats works on a sorted
 * copy, so the time order of the stored frames survives.
 */
#include "perf/perf_sampler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace Velmora::Perf {

PerfSampler::PerfSampler(double windowSec) : _windowSec(std::max(0.1, windowSec)) { _frames.reserve(256); }

void PerfSampler::AddFrame(float unscaledDt) {
  const double now = platform::Time::unscaledTimeAsDouble();
  _frames.push_back({now, std::max(unscaledDt, 0.0f)});
  const double oldest = now - _windowSec;
  // The frame just added is never older than the limit, so the search finds one and the list keeps
  // at least that frame.
  const auto keep = std::find_if(_frames.begin(), _frames.end(), [oldest](const FrameSample& f) { return f.t >= oldest; });
  _frames.erase(_frames.begin(), keep);
}

PerfWindowStats PerfSampler::ComputeStats() const {
  if (_frames.empty()) return PerfWindowStats::Empty();
  const std::size_t n = _frames.size();
  double sum = 0;
  float max = 0;
  std::vector<float> sorted;
  sorted.reserve(n);
  for (const auto& f : _frames) {
    sum += f.dt;
    max = std::max(max, f.dt);
    sorted.push_back(f.dt);
  }
  std::sort(sorted.begin(), sorted.end());
  const double avg = sum / static_cast<double>(n);
  // Nearest-rank index into the sorted times: 30 frames give ceil(28.5) - 1 = 28, the 29th
  // shortest; a single frame gives 0.
  const auto k = std::clamp<long long>(static_cast<long long>(std::ceil(static_cast<double>(n) * 0.95)) - 1, 0,
                                       static_cast<long long>(n) - 1);
  PerfWindowStats s;
  s.fpsWin = avg > 0.000001 ? static_cast<float>(1.0 / avg) : 0.0f;
  s.dtAvgMs = static_cast<float>(avg * 1000.0);
  s.dtP95Ms = sorted[static_cast<std::size_t>(k)] * 1000.0f;
  s.dtMaxMs = max * 1000.0f;
  return s;
}

}  // namespace Velmora::Perf
