// What the device and the app say about themselves: model, operating system, graphics device,
// memory, system language and versions. Read from this machine once, on first use; tests may
// replace the values with Override and go back with Reset.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// One reading of the system's values.
struct SystemInfoValues {
  std::string deviceModel;          ///< maker and product name, "" when the machine gives none
  std::string operatingSystem;      ///< distribution name and kernel, e.g. "Debian GNU/Linux 12 (Linux 6.1.0 x86_64)"
  std::string graphicsDeviceName;   ///< the renderer; "" when none can be named
  std::int32_t systemMemoryMb = 0;  ///< total memory in megabytes, 0 when unknown
  std::string systemLanguage;       ///< language name of the process locale ("English", "Korean", "ChineseTraditional"...)
  std::string appVersion;           ///< the game's version text
  std::string engineVersion;        ///< the platform layer's version text
  std::string platformName;         ///< the run-time platform, "LinuxPlayer"
};

class SystemInfo {
 public:
  // The values of this machine (read once), or the override.
  static SystemInfoValues Get();
  // Reads this machine now, without caching.
  static SystemInfoValues ReadMachine();
  // Replaces what Get returns (tests).
  static void Override(SystemInfoValues values);
  // Forgets the override and the cached reading (the reset point for tests).
  static void Reset();

  // The locale whose language the user reads, from the environment as the desktop reads it: the
  // first entry of the colon-separated LANGUAGE, unless LC_ALL, LC_MESSAGES or LANG (the first
  // one set) is the C locale, which gives "C"; then that variable itself.
  using EnvironmentLookup = std::function<const char*(const char*)>;
  static std::string LocaleFromEnvironment(const EnvironmentLookup& getenv);

  // The language name of a locale text such as "ko_KR.UTF-8", "pt_BR" or "zh_Hant_TW": the C
  // locale (also "", "POSIX") is "English"; Chinese is "ChineseTraditional" for the Hant script
  // or the regions TW, HK and MO, "ChineseSimplified" for Hans or another region, and "Chinese"
  // with neither; a code it does not know is "Unknown".
  static std::string LanguageNameFromLocale(const std::string& locale);
};

}  // namespace platform
