/*
 * Gathers rows in a string and appends them to a file named after the local time of its opening.
 * Rows wait until a tick finds the interval elapsed or Flush is called, while the header goes
 * straight to the file. An empty path turns these operations off, so OpenNewFile has to come
 * first.
 */
#include "perf/perf_log_writer.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/time.h"
#include "platform/system/data_folder.h"
#include "platform/system/files.h"
#include "platform/system/local_time.h"

namespace Velmora::Perf {

namespace {

// A function-local static is built on first use, so the clock exists even for a call made during
// static initialisation.
PerfLogWriter::LocalClock& Clock() {
  static PerfLogWriter::LocalClock clock;
  return clock;
}

platform::DateTime LocalNow() {
  if (const auto& clock = Clock()) return clock();
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // A tick is 100 ns, so one second gives 1,000,000,000 / 100 = 10,000,000 ticks, counted on from
  // the Unix epoch.
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
  return platform::ToLocalTime(
      platform::DateTime::FromTicks(platform::DateTime::UnixEpochTicks + ticks, platform::DateTimeKind::Utc));
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  // Text of blanks alone comes back empty, which makes OpenNewFile use its default prefix.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void PerfLogWriter::SetLocalClock(LocalClock clock) { Clock() = std::move(clock); }

PerfLogWriter::PerfLogWriter(int initialBufferChars) { _sb.reserve(initialBufferChars > 0 ? initialBufferChars : 0); }

void PerfLogWriter::OpenNewFile(const std::string& filePrefix) {
  const std::filesystem::path folder = platform::DataFolder::Path() / "PerfLogs";
  if (const auto r = platform::Files::CreateFolder(folder); !r.ok()) {
    // Without a folder there is no log; the game goes on.
    platform::Log::Warning("[Perf] cannot create the log folder: {}", r.reason);
    return;
  }
  const std::string prefix = Trimmed(filePrefix);
  const platform::DateTime t = LocalNow();
  const platform::CivilDate d = t.Civil();
  // Seconds since local midnight, split up in the name below: 47109 gives 47109 / 3600 = 13, 785 %
  // 60 = 5 and 47109 % 60 = 9, written as 130509.
  const std::int64_t secondOfDay = (t.Ticks() % platform::DateTime::TicksPerDay) / platform::DateTime::TicksPerSecond;
  const std::string name = fmt::format("{}_{:04}{:02}{:02}_{:02}{:02}{:02}.csv", prefix.empty() ? "perf" : prefix, d.year,
                                       d.month, d.day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
  _filePath = (folder / name).string();
  std::lock_guard lock(_lock);
  _sb.clear();
  _lastFlushRt = platform::Time::realtimeSinceStartup();
}

void PerfLogWriter::AppendCsvHeaderIfEmpty(std::string_view headerLine) {
  if (_filePath.empty()) return;
  // Two openings within one second yield the same name, and this check keeps a second header out
  // of that file.
  if (platform::Files::Size(_filePath) > 0) return;
  AppendToFile(std::string(headerLine) + "\n");
}

void PerfLogWriter::AppendLine(std::string_view line) {
  if (_filePath.empty()) return;
  std::lock_guard lock(_lock);
  _sb.append(line);
  _sb.push_back('\n');
}

void PerfLogWriter::TickFlushIfDue() {
  if (_filePath.empty()) return;
  if (platform::Time::realtimeSinceStartup() - _lastFlushRt >= FlushIntervalSec) Flush();
}

void PerfLogWriter::Flush() {
  if (_filePath.empty()) return;
  std::string text;
  {
    std::lock_guard lock(_lock);
    // Takes the pending rows and leaves an empty buffer under the lock; the file is written after
    // the lock is released, so AppendLine need not wait for the disk. The reserve restores the
    // capacity that went away with the swap.
    text.swap(_sb);
    _sb.reserve(text.capacity());
    _lastFlushRt = platform::Time::realtimeSinceStartup();
  }
  if (!text.empty()) AppendToFile(text);
}

void PerfLogWriter::AppendToFile(std::string_view text) {
  const auto r = platform::Files::Append(_filePath, text);
  if (r.ok() || _writeFailureLogged) return;
  // Said once: the rows are dropped and the game goes on.
  _writeFailureLogged = true;
  platform::Log::Warning("[Perf] cannot write the log, its rows are dropped: {}", r.reason);
}

}  // namespace Velmora::Perf

PLATFORM_RESET_HOOK([] { Velmora::Perf::PerfLogWriter::SetLocalClock(nullptr); });
