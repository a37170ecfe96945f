// Captures the log for a test: add it as a sink, then ask what was written.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace testsupport {

using platform::LogLevel;

// A log sink that keeps every line in memory, for checks on what was logged.
class CaptureSink : public platform::LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view line) override;
  std::vector<Line> Lines() const;
  // True when some line of that level (any level when omitted) contains the fragment.
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  int Count(LogLevel level, std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace testsupport
