// The device snapshot: three short user properties and the device fields of the user document,
// sent each time the cloud backend becomes ready.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Velmora::Analytics {

class DeviceInfoCollector {
 public:
  static constexpr std::size_t UserPropertyMaxLength = 36;

  // "" for an empty value, the first `max` characters (whole UTF-8 sequences) of a longer one,
  // otherwise the value itself.
  static std::string Truncate(std::string_view s, std::size_t max);
  // Sets the user properties and merges the device fields into the user document.
  static void SystemInfoSnapshot();
};

}  // namespace Velmora::Analytics
