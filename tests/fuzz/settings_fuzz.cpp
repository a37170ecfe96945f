// Feeds arbitrary bytes to the settings file reader: it may not crash, and whatever it kept must
// write out and read back as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system/settings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::SettingsValues kept;
  platform::ParseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), kept);
  platform::SettingsValues again;
  const platform::SettingsParse reread = platform::ParseSettingsText(platform::SettingsText(kept), again);
  if (!reread.headerOk || reread.dropped != 0 || again != kept) std::abort();
  return 0;
}
