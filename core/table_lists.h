// Reading the "/"-separated lists some table cells hold ("10/5/2", "0.5/1/1.5").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_error.h"

class TableLists {
 public:
  // Integers (white space around each allowed); an empty piece or a non-integer fails.
  static TableResult<std::vector<int32_t>> Ints(const std::string& table, std::string_view column,
                                               int32_t row, std::string_view cell);
  // Floats, each piece trimmed; an empty piece or a non-number fails.
  static TableResult<std::vector<float>> Floats(const std::string& table, std::string_view column,
                                               int32_t row, std::string_view cell);
};
