/*
 * Keeps one process-wide list of sinks behind a mutex and hands each line to them in the order
 * they were added. Formatted lines are turned into text first, before the lock is taken, and then
 * follow the same path as plain ones. The stderr threshold is an atomic outside that lock.
 */
#include "platform/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrSink>()};
};

// Built on first use, so static initialisers elsewhere can log before this file's globals are set
// up.
LogState& State() {
  static LogState state;
  return state;
}

std::atomic<LogLevel> g_stderrMinimum{LogLevel::Info};

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void StderrSink::Write(LogLevel level, std::string_view line) {
  // Levels compare in declaration order: a minimum of Warning drops Info and lets Error through.
  if (level < g_stderrMinimum.load()) return;
  std::FILE* out = level == LogLevel::Info ? stdout : stderr;
  std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
  std::fflush(out);
}

// A failed open leaves file_ null, and Write then drops its lines silently.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view line) {
  if (!file_) return;
  std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
  std::fflush(file_);
}


void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  // Held while the sinks write, and not recursive: a sink's Write must not log or change the sink
  // list.
  std::lock_guard lock(s.mutex);
  for (auto& sink : s.sinks) sink->Write(level, text);
}

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
  Write(level, fmt::vformat(format, args));
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::SetDefaultSinks() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.clear();
  s.sinks.push_back(std::make_shared<StderrSink>());
}

void Log::ClearSinks() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.clear();
}

void Log::SetStderrMinimum(LogLevel level) { g_stderrMinimum = level; }

}  // namespace platform
