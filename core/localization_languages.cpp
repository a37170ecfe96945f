/*
 * Ties each language to its texts and device name in one fixed table, which FromSystemLanguage
 * scans from the top; Name works from a switch instead.
 */
#include "core/localization_languages.h"

#include <cstdint>

const std::array<LocalizationLanguageOption, 10> LocalizationLanguages::Supported = {{
    {Language::ko, "ko", "한국어", "Korean"},
    {Language::en, "en", "English", "English"},
    {Language::fr, "fr", "Français", "French"},
    {Language::es, "es", "Español", "Spanish"},
    {Language::zh_CN, "zh-CN", "简体中文", "ChineseSimplified"},
    {Language::zh_TW, "zh-TW", "繁體中文", "ChineseTraditional"},
    {Language::ja, "ja", "日本語", "Japanese"},
    {Language::vi, "vi", "Tiếng Việt", "Vietnamese"},
    {Language::id, "id", "Bahasa Indonesia", "Indonesian"},
    {Language::pt_BR, "pt-BR", "Português (BR)", "Portuguese"},
}};

Language LocalizationLanguages::FromSystemLanguage(std::string_view systemLanguage) {
  for (const auto& row : Supported)
    if (row.SystemLanguage == systemLanguage) return row.Language;
  return Language::en;
}

std::string LocalizationLanguages::Name(Language language) {
  // These names use an underscore where the table columns use a hyphen (zh_CN against zh-CN), so
  // one cannot stand in for the other.
  switch (language) {
    case Language::ko: return "ko";
    case Language::en: return "en";
    case Language::fr: return "fr";
    case Language::es: return "es";
    case Language::zh_CN: return "zh_CN";
    case Language::zh_TW: return "zh_TW";
    case Language::ja: return "ja";
    case Language::vi: return "vi";
    case Language::id: return "id";
    case Language::pt_BR: return "pt_BR";
  }
  // A value of 12, cast from a number, comes out as "12".
  return std::to_string(static_cast<std::int32_t>(language));
}
