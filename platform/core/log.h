// The engine log: info, warning and error lines in UTF-8, safe to write from any thread.
// Lines go to every installed sink; tests install a capture sink and assert on it.
#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel : std::uint8_t { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// A destination for log lines. Write is called under the log's lock, one line at a time.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Writes "[warning] text" lines to stderr (errors and warnings) or stdout (info).
class StderrSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
};

// Appends lines to a file; the file is opened once and flushed after each line.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(LogLevel level, std::string_view line) override;

 private:
  std::FILE* file_ = nullptr;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Formatted lines ("{}" fields, checked against the arguments when compiled); the formatting
  // itself is compiled once, in the log.
  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    WriteFormatted(LogLevel::Info, f, fmt::make_format_args(a...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    WriteFormatted(LogLevel::Warning, f, fmt::make_format_args(a...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    WriteFormatted(LogLevel::Error, f, fmt::make_format_args(a...));
  }

  static void Write(LogLevel level, std::string_view text);
  static void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);

  // Sinks: the default is one StderrSink. Removing returns ownership to nobody.
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void SetDefaultSinks();  // back to one stderr sink
  static void ClearSinks();
  // Hides info lines from the stderr sink (tests keep their output short); captures still see them.
  static void SetStderrMinimum(LogLevel level);
};

}  // namespace platform
