// Locale-free reading of table cells: trimming, splitting at a separator and the integer and
// float forms the tables use ("  7", "-3", "+2", "0.5", "1e3"), whatever the user's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class TableText {
 public:
  // Drops Unicode white space (tabs, line breaks, spaces, no-break and ideographic spaces...)
  // at both ends of UTF-8 text.
  static std::string_view Trim(std::string_view text);

  // A base-10 32-bit integer: ASCII white space around it, at most one leading sign, digits only.
  static std::optional<int32_t> ParseInt(std::string_view text);

  // A 32-bit float in the invariant form: white space around it, optional sign, digits with "."
  // as decimal point (".5" and "5." too), optional exponent. No grouping, no "inf" or "nan".
  static std::optional<float> ParseFloat(std::string_view text);

  // The pieces between separators, empty pieces kept ("1//2" gives "1", "", "2").
  static std::vector<std::string_view> Split(std::string_view text, char separator);
};
