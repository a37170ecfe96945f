// The key-value settings store, kept in "settings.txt" in the data folder. Keys and values are
// any UTF-8 text. Save writes at once and atomically; a damaged file (cut short, garbled) is
// recovered line by line or reset, with a log line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system/files.h"

namespace platform {

class Settings {
 public:
  // The value, or "" when the key is missing.
  static std::string Get(std::string_view key);
  static bool Has(std::string_view key);
  // Changes the value in memory; Save writes it.
  static void Set(std::string_view key, std::string_view value);
  // Writes at once; on failure the reason is logged and returned.
  static FileStatus Save();
  // Forgets what is in memory; the next call reads the file again (a reset point for tests).
  static void Reset();
  // The file in the current data folder.
  static std::filesystem::path FilePath();
};

}  // namespace platform
