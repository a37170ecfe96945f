// Starts the performance log of a development build once the first scene has loaded: a writer
// on "PerfLogs/perf_<local time>.csv", bound to the event logger, and a sampling loop on an
// object kept across scenes. A release build starts nothing.
#pragma once

#include <memory>
#include <string_view>

#include "perf/perf_log_writer.h"

namespace Velmora::Perf {

class PerfDevelopmentStart {
 public:
  static constexpr const char* FilePrefix = "perf";
  static constexpr int InitialBufferChars = 16 * 1024;

  // The writer now logging, or none (a release build, or before Start).
  static std::shared_ptr<PerfLogWriter> Start(std::string_view firstScene);
};

}  // namespace Velmora::Perf
