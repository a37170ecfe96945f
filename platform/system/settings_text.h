// The settings file's text: a header line, then one "key TAB value" line per entry with
// backslash escapes for the bytes that would break a line. Kept apart from the store so that
// the reader can be fed any bytes on its own.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

using SettingsValues = std::map<std::string, std::string, std::less<>>;

struct SettingsParse {
  bool headerOk = false;  // false: not a settings file at all (nothing was read)
  int dropped = 0;        // entries that could not be read (garbled, or cut short at the end)
};

// Reads every readable entry of `text` into `values` (which it clears first).
SettingsParse ParseSettingsText(std::string_view text, SettingsValues& values);
// The whole file for `values`; ParseSettingsText reads it back as the same map.
std::string SettingsText(const SettingsValues& values);

}  // namespace platform
