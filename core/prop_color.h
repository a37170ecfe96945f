// The colour of a circle, an attack, a skill slot and an enemy. A two-colour value v (3 to 5)
// holds the colours v - 3 and (v - 2) mod 3; the hero's own colour is none.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class PropColor : int32_t { Red = 0, Blu = 1, Yel = 2, RedBlu = 3, BluYel = 4, YelRed = 5, none = 6 };
// The names files give them.
constexpr std::string_view kPropColorNames[] = {"Red", "Blu", "Yel", "RedBlu", "BluYel", "YelRed", "none"};
constexpr std::span<const std::string_view> EnumNames(PropColor) { return kPropColorNames; }

// The value's name as the logs write it ("Red", "RedBlu", "none").
inline const char* PropColorName(PropColor c) {
  switch (c) {
    case PropColor::Red: return "Red";
    case PropColor::Blu: return "Blu";
    case PropColor::Yel: return "Yel";
    case PropColor::RedBlu: return "RedBlu";
    case PropColor::BluYel: return "BluYel";
    case PropColor::YelRed: return "YelRed";
    case PropColor::none: return "none";
  }
  return "none";
}
