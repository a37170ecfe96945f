/*
 * Reads the system info once and sends it two ways: three values cut to the user property limit,
 * and the uncut values together with memory, screen, language and version details as one profile
 * write. Both go through AnalyticsManager, and nothing is kept here between calls.
 */
#include "analytics/device_info_collector.h"

#include <cmath>
#include <cstdint>

#include "analytics/analytics_manager.h"
#include "platform/input/screen.h"
#include "platform/system/system_info.h"

namespace Velmora::Analytics {

std::string DeviceInfoCollector::Truncate(std::string_view s, std::size_t max) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte belongs to the character before
    // Reached only at the first byte of a character, so the cut never splits a sequence. With max
    // 2, "aéb" has its b at byte 3; two characters are counted by then, and the first three bytes,
    // "aé", are returned.
    if (chars == max) return std::string(s.substr(0, i));
    ++chars;
  }
  return std::string(s);
}

void DeviceInfoCollector::SystemInfoSnapshot() {
  const platform::SystemInfoValues info = platform::SystemInfo::Get();
  AnalyticsManager::SetUserProperty("device_model", Truncate(info.deviceModel, UserPropertyMaxLength));
  AnalyticsManager::SetUserProperty("os_version", Truncate(info.operatingSystem, UserPropertyMaxLength));
  AnalyticsManager::SetUserProperty("gfx_device", Truncate(info.graphicsDeviceName, UserPropertyMaxLength));

  AnalyticsMap fields;
  fields.Reserve(11);
  fields.Set("device_model", info.deviceModel);
  fields.Set("os_version", info.operatingSystem);
  fields.Set("gfx_device", info.graphicsDeviceName);
  fields.Set("system_memory_mb", info.systemMemoryMb);
  fields.Set("screen_width", platform::Screen::width());
  fields.Set("screen_height", platform::Screen::height());
  // The screen holds only finite densities above 0; keep an absurd one inside 32 bits.
  const float dpi = std::trunc(platform::Screen::dpi());
  // Floats just below 2^31 are 128 apart, which makes 2147483520 the last one that fits an int32.
  // From there up the maximum is stored, since casting a float out of range is undefined.
  fields.Set("screen_dpi", dpi < 2147483520.0f ? static_cast<std::int32_t>(dpi) : std::int32_t{2147483647});
  fields.Set("language", info.systemLanguage);
  fields.Set("app_version", info.appVersion);
  fields.Set("kestro_version", info.engineVersion);
  fields.Set("platform", info.platformName);
  AnalyticsManager::WriteUserProfile(fields);
}

}  // namespace Velmora::Analytics
