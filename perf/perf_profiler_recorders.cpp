/*
 * Starts one recorder for each entry of a fixed counter table and prints their last values as the
 * tail of a sample row. Slot i belongs to table entry i, so the table's order has to match the
 * last six columns of PerfHeaders::SampleHeader.
 */
#include "perf/perf_profiler_recorders.h"

namespace Velmora::Perf {

namespace {

struct SlotCounter {
  platform::CounterCategory category;
  std::string_view name;
};

// In CSV column order: pr_gc_alloc_b, pr_draw_calls, pr_batches, pr_setpass, pr_cpu_main_ns, pr_gpu_ns.
constexpr SlotCounter kSlotCounters[6] = {
    {platform::CounterCategory::Memory, "GC Allocated In Frame"},
    {platform::CounterCategory::Render, "Draw Calls Count"},
    {platform::CounterCategory::Render, "Batches Count"},
    {platform::CounterCategory::Render, "SetPass Calls Count"},
    {platform::CounterCategory::Render, "CPU Main Thread Frame Time"},
    {platform::CounterCategory::Render, "GPU Frame Time"},
};

}  // namespace

PerfProfilerRecorders::PerfProfilerRecorders() {
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    _slots[i].Recorder = platform::CounterRecorder::Start(kSlotCounters[i].category, kSlotCounters[i].name, Capacity);
    _slots[i].Created = _slots[i].Recorder.Valid();
  }
}

std::string PerfProfilerRecorders::FormatCsvSuffix() const {
  std::string out;
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    if (i > 0) out += ',';
    const Slot& s = _slots[i];
    // The -1 keeps the cell filled, so the row has its full number of columns even when a counter
    // is not available.
    out += s.Created && s.Recorder.Valid() ? std::to_string(s.Recorder.LastValue()) : "-1";
  }
  return out;
}

// Clearing Created makes a second call harmless, such as the destructor's after an explicit
// Dispose.
void PerfProfilerRecorders::Dispose() {
  for (Slot& s : _slots) {
    if (!s.Created) continue;
    s.Recorder.Dispose();
    s.Created = false;
  }
}

}  // namespace Velmora::Perf
