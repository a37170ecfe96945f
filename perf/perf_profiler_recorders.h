// The six profiler counters of a log row, started together; one that cannot be started reads
// -1 for the whole run.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/profiler.h"

namespace Velmora::Perf {

class PerfProfilerRecorders {
 public:
  static constexpr int Capacity = 15;  // values kept per counter

  PerfProfilerRecorders();
  ~PerfProfilerRecorders() { Dispose(); }
  PerfProfilerRecorders(const PerfProfilerRecorders&) = delete;
  PerfProfilerRecorders& operator=(const PerfProfilerRecorders&) = delete;

  // "gc_alloc,draw_calls,batches,setpass,cpu_main_ns,gpu_ns": each counter's last value, or -1.
  std::string FormatCsvSuffix() const;
  void Dispose();

 private:
  struct Slot {
    platform::CounterRecorder Recorder;
    bool Created = false;
  };
  std::array<Slot, 6> _slots;
};

}  // namespace Velmora::Perf
