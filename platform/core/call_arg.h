// The one optional argument that a file gives a call by name (a clip event, a button call):
// at most one text, whole number or number. The method table (method_table.h) passes it on.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

// The one optional argument a file gives a call.
struct CallArg {
  enum class Kind : std::uint8_t { None, Text, Int, Float };
  Kind kind = Kind::None;      // which of the values below is set
  std::string text;            // Kind::Text: fields are usually separated by "|"
  std::int32_t intValue = 0;   // Kind::Int
  float floatValue = 0;        // Kind::Float

  static CallArg OfText(std::string s) { return {Kind::Text, std::move(s), 0, 0}; }
  static CallArg OfInt(std::int32_t v) { return {Kind::Int, {}, v, 0}; }
  static CallArg OfFloat(float v) { return {Kind::Float, {}, 0, v}; }
  bool operator==(const CallArg&) const = default;
};

}  // namespace platform
