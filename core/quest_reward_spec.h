// A quest reward text: a kind and an amount joined by "|" ("gold|150", " Gold | 150 "). Read
// the same way where it is granted and where the panel shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct QuestRewardSpec {
  std::string kind;         // trimmed, lower case: "gold", "gem" or "key01"
  std::int32_t amount = 0;  // above 0
};

// The reward a text names, or none unless it splits at "|" into exactly two parts, the first
// a known kind (any case, blanks around) and the second a whole number above 0.
std::optional<QuestRewardSpec> TryParseRewardSpec(std::string_view text);
