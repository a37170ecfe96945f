/*
 * Feeds each frame's duration to the sampler, gathers GPU times while a burst runs, and writes a
 * row when the sample time is reached. The statistics of that row then decide whether a new burst
 * starts. Init has to run first, since updates do nothing without a writer and a sampler.
 */
#include "perf/perf_sample_loop.h"

#include <fmt/format.h>

#include "perf/perf_headers.h"
#include "platform/core/fields.h"
#include "platform/core/profiler.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

using Velmora::Perf::PerfSampleLoop;
PLATFORM_REGISTER_COMPONENT(PerfSampleLoop)

namespace Velmora::Perf {

void PerfSampleLoop::VisitFields(platform::FieldVisitor& v) {
  v.Field("sampleIntervalSec", sampleIntervalSec);
  v.Field("flushIntervalSec", flushIntervalSec);
  v.Field("fpsLowThreshold", fpsLowThreshold);
  v.Field("dtP95HighThresholdMs", dtP95HighThresholdMs);
  v.Field("degradationHoldSec", degradationHoldSec);
  v.Field("gpuBurstDurationSec", gpuBurstDurationSec);
  v.Field("gpuBurstCooldownSec", gpuBurstCooldownSec);
}

void PerfSampleLoop::Init(std::shared_ptr<PerfLogWriter> writer) {
  _writer = std::move(writer);
  if (!_writer) return;
  // The intervals are copied into the writer and the sampler here, so changing these fields later
  // does not alter the flush interval or the window length.
  _writer->FlushIntervalSec = flushIntervalSec;
  _sampler = std::make_unique<PerfSampler>(sampleIntervalSec);
  _gpu = std::make_unique<PerfGpuBurstSampler>();
  _writer->AppendCsvHeaderIfEmpty(PerfHeaders::SampleHeader);
  _profilerRecorders = std::make_unique<PerfProfilerRecorders>();
  _nextSampleAt = platform::Time::unscaledTimeAsDouble() + sampleIntervalSec;
}

void PerfSampleLoop::OnUpdate() {
  if (!_writer || !_sampler) return;
  _sampler->AddFrame(platform::Time::unscaledDeltaTime());
  // Comes before the sampling step, so that this frame's GPU time can still count in a row written
  // now.
  if (_gpuBurstActive) {
    _gpu->CaptureFrame();
    if (platform::Time::unscaledTimeAsDouble() >= _gpuBurstEndsAt) {
      _gpuBurstActive = false;
      _gpu->EndBurst();
    }
  }
  const double now = platform::Time::unscaledTimeAsDouble();
  if (now >= _nextSampleAt) {
    EmitSample();
    // Counts from now and not from the missed deadline: a stall of 2 s at an interval of 0.5 s
    // yields one row, not four.
    _nextSampleAt = now + sampleIntervalSec;
  }
  _writer->TickFlushIfDue();
}

void PerfSampleLoop::EmitSample() {
  const PerfWindowStats stats = _sampler->ComputeStats();
  const float gpu = _gpuBurstActive ? _gpu->ConsumeWindowGpuMsOrMinusOne() : -1.0f;
  const std::string suffix = _profilerRecorders ? _profilerRecorders->FormatCsvSuffix() : "-1,-1,-1,-1,-1,-1";
  // fmt writes numbers in the invariant form (a "." decimal point) whatever the process locale.
  _writer->AppendLine(fmt::format("S,{:.1f},{},{},{:.1f},{:.2f},{:.2f},{},{},{},{:.2f},{}",
                                  platform::Time::realtimeSinceStartup() * 1000.0, platform::Time::frameCount(),
                                  platform::SceneManager::ActiveSceneName(), stats.fpsWin, stats.dtAvgMs, stats.dtP95Ms,
                                  platform::Counters::CollectionCount(0), platform::Counters::CollectionCount(1),
                                  platform::Counters::CollectionCount(2), gpu, suffix));
  // Runs after the row is written, so a burst started here shows its first GPU times in a later
  // row.
  UpdateDegradation(stats);
}

void PerfSampleLoop::UpdateDegradation(const PerfWindowStats& stats) {
  // A rate of 0 stands for no usable measurement and does not count as slow by itself.
  const bool degraded =
      (stats.fpsWin > 0 && stats.fpsWin <= fpsLowThreshold) || stats.dtP95Ms >= dtP95HighThresholdMs;
  if (degraded)
    _degradeAccum += sampleIntervalSec;
  else
    _degradeAccum = 0;
  const double now = platform::Time::unscaledTimeAsDouble();
  // With the defaults, six poor windows in a row (6 * 0.5 s = 3 s) start a burst, and one good
  // window sets the sum back to 0. A burst begun at 100 s ends at 110 s and the next may begin at
  // 130 s. The sum is not cleared by a burst, so a rate that stays poor starts another as soon as
  // the cooldown is over.
  if (!_gpuBurstActive && now >= _gpuBurstCooldownEndsAt && _degradeAccum >= degradationHoldSec) {
    _gpuBurstActive = true;
    _gpuBurstEndsAt = now + gpuBurstDurationSec;
    _gpuBurstCooldownEndsAt = now + gpuBurstCooldownSec;
    _gpu->BeginBurst();
  }
}

void PerfSampleLoop::OnPause(bool /*paused*/) {
  if (_writer) _writer->Flush();
}

void PerfSampleLoop::OnDestroy() {
  // The writer is shared and may outlive this component, so its pending rows are written now.
  if (_writer) _writer->Flush();
  if (_profilerRecorders) {
    _profilerRecorders->Dispose();
    _profilerRecorders.reset();
  }
}

}  // namespace Velmora::Perf
