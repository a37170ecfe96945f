/*
 * Checks how locale strings map to language names, and that the machine's values can be replaced
 * by fixed ones and restored. The override is shared static state, so a test that sets it has to
 * reset it.
 */
#include <gtest/gtest.h>

#include "platform/system/system_info.h"

using platform::SystemInfo;

namespace {

TEST(SystemInfo, NamesTheLanguageOfALocale) {
  struct Case {
    const char* locale;
    const char* name;
  };
  // Encoding and @ suffixes are ignored. For Chinese, a script tag or the region picks the
  // variant: zh_TW is traditional, zh_SG simplified, and a bare zh stays plain Chinese. A language
  // not known gives Unknown, not English.
  const Case cases[] = {
      {"ko_KR.UTF-8", "Korean"},       {"en_US", "English"},         {"pt_BR.utf8@euro", "Portuguese"},
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW", "ChineseTraditional"}, {"zh", "Chinese"},
      {"zh_Hant_TW", "ChineseTraditional"}, {"zh-Hant", "ChineseTraditional"}, {"zh_HK.UTF-8", "ChineseTraditional"},
      {"zh_Hans_SG", "ChineseSimplified"}, {"zh_SG", "ChineseSimplified"},
      {"C.UTF-8", "English"},          {"POSIX", "English"},         {"C", "English"},
      {"xx_YY", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemInfo::LanguageNameFromLocale(c.locale), c.name) << c.locale;
}

TEST(SystemInfo, ReadsThisMachineAndCanBeOverridden) {
  const auto machine = SystemInfo::ReadMachine();
  EXPECT_FALSE(machine.operatingSystem.empty());
  EXPECT_GT(machine.systemMemoryMb, 0);
  EXPECT_EQ(machine.platformName, "LinuxPlayer");

  platform::SystemInfoValues fixed;
  fixed.deviceModel = "Fixed";
  SystemInfo::Override(fixed);
  EXPECT_EQ(SystemInfo::Get().deviceModel, "Fixed");
  SystemInfo::Reset();
  // Compares with the values read before the override, showing that Reset brings the real machine
  // back.
  EXPECT_EQ(SystemInfo::Get().operatingSystem, machine.operatingSystem);
}

}  // namespace
