// The header lines of the performance log.
#pragma once

#include <string_view>

namespace Velmora::Perf {

struct PerfHeaders {
  // Sample rows ("S"): 17 columns.
  static constexpr std::string_view SampleHeader =
      "tag,t_ms,frame,scene,fps_win,dt_avg_ms,dt_p95_ms,gc0,gc1,gc2,gpu_ms,pr_gc_alloc_b,pr_draw_calls,pr_batches,"
      "pr_setpass,pr_cpu_main_ns,pr_gpu_ns";
  // Event rows ("E"): their 6 columns. No file starts with it: event rows share the file of
  // SampleHeader.
  static constexpr std::string_view EventHeader = "tag,t_ms,frame,scene,event,detail";
};

}  // namespace Velmora::Perf
