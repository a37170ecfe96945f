// Free-form event rows ("E") in the performance log of the bound writer. Binding and logging
// exist only in development builds: in a release build the calls are empty and vanish.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/development_build.h"
#include "perf/perf_log_writer.h"

namespace Velmora::Perf {

class PerfEventLogger {
 public:
#if LINKBATTLE_DEVELOPMENT
  // Rows go to `writer` from now on (not owned: once it is gone, rows go nowhere).
  static void BindWriter(const std::shared_ptr<PerfLogWriter>& writer);
  // "E,<real ms>,<frame>,<scene>,<event>,<detail>", both texts sanitised.
  static void Log(std::string_view evt, std::string_view detail);
#else
  static void BindWriter(const std::shared_ptr<PerfLogWriter>&) {}
  static void Log(std::string_view, std::string_view) {}
#endif
  // Commas become ";" and line breaks blanks, so a text stays one cell of one row.
  static std::string Sanitize(std::string_view s);

  // Unbinds (its reset hook).
  static void ResetStatics();

 private:
  static std::weak_ptr<PerfLogWriter> s_Writer;
  static bool s_SceneHooked;
};

}  // namespace Velmora::Perf
