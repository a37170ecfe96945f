// The ten languages of the translation table, in the order the language dropdown shows them,
// with the table column, the language's own name and the device language that selects each.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/language.h"

struct LocalizationLanguageOption {
  ::Language Language;              ///< the language
  std::string_view CsvColumn;       ///< its column in "Datas/LocalizationData"
  std::string_view DisplayName;     ///< its name in itself
  std::string_view SystemLanguage;  ///< the device language name that selects it (platform SystemInfo)
};

class LocalizationLanguages {
 public:
  static const std::array<LocalizationLanguageOption, 10> Supported;

  // The first row whose device language is `systemLanguage`; en when none is (German, or
  // Chinese without a script).
  static Language FromSystemLanguage(std::string_view systemLanguage);

  // The enumeration name ("zh_CN"); a value outside the ten as its number.
  static std::string Name(Language language);
};
