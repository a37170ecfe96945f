// The weighted draw and grade shares shared by the hero and skill gacha.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_wrapper.h"
#include "core/table_error.h"

class WeightedDraw {
 public:
  // Sum of a weight column; fails on a negative weight or a total beyond 32 bits.
  static TableResult<int32_t> Total(const DataWrapper& data, std::string_view column);
  // r = roll in [1, total); walks the rows subtracting weights and returns the number of the
  // row at which r drops below 0. -1 (logged) when total < 2.
  static int32_t Draw(const DataWrapper& data, std::string_view column, int32_t total);
  // Whole percent of the total weight held by the rows of that grade; 0 when the total is 0.
  static int32_t GradeShare(const DataWrapper& data, std::string_view column, int32_t grade);
};
