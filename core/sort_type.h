// The order of the character list: grade, level, power or hit points.
#pragma once

#include <cstdint>

enum class SortType : std::int32_t { grd = 0, lvl = 1, pwr = 2, hp = 3 };
