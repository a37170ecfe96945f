/*
 * Keeps the settings as one in-memory map behind a mutex, filled from the file on first use. Each
 * read or change takes the lock, then goes through Ready, which loads the file if needed; Set
 * touches only memory and Save writes the whole map. A missing or unreadable file leaves an empty
 * map, so callers see missing keys rather than an error.
 */
#include "platform/system/settings.h"

#include <mutex>

#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"
#include "platform/system/data_folder.h"
#include "platform/system/settings_text.h"

namespace platform {

namespace {

struct State {
  std::mutex mutex;
  bool loaded = false;
  std::filesystem::path file;
  SettingsValues values;
};

State& S() {
  // Never deleted, so the mutex and map still work for code that runs during static destruction.
  static State* s = new State();
  return *s;
}

void LoadLocked(State& s) {
  s.file = DataFolder::Path() / "settings.txt";
  // Set before the read, so a missing or unreadable file isn't tried again on every call.
  s.loaded = true;
  s.values.clear();
  // What an interrupted save left beside the file would otherwise pile up run after run.
  Files::RemoveLeftoverTemporaries(s.file);
  std::string bytes;
  const FileStatus r = Files::Read(s.file, bytes);
  if (r == FileResult::NotFound) return;
  if (!r.ok()) {
    Log::Error("Settings file {} couldn't be read ({}); starting with no settings", s.file.string(), r.reason);
    return;
  }
  const SettingsParse parsed = ParseSettingsText(bytes, s.values);
  if (!parsed.headerOk) {
    Log::Warning("Settings file {} is damaged; the settings were reset", s.file.string());
    return;
  }
  if (parsed.dropped > 0)
    Log::Warning("Settings file {} is damaged; kept {} entries and dropped {} unreadable ones", s.file.string(),
                 s.values.size(), parsed.dropped);
}

// Call with the mutex held. A changed data folder also reloads, and replaces the values in memory,
// unsaved ones included.
State& Ready() {
  State& s = S();
  if (!s.loaded || s.file != DataFolder::Path() / "settings.txt") LoadLocked(s);
  return s;
}

}  // namespace

std::string Settings::Get(std::string_view key) {
  std::lock_guard lock(S().mutex);
  State& s = Ready();
  auto it = s.values.find(key);
  return it == s.values.end() ? std::string() : it->second;
}

bool Settings::Has(std::string_view key) {
  std::lock_guard lock(S().mutex);
  State& s = Ready();
  return s.values.find(key) != s.values.end();
}

void Settings::Set(std::string_view key, std::string_view value) {
  std::lock_guard lock(S().mutex);
  State& s = Ready();
  s.values[std::string(key)] = std::string(value);
}

FileStatus Settings::Save() {
  std::lock_guard lock(S().mutex);
  State& s = Ready();
  FileStatus r = Files::ReplaceAtomically(s.file, SettingsText(s.values));
  if (!r.ok()) Log::Error("Settings couldn't be saved to {} ({})", s.file.string(), r.reason);
  return r;
}

void Settings::Reset() {
  std::lock_guard lock(S().mutex);
  // The values go now, but the file is read only when the next call reaches Ready.
  S().loaded = false;
  S().values.clear();
}

std::filesystem::path Settings::FilePath() { return DataFolder::Path() / "settings.txt"; }

}  // namespace platform

PLATFORM_RESET_HOOK(platform::Settings::Reset);
