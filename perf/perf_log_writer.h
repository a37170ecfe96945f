// The performance log file: lines gather in memory and reach the file (appended) at most every
// FlushIntervalSec of real time, or when flushed. A file that cannot be written loses the text
// and leaves the game running.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/system/date_time.h"

namespace Velmora::Perf {

class PerfLogWriter {
 public:
  explicit PerfLogWriter(int initialBufferChars);
  ~PerfLogWriter() { Dispose(); }
  PerfLogWriter(const PerfLogWriter&) = delete;
  PerfLogWriter& operator=(const PerfLogWriter&) = delete;

  // Starts a file "PerfLogs/<prefix>_yyyyMMdd_HHmmss.csv" in the data folder (prefix "perf" when
  // empty), with an empty buffer.
  void OpenNewFile(const std::string& filePrefix);
  // Writes the header straight to a missing or empty file.
  void AppendCsvHeaderIfEmpty(std::string_view headerLine);
  void AppendLine(std::string_view line);
  void TickFlushIfDue();
  void Flush();
  void Dispose() { Flush(); }

  // Empty until a file is opened; every operation does nothing until then.
  const std::string& FilePath() const { return _filePath; }
  double FlushIntervalSec = 3;  // seconds of real time between flushes

  // The clock whose local time names new files (an empty function, the default: the system
  // clock).
  using LocalClock = std::function<platform::DateTime()>;
  static void SetLocalClock(LocalClock clock);

 private:
  void AppendToFile(std::string_view text);

  std::mutex _lock;             // guards the buffer
  std::string _sb;              // pending lines
  std::string _filePath;
  double _lastFlushRt = 0;      // real time of the last flush
  bool _writeFailureLogged = false;
};

}  // namespace Velmora::Perf
