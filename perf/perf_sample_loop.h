// Samples frame times every sampleIntervalSec into "S" rows of the performance log, with the
// collection counts and the six profiler counters, and captures GPU frame times for a burst of
// gpuBurstDurationSec once the frame rate has stayed poor for degradationHoldSec.
#pragma once

#include <memory>

#include "perf/perf_gpu_burst_sampler.h"
#include "perf/perf_log_writer.h"
#include "perf/perf_profiler_recorders.h"
#include "perf/perf_sampler.h"
#include "platform/core/component.h"
#include "platform/core/component_types.h"

namespace Velmora::Perf {

class PerfSampleLoop : public platform::Component {
  PLATFORM_COMPONENT(PerfSampleLoop)

 public:
  // Designer-set.
  float sampleIntervalSec = 0.5f;      // seconds of unscaled time between rows, and the sampled window
  float flushIntervalSec = 3;          // seconds of real time between writes to the file
  float fpsLowThreshold = 25;          // a window at or below this rate (above 0) is poor
  float dtP95HighThresholdMs = 50;     // ... and so is one whose 95th percentile reaches this
  float degradationHoldSec = 3;        // poor for this long starts a GPU burst
  float gpuBurstDurationSec = 10;      // seconds of unscaled time a burst lasts
  float gpuBurstCooldownSec = 30;      // from a burst's start until another may start

  void VisitFields(platform::FieldVisitor& v) override;

  // Starts logging to `writer` (its header first when the file is empty).
  void Init(std::shared_ptr<PerfLogWriter> writer);

  bool gpuBurstActive() const { return _gpuBurstActive; }

 protected:
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  void EmitSample();
  void UpdateDegradation(const PerfWindowStats& stats);

  std::shared_ptr<PerfLogWriter> _writer;
  std::unique_ptr<PerfSampler> _sampler;
  std::unique_ptr<PerfGpuBurstSampler> _gpu;
  std::unique_ptr<PerfProfilerRecorders> _profilerRecorders;
  double _nextSampleAt = 0;
  double _degradeAccum = 0;
  double _gpuBurstEndsAt = 0;
  double _gpuBurstCooldownEndsAt = 0;
  bool _gpuBurstActive = false;
};

}  // namespace Velmora::Perf
