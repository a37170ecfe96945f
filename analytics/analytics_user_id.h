// The local fallback user id, kept in the settings store under "analytics_user_id": 32 lowercase
// hexadecimal digits, made once per install. It names a document, so nothing else is accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Analytics {

class AnalyticsUserId {
 public:
  static constexpr const char* PrefKey = "analytics_user_id";

  // The stored id; a new one (stored and saved at once) when none is stored or the stored text
  // is not 32 lowercase hexadecimal digits.
  static std::string GetOrCreateFallback();
  // The stored text, or none when it is empty.
  static std::optional<std::string> GetLegacyOrNull();
  // Whether the text is 32 lowercase hexadecimal digits.
  static bool IsWellFormed(std::string_view id);
};

}  // namespace Velmora::Analytics
