/*
 * Collects GPU times between BeginBurst and EndBurst; consuming the mean empties the list, so a
 * value counts in one row only.
 */
#include "perf/perf_gpu_burst_sampler.h"

namespace Velmora::Perf {

void PerfGpuBurstSampler::BeginBurst() {
  _active = true;
  _gpuMs.clear();
  platform::FrameTimings::Capture();
}

void PerfGpuBurstSampler::EndBurst() {
  _active = false;
  _gpuMs.clear();
}

void PerfGpuBurstSampler::CaptureFrame() {
  if (!_active) return;
  platform::FrameTimings::Capture();
  // A frame without a timing adds nothing, so the mean may cover fewer frames than were drawn.
  if (!platform::FrameTimings::Latest(_timings)) return;
  const double v = _timings.gpuFrameTimeMs;
  if (v > 0 && v < 10000) _gpuMs.push_back(static_cast<float>(v));
}

float PerfGpuBurstSampler::ConsumeWindowGpuMsOrMinusOne() {
  if (!_active || _gpuMs.empty()) return -1;
  double sum = 0;
  for (float v : _gpuMs) sum += v;
  const auto mean = static_cast<float>(sum / static_cast<double>(_gpuMs.size()));
  _gpuMs.clear();
  return mean;
}

}  // namespace Velmora::Perf
