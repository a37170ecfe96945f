/*
 * Gathers facts about the machine, the operating system and the user's language, and caches them
 * for the process. Get fills the cache on its first call through ReadMachine; Override puts given
 * values in their place, and Reset empties the cache so that the next Get reads the machine again.
 * These three share one mutex. The readers underneath report what they can't find as an empty
 * string, zero or a fallback name.
 */
#include "platform/system/system_info.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include "platform/core/reset_hooks.h"

namespace platform {

namespace {

constexpr const char* kAppVersion = "1.0.0";
constexpr const char* kEngineVersion = "1.0.0";
constexpr const char* kPlatformName = "LinuxPlayer";

struct State {
  std::mutex mutex;
  std::optional<SystemInfoValues> values;
};

State& S() {
  // Never deleted, so late callers during static destruction still find a live mutex.
  static State* s = new State();
  return *s;
}

std::string Trim(std::string text) {
  // NUL counts as space because device-tree strings end with one.
  const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\0'; };
  std::size_t begin = 0;
  while (begin < text.size() && !notSpace(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && !notSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The first line of a small system file, trimmed; "" when it cannot be read.
std::string ReadFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string line;
  std::getline(in, line);
  return Trim(line);
}

std::string DeviceModel() {
  const std::string vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  const std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
  // A vendor alone doesn't name the model, so without a product the next source is tried.
  if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
  // Boards without firmware tables name themselves in the device tree.
  std::string model = ReadFirstLine("/proc/device-tree/model");
  if (!model.empty()) return model;
  utsname u{};
  if (::uname(&u) == 0) return u.machine;
  return {};
}

// The value of KEY="value" in an os-release file.
std::string OsReleaseValue(const std::string& key) {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    // Matching from the start of the line, equals sign included, keeps the key NAME from matching
    // a PRETTY_NAME line.
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string value = Trim(line.substr(key.size() + 1));
    // Only a matching pair of quotes is removed; the length test stops a lone quote from counting
    // as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

std::string OperatingSystem() {
  std::string name = OsReleaseValue("PRETTY_NAME");
  if (name.empty()) name = "Linux";
  utsname u{};
  if (::uname(&u) == 0) name += std::string(" (") + u.sysname + " " + u.release + " " + u.machine + ")";
  return name;
}

// The kernel driver of the first display device; headless machines have none.
std::string GraphicsDevice() {
  std::error_code ec;
  // With the error code given, a missing folder yields an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
    const std::string name = entry.path().filename().string();
    // Names such as card0-HDMI-A-1 are connectors of a card, not devices, so a hyphen rules them
    // out.
    if (name.rfind("card", 0) != 0 || name.find('-') != std::string::npos) continue;
    std::ifstream in(entry.path() / "device" / "uevent");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("DRIVER=", 0) == 0) return Trim(line.substr(7));
  }
  return {};
}

std::int32_t SystemMemoryMb() {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return 0;
  // The kernel counts memory in blocks of mem_unit bytes, so widen before multiplying: 4194304
  // blocks of 4096 bytes give 16384 MB.
  const unsigned long long bytes = static_cast<unsigned long long>(info.totalram) * info.mem_unit;
  const unsigned long long mb = bytes / (1024ull * 1024ull);
  // The cap keeps the cast within a signed 32-bit value.
  return mb > 0x7fffffffull ? 0x7fffffff : static_cast<std::int32_t>(mb);
}

bool IsCLocale(std::string_view locale) {
  // The codeset and modifier are cut first, so C.UTF-8 counts as C; an empty locale counts too.
  // Without either mark, find_first_of returns npos and substr keeps the whole text.
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  return name.empty() || name == "C" || name == "POSIX";
}

}  // namespace

std::string SystemInfo::LocaleFromEnvironment(const EnvironmentLookup& getenv) {
  auto value = [&](const char* var) -> std::string_view {
    const char* v = getenv(var);
    return v ? std::string_view(v) : std::string_view();
  };
  std::string_view locale;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(var);
    // A variable set to an empty string counts as unset, so the next one is asked.
    if (!locale.empty()) break;
  }
  // As gettext does: the LANGUAGE list wins, except over the C locale, which stays English.
  if (IsCLocale(locale)) return "C";
  std::string_view list = value("LANGUAGE");
  while (!list.empty()) {
    const std::string_view first = list.substr(0, list.find(':'));
    if (!first.empty()) return std::string(first);
    // Only an empty first item gets here, so one colon is dropped: ":fr:en" becomes "fr:en" and
    // gives "fr".
    list.remove_prefix(1);
  }
  return std::string(locale);
}

std::string SystemInfo::LanguageNameFromLocale(const std::string& locale) {
  // "ll[_Script][_CC][.codeset][@modifier]", with "-" allowed for "_": the language decides,
  // and for Chinese the script, else the region.
  if (IsCLocale(locale)) return "English";
  std::string_view text(locale);
  text = text.substr(0, text.find_first_of(".@"));
  const std::string_view language = text.substr(0, text.find_first_of("_-"));
  if (language == "zh") {
    std::string_view script, region;
    std::string_view rest = text.substr(language.size());
    while (!rest.empty()) {
      // Each round drops a separator and takes one part, so the text shrinks even when a part is
      // empty. A four-character part is the script, another length the region: zh-Hant_HK gives
      // Hant and HK.
      rest.remove_prefix(1);
      const std::string_view part = rest.substr(0, rest.find_first_of("_-"));
      rest.remove_prefix(part.size());
      (part.size() == 4 ? script : region) = part;
    }
    // The script is tested before the region, so zh_Hans_HK is simplified although HK alone means
    // traditional.
    if (script == "Hant") return "ChineseTraditional";
    if (script == "Hans") return "ChineseSimplified";
    if (region == "TW" || region == "HK" || region == "MO") return "ChineseTraditional";
    if (region.empty()) return "Chinese";
    return "ChineseSimplified";
  }
  struct Name {
    std::string_view code;
    const char* name;
  };
  static constexpr Name kNames[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},      {"eu", "Basque"},    {"be", "Belarusian"},
      {"bg", "Bulgarian"}, {"ca", "Catalan"},     {"cs", "Czech"},     {"da", "Danish"},
      {"nl", "Dutch"},     {"en", "English"},     {"et", "Estonian"},  {"fo", "Faroese"},
      {"fi", "Finnish"},   {"fr", "French"},      {"de", "German"},    {"el", "Greek"},
      {"he", "Hebrew"},    {"hu", "Hungarian"},   {"is", "Icelandic"}, {"id", "Indonesian"},
      {"it", "Italian"},   {"ja", "Japanese"},    {"ko", "Korean"},    {"lv", "Latvian"},
      {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"no", "Norwegian"}, {"pl", "Polish"},
      {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},   {"sr", "SerboCroatian"},
      {"hr", "SerboCroatian"}, {"sk", "Slovak"},  {"sl", "Slovenian"}, {"es", "Spanish"},
      {"sv", "Swedish"},   {"th", "Thai"},        {"tr", "Turkish"},   {"uk", "Ukrainian"},
      {"vi", "Vietnamese"}, {"hi", "Hindi"},
  };
  // The match is exact and case-sensitive, and only the language part is compared: pt_BR gives
  // Portuguese, nn gives Unknown.
  for (const auto& n : kNames)
    if (n.code == language) return n.name;
  return "Unknown";
}

SystemInfoValues SystemInfo::ReadMachine() {
  SystemInfoValues v;
  v.deviceModel = DeviceModel();
  v.operatingSystem = OperatingSystem();
  v.graphicsDeviceName = GraphicsDevice();
  v.systemMemoryMb = SystemMemoryMb();
  v.systemLanguage = LanguageNameFromLocale(LocaleFromEnvironment([](const char* var) { return std::getenv(var); }));
  v.appVersion = kAppVersion;
  v.engineVersion = kEngineVersion;
  v.platformName = kPlatformName;
  return v;
}

SystemInfoValues SystemInfo::Get() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Read under the lock, so simultaneous first callers wait for one reading rather than each
  // making their own.
  if (!s.values) s.values = ReadMachine();
  return *s.values;
}

void SystemInfo::Override(SystemInfoValues values) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.values = std::move(values);
}

void SystemInfo::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Values set by Override go as well.
  s.values.reset();
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::SystemInfo::Reset);
