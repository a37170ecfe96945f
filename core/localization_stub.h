// Stand-in for the translation service until it lands: it holds no translations, so a lookup
// answers its fallback text, or the key itself when there is none. Replace this file with the
// real service; the tables call only IsAvailable and GetText.
#pragma once

#include <string>
#include <string_view>

class LocalizationManager {
 public:
  // Whether the service exists (the real one: its kept instance is set).
  static bool IsAvailable() { return true; }
  // The translated text of `key`; here always the fallback (the key when the fallback is empty).
  static std::string GetText(std::string_view key, std::string_view fallbackText) {
    return std::string(fallbackText.empty() ? key : fallbackText);
  }
};
