#include "analytics/device_info_collector.h"

#include <cmath>
#include <cstdint>

#include "analytics/analytics_manager.h"
#include "platform/system/system_info.h"

namespace Velmora::Analytics {

namespace {

// TODO(physics): read platform::Screen once it is on main; these are its headless values.
constexpr std::int32_t kScreenWidth = 1080;
constexpr std::int32_t kScreenHeight = 1920;
constexpr float kScreenDpi = 480;

}  // namespace

std::string DeviceInfoCollector::Truncate(std::string_view s, std::size_t max) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte belongs to the character before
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
  fields.Set("screen_width", kScreenWidth);
  fields.Set("screen_height", kScreenHeight);
  fields.Set("screen_dpi", static_cast<std::int32_t>(std::trunc(kScreenDpi)));
  fields.Set("language", info.systemLanguage);
  fields.Set("app_version", info.appVersion);
  fields.Set("kestro_version", info.engineVersion);
  fields.Set("platform", info.platformName);
  AnalyticsManager::WriteUserProfile(fields);
}

}  // namespace Velmora::Analytics
